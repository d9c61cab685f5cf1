// SPDX-License-Identifier: MIT
#include "hostapi/kit/CScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect& overrideArea()
{
    static QRect area;
    return area;
}

} // namespace

QRect CScreenArea::available(const QWidget* widget)
{
    if (!overrideArea().isEmpty())
        return overrideArea();
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CScreenArea::setOverride(const QRect& area)
{
    overrideArea() = area;
}

QRect CScreenArea::fitted(const QRect& frame, const QRect& area)
{
    QRect result(frame.topLeft(), frame.size().boundedTo(area.size()));
    result.moveLeft(std::max(area.left(), std::min(result.left(), area.right() + 1 - result.width())));
    result.moveTop(std::max(area.top(), std::min(result.top(), area.bottom() + 1 - result.height())));
    return result;
}

QPoint CScreenArea::centredInside(const QSize& size, const QRect& over, const QRect& area)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(over.center());
    return fitted(frame, area).topLeft();
}
