#pragma once

#include <QString>

// Hands the hidden prefix query's answer to the desktop: it goes on the clipboard, where it
// must stay after the program has ended, and to standard output. The platform part (an X11
// clipboard dies with its owner) lives behind this interface, chosen in main; tests replace it.
class ClipboardHandOff {
public:
    virtual ~ClipboardHandOff() = default;
    // Empties the clipboard, puts `text` on it and writes the text to standard output.
    virtual void handOff(const QString& text) = 0;
};

// The answer as standard output shows it: the record lines with LF line ends, and one
// line end at the end.
QByteArray standardOutputText(const QString& text);
