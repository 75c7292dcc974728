#include "prefix/prefix_finder_window.h"

#include "app/app_context.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int WidthTwips = 9045;
constexpr int HeightTwips = 6675;

QString finderTitle(const ProgramInfo& info)
{
    return info.titleVersion() + QStringLiteral(" \u00A9 2026 the Kestrava developers  |- Quorvel -|");
}
} // namespace

Form1::Form1(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(finderTitle(context.info));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(WidthTwips / TwipsPerPixel, HeightTwips / TwipsPerPixel);

    Frame5 = new QGroupBox(QStringLiteral("Tools"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    chkStartup = new QCheckBox(QStringLiteral("Quorvel on Start"), Frame5);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));
    chkStartup->setToolTip(QStringLiteral("Show Quorvel on start-up"));
    chkStartup->setChecked(true);
    auto* tools = new QVBoxLayout(Frame5);
    tools->addWidget(chkStartup);
    Frame5->setGeometry(width() - 200, 8, 192, 120);

    Load();
}

void Form1::Load()
{
    // Centred on the screen unless a stored position applies.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    const auto& values = m_context.values;
    if (values.FinderTop > 0 && values.FinderLeft > 0)
        move(values.FinderLeft / TwipsPerPixel, values.FinderTop / TwipsPerPixel);
    show();
}

void Form1::Activate()
{
    m_context.registrySettings(0);
    const auto& values = m_context.values;
    if (values.FinderTop > 0)
        move(x(), values.FinderTop / TwipsPerPixel);
    if (values.FinderLeft > 0)
        move(values.FinderLeft / TwipsPerPixel, y());
    if (isMinimized())
        showNormal();
    Parameters();
    chkStartup->setChecked(values.StartupChoice == 0);
}

void Form1::Parameters()
{
    if (m_context.values.StartupArgument.isEmpty())
        return;
    m_context.values.StartupArgument.clear();
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void Form1::closeEvent(QCloseEvent* event)
{
    auto& values = m_context.values;
    values.StartupChoice = chkStartup->isChecked() ? 0 : 1;
    if (y() > 0)
        values.FinderTop = y() * TwipsPerPixel;
    if (x() > 0)
        values.FinderLeft = x() * TwipsPerPixel;
    m_context.registrySettings(-1);
    m_context.closeSplash();
    event->accept();
}
