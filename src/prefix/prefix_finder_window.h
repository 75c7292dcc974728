#pragma once

#include <functional>

class QAction;

#include "common/text_file.h"
#include "common/window_placement.h"
#include "prefix/country_database.h"
#include "prefix/entity_lookup.h"
#include "prefix/finder_settings_file.h"
#include "prefix/hidden_query_status.h"
#include "prefix/prefix_finder_layout.h"
#include "prefix/search_engine.h"

#include <QList>
#include <QWidget>

#include <cstdint>

struct AppContext;
class QLineEdit;
class QPoint;

// Prefix finder main window (Quorvel): search field and method, the output box with Copy and
// Print, the entity line and "Show on map", the start-up argument (visible and hidden mode) and the
// locator hand-off. The search itself is the SearchEngine's; the window hands it the options and
// boxes and shows what it gives.
class PrefixFinderWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrefixFinderWindow(AppContext& context, QWidget* parent = nullptr);

    // How the hidden query ends (its exit status); the windowless program answers with the same.
    using HiddenQueryStatus = quorvel::HiddenQueryStatus;
    using enum quorvel::HiddenQueryStatus;

    // The window's outer size in twips.
    static constexpr int WidthTwips = 9045;
    static constexpr int HeightTwips = 6675;
    // The most characters the user can type into the prefix box.
    static constexpr int PrefixBoxLimit = 10;

    // The controls (each with its fixed objectName), for tests and the screenshots.
    const PrefixFinderControls& controls() const { return m_ui; }
    // The settings of Quorvel.ini as the window holds them.
    const quorvel::FinderSettings& settings() const { return m_settings; }

    // Runs each time the window becomes the program's active window.
    void activate();
    // Applies the start-up argument once (visible or hidden mode).
    void applyStartupArgument();
    // Marks the chosen search field: its box light yellow and focused, the others white.
    void markSearchField(quorvel::Field field);

    // Find as the user starts it (Find button, Enter): checks the input, searches with the Auto
    // escalation (the count starts afresh) and shows the outcome.
    void findFromUser();
    // Locator hand-off: the map window ("Varnhold..."), with the locator box's locator.
    void openMap();
    // Copy and Print of the output box.
    void copyOutput();
    void printOutput();
    // Locator converter, notebook, manual and About (also a click on the picture at the top right).
    void openConverter();
    void openNotebook();
    void openManual();
    void showAbout();

    // The settings file Quorvel.ini: written whole by Save Settings (0, or the error number of a
    // failed write), read and applied at each activation.
    int saveSettingsFile();
    void loadSettingsFile();
    // Font switch: the user font when ticked, "Courier New" 10 regular when not.
    void applyFontSwitch();
    // Save Settings, and Add/Edit DXCC (the add-prefix dialog, modal).
    void saveSettings();
    void addEditDxcc();
    // Sets the program-wide WindowsFamily from the operating system's version.
    void detectWindowsFamily();
    // Opens country.txt in the external editor; messages are shown over `owner` (this window when null).
    void startExternalEditor(QWidget* owner = nullptr);

    // The output box's text with CR LF line ends.
    QString outputText() const;

    // The entity line (prefix_finder_entity.cpp): after a search of a prefix or call, the best
    // entity of the search key from cty.dat, with heading and distance from the map's default
    // home; after a search of a country or locator it is empty.
    void showEntity();
    // The entity line for `call`, whatever the search: the station WSJT-X or JTDX works, a station
    // chosen in the heard list.
    void showEntityOf(const QString& call);
    // The short-path heading from the map's default home to the entity the entity line shows; nullopt
    // when it shows none or there is no home.
    std::optional<double> entityBearing() const { return m_entityBearing; }
    // The target "Show on map" takes for a click at `position` of the output box's viewport: the
    // locator of the entity of the line under it, or, away from any line, of the entity line's
    // entity. Empty when there is neither.
    QString mapTargetAt(const QPoint& position);
    // Opens the map window with `locator` as target and runs Calculate.
    void showOnMap(const QString& locator);
    // The "Your station" dialog, for a home where none is set; `then` gets the home once accepted.
    void askForStation(std::function<void(const QString&)> then = {});

    // The most characters the output box takes; more is "out of memory" (error 7).
    void setOutputBoxLimit(qsizetype limit) { m_outputBoxLimit = limit; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void connectControls();
    quorvel::Field selectedField() const;
    quorvel::Method selectedMethod() const;
    void selectMethod(quorvel::Method method);
    void focusSearchBox(bool selectAll);
    quorvel::FindRequest searchRequest() const;
    // Shows what a search gave: the methods Auto selected, the box upper-cased, the caption, the
    // messages; a Find's scan also gives the entity line and the output (shownByFind).
    void showSearch(const quorvel::FindResult& result, bool byFind);
    // Find's output step: the found lines appended to the box or alone in it.
    void showOutput(const quorvel::FindResult& result);
    void setOutputText(const QString& text, const std::vector<quorvel::HitRecord>& hits);
    // Scrolls the output box so that `line` stands at its top.
    void showFromLine(int line);
    // Puts text of any length into the prefix box (a start-up key may be longer than what can be typed).
    void setPrefixBoxText(const QString& text);

    // Wires Save Settings, the Font switch and Add/Edit DXCC.
    void connectSettings();
    // Wires the output box's context menu with "Show on map".
    void connectEntityLine();
    // The output box's context menu at `position` of its viewport.
    void showOutputMenu(const QPoint& position);
    // Puts the settings just read on the controls; false when a value cannot be applied.
    bool applySettings();

    AppContext& m_context;
    PrefixFinderControls m_ui;
    // Kept up to date by the option clicks; Save Settings writes them.
    quorvel::FinderSettings m_settings;
    WindowPlacement m_placement;
    quorvel::SearchEngine m_engine;
    qsizetype m_outputBoxLimit = qsizetype{16} * 1024 * 1024;
    // The hit shown on each line of the output box (for "Show on map").
    std::vector<quorvel::HitRecord> m_shownHits;
    // The encoding the settings file was read in, for writing it back.
    textfile::Encoding m_settingsEncoding = textfile::Encoding::Utf8;
    // cty.dat, read at the first search and again when it changes.
    entity::LookupCache m_entities;
    // The locator of the entity the entity line shows; empty when it shows none.
    QString m_entityTarget;
    // "WSJT-X/JTDX…" and "Heard stations…" in the output box's menu.
    QList<QAction*> m_wsjtxActions;
    std::optional<double> m_entityBearing;
    // Where "Show on map" of the open context menu points.
    QString m_menuTarget;
    QAction* m_stationAction = nullptr; // "Your station...", on the entity line and the output box's menu
};
