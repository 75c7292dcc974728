#include "common/screen_fit.h"

#include "common/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

// The least a text box that gives room keeps: a few lines and a few words.
constexpr int LeastGiveLines = 4;
constexpr int LeastGiveColumns = 20;

QSize frameOf(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (frame.width() > 0 || frame.height() > 0)
        return frame;
    return {px(NonClientWidthTwips), px(NonClientHeightTwips)};
}

const QScreen* screenOf(const QWidget* window, const QWidget* owner)
{
    if (owner && owner->window()->screen())
        return owner->window()->screen();
    if (window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

QSize roomOnScreen(const QWidget* window, const QWidget* owner)
{
    const QScreen* screen = screenOf(window, owner);
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - frameOf(window);
}

QScrollArea* fitWindowTo(QWidget* window, QSize room, QWidget* give)
{
    const QSize size = window->size();
    if (size.width() <= room.width() && size.height() <= room.height())
        return nullptr;
    QSize fitted = size.boundedTo(room);
    if (give) {
        // The text box ends at the window's edges: it and the window become smaller together.
        const int leastWidth = give->fontMetrics().averageCharWidth() * LeastGiveColumns;
        const int leastHeight = give->fontMetrics().lineSpacing() * LeastGiveLines;
        const int narrower = std::min(size.width() - fitted.width(), std::max(0, give->width() - leastWidth));
        const int lower = std::min(size.height() - fitted.height(), std::max(0, give->height() - leastHeight));
        // With it, whatever reaches the same edges of the window (a banner across its top).
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            const QRect place = child->geometry();
            const bool withGive = child == give;
            const int width = withGive || place.right() + 1 >= size.width() ? place.width() - narrower : place.width();
            const int height =
                withGive || place.bottom() + 1 >= size.height() ? place.height() - lower : place.height();
            child->resize(std::max(width, 0), std::max(height, 0));
        }
        window->setFixedSize(size.width() - narrower, size.height() - lower);
        if (window->width() <= room.width() && window->height() <= room.height())
            return nullptr;
        fitted = window->size().boundedTo(room);
    }
    // Everything the window shows moves onto one page of its own size, which scrolls in the room.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ScreenFitPage"));
    page->setFixedSize(window->size());
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue; // a menu or a dialog of the window stays its own
        const bool hidden = child->isHidden();
        child->setParent(page);
        child->setVisible(!hidden);
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ScreenFitArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(page);
    area->setGeometry(0, 0, fitted.width(), fitted.height());
    window->setFixedSize(fitted);
    area->show();
    return area;
}

QScrollArea* fitToScreen(QWidget* window, const QWidget* owner, QWidget* give)
{
    return fitWindowTo(window, roomOnScreen(window, owner), give);
}
