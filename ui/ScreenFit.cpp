// SPDX-License-Identifier: MIT
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect fittedInside(const QRect &rect, const QRect &available)
{
    const int width = std::min(rect.width(), available.width());
    const int height = std::min(rect.height(), available.height());
    const int x = std::clamp(rect.x(), available.x(), available.x() + available.width() - width);
    const int y = std::clamp(rect.y(), available.y(), available.y() + available.height() - height);
    return QRect(x, y, width, height);
}

void keepWhollyOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect fitted = fittedInside(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        window->resize(window->size() - (frame.size() - fitted.size()));
    window->move(fitted.topLeft());
}
