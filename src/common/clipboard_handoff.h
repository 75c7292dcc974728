#pragma once

#include <QString>

// Hands the hidden prefix query's answer to the desktop: it goes on the clipboard, where it
// must stay after the program has ended, and to standard output. The platform part (an X11
// clipboard dies with its owner) lives behind this interface, chosen in main; tests replace it.
class ClipboardHandOff {
public:
    virtual ~ClipboardHandOff() = default;
    // Puts `text` on the clipboard and writes it to standard output. False when standard
    // output could not take the whole answer (a full disk, a closed pipe): the caller then
    // reports a failure, since a script reading the answer did not get it.
    virtual bool handOff(const QString& text) = 0;
};

// The answer as standard output shows it: the record lines with LF line ends, and one
// line end at the end.
QByteArray standardOutputText(const QString& text);

// Writes standardOutputText(text) to standard output and flushes it. A reader that closed
// its end of a pipe makes this return false instead of ending the program by a signal.
bool writeStandardOutput(const QString& text);
