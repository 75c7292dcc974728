#pragma once

#include "wsjtx/heard_stations.h"

#include <QDateTime>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

namespace wsjtx {

class WsjtxSession;

// The heard stations as dots over a map: laid on the map picture (it takes no mouse input), each
// station at the grid it sent (a filled dot) or else at its entity's position (a ring), fading as it
// gets older; CQ callers drawn larger. Where a position lies on the picture the map says.
class HeardMapMarks : public QWidget {
    Q_OBJECT
public:
    // The picture point of a position (longitude WEST-positive, latitude north), or nullopt off the picture.
    using Projection = std::function<std::optional<QPointF>(double longitudeWest, double latitude)>;

    HeardMapMarks(WsjtxSession& session, QWidget* picture);

    void setProjection(Projection projection);
    // The clock of the fading (UTC now); tests set another.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // How strongly a station heard `ageSeconds` ago within `minutes` is drawn: 1 when new, down to a
    // quarter at the end of the heard time.
    static double opacityFor(qint64 ageSeconds, int minutes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WsjtxSession& m_session;
    Projection m_projection;
    std::function<QDateTime()> m_clock;
};

} // namespace wsjtx
