#include "common/picture_file.h"

#include "common/text_file.h"

#include <QFile>
#include <QImageReader>

namespace picturefile {

std::optional<QImage> read(const QString& path, Limits limits)
{
    QFile file;
    if (textfile::openRegularFile(file, path) != textfile::OpenStatus::Opened)
        return std::nullopt;
    QImageReader reader(&file);
    // The size comes from the header; a format that does not tell it up front is decoded
    // within Qt's own allocation limit.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > limits.side || size.height() > limits.side ||
                           qint64(size.width()) * qint64(size.height()) > limits.pixels))
        return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

QImage readBuiltInPng(const QString& resourcePath)
{
    QImageReader reader(resourcePath, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace picturefile
