#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Everything the program hands to the desktop: documents, mail links and web pages
// opened with their registered application, and programs started without waiting.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a link or document; false when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts `program` detached with `arguments` as separate arguments (never one command
    // line). Returns 0 on success, 53 when the program is not found, another error number
    // when it could not be started; `why` receives the reason.
    virtual int startDetached(const QString& program, const QStringList& arguments, QString* why = nullptr) = 0;
};

// Records what would have been opened or started; for tests.
class RecordingShell : public Shell {
public:
    bool openUrl(const QUrl& url) override;
    int startDetached(const QString& program, const QStringList& arguments, QString* why = nullptr) override;

    QList<QUrl> opened;
    QList<QStringList> started; // program followed by its arguments
    int startResult = 0;
    bool openResult = true;
};
