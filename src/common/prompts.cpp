#include "common/prompts.h"

Prompts::Answer RecordingPrompts::show(QWidget*, const QString& text, const QString& title, Icon icon,
                                       Buttons buttons)
{
    shown.append({text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}
