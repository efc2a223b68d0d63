// SPDX-License-Identifier: MIT
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// Fits a window to its screen: this function does the arithmetic on plain rectangles, and
// keepWhollyOnScreen feeds it the window's frame and applies the result.
QRect fittedInside(const QRect &rect, const QRect &available)
{
    const int width = std::min(rect.width(), available.width());
    const int height = std::min(rect.height(), available.height());
    // The width is cut first, so the upper bound cannot fall below the lower, as std::clamp
    // requires. With 1920 available from 0, a 400 wide frame at 1800 moves to 1520.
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

ShownWhollyOnScreen::ShownWhollyOnScreen(QWidget *window)
    : QObject(window)
    , window(window)
{
    window->installEventFilter(this);
}

bool ShownWhollyOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    // From the window's native handle only its exposure; the rest comes to the widget as well.
    if (watched != window && event->type() != QEvent::Expose)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        awaitingFrame = true;
        // The window's own exposure comes once it is mapped, framed by then; Qt 5 may have
        // painted it before, so neither its paint nor a move or resize need follow.
        if (QWindow *handle = window->windowHandle(); handle && handle != watchedHandle) {
            handle->installEventFilter(this);
            watchedHandle = handle;
        }
        // After the show, where a dialog has taken the place Qt gives it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (window->isVisible())
                    keepWhollyOnScreen(window);
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
        if (awaitingFrame && window->frameGeometry().size() != window->size()) {
            awaitingFrame = false;
            keepWhollyOnScreen(window);
        }
        break;
    case QEvent::Hide: awaitingFrame = false; break;
    default: break;
    }
    return false;
}

void keepWindowsOnRemainingScreens(QObject *owner)
{
    // Queued: Qt hands the removed screen's windows to another screen only after the signal.
    QObject::connect(
        qGuiApp, &QGuiApplication::screenRemoved, owner,
        [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (window->isVisible()
                    && (qobject_cast<QMainWindow *>(window) || qobject_cast<QDialog *>(window)))
                    keepWhollyOnScreen(window);
            }
        },
        Qt::QueuedConnection);
}
