// The notebook on any file: what Note-It shows, written back and opened again, shows the same, in
// the same encoding; and writing it back once more writes the same bytes.
#include "accessories/accessories_logic.h"
#include "common/text_file.h"
#include "fuzz_temp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzFolder().filePath(QStringLiteral("noteit.txt"));
    writeInput(path, data, size);
    const auto opened = textfile::readLines(path);
    CHECK(opened);
    const QString shown = accessories::boxText(opened->lines);

    const QByteArray written = accessories::notebookBytes(shown, opened->encoding);
    CHECK(textfile::writeBytes(path, written));
    const auto reopened = textfile::readLines(path);
    CHECK(reopened);
    CHECK(accessories::boxText(reopened->lines) == shown);
    CHECK(reopened->encoding == opened->encoding);
    CHECK(accessories::notebookBytes(shown, reopened->encoding) == written);
    return 0;
}
