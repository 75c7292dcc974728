#pragma once

// A real Wayland compositor for a test, started in a private runtime folder and ended with the
// object: weston (its X11 backend inside an Xvfb of its own, so its seat has a keyboard; with
// XWayland if asked), GNOME's mutter nested inside Xvfb (also with XWayland, as a GNOME session has it), or Sway
// headless (as the user nobody when the test runs as root, since Sway refuses root). Display numbers and socket names
// are free ones.
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class WaylandSession {
public:
    enum class Compositor { Weston, WestonXWayland, Mutter, MutterXWayland, Sway };

    explicit WaylandSession(Compositor compositor);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Empty when the compositor runs and its socket is there; otherwise why not.
    QString failure() const { return m_failure; }
    // The compositor's socket as an absolute path (WAYLAND_DISPLAY takes one).
    QString socket() const { return m_socket; }
    // Stops the compositor (and what it started) or lets it go on: a compositor that does not answer.
    void pause(bool paused) const;

    // The Xvfb display the compositor runs in (beside it with Sway).
    QString xDisplay() const { return m_xDisplay; }
    // XWayland's display (":N") with WestonXWayland and MutterXWayland, once the compositor said
    // which; else empty.
    QString xwaylandDisplay();

    // The key file XWayland's clients need (mutter's XWayland asks for one); else empty.
    QString xwaylandAuthority() const;

    // The environment of a Wayland client of this compositor: WAYLAND_DISPLAY set, no DISPLAY, a
    // runtime folder of its own (where the program's start hand-over socket goes).
    QMap<QString, QString> clientEnvironment() const;

    // Runs a helper (wl-paste, wl-copy) as a client of the compositor; its standard output, or
    // "<failed>" when it did not end within `timeoutMs`.
    QByteArray runClient(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                         int timeoutMs = 5000) const;

    // The tools a compositor needs, as a text for QSKIP when one is missing.
    static QString missingTools(Compositor compositor);

private:
    bool startXvfb();
    bool waitForSocket();
    bool clientConnects() const;
    QProcessEnvironment environmentOfClients() const;

    Compositor m_compositor;
    QTemporaryDir m_runtime;       // the compositor's
    QTemporaryDir m_clientRuntime; // its clients' (a runtime folder of the test's own user)
    QString m_failure;
    QString m_socket;
    QString m_xDisplay;
    QString m_xwaylandDisplay;
    QString m_log;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_server;
};
