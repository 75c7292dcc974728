#include "prompts.h"

#include <QMessageBox>

Prompts::Answer MessageBoxPrompts::show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                                        Buttons buttons)
{
    QMessageBox box(parent);
    // The program's texts break lines with CR (and CR LF); the toolkit breaks at LF.
    QString shownText = text;
    shownText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    box.setText(shownText);
    box.setWindowTitle(title);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == Buttons::YesNo)
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

Prompts::Answer RecordingPrompts::show(QWidget*, const QString& text, const QString& title, Icon icon,
                                       Buttons buttons)
{
    shown.append({text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}
