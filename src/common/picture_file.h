#pragma once

#include <QImage>
#include <QString>

#include <optional>

// Map pictures read from files: only a regular file is read, and a picture whose header
// promises more pixels than any map needs is refused before it is decoded (a few bytes of a
// bitmap header can ask for gigabytes).
namespace picturefile {

// The most pixels a picture may have, and the longest side.
inline constexpr qint64 MaxPixels = 40'000'000;
inline constexpr int MaxSide = 16'384;

struct Limits {
    qint64 pixels = MaxPixels;
    int side = MaxSide;
};

// The picture at `path`; nullopt when it is not a regular file (after following links), cannot
// be decoded, or is larger than `limits` allow.
std::optional<QImage> read(const QString& path, Limits limits = {});

// A PNG picture the program carries in its resources (":/..."), read by Qt's own PNG reader with
// the format named. A reader left to find the format loads and asks every image format plugin
// first (GIF, ICO, JPEG and the libraries they bring), which the start of a window need not wait
// for. A null image when it cannot be read.
QImage readBuiltInPng(const QString& resourcePath);

} // namespace picturefile
