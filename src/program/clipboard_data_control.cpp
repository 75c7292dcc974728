#include "program/clipboard_data_control.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

// The kinds of text the served answer is offered as: what GTK, Qt, wl-paste and XWayland's bridge ask for.
constexpr std::array<const char*, 5> TextTypes = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING",
                                                  "TEXT"};

// Both data-control protocols have the same requests and events in the same order, so one
// serving routine drives either through the interfaces it binds.
struct Family {
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
    std::uint32_t highestVersion;
};
constexpr Family ExtFamily{&ext_data_control_manager_v1_interface, &ext_data_control_device_v1_interface,
                           &ext_data_control_source_v1_interface, 1};
constexpr Family WlrFamily{&zwlr_data_control_manager_v1_interface, &zwlr_data_control_device_v1_interface,
                           &zwlr_data_control_source_v1_interface, 2};

// The requests' wire numbers, common to both.
constexpr std::uint32_t CreateDataSource = 0;
constexpr std::uint32_t GetDataDevice = 1;
constexpr std::uint32_t SetSelection = 0;
constexpr std::uint32_t SourceOffer = 0;
constexpr std::uint32_t OfferDestroy = 1;
constexpr std::uint32_t SourceDestroy = 1;
constexpr std::uint32_t DeviceDestroy = 1;
constexpr std::uint32_t ManagerDestroy = 2;

// Sends an object's destructor request and lets the proxy go.
void destroy(wl_proxy* proxy, std::uint32_t opcode)
{
    wl_proxy_marshal_flags(proxy, opcode, nullptr, wl_proxy_get_version(proxy), WL_MARSHAL_FLAG_DESTROY);
}

struct State {
    QByteArray text;
    const Family* family = nullptr;
    wl_proxy* manager = nullptr;
    wl_seat* seat = nullptr;
    wl_proxy* offer = nullptr; // the selection the compositor last announced, when not ours
    bool cancelled = false;
    bool finished = false;
};

void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    auto* state = static_cast<State*>(data);
    // The standard protocol is preferred where a compositor offers both.
    const auto bindManager = [&](const Family& family) {
        if (state->manager)
            destroy(state->manager, ManagerDestroy);
        state->family = &family;
        state->manager = static_cast<wl_proxy*>(
            wl_registry_bind(registry, name, family.manager, std::min(version, family.highestVersion)));
    };
    if (std::strcmp(interface, ext_data_control_manager_v1_interface.name) == 0)
        bindManager(ExtFamily);
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 && state->family != &ExtFamily)
        bindManager(WlrFamily);
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !state->seat)
        state->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void removed(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener RegistryListener{announced, removed};

// The listeners' layouts of both protocols: the generated ones, with the proxies untyped.
struct SourceListener {
    void (*send)(void*, wl_proxy*, const char*, std::int32_t);
    void (*cancelled)(void*, wl_proxy*);
};
struct DeviceListener {
    void (*dataOffer)(void*, wl_proxy*, wl_proxy*);
    void (*selection)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
    void (*primarySelection)(void*, wl_proxy*, wl_proxy*);
};

void sendText(void* data, wl_proxy*, const char*, std::int32_t fd)
{
    const auto* state = static_cast<const State*>(data);
    writeAll(fd, state->text.constData(), size_t(state->text.size()));
    ::close(fd);
}

void sourceCancelled(void* data, wl_proxy*) { static_cast<State*>(data)->cancelled = true; }

constexpr SourceListener TheSourceListener{sendText, sourceCancelled};

void dataOffer(void*, wl_proxy*, wl_proxy*) {}

void destroyOffer(wl_proxy* offer)
{
    if (offer)
        destroy(offer, OfferDestroy);
}

// Every announced selection replaces the one before; the program reads none of them.
void selection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* state = static_cast<State*>(data);
    destroyOffer(state->offer);
    state->offer = offer;
}

void primarySelection(void*, wl_proxy*, wl_proxy* offer) { destroyOffer(offer); }

void deviceFinished(void* data, wl_proxy*) { static_cast<State*>(data)->finished = true; }

constexpr DeviceListener TheDeviceListener{dataOffer, selection, deviceFinished, primarySelection};

template <typename Listener> void listen(wl_proxy* proxy, const Listener& listener, State* state)
{
    // The generated listeners are structs of function pointers in event order, as these are.
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)()>(const_cast<Listener*>(&listener)), state);
}

} // namespace

namespace datacontrol {

Outcome serve(const QByteArray& text, const std::function<bool(bool)>& owned)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return Outcome::NotOffered;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return Outcome::NotOffered;
    State state;
    state.text = text;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &state);
    if (wl_display_roundtrip(display) < 0 || !state.manager || !state.seat) {
        if (state.manager)
            wl_proxy_destroy(state.manager);
        if (state.seat)
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(state.seat));
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return Outcome::NotOffered;
    }
    const std::uint32_t version = wl_proxy_get_version(state.manager);
    auto* device =
        wl_proxy_marshal_flags(state.manager, GetDataDevice, state.family->device, version, 0, nullptr, state.seat);
    listen(device, TheDeviceListener, &state);
    auto* source = wl_proxy_marshal_flags(state.manager, CreateDataSource, state.family->source, version, 0, nullptr);
    listen(source, TheSourceListener, &state);
    for (const char* type : TextTypes)
        wl_proxy_marshal_flags(source, SourceOffer, nullptr, wl_proxy_get_version(source), 0, type);
    wl_proxy_marshal_flags(device, SetSelection, nullptr, wl_proxy_get_version(device), 0, source);

    // The compositor answers in order: a source it did not take is cancelled by the time the round
    // trip is back.
    std::signal(SIGPIPE, SIG_IGN);
    const bool ownsIt = wl_display_roundtrip(display) >= 0 && !state.cancelled && !state.finished;
    Outcome outcome = Outcome::Refused;
    if (owned(ownsIt) && ownsIt) {
        outcome = Outcome::Lost;
        while (!state.cancelled && !state.finished && wl_display_dispatch(display) >= 0) {
        }
    }
    destroyOffer(state.offer);
    destroy(source, SourceDestroy);
    destroy(device, DeviceDestroy);
    destroy(state.manager, ManagerDestroy);
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(state.seat));
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_display_disconnect(display);
    return outcome;
}

} // namespace datacontrol
