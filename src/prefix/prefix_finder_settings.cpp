// The prefix finder's settings file, its Font switch and its external editor: the routines of
// PrefixFinderWindow that keep the window's preferences and open the database for editing.
#include "app/app_context.h"
#include "app/window_directory.h"
#include "common/prompts.h"
#include "common/theme_colours.h"
#include "prefix/editor_launch.h"
#include "prefix/external_editor.h"
#include "prefix/prefix_finder_window.h"
#include "prefix/search_methods.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace quorvel;

namespace {
// The largest font size the output box takes from the settings file: settings files written by
// earlier versions never hold more, so a larger number marks a damaged file, and the user font
// falls back as after a failed read.
constexpr int LargestFontSize = 2160;

QFont boxFont(const QString& family, int pointSize, bool bold)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// The standard font of the Font switch: "Courier New" 10 points, not bold.
QFont standardFont() { return boxFont(QString::fromLatin1(FallbackFontName), FallbackFontSize, false); }
} // namespace

void PrefixFinderWindow::connectSettings()
{
    connect(m_ui.saveSettingsButton, &QPushButton::clicked, this, &PrefixFinderWindow::saveSettings);
    connect(m_ui.addEditDxccButton, &QPushButton::clicked, this, &PrefixFinderWindow::addEditDxcc);
    // The Font switch also acts when the settings file sets it.
    connect(m_ui.userFontSwitch, &QCheckBox::toggled, this, &PrefixFinderWindow::applyFontSwitch);
}

int PrefixFinderWindow::saveSettingsFile()
{
    FinderControlStates controls;
    controls.clearNextOutput = m_ui.clearNextOutput->isChecked() ? 1 : 0;
    controls.fontSwitch = m_ui.userFontSwitch->isChecked() ? 1 : 0;
    controls.autoSearch = m_ui.autoSearch->isChecked() ? 1 : 0;
    controls.fontSize = m_ui.outputBox->font().pointSizeF();
    // Written aside and then moved over the old file: a failed write leaves the old file whole.
    const QString path = m_context.folder.file(QString::fromLatin1(SettingsFileName));
    FinderSettingsFile file(path, m_settingsEncoding);
    if (file.saveIni(m_settings, controls, m_context.info.title, m_context.info.version()))
        return 0;
    return saveErrorNumber(path);
}

void PrefixFinderWindow::loadSettingsFile()
{
    FinderSettingsFile file(m_context.folder.file(QString::fromLatin1(SettingsFileName)));
    const bool ok = file.loadIni(m_settings);
    m_settingsEncoding = file.encoding();
    if (!ok)
        return; // the controls keep their state
    if (!applySettings())
        resetUserFont(m_settings);
}

bool PrefixFinderWindow::applySettings()
{
    // Each control is set as the user's click would set it, so the option and check box
    // handlers run (and keep SearchMethod, SearchField and AutoSearch up to date).
    if (const auto method = methodBySettingsNumber(m_settings.searchMethod))
        selectMethod(*method);

    m_ui.clearNextOutput->setChecked(m_settings.clearNextOutput != 0);

    QPalette palette = m_ui.outputBox->palette();
    if (m_settings.textColour != m_settings.backgroundColour) {
        const auto text = paletteRgb(m_settings.textColour);
        if (!text)
            return false;
        palette.setColor(QPalette::Text, QColor::fromRgb(*text));
        m_ui.outputBox->setPalette(palette);
    }
    if (m_settings.backgroundColour == 16) {
        palette.setColor(QPalette::Base, themecolours::threeDLight()); // the system 3D-light colour
        m_ui.outputBox->setPalette(palette);
    } else if (m_settings.backgroundColour != m_settings.textColour) {
        const auto background = paletteRgb(m_settings.backgroundColour);
        if (!background)
            return false;
        palette.setColor(QPalette::Base, QColor::fromRgb(*background));
        m_ui.outputBox->setPalette(palette);
    }

    if (m_settings.userFontName.isEmpty())
        m_settings.userFontName = QString::fromLatin1(FallbackFontName);
    QFont font = m_ui.outputBox->font();
    font.setFamily(m_settings.userFontName);
    m_ui.outputBox->setFont(font);
    if (m_settings.userFontSize == 0)
        m_settings.userFontSize = FallbackFontSize;
    if (m_settings.userFontSize < 1 || m_settings.userFontSize > LargestFontSize)
        return false;
    font.setPointSize(m_settings.userFontSize);
    m_ui.outputBox->setFont(font);
    font.setBold(m_settings.userFontBold != 0);
    m_ui.outputBox->setFont(font);

    m_ui.userFontSwitch->setChecked(m_settings.defaultFont != 0);
    applyFontSwitch();

    // SearchField 0 leaves the field as it is.
    if (const std::optional<quorvel::Field> field = quorvel::fieldBySettingsNumber(m_settings.searchField);
        field && *field != quorvel::Field::Prefix)
        m_ui.fieldOption(*field)->setChecked(true);

    // The Auto check box takes only its two states; the greyed third one is not offered.
    if (m_settings.autoSearch != 0 && m_settings.autoSearch != 1)
        return false;
    m_ui.autoSearch->setChecked(m_settings.autoSearch == 1);
    return true;
}

void PrefixFinderWindow::applyFontSwitch()
{
    if (!m_ui.userFontSwitch->isChecked()) {
        m_ui.outputBox->setFont(standardFont());
        return;
    }
    // Before any settings were read the user font is the one a failed read leaves.
    const QString family =
        m_settings.userFontName.isEmpty() ? QString::fromLatin1(FallbackFontName) : m_settings.userFontName;
    const int size = m_settings.userFontSize < 1 || m_settings.userFontSize > LargestFontSize ? FallbackFontSize
                                                                                              : m_settings.userFontSize;
    m_ui.outputBox->setFont(boxFont(family, size, m_settings.userFontBold != 0));
}

void PrefixFinderWindow::saveSettings()
{
    // A write that failed is said to have failed; the controls keep their state.
    if (const int error = saveSettingsFile(); error != 0) {
        m_context.prompts->warning(this, settingsNotSavedText(QString::fromLatin1(SettingsFileName), error),
                                   QStringLiteral("Save Settings"));
        return;
    }
    m_context.prompts->show(this, QStringLiteral("Settings saved"), QStringLiteral("Save Settings"),
                            Prompts::Icon::None, Prompts::Buttons::Ok);
}

void PrefixFinderWindow::addEditDxcc()
{
    // The focus goes back to the search box once the dialog has been closed.
    m_context.windows->openAddPrefix(this, [this] { focusSearchBox(false); });
}

void PrefixFinderWindow::detectWindowsFamily() { m_context.values.WindowsFamily = quorvel::detectWindowsFamily(); }

void PrefixFinderWindow::startExternalEditor(QWidget* owner)
{
    launchEditor(owner ? owner : this, *m_context.prompts, *m_context.shell, m_context.values.WindowsFamily,
                 m_context.folder.file(QString::fromLatin1(DatabaseFileName)), m_settings.editorPath);
}
