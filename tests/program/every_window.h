#pragma once

// Every window and dialog of the program, made as its opener makes it, for the tests that look at
// all of them (screen-reader names, colours under a dark palette).
#include "accessories/about_dialog.h"
#include "accessories/manual_viewer.h"
#include "accessories/notebook.h"
#include "app/app_context.h"
#include "common/map_settings_file.h"
#include "common/station_dialog.h"
#include "converter/locator_converter.h"
#include "map/map_selector.h"
#include "map/map_window.h"
#include "prefix/add_prefix_dialog.h"
#include "prefix/prefix_finder_window.h"

#include <QStringList>
#include <QWidget>

namespace everywindow {

// The windows by their fixed names; the dialogs are made for an owner window.
inline QStringList names()
{
    return {QStringLiteral("Form1"),        QStringLiteral("Form4"),
            QStringLiteral("Form2"),        QStringLiteral("LocatorConverter"),
            QStringLiteral("NoteIt"),       QStringLiteral("Help"),
            QStringLiteral("frmAbout"),     QStringLiteral("Form5"),
            QStringLiteral("StationDialog")};
}

// Makes the window `name`; a dialog belongs to `owner`. The caller deletes it (before the owner).
inline QWidget* make(const QString& name, AppContext& context, QWidget* owner)
{
    if (name == QLatin1String("Form1"))
        return new PrefixFinderWindow(context);
    if (name == QLatin1String("Form4"))
        return new MapWindow(context);
    if (name == QLatin1String("Form2"))
        return new AddPrefixDialog(context, owner);
    if (name == QLatin1String("LocatorConverter"))
        return new LocatorConverter(context, owner);
    if (name == QLatin1String("NoteIt"))
        return new Notebook(context, owner);
    if (name == QLatin1String("Help"))
        return new ManualViewer(context, owner);
    if (name == QLatin1String("frmAbout"))
        return new AboutDialog(context, owner);
    if (name == QLatin1String("StationDialog"))
        return new StationDialog(*context.prompts, context.store, context.folder.file(MapSettingsFile::FileName),
                                 context.info.version(), owner);
    if (name == QLatin1String("Form5"))
        return new MapSelector(context, owner);
    return nullptr;
}

} // namespace everywindow
