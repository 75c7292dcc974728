#pragma once

#include "app/app_context.h"
#include "common/clipboard_handoff.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "recording_window_directory.h"

#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Keeps what the hidden prefix query would hand to the desktop.
class RecordingClipboardHandOff : public ClipboardHandOff {
public:
    bool handOff(const QString& text) override
    {
        texts << text;
        return outputWritten;
    }
    QStringList texts;
    bool outputWritten = true; // false: standard output could not take the answer
};

// Everything one test function needs to drive a window as the program would: a fresh,
// empty program folder, a settings store in memory, and recording services (message boxes,
// the shell, the window directory, the clipboard hand-off) wired into an `AppContext`.
// Not copyable: the context points into it.
class TestContext {
public:
    TestContext();
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    // Path of `name` in the program folder.
    QString path(const QString& name) const;
    // Copies a file from data/ or tests/fixtures/ (`relative` to that folder) into the program
    // folder, under `as` when given.
    void copyData(const QString& relative, const QString& as = {}) const;
    void copyFixture(const QString& relative, const QString& as = {}) const;
    // Writes `bytes` to `name` in the program folder.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

    // Printing goes into this PDF file.
    QString printedPdf() const { return path(QStringLiteral("printed.pdf")); }

    QTemporaryDir dir;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    RecordingWindowDirectory windows;
    RecordingClipboardHandOff clipboard;
    AppContext context;
    int splashClosed = 0;
    QList<int> exits; // what the program would have ended with, in order
};

// Font substitutions of the program, so text measures as it does in the program.
void setUpTestFonts();
