#pragma once

#include <QByteArray>

#include <functional>

// The Wayland clipboard served without a window, through the compositor's data-control protocol
// (ext_data_control_v1, or zwlr_data_control_manager_v1 on wlroots compositors and KDE Plasma).
// A client with no window and no input focus may set the selection this way; the core protocol
// would ask for the serial of an input event that a detached serving copy never gets.
namespace datacontrol {

enum class Outcome {
    NotOffered, // no Wayland display, or it offers no data-control manager or seat
    Lost,       // it served and the clipboard went to somebody else (or the compositor ended)
    Refused,    // it offered the text, but the clipboard never became its own
};

// Connects to the Wayland display of the environment and, where it offers data control, puts
// `text` on the first seat's clipboard as UTF-8 text. `owned` is called once with whether the
// clipboard is this process's own; when it returns false (nobody took the report any more), the
// serving ends there. Then serves every paste until the clipboard is taken.
Outcome serve(const QByteArray& text, const std::function<bool(bool)>& owned);

} // namespace datacontrol
