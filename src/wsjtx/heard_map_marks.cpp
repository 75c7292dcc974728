/*
 * Paints the session's heard stations as dots on a see-through child widget laid over the map
 * picture. It keeps no list of its own: each paint reads the session's stations, so the session
 * must outlive the widget. A repaint is asked for when the heard list changes, when the projection
 * is replaced and on a timer that drives the fading. No dot appears until setProjection has
 * supplied the way from a position to a point.
 */
#include "wsjtx/heard_map_marks.h"

#include "wsjtx/wsjtx_session.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace wsjtx {

namespace {
// The dots fade in steps this long.
constexpr int FadeStepMs = 15000;
constexpr double FaintestOpacity = 0.25;
// The colour of the dots: a strong orange that reads on the map's sea, land and night side.
const QColor DotColour(255, 110, 0);
const QColor DotEdge(60, 20, 0);
} // namespace

HeardMapMarks::HeardMapMarks(WsjtxSession& session, QWidget* picture)
    : QWidget(picture), m_session(session), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("HeardMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
    connect(&m_session, &WsjtxSession::heardChanged, this, qOverload<>(&QWidget::update));
    auto* fade = new QTimer(this);
    fade->setInterval(FadeStepMs);
    connect(fade, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    fade->start();
    // A child added to a parent that is already on screen stays hidden until it is shown.
    show();
}

void HeardMapMarks::setProjection(Projection projection)
{
    m_projection = std::move(projection);
    update();
}

double HeardMapMarks::opacityFor(qint64 ageSeconds, int minutes)
{
    // With 15 minutes the span is 900 s, so an age of 450 s gives 1 - 0.75 * 0.5 = 0.625. A time
    // under one minute counts as one, which keeps the divisor above zero; a negative age is held
    // at full strength.
    const double span = std::max(1, minutes) * 60.0;
    const double age = std::clamp(double(ageSeconds), 0.0, span);
    return 1.0 - (1.0 - FaintestOpacity) * age / span;
}

bool HeardMapMarks::eventFilter(QObject* watched, QEvent* event)
{
    // No layout manages this widget, so it has to follow the picture's size by itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    // The base class returns false here, so the picture still handles its own events.
    return QWidget::eventFilter(watched, event);
}

void HeardMapMarks::paintEvent(QPaintEvent*)
{
    if (!m_projection || m_session.heard().stations().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QDateTime now = m_clock();
    const double radius = std::max(3.0, fontMetrics().height() / 4.0);
    // The oldest first, so the newest lie on top.
    const QList<HeardStation>& stations = m_session.heard().stations();
    for (auto it = stations.crbegin(); it != stations.crend(); ++it) {
        const HeardStation& station = *it;
        if (!station.hasPosition)
            continue;
        const std::optional<QPointF> point = m_projection(station.longitudeWest, station.latitude);
        if (!point)
            continue;
        painter.setOpacity(opacityFor(station.lastHeard.secsTo(now), m_session.heardMinutes()));
        const double r = station.calledCq ? radius * 1.5 : radius;
        if (station.positionFromGrid) {
            painter.setPen(QPen(DotEdge, 1));
            painter.setBrush(DotColour);
        } else {
            painter.setPen(QPen(DotColour, 2));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(*point, r, r);
    }
}

} // namespace wsjtx
