#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// Where the program listens to WSJT-X and JTDX: the address and port they send to, as the user
// sets it in the program's own settings file (application "Kestrava", section "WSJT-X", key
// "Listen" holding "address:port", "[IPv6]:port" for an IPv6 address; empty when not listening). A
// multicast address is a group the listener joins. Pure QtCore.
namespace wsjtx {

inline constexpr const char* SettingsApplication = "Kestrava";
inline constexpr const char* SettingsSection = "WSJT-X";
inline constexpr const char* ListenKey = "Listen";
inline constexpr const char* HeardMinutesKey = "HeardMinutes";
// What WSJT-X and JTDX send to unless told otherwise.
inline constexpr quint16 DefaultPort = 2237;
inline constexpr const char* DefaultAddress = "127.0.0.1";
// How long a station stays in the heard list unless the user sets another time.
inline constexpr int DefaultHeardMinutes = 15;
inline constexpr int MaxHeardMinutes = 24 * 60;

struct ListenAddress {
    QString host; // the address in its usual text ("127.0.0.1", "ff02::1")
    quint16 port = DefaultPort;
    bool ipv6 = false;
    bool multicast = false; // a group to join (224.0.0.0/4, ff00::/8)

    // The IPv4 loopback address at `port` (0: a free port of the system's choice).
    static ListenAddress loopback(quint16 port);
    bool isMulticast() const { return multicast; }
    // "127.0.0.1:2237", "[ff02::1]:2237": the setting's text.
    QString text() const;
    bool operator==(const ListenAddress& other) const = default;
};

// The address in a setting's text; nullopt when empty (not listening) or not an address and port.
std::optional<ListenAddress> parseListenAddress(const QString& text);

// The stored setting; nullopt when off, unreadable or not an address.
std::optional<ListenAddress> readListenSetting(SettingsStore& store);
// Stores the setting (nullopt: off); false when it could not be written.
bool writeListenSetting(SettingsStore& store, const std::optional<ListenAddress>& address);

// How many minutes a station stays in the heard list (1 to MaxHeardMinutes).
int readHeardMinutes(SettingsStore& store);
bool writeHeardMinutes(SettingsStore& store, int minutes);

} // namespace wsjtx
