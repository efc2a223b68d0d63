// SPDX-License-Identifier: MIT
#include "ui/TrayIconPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Qt docks an XEmbed icon as a top-level widget of this class and gives no other handle to it.
// Until the tray has embedded it, the window is unmapped and Qt reports the icon at the origin.
QWindow *undockedTrayIconWindow()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        QWindow *window = widget->windowHandle();
        if (widget->inherits("QSystemTrayIconSys") && window && !window->isExposed())
            return window;
    }
    return nullptr;
}

// Lives until the icon's window is exposed or the time runs out, whichever comes first.
class PlacementWait : public QObject
{
public:
    PlacementWait(QObject *context, QWindow *iconWindow, std::function<void()> then, int limitMs)
        : QObject(context)
        , iconWindow(iconWindow)
        , then(std::move(then))
    {
        iconWindow->installEventFilter(this);
        QTimer::singleShot(limitMs, this, [this] { finish(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt takes the new state and position from the event after the filters have seen it.
        if (watched == iconWindow && event->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] {
                if (iconWindow && iconWindow->isExposed())
                    finish();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        if (!then)
            return;
        const std::function<void()> run = std::move(then);
        then = nullptr;
        deleteLater();
        run();
    }

    QPointer<QWindow> iconWindow;
    std::function<void()> then;
};

} // namespace

void whenTrayIconPlaced(QObject *context, std::function<void()> then, int limitMs)
{
    QWindow *iconWindow = undockedTrayIconWindow();
    if (!iconWindow) {
        then();
        return;
    }
    new PlacementWait(context, iconWindow, std::move(then), limitMs);
}
