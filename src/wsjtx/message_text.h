#pragma once

#include <QString>

// What one decoded FT8 or FT4 message says: who calls (a CQ, with its modifier such as DX or POTA),
// who answers whom, and what the sender sends along (a grid, a report, R+05, RR73, RRR, 73). A grid
// is taken only from the station that sent it, and RR73 is a sign-off, never a grid. Calls in angle
// brackets are hashed calls as the decoder shows them ("<PJ4/K1ABC>"; "<...>" when it could not
// resolve the hash). Pure QtCore.
namespace wsjtx {

enum class TextKind {
    Cq,       // "CQ [modifier] CALL [GRID]", also QRZ
    Exchange, // "CALL CALL [R] [GRID|report|RRR|RR73|73]": the second call sends it to the first
    FreeText, // anything else (free text, telemetry)
};

struct MessageText {
    TextKind kind = TextKind::FreeText;
    QString cqModifier; // "DX", "POTA", "NA", "EU", "123"; empty for a plain CQ
    QString to;         // the call the message is sent to; empty for a CQ
    QString from;       // the sender's call, without angle brackets; empty when its hash was not resolved
    bool fromHashed = false;
    QString grid;   // the sender's grid square (four or six characters, upper case); empty when none was sent
    QString report; // "-05", "R+05", "RRR", "RR73", "73", "R"; empty when none
};

// Reads a message as the decoder shows it (any case, blanks around words ignored).
MessageText readMessageText(const QString& text);

// Whether a word has the shape of a call sign: letters and digits with at least one of each,
// optionally with "/" parts (DL/PA1ABC, K1ABC/P, VK9/W1ABC/MM), 3 to 13 characters.
bool isCallShaped(const QString& word);

// Whether a word is a grid square of the Maidenhead system (AA00 to RR99, optionally with a
// subsquare aa to xx) other than RR73, which ends a contact.
bool isGrid(const QString& word);

} // namespace wsjtx
