#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every message box of the program goes through this service, so a test can read
// what would have been shown and answer it.
class Prompts {
public:
    enum class Icon { None, Information, Warning };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~Prompts() = default;
    virtual Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                        Buttons buttons = Buttons::Ok) = 0;

    Answer warning(QWidget* parent, const QString& text, const QString& title)
    {
        return show(parent, text, title, Icon::Warning, Buttons::Ok);
    }
    Answer information(QWidget* parent, const QString& text, const QString& title)
    {
        return show(parent, text, title, Icon::Information, Buttons::Ok);
    }
};

// Where no screen can show a message box (the offscreen or minimal platform): each message
// goes to standard error as one line, "Kestrava: <title>: <text>", and counts as answered
// with the box's default button (OK, or Yes for a question).
class StandardErrorPrompts : public Prompts {
public:
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    // The line written for a message, with its line end.
    static QByteArray line(const QString& text, const QString& title);
};

// Records each message and answers from a queue (Yes for questions, Ok otherwise, when
// the queue is empty). For tests.
class RecordingPrompts : public Prompts {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override;

    QList<Shown> shown;
    QList<Answer> answers;
};
