/*
 * Each open call adds one entry to the shared request list through record() and returns at once,
 * with no window created. The two calls that take a completion callback also keep it in a single
 * slot, which closeLast() later empties and runs, so the test decides when the dialog counts as
 * closed.
 */
#include "recording_window_directory.h"

#include "app/app_context.h"

void RecordingWindowDirectory::record(const QString& window, QWidget* owner, Modality modality, int selector)
{
    // The argument is read while the request is made, so the entry shows its value before the
    // window's owner goes on; without a context it is a null string.
    requests.append({window, owner, modality, selector, m_context ? m_context->values.StartupArgument : QString()});
}

void RecordingWindowDirectory::openFinder() { record(QStringLiteral("finder"), nullptr, Modality::Modeless); }

LocatorMapLink* RecordingWindowDirectory::openMap()
{
    record(QStringLiteral("map"), nullptr, Modality::Modeless);
    return &map;
}

void RecordingWindowDirectory::openConverter(QWidget* owner)
{
    record(QStringLiteral("converter"), owner, Modality::Modal);
}

void RecordingWindowDirectory::openNotebook(QWidget* owner, Modality modality)
{
    record(QStringLiteral("notebook"), owner, modality);
}

void RecordingWindowDirectory::openManual(QWidget* owner, int selector)
{
    record(QStringLiteral("manual"), owner, Modality::Modal, selector);
}

void RecordingWindowDirectory::openAbout(QWidget* owner, Modality modality)
{
    record(QStringLiteral("about"), owner, modality);
}

void RecordingWindowDirectory::openAddPrefix(QWidget* owner, std::function<void()> closed)
{
    record(QStringLiteral("addPrefix"), owner, Modality::Modal);
    m_closed = std::move(closed);
}

void RecordingWindowDirectory::openMapSelector(QWidget* owner, std::function<void()> closed)
{
    record(QStringLiteral("mapSelector"), owner, Modality::Modal);
    m_closed = std::move(closed);
}

QStringList RecordingWindowDirectory::names() const
{
    QStringList result;
    for (const Request& request : requests)
        result << request.window;
    return result;
}

void RecordingWindowDirectory::closeLast()
{
    // The slot is emptied before the call, so a callback that opens another dialog can store a new
    // one without losing it, and a second closeLast() does nothing.
    if (auto closed = std::exchange(m_closed, {}))
        closed();
}
