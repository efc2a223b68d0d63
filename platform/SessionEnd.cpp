// SPDX-License-Identifier: MIT
#include "platform/SessionEnd.h"

#include "platform/QuitProgram.h"

#include "platform/QuitProgram.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Turns a Quit event for the application object into quitProgram() and swallows it, so the
// toolkit's own handling never runs.
class SessionEndFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application sees other objects' events too; those must pass through.
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        quitProgram();
        return true;
    }
};

} // namespace

void quitAtSessionEnd(QCoreApplication &app)
{
    // The application owns the filter as its child.
    app.installEventFilter(new SessionEndFilter(&app));
}
