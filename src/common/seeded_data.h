#pragma once

#include <QString>
#include <QStringList>

// The per-user copies of an installed program's data files (country.txt, the manuals, the
// sample maps). The first start copies them; a later start with newer installed files replaces
// a copy only while it is still byte for byte what the program put there, so prefixes the
// user added are never lost. What was put there is recorded by its SHA-256 in
// SeededDataRecordName in the per-user folder.
namespace seededdata {

// The record of the copies, a small JSON file in the per-user folder.
inline constexpr char16_t SeededDataRecordName[] = u".kestrava-seeded.json";

struct Outcome {
    QStringList copied;   // relative paths copied because the user had no such file
    QStringList replaced; // unchanged copies replaced by a newer installed file
    QStringList kept;     // the user's changed files kept although a newer one is installed
    QStringList failed;   // copies or replacements that could not be written
    // One line for each kept or failed file, for standard error; a kept file is told about
    // once for each installed version of it that differs from the one its copy was made from.
    QStringList notices;
};

// Brings `userFolder` up to date with the data files (not executables) in `installed` and the
// folders below it. Existing user files are found whatever the case of their names.
Outcome synchronise(const QString& installed, const QString& userFolder);

} // namespace seededdata
