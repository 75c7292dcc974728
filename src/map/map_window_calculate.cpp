// The map window's measurements: Calculate with its results, the pointer read-out, the double-click on
// the map, the azimuthal map centred on the home measured from, and the status line.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/prompts.h"
#include "geo/locator.h"
#include "map/map_readout.h"
#include "map/map_surface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

void MapWindow::calculate()
{
    const QString home = m_ui.homeBox->currentText();
    if (!geo::hasLocatorShape(home, {.atMostSix = true})) {
        m_context.prompts->warning(this,
                                   QStringLiteral("Invallid locator! A locator must exist out of at least 4 characters "
                                                  "and no more then 6 in total. Examples: JO20, JO20AW"),
                                   QStringLiteral("Invalid Home Locator"));
        m_ui.homeBox->setFocus();
        return;
    }
    const QString target = m_ui.targetBox->currentText();
    const bool targetMissing = !geo::hasLocatorShape(target, {.atMostSix = true});

    if (!targetMissing) {
        if (withoutLeadingBlanks(target).size() < 3) {
            m_context.prompts->warning(this, QStringLiteral("Please enter a target locator!"),
                                       QStringLiteral("No locator"));
            m_ui.targetBox->setFocus();
            return;
        }
        addToHistory(m_ui.targetBox, target);
    }
    if (withoutLeadingBlanks(home).size() < 3) {
        m_context.prompts->warning(this, QStringLiteral("Please enter a home locator!"), QStringLiteral("No locator"));
        m_ui.homeBox->setFocus();
        return;
    }
    addToHistory(m_ui.homeBox, home);

    // A new home centres the azimuthal map on itself first.
    if (m_view->isAzimuthal() && home != m_azimuthalHome)
        drawAzimuthalMap();

    m_measurement.takeHomePosition(home);
    m_measurement.setHome(home);
    const std::optional<MapMeasurement::Result> result = m_measurement.measureTo(target);
    const bool sameText = home == target;
    if (!targetMissing) {
        if (!result) {
            m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
            return;
        }
        const readout::CalculateTexts texts = readout::resultTexts(m_measurement.texts(), sameText);
        m_ui.resultLongitude->setText(texts.longitude);
        m_ui.resultLatitude->setText(texts.latitude);
        m_ui.resultKilometres->setText(texts.kilometres);
        m_ui.resultMiles->setText(texts.miles);
        m_ui.resultAzimuth->setText(texts.azimuth);
    } else if (!geo::isHomeLocator(home.toStdString())) {
        // Without a target the distance routine cannot tell about the home; a home that is no locator
        // would be marked at the position of an earlier measurement.
        m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
        return;
    }
    const std::optional<MapMeasurement::Result> shown = targetMissing ? std::nullopt : result;
    showLongPath(shown, sameText);
    // Pending events run once before the drawing, as they always have; what is drawn was measured
    // above and is held here, so a read-out that runs meanwhile cannot move it.
    const geo::Position homePosition = m_measurement.homePosition();
    QCoreApplication::processEvents();
    m_view->drawMeasurement(homePosition, shown ? std::optional<geo::Position>(shown->target) : std::nullopt,
                            m_viewOptions->isOn(MapViewOptions::Option::GreatCirclePath));

    m_ui.targetBox->setFocus();
    m_ui.targetBox->lineEdit()->setSelection(0, int(m_ui.targetBox->currentText().size()));
}

void MapWindow::showPointerPosition(float x, float y)
{
    // Off the azimuthal map's disc there is no place to read out: the read-out goes back to rest.
    const std::optional<geo::Position> place = m_view->placeAt(QPointF(x, y));
    if (!place) {
        showPointerAtRest();
        return;
    }
    m_ui.pointerLongitude->setText(readout::pointerDegrees(place->longitude, QLatin1Char('W'), QLatin1Char('E')));
    m_ui.pointerLatitude->setText(readout::pointerDegrees(place->latitude, QLatin1Char('N'), QLatin1Char('S')));
    const MapMeasurement::Reading reading = m_measurement.readingAt(place->longitude, place->latitude);
    m_ui.pointerLocator->setText(reading.locator);
    // An unusable home or a place without a locator leaves the distance as it was.
    showHeading(reading.fromHome ? std::optional<int>(reading.fromHome->azimuth) : std::nullopt);
    if (!reading.fromHome)
        return;
    m_ui.pointerDistance->setText(readout::pointerKilometres(reading.fromHome->kilometres));
    m_ui.pointerMiles->setText(readout::pointerMiles(m_ui.pointerDistance->text()));
}

void MapWindow::calculateToPointer()
{
    m_ui.targetBox->setEditText(m_ui.pointerLocator->text());
    calculate();
}

void MapWindow::drawAzimuthalMap()
{
    const QString home = m_ui.homeBox->currentText();
    m_measurement.takeHomePosition(home);
    // The home as the distance routine has it: the centre of its square or subsquare.
    const geo::Position position = m_measurement.homePosition();
    const geo::LatLon centre{double(position.latitude), -double(position.longitude)};
    QString name = m_measurement.home().toUpper();
    if (name.isEmpty())
        name = QStringLiteral("%1, %2").arg(centre.latitude).arg(centre.longitude);
    if (!m_view->isAzimuthal())
        m_flatTitle = windowTitle();
    m_azimuthalHome = home;
    m_ui.selectUserMapsButton->setEnabled(m_ui.userOption->isChecked());
    m_view->showAzimuthal(centre, name);
    applyWindowSizeRule(true);
    setWindowTitle(m_titlePrefix + QStringLiteral(" Map: Azimuthal, centred on ") + name);
}

void MapWindow::showLongPath(std::optional<MapMeasurement::Result> result, bool sameText)
{
    if (!result) {
        m_ui.longPathText->clear();
        return;
    }
    // Home and target the same text: the azimuth reads " no", the way round is due north's opposite.
    m_ui.longPathText->setText(readout::longPathText(result->kilometres, sameText ? 0 : result->azimuth));
}

void MapWindow::showHeading(std::optional<int> azimuth)
{
    if (!azimuth)
        m_ui.headingText->clear();
    else
        m_ui.headingText->setText(readout::headingText(*azimuth));
    // As wide as the widest heading, at the left of its part of the status line.
    const QRect place(0, 0, m_ui.headingText->minimumWidth(), m_ui.headingText->parentWidget()->height());
    if (m_ui.headingText->geometry() != place)
        m_ui.headingText->setGeometry(place);
}
