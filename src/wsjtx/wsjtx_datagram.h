#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

// The datagrams WSJT-X and JTDX send to the programs that listen to them: a header (magic number,
// schema, message type, the sender's id) and the fields of one message, each as Qt's data stream
// writes it in the stream version the schema names (big endian, doubles as 64 bits, texts as UTF-8
// byte arrays with a 32-bit length). Messages of types this program does not use and schemas newer
// than it knows are skipped; a datagram that does not read as its type says is dropped whole. Pure QtCore.
namespace wsjtx {

inline constexpr quint32 Magic = 0xadbccbda;
// Schema 1 was Qt 5.0's stream (broken), 2 is Qt 5.2's, 3 Qt 5.4's.
inline constexpr quint32 OldestSchema = 1;
inline constexpr quint32 NewestSchema = 3;
// A UDP datagram holds at most this much; WSJT-X's largest (a logged contact) is a few hundred bytes.
inline constexpr qsizetype MaxDatagramBytes = 65507;
// A text field longer than this is no call, grid, mode or message of these programs.
inline constexpr quint32 MaxTextBytes = 1024;

enum class MessageType : quint32 {
    Heartbeat = 0,
    Status = 1,
    Decode = 2,
    Clear = 3,
    Reply = 4,
    QsoLogged = 5,
    Close = 6,
    Replay = 7,
    HaltTx = 8,
    FreeText = 9,
    WsprDecode = 10,
    Location = 11,
    LoggedAdif = 12,
    HighlightCallsign = 13,
    SwitchConfiguration = 14,
    Configure = 15,
};

// Sent every 15 seconds while the sender runs.
struct Heartbeat {
    quint32 maximumSchema = 2; // senders before schema 3 do not send it
    QString version;
    QString revision;
};

// The sender's state: sent at its start and whenever the frequency, mode, DX call or grid change.
// Fields a sender of an older version does not send keep these values.
struct Status {
    quint64 dialFrequency = 0; // Hz
    QString mode;
    QString dxCall;
    QString report;
    QString txMode;
    bool txEnabled = false;
    bool transmitting = false;
    bool decoding = false;
    quint32 rxDeltaFrequency = 0; // Hz above the dial frequency
    quint32 txDeltaFrequency = 0;
    QString deCall; // the operator's own call
    QString deGrid;
    QString dxGrid;
    bool txWatchdog = false;
    QString subMode;
    bool fastMode = false;
    quint8 specialOperation = 0;
    QString configurationName;
};

// One decoded message.
struct Decode {
    bool isNew = true;          // false when sent again on a Replay request
    int timeMs = -1;            // milliseconds since midnight UTC of the period; -1 when not given
    qint32 snr = 0;             // dB
    double deltaTime = 0;       // seconds
    quint32 deltaFrequency = 0; // Hz above the dial frequency
    QString mode;               // the mode's one-character sign ("~" FT8, "+" FT4, ...)
    QString text;               // the message as decoded ("CQ DL1ABC JO62")
    bool lowConfidence = false;
    bool offAir = false; // decoded from a recording
};

// The band activity was erased (also sent when the sender closes): earlier decodes are gone.
struct Clear {};

// A contact the operator logged.
struct QsoLogged {
    QDateTime off;
    QString dxCall;
    QString dxGrid;
    quint64 txFrequency = 0;
    QString mode;
    QString reportSent;
    QString reportReceived;
    QString txPower;
    QString comments;
    QString name;
    QDateTime on;
    QString operatorCall;
    QString myCall;
    QString myGrid;
};

// The sender closes.
struct Close {};

struct Message {
    quint32 schema = 0;
    MessageType type = MessageType::Heartbeat;
    QString id; // the sender's name ("WSJT-X", "WSJT-X - IC7300", "JTDX")
    std::variant<Heartbeat, Status, Decode, Clear, QsoLogged, Close> body;
};

enum class ReadOutcome {
    Read,
    Skipped, // a type this program does not use, or a newer schema: not for it
    Damaged, // not such a datagram, or a field that does not read: dropped
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Damaged;
    std::optional<Message> message; // when Read
    QString reason;                 // when Skipped or Damaged, for the log
};

// Reads one datagram. Every length is checked against what is left of the datagram and every text
// must be UTF-8 without control characters; fields added after the ones read here are ignored, and
// a message that ends after a whole field (a sender of an older version) keeps the defaults of the
// fields it lacks.
ReadResult readDatagram(const QByteArray& datagram);

} // namespace wsjtx
