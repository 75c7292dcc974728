#pragma once

#include <QString>

// The folder every data file of the program lives in: the folder of the executable,
// or, when that folder cannot be written, the per-user data folder seeded from it.
// Names are looked up without regard to case, so QUORVEL.INI is found for Quorvel.ini.
class ProgramFolder {
public:
    ProgramFolder() = default;
    explicit ProgramFolder(const QString& path);

    // The folder of the running executable when it is writable; otherwise the per-user
    // data folder, into which the installed data files are copied the first time.
    static ProgramFolder forExecutable(const QString& executableFolder);
    // The choice forExecutable() makes, with the facts it finds given: whether the copy runs in its own
    // folder (it holds the database, or is no installed copy, and can be written), and the per-user
    // data folder. When that folder cannot be made either (a read-only
    // installation and a home that cannot be written), the installed files are read where they are.
    static ProgramFolder forInstallation(const QString& executableFolder, bool runsInPlace, const QString& userFolder);

    // Copies the installed data files (not executables) and folders below `installed` into
    // `userFolder`. A file the user already has is replaced only while it is still the copy
    // this program made; a changed one is kept and a notice on standard error says so.
    static void seed(const QString& installed, const QString& userFolder);

    const QString& path() const { return m_path; }

    // Full path of the entry `name` (a file or folder name, or a relative path with '/')
    // in the program folder: an existing entry whatever the case of its name, else the
    // name as written.
    QString file(const QString& name) const;

private:
    QString m_path;
};
