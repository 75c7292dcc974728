#pragma once

#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// A folder of the fuzz target's own for the files it writes, in memory where the system has such a
// folder (every write would be synced to disk otherwise).
inline const QTemporaryDir& fuzzFolder()
{
    static const QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                       ? QStringLiteral("/dev/shm/kestrava-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/kestrava-fuzz-XXXXXX"));
    return dir;
}

// Writes the input to `path`, replacing what was there.
inline void writeInput(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
}
