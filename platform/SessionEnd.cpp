// SPDX-License-Identifier: MIT
#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class SessionEndFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        // Ends the event loop whatever the windows do: exec() returns 0 after aboutToQuit.
        QCoreApplication::exit(0);
        return true;
    }
};

} // namespace

void quitAtSessionEnd(QCoreApplication &app)
{
    app.installEventFilter(new SessionEndFilter(&app));
}
