#pragma once

#include <QObject>
#include <QPointF>

#include <array>
#include <cstdint>

class MapSurface;
class QLabel;
class QTimer;

// The four marker images laid over the map surface and their blinking: `imgLocator` 0 marks home
// and 1 the target; 2 and 3 are the blink overlays laid exactly over them. After a Calculate each
// overlay blinks on its own 300 ms timer (Timer1 for home, Timer2 for the target) for 12 ticks and
// then stays hidden.
class MapMarkers : public QObject {
    Q_OBJECT
public:
    struct Blink {
        std::int16_t BlinkTicks = 0;
        bool BlinkShown = false;
    };

    explicit MapMarkers(MapSurface* surface);

    // Shows the home (0) or target (1) marker centred on a frame position, lays its overlay over it
    // and starts its blink timer when it is not running.
    void mark(int marker, QPointF framePosition);
    // Hides the four images (the timers run on and end hidden).
    void hideAll();

    // One tick of Timer1 (home) and of Timer2 (target).
    void Timer1_Timer();
    void Timer2_Timer();

    std::array<QLabel*, 4> imgLocator{};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    Blink Blink1; // Timer1, overlay 2 over the home marker
    Blink Blink2; // Timer2, overlay 3 over the target marker

    static constexpr int BlinkIntervalMs = 300;
    static constexpr int BlinkTickCount = 12;
    static constexpr int MarkerPixels = 7;

private:
    void blink(QTimer* timer, QLabel* overlay, Blink& state);

    MapSurface* m_surface;
};
