#pragma once

#include <QObject>
#include <QPointF>

#include <array>
#include <cstdint>

class MapSurface;
class QLabel;
class QTimer;

// The four marker images laid over the map surface and their blinking: `images` 0 marks home
// and 1 the target; 2 and 3 are the blink overlays laid exactly over them. After a Calculate each
// overlay blinks on its own 300 ms timer (homeTimer for home, targetTimer for the target) for 12 ticks and
// then stays hidden.
class MapMarkers : public QObject {
    Q_OBJECT
public:
    struct Blink {
        std::int16_t ticks = 0;
        bool shown = false;
    };

    explicit MapMarkers(MapSurface* surface);

    // Shows the home (0) or target (1) marker centred on a frame position, lays its overlay over it
    // and starts its blink timer when it is not running.
    void mark(int marker, QPointF framePosition);
    // Hides the four images (the timers run on and end hidden).
    void hideAll();

    // One tick of homeTimer (home) and of targetTimer (target).
    void blinkHome();
    void blinkTarget();

    std::array<QLabel*, 4> images{};
    QTimer* homeTimer = nullptr;
    QTimer* targetTimer = nullptr;
    Blink homeBlink;   // homeTimer, overlay 2 over the home marker
    Blink targetBlink; // targetTimer, overlay 3 over the target marker

    static constexpr int BlinkIntervalMs = 300;
    static constexpr int BlinkTickCount = 12;
    static constexpr int MarkerPixels = 7;

private:
    void blink(QTimer* timer, QLabel* overlay, Blink& state);

    MapSurface* m_surface;
    std::array<QPointF, 2> m_places{}; // the frame positions home and target were marked at
};
