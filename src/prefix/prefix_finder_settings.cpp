// The prefix finder's settings file, its Font switch and its external editor: the routines of
// Form1 that keep the window's preferences and open the database for editing.
#include "app/app_context.h"
#include "app/window_directory.h"
#include "common/prompts.h"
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
// The largest font size the output box takes from the settings file, as on the original platform.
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

void Form1::connectSettings()
{
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    // The Font switch also acts when the settings file sets it.
    connect(Check2, &QCheckBox::toggled, this, &Form1::Check2_Click);
}

FinderSettings Form1::settings() const
{
    FinderSettings s;
    s.SearchMethod = SearchMethod;
    s.ClearNextOutput = ClearNextOutput;
    s.TextColour = TextColour;
    s.BackgroundColour = BackgroundColour;
    s.UserFontName = UserFontName;
    s.UserFontSize = UserFontSize;
    s.UserFontBold = UserFontBold;
    s.DefaultFont = DefaultFont;
    s.EditorPath = EditorPath;
    s.SearchField = SearchField;
    s.AutoSearch = AutoSearch;
    return s;
}

void Form1::takeSettings(const FinderSettings& s)
{
    SearchMethod = s.SearchMethod;
    ClearNextOutput = s.ClearNextOutput;
    TextColour = s.TextColour;
    BackgroundColour = s.BackgroundColour;
    UserFontName = s.UserFontName;
    UserFontSize = s.UserFontSize;
    UserFontBold = s.UserFontBold;
    DefaultFont = s.DefaultFont;
    EditorPath = s.EditorPath;
    SearchField = s.SearchField;
    AutoSearch = s.AutoSearch;
}

void Form1::SaveIni()
{
    FinderControlStates controls;
    controls.ClearNextOutput = Check3->isChecked() ? 1 : 0;
    controls.FontSwitch = Check2->isChecked() ? 1 : 0;
    controls.Auto = chkAuto->isChecked() ? 1 : 0;
    controls.FontSize = Text3->font().pointSizeF();
    // Written aside and then moved over the old file: a failed write leaves the old file whole.
    FinderSettingsFile file(m_context.folder.file(QString::fromLatin1(SettingsFileName)), m_settingsEncoding);
    file.SaveIni(settings(), controls, m_context.info.title, m_context.info.version());
}

void Form1::LoadINI()
{
    FinderSettings read = settings();
    FinderSettingsFile file(m_context.folder.file(QString::fromLatin1(SettingsFileName)));
    const bool ok = file.LoadINI(read);
    m_settingsEncoding = file.encoding();
    takeSettings(read);
    if (!ok)
        return; // the controls keep their state
    if (!applySettings()) {
        FinderSettings s = settings();
        ResetUserFont(s);
        takeSettings(s);
    }
}

bool Form1::applySettings()
{
    // Each control is set as the user's click would set it, so the option and check box
    // handlers run (and keep SearchMethod, SearchField and AutoSearch up to date).
    if (const auto method = methodBySettingsNumber(SearchMethod))
        selectMethod(*method);

    Check3->setChecked(ClearNextOutput != 0);

    QPalette palette = Text3->palette();
    if (TextColour != BackgroundColour) {
        const auto text = PaletteRgb(TextColour);
        if (!text)
            return false;
        palette.setColor(QPalette::Text, QColor::fromRgb(*text));
        Text3->setPalette(palette);
    }
    if (BackgroundColour == 16) {
        palette.setColor(QPalette::Base, palette.color(QPalette::Light)); // the system 3D-light colour
        Text3->setPalette(palette);
    } else if (BackgroundColour != TextColour) {
        const auto background = PaletteRgb(BackgroundColour);
        if (!background)
            return false;
        palette.setColor(QPalette::Base, QColor::fromRgb(*background));
        Text3->setPalette(palette);
    }

    if (UserFontName.isEmpty())
        UserFontName = QString::fromLatin1(FallbackFontName);
    QFont font = Text3->font();
    font.setFamily(UserFontName);
    Text3->setFont(font);
    if (UserFontSize == 0)
        UserFontSize = FallbackFontSize;
    if (UserFontSize < 1 || UserFontSize > LargestFontSize)
        return false;
    font.setPointSize(UserFontSize);
    Text3->setFont(font);
    font.setBold(UserFontBold != 0);
    Text3->setFont(font);

    Check2->setChecked(DefaultFont != 0);
    Check2_Click();

    if (SearchField == 1)
        Option2->setChecked(true);
    else if (SearchField == 2)
        Option7->setChecked(true);

    // The Auto check box takes only its two states; the greyed third one is not offered.
    if (AutoSearch != 0 && AutoSearch != 1)
        return false;
    chkAuto->setChecked(AutoSearch == 1);
    return true;
}

void Form1::Check2_Click()
{
    if (!Check2->isChecked()) {
        Text3->setFont(standardFont());
        return;
    }
    // Before any settings were read the user font is the one a failed read leaves.
    const QString family = UserFontName.isEmpty() ? QString::fromLatin1(FallbackFontName) : UserFontName;
    const int size = UserFontSize < 1 || UserFontSize > LargestFontSize ? FallbackFontSize : UserFontSize;
    Text3->setFont(boxFont(family, size, UserFontBold != 0));
}

void Form1::Command3_Click()
{
    SaveIni();
    m_context.prompts->show(this, QStringLiteral("Settings saved"), QStringLiteral("Save Settings"),
                            Prompts::Icon::None, Prompts::Buttons::Ok);
}

void Form1::Command6_Click()
{
    // The focus goes back to the search box once the dialog has been closed.
    m_context.windows->openAddPrefix(this, [this] { focusSearchBox(false); });
}

void Form1::DetectWindows() { m_context.values.WindowsFamily = DetectWindowsFamily(); }

void Form1::StartExtEditor(QWidget* owner)
{
    StartExternalEditor(owner ? owner : this, *m_context.prompts, *m_context.shell, m_context.values.WindowsFamily,
                        m_context.folder.file(QString::fromLatin1(DatabaseFileName)), EditorPath);
}
