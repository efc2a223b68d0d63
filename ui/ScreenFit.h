// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QWindow;

// The rectangle moved as little as it takes, and cut to the available size where it is larger,
// so that it lies wholly inside `available`.
QRect fittedInside(const QRect &rect, const QRect &available);

// Moves the top-level window, and shrinks it where it is larger, so that its frame lies wholly on
// the screen that holds its centre (or the window's own screen), whatever geometry the settings
// restored or wherever its screen went. Leaves a window that fits as it is.
void keepWhollyOnScreen(QWidget *window);

// From now on, for as long as `owner` lives, each time a screen goes away every shown window of
// the program (the main window and the dialogs) is kept wholly on a remaining screen.
void keepWindowsOnRemainingScreens(QObject *owner);

// Keeps a top-level window wholly on its screen each time it is shown: once the show is done, and
// once more when the window manager has put its frame round it, whose size is known only then.
// Installed on the window, whose child it becomes.
class ShownWhollyOnScreen : public QObject
{
    Q_OBJECT

public:
    explicit ShownWhollyOnScreen(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    // Set from a show until the window has a frame of a size of its own.
    bool awaitingFrame = false;
    QPointer<QWindow> watchedHandle;
};
