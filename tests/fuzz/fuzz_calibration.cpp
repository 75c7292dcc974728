// A user map's calibration file on any bytes: read without failing, the same values whatever the
// line ends, and nothing after line 11 counts.
#include "fuzz_temp.h"
#include "map/map_files.h"

#include <cmath>

namespace {

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same(const MapCalibration& a, const MapCalibration& b)
{
    return same(a.left, b.left) && same(a.top, b.top) && same(a.height, b.height) && same(a.width, b.width) &&
           a.description == b.description;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString map = fuzzFolder().filePath(QStringLiteral("map.gif"));
    const QString calibration = fuzzFolder().filePath(QStringLiteral("map.ini"));
    writeInput(calibration, data, size);
    const CalibrationRead read = mapfiles::readCalibration(map);
    CHECK(read.error == 0);
    // A frame that cannot describe a picture gives way to the world frame.
    const MapCalibration& c = read.calibration;
    if (!(std::isfinite(c.height) && std::isfinite(c.width) && c.height > 0 && c.width > 0))
        CHECK(c.usesWorldFrame());

    // The same file with LF for every line end reads the same.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray unix = bytes;
    unix.replace("\r\n", "\n");
    unix.replace('\r', '\n');
    writeInput(calibration, reinterpret_cast<const std::uint8_t*>(unix.constData()), std::size_t(unix.size()));
    CHECK(same(mapfiles::readCalibration(map).calibration, c));

    // Lines after the eleventh are not read.
    qsizetype ends = 0;
    for (char b : unix)
        ends += b == '\n' ? 1 : 0;
    if (ends >= 11 && unix.endsWith('\n') && unix.size() < mapfiles::MaxCalibrationBytes / 2) {
        const QByteArray longer = unix + "12\n13\n";
        writeInput(calibration, reinterpret_cast<const std::uint8_t*>(longer.constData()), std::size_t(longer.size()));
        CHECK(same(mapfiles::readCalibration(map).calibration, c));
    }
    return 0;
}
