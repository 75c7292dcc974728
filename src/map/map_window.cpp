#include "map/map_window.h"

#include "app/app_context.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
constexpr int WorldWidthTwips = 12050;
constexpr int WorldHeightTwips = 8075;
} // namespace

Form4::Form4(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(WorldWidthTwips / TwipsPerPixel, WorldHeightTwips / TwipsPerPixel);

    Frame3 = new QGroupBox(QStringLiteral("Tools"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(10380 / TwipsPerPixel, 0, 1575 / TwipsPerPixel, 1335 / TwipsPerPixel);
    chkStartup = new QCheckBox(QStringLiteral("Locator on Start"), Frame3);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));
    chkStartup->setToolTip(QStringLiteral("Show Varnhold on start-up"));
    chkStartup->setGeometry(120 / TwipsPerPixel, 1090 / TwipsPerPixel, 1395 / TwipsPerPixel, 195 / TwipsPerPixel);

    Load();
}

void Form4::Load()
{
    TitlePrefix = m_context.info.titleVersion() + QStringLiteral(" |- Varnhold -|");
    setWindowTitle(TitlePrefix + QStringLiteral(" Map: World"));
    m_context.registrySettings(0);
    const auto& values = m_context.values;
    if (values.MapTop > 0 && values.MapLeft > 0)
        move(values.MapLeft / TwipsPerPixel, values.MapTop / TwipsPerPixel);
    show();
    if (!m_context.values.StartupArgument.isEmpty())
        m_context.values.StartupArgument.clear();
}

void Form4::Activate()
{
    chkStartup->setChecked(m_context.values.StartupChoice != 0);
    if (isMinimized())
        showNormal();
}

void Form4::showMapWindow()
{
    show();
    raise();
    activateWindow();
}

void Form4::calculateHome(const QString&) {}

void Form4::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void Form4::closeEvent(QCloseEvent* event)
{
    auto& values = m_context.values;
    values.StartupChoice = chkStartup->isChecked() ? 1 : 0;
    if (x() > 0)
        values.MapLeft = x() * TwipsPerPixel;
    if (y() > 0)
        values.MapTop = y() * TwipsPerPixel;
    m_context.registrySettings(-1);
    m_context.closeSplash();
    event->accept();
}
