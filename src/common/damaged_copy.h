#pragma once

#include <QString>

// Copies of damaged files, kept beside them before the program replaces them, so that what could
// not be read is still there for the user: "<name>.damaged", then "<name>.damaged.2", ... A
// handful of copies is kept (the oldest goes when a newer one comes), and a copy holds at most
// the start of a runaway file.
namespace damagedcopy {

inline constexpr int MaxCopies = 5;
// A copy holds at most this many bytes of the damaged file (a settings file holds a few hundred).
inline constexpr qint64 MaxCopyBytes = qint64{1024} * 1024;

// The name of copy `number` (1 for the first) of `path`.
QString copyPath(const QString& path, int number = 1);

// Copies `path` (a regular file, or a link to one) to the first free copyPath(); when all
// MaxCopies are taken by earlier copies, the oldest is removed and the others move up a number.
// A name taken by anything but a plain file (a folder, a link) is never touched; when no name can
// be had, nothing is copied. Returns the copy's path, or an empty text when no copy was written
// (then the damaged file must not be replaced either).
QString keep(const QString& path);

} // namespace damagedcopy
