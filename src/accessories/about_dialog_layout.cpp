// The About dialog's controls, pictures and where they stand (twips, laid out at the layout factor).
#include "accessories/about_dialog.h"

#include "accessories/accessories_logic.h"
#include "app/app_context.h"
#include "common/control_builder.h"
#include "common/theme_colours.h"
#include "common/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// At 1440 twips to the inch this is 5 by 4 inches. The widest rows end at 6960 (1440 + 5520, or
// 240 + 6720), which leaves the same margin of 240 on the right as on the left.
constexpr int WidthTwips = 7200;
constexpr int HeightTwips = 5760;

// A text of the dialog, wrapped, from its top left.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QColor& colour, const QRect& place)
{
    QLabel* caption = controls::label(parent, name, text, place);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // On the dialog's own pale green: the colour as given where it reads there, else a darker one of its hue.
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, themecolours::readableOn(colour, palette.color(QPalette::Window)));
    caption->setPalette(palette);
    return caption;
}

// A link label: blue, underlined, a hand over it, the background showing through.
QLabel* link(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    // The blue also passes through readableOn(), so it may come out darker than given.
    QLabel* caption = label(parent, name, text, QColor(0, 0, 255), place);
    // Undoes the wrapping that label() turned on, so that an address stays on one line.
    caption->setWordWrap(false);
    QFont font = caption->font();
    font.setUnderline(true);
    caption->setFont(font);
    caption->setCursor(Qt::PointingHandCursor);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    return caption;
}

// The pixmap is centred at its own size and not stretched to the place, so the caller has to draw
// it to fit.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pixmap, const QRect& place)
{
    QLabel* image = controls::label(parent, name, QString(), place);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(pixmap);
    return image;
}

// The program's picture: a globe with its locator grid and a bearing line.
QPixmap globePicture(int size, const QString& caption)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A caption takes a strip at the bottom and the globe shrinks to make room. With size 64 and a
    // strip of 14 the diameter is 64 - 14 - 4 = 46, the left edge (64 - 46) / 2 = 9, and the globe
    // ends at 48, 2 above the strip. Without a caption the diameter is 60.
    const int textHeight = caption.isEmpty() ? 0 : scaled(14);
    const double diameter = size - textHeight - 4;
    const QRectF globe((size - diameter) / 2.0, 2, diameter, diameter);
    painter.setBrush(QColor(70, 130, 200));
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
    // The grid's straight lines run the full width of the globe's bounding square; the clip cuts
    // them off at the circle.
    QPainterPath clip;
    clip.addEllipse(globe);
    painter.setClipPath(clip);
    // Each narrower ellipse of full height gives a pair of meridians, and each line a parallel.
    // For a diameter of 60 with its top at 2, the ellipses are 15, 30 and 45 wide and the lines
    // lie at 17, 32 and 47.
    for (int i = 1; i < 4; ++i) {
        const double w = globe.width() * i / 4.0;
        painter.drawEllipse(QRectF(globe.center().x() - w / 2, globe.top(), w, globe.height()));
        const double y = globe.top() + globe.height() * i / 4.0;
        painter.drawLine(QPointF(globe.left(), y), QPointF(globe.right(), y));
    }
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    // Y grows downwards, so the line climbs from lower left to upper right: for a diameter of 60,
    // from (-15, 10) to about (17, -13) around the centre, both ends inside the circle.
    painter.drawLine(globe.center() + QPointF(-diameter / 4, diameter / 6),
                     globe.center() + QPointF(diameter / 3.5, -diameter / 4.5));
    // The caption lies below the globe, so with the clip still on none of it would show.
    painter.setClipping(false);
    if (!caption.isEmpty()) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(scaledPoints(8));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 128));
        painter.drawText(QRectF(0, size - textHeight, size, textHeight), Qt::AlignCenter, caption);
    }
    return pixmap;
}

// The donation picture: a coin-yellow button with a euro sign.
QPixmap donationPicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 wide outline falls outside the rectangle; the inset of 1 keeps it within the
    // pixmap.
    const QRectF badge = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(160, 110, 0), 1.5));
    painter.setBrush(QColor(255, 196, 57));
    painter.drawRoundedRect(badge, scaled(8), scaled(8));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(scaledPoints(9));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 48, 135));
    painter.drawText(badge, Qt::AlignCenter, QStringLiteral("Donate \u20AC"));
    return pixmap;
}

QFrame* line(QWidget* parent, const char* name, const QColor& colour, const QRect& place)
{
    auto* rule = new QFrame(parent);
    rule->setObjectName(QLatin1String(name));
    rule->setGeometry(place);
    // The frame has no shape set, so its filled background is all that is seen; without this the
    // colour below would not be painted.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, colour);
    rule->setPalette(palette);
    return rule;
}

} // namespace

