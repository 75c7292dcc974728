#pragma once

// What tests that start a real process share, without any of the program's own libraries:
//
//   ProgramSandbox folder;                        // a copy of the built program and its country.txt,
//   QVERIFY(folder.isReady());                   // in a temporary program folder, with a home of its own
//   const ProgramRun run = folder.run({"/RUNPRE", "DL/H1"});
//   QVERIFY(run.ended); QCOMPARE(run.exitCode, 0); QCOMPARE(run.out, ...);
//
// A run is headless (QT_QPA_PLATFORM=offscreen, no DISPLAY, no WAYLAND_DISPLAY) and sees only its
// own HOME, XDG_CONFIG_HOME and XDG_DATA_HOME. `RunOptions` adds environment, standard input, a time
// limit and a step in the child before it starts. `runProgram` starts any executable that way.
// `readRaw` reads a file's bytes; `FileSizeLimit` lets this process's writes run out of room.
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <sys/resource.h>

// How a run ended.
struct ProgramRun {
    bool ended = false; // ended by itself within the time limit (otherwise it was killed)
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1; // -1 unless it ended normally
    QString out;       // standard output, as UTF-8
    QString err;       // standard error, as UTF-8
};

struct RunOptions {
    // Set on top of the run's own environment; a null value (QString()) removes the variable,
    // e.g. {"QT_QPA_PLATFORM", QString()} for a run with no display and no platform at all.
    QMap<QString, QString> environment;
    QByteArray input; // standard input, closed after it
    int timeoutMs = 30000;
    // Runs in the child just before the executable starts (only async-signal-safe calls:
    // setsid, dup2, close). A child that made itself a group leader is ended with its group.
    std::function<void()> inChild;
};

// Starts `executable` with `arguments` in the folder `home`, which is its HOME, with
// `home`/.config as XDG_CONFIG_HOME and `home`/.local/share as XDG_DATA_HOME.
ProgramRun runProgram(const QString& executable, const QStringList& arguments, const QString& home,
                      const RunOptions& options = {});

// A temporary program folder with a copy of the built program (named `fileName` there), its
// windows' module (unless `windows` says to leave it out) and its country.txt, and a temporary home
// whose .config folder exists. Both go with the object.
class ProgramSandbox {
public:
    enum class Windows { Copied, Left };
    explicit ProgramSandbox(const QString& fileName = QStringLiteral("kestrava"), Windows windows = Windows::Copied);

    bool isReady() const { return m_ready; }      // everything was copied
    QString path(const QString& name = {}) const; // in the program folder
    QString executable() const { return path(m_fileName); }
    QString homePath(const QString& name = {}) const;   // in the home
    QString configPath(const QString& name = {}) const; // in XDG_CONFIG_HOME (the settings files)

    ProgramRun run(const QStringList& arguments, const RunOptions& options = {}) const;

private:
    QTemporaryDir m_program;
    QTemporaryDir m_home;
    QString m_fileName;
    bool m_ready = false;
};

// The bytes of the file at `path`, or "<missing>" when it cannot be read.
QByteArray readRaw(const QString& path);

// While it lives, no file this process writes grows past `bytes` (a write past it fails, as on a
// full disk, instead of raising SIGXFSZ). isSet() tells whether the limit could be set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return m_set; }

private:
    struct rlimit m_saved {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};
