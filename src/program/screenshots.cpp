// Renders the main windows and their companions headless into PNG files in a known state, for the README:
//   kestrava-screenshots <output folder>
// The windows run on a scratch copy of the program's data with settings kept in memory,
// so nothing of the user's is read or changed.
#include "accessories/about_dialog.h"
#include "accessories/manual_viewer.h"
#include "accessories/notebook.h"
#include "app/app_context.h"
#include "common/map_settings_file.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "common/text_file.h"
#include "converter/locator_converter.h"
#include "map/map_surface.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "program/program_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {
bool save(QWidget* window, const QString& path)
{
    QCoreApplication::processEvents();
    // Written aside and moved over an old picture, and only over a regular file.
    QSaveFile file(path);
    QImageWriter writer(&file, "png");
    const bool saved = textfile::openForReplacing(file) && writer.write(window->grab().toImage()) && file.commit();
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    const QStringList arguments = QCoreApplication::arguments();
    // Absolute: the map window makes the program folder the current directory.
    const QString out =
        QDir(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("docs/screenshots")).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }

    QTemporaryDir scratch;
    for (const char* name : {"country.txt", "cty.dat", "quorvel.txt"})
        QFile::copy(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name),
                    scratch.filePath(QLatin1String(name)));
    // JO20 as the map's default home, so that the prefix finder's entity line gives the heading.
    MapSettings mapSettings;
    mapSettings.defaultHome = QStringLiteral("JO20");
    MapSettingsFile(scratch.filePath(MapSettingsFile::FileName)).save(mapSettings, 0, ProgramInfo().version());
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    context.folder = ProgramFolder(scratch.path());
    context.store = &store;
    context.prompts = &prompts;
    context.shell = &shell;
    AppWindows windows(context);
    context.windows = &windows;

    bool ok = true;

    // The prefix finder after a search for VK with Compare: Australia and its islands.
    windows.openFinder();
    PrefixFinderWindow* finder = windows.finder();
    finder->controls().prefixOption->click();
    finder->controls().methodOption(quorvel::Method::Compare)->click();
    finder->controls().prefixBox->setText(QStringLiteral("VK"));
    finder->controls().findButton->click();
    ok = save(finder, out + QStringLiteral("/prefix-finder.png")) && ok;

    // The locator map after Calculate from JO20 to FN31, the markers in their first blink.
    windows.openMap();
    MapWindow* map = windows.map();
    map->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    map->blinkHomeMarker();
    map->blinkTargetMarker();
    ok = save(map, out + QStringLiteral("/locator-map.png")) && ok;

    // The companions: the converter after both conversions, a notebook with a few notes, the
    // prefix finder's manual and the About dialog.
    {
        LocatorConverter converter(context);
        converter.show();
        converter.controls().locatorBox->setText(QStringLiteral("jo20aw"));
        converter.controls().toDecimalButton->click();
        converter.controls().longitudeBox->setText(QStringLiteral("77"));
        converter.controls().eastWestBox->setEditText(QStringLiteral("W"));
        converter.controls().latitudeBox->setText(QStringLiteral("40,5"));
        converter.controls().toLocatorButton->click();
        ok = save(&converter, out + QStringLiteral("/locator-converter.png")) && ok;
    }
    {
        Notebook notebook(context);
        notebook.show();
        notebook.controls().notes->setPlainText(QStringLiteral("14.2.: 20 m open to VK in the morning, worked VK6ABC\n"
                                                               "QSL cards to send: JA1XYZ, PY2AA\n"));
        ok = save(&notebook, out + QStringLiteral("/notebook.png")) && ok;
    }
    {
        context.values.ManualSelector = -1;
        ManualViewer help(context);
        help.show();
        ok = save(&help, out + QStringLiteral("/manual.png")) && ok;
    }
    {
        AboutDialog about(context);
        about.show();
        ok = save(&about, out + QStringLiteral("/about.png")) && ok;
    }
    // The same window on the shipped Europe map, from JO20 to KO85 (Moscow).
    const QString maps = scratch.filePath(QStringLiteral("Maps"));
    for (const char* name : {"europe.gif", "europe.ini"})
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maps/") + QLatin1String(name),
                    maps + u'/' + QLatin1String(name));
    context.values.CurrentMap = maps + QStringLiteral("/europe.gif");
    map->ui().targetBox->setEditText(QStringLiteral("KO85"));
    map->ui().userOption->click(); // shows the map and calculates on it
    map->blinkHomeMarker();
    map->blinkTargetMarker();
    ok = save(map, out + QStringLiteral("/locator-map-europe.png")) && ok;

    // The world map with the greyline at the December solstice 2021, 15:59 UTC, and the great-circle
    // paths from JO20 to FN31; then the azimuthal map centred on JO20 with the same.
    map->view().setGreylineClock([] { return geo::UnixSeconds(1640102340); });
    map->viewOptions().set(MapViewOptions::Option::Greyline, true);
    map->viewOptions().set(MapViewOptions::Option::GreatCirclePath, true);
    map->ui().targetBox->setEditText(QStringLiteral("FN31"));
    map->ui().worldOption->click();
    map->blinkHomeMarker();
    map->blinkTargetMarker();
    ok = save(map, out + QStringLiteral("/locator-map-greyline.png")) && ok;
    map->viewOptions().set(MapViewOptions::Option::Greyline, false);
    map->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
    map->blinkHomeMarker();
    map->blinkTargetMarker();
    ok = save(map, out + QStringLiteral("/locator-map-azimuthal.png")) && ok;

    // The world map maximised on the screen, zoomed in on Europe by four notches of the wheel; then the
    // window at its own size on a screen at 200 % beside it, where the map is drawn at its pixels.
    map->viewOptions().set(MapViewOptions::Option::Azimuthal, false);
    map->showMaximized();
    QCoreApplication::processEvents();
    map->ui().surface->zoomAt(QPointF(map->ui().surface->contentsRect().topLeft()) +
                                  map->ui().surface->frame().toPixel(QPointF(360 + 10, 180 - 50)),
                              MapSurface::ZoomStep * MapSurface::ZoomStep * MapSurface::ZoomStep *
                                  MapSurface::ZoomStep);
    map->blinkHomeMarker();
    map->blinkTargetMarker();
    ok = save(map, out + QStringLiteral("/locator-map-maximised.png")) && ok;
    map->showNormal();
    map->ui().surface->showWholeMap();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1 && screens.at(1)->devicePixelRatio() == 2) {
        map->viewOptions().set(MapViewOptions::Option::Greyline, false);
        map->setScreen(screens.at(1));
        map->move(screens.at(1)->availableGeometry().topLeft() + QPoint(40, 40));
        QCoreApplication::processEvents();
        map->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        map->blinkHomeMarker();
        map->blinkTargetMarker();
        ok = save(map, out + QStringLiteral("/locator-map-2x.png")) && ok;
    } else {
        std::fprintf(stderr, "no screen at 200 %%: locator-map-2x.png not written\n");
    }

    for (const auto& shown : prompts.shown)
        std::fprintf(stderr, "message: %s (%s)\n", qPrintable(shown.text), qPrintable(shown.title));
    return ok && prompts.shown.isEmpty() ? 0 : 1;
}