void AboutDialog::buildControls()
{
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Has to be set before the labels are made: they inherit this colour, and label() measures its
    // text colours against it.
    palette.setColor(QPalette::Window, QColor(214, 245, 214));
    setPalette(palette);

    m_ui.globePicture = picture(this, "Image1", globePicture(scaled(64), QString()), twipsRect(240, 240, 960, 960));
    m_ui.titlePicture =
        picture(this, "Image2", globePicture(scaled(64), m_context.info.title), twipsRect(240, 1440, 960, 1080));

    // The text is a placeholder until load() puts in the real version line.
    m_ui.versionLabel =
        label(this, "lblVersion", QStringLiteral("Version"), QColor(192, 0, 0), twipsRect(1440, 240, 5520, 300));
    QFont bold = m_ui.versionLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_ui.versionLabel->setFont(bold);
    m_ui.makerNotice = label(this, "Label3", QStringLiteral("\u00A9 2026 the Kestrava developers"), QColor(192, 0, 0),
                             twipsRect(1440, 600, 5520, 255));
    m_ui.description =
        label(this, "lblDescription",
              QStringLiteral("Kestrava combines Quorvel and Varnhold in one! This allows you to find a prefix, country "
                             "or locator. Shows you the locator on (any) map and calaculates the distance, azimuth, "
                             "longitude and latitude between two Maidenhead locators..."),
              Qt::black, twipsRect(1440, 960, 5520, 1020));

    m_ui.mailLink =
        link(this, "Label1", QStringLiteral("e-mail-> ") + m_context.info.makerMail, twipsRect(1440, 2040, 3960, 255));
    m_ui.homePageLink =
        link(this, "Label2", QStringLiteral("URL-> ") + m_context.info.homePage, twipsRect(1440, 2340, 3960, 255));
    m_ui.updatesLabel =
        label(this, "Label4", QStringLiteral("Updates and maps:"), Qt::black, twipsRect(1440, 2640, 1800, 255));
    // Starts 60 twips after the caption beside it, which ends at 1440 + 1800 = 3240. It may reach
    // the right margin because the donation picture above ends at 2040 + 540 = 2580.
    m_ui.programPageLink = link(this, "Label5", m_context.info.programPage(), twipsRect(3300, 2640, 3660, 255));
    m_ui.donationLink =
        picture(this, "Image3", donationPicture(QSize(scaled(84), scaled(32))), twipsRect(5640, 2040, 1320, 540));
    // A screen reader names the pictures by what they show or do.
    m_ui.globePicture->setAccessibleName(QStringLiteral("Globe"));
    m_ui.titlePicture->setAccessibleName(QStringLiteral("Globe with the program's name"));
    m_ui.donationLink->setAccessibleName(QStringLiteral("Make a donation"));
    // Made by picture() and not link(), so it needs its own hand cursor; its clicks come through
    // eventFilter() like the links'.
    m_ui.donationLink->setCursor(Qt::PointingHandCursor);
    m_ui.donationLink->setToolTip(
        QStringLiteral("Make a donation to support this and all other Oskel projects. thank you!"));

    m_ui.dataNotice =
        label(this, "lblData", accessories::dataNotice(), QColor(0, 64, 0), twipsRect(1440, 2970, 5520, 600));
    QFont small = m_ui.dataNotice->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_ui.dataNotice->setFont(small);

    // An etched rule: a grey line with a white one under it.
    m_ui.ruleDark = line(this, "Line1", QColor(128, 128, 128), twipsRect(240, 3690, 6720, 15));
    // Starts at 3690 + 15 = 3705, just where the grey line ends, so the two touch without
    // overlapping.
    m_ui.ruleLight = line(this, "Line2", Qt::white, twipsRect(240, 3705, 6720, 15));
    m_ui.ruleDark->setAccessibleName(QStringLiteral("Rule"));
    m_ui.ruleLight->setAccessibleName(QStringLiteral("Rule, light edge"));

    // Ends at 3810 + 1200 = 5010, only 30 twips above the buttons, so a longer notice needs the
    // rows below moved and the dialog made taller.
    m_ui.disclaimer = label(this, "lblDisclaimer", accessories::distributionNotice(), QColor(204, 85, 0),
                            twipsRect(240, 3810, 6720, 1200));

    m_ui.systemInfoButton =
        controls::button(this, "cmdSysInfo", QStringLiteral("&System Info..."), twipsRect(3960, 5040, 1500, 420));
    // Like every dialog button, it takes Enter while it has the focus; otherwise Enter is OK's.
    m_ui.systemInfoButton->setAutoDefault(true);
    m_ui.okButton = controls::button(this, "cmdOK", QStringLiteral("OK"), twipsRect(5580, 5040, 1380, 420));
    m_ui.okButton->setDefault(true);
    // By order of creation System Info would come first; this makes Tab go from OK to it.
    setTabOrder(m_ui.okButton, m_ui.systemInfoButton);
}

void AboutDialog::paintEvent(QPaintEvent* event)
{
    // Child widgets are painted after their parent, so the grid stays beneath the texts and
    // pictures.
    QDialog::paintEvent(event);
    // The background picture: a faint locator grid over the pale green.
    QPainter painter(this);
    painter.setPen(QPen(QColor(196, 234, 196), 1));
    // The cells are twice as wide as high, 32 by 16 before scaling, like Maidenhead squares of 2
    // degrees by 1. Both scaled steps must stay above zero, or these loops would not end.
    for (int x = 0; x < width(); x += scaled(32))
        painter.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += scaled(16))
        painter.drawLine(0, y, width(), y);
}
