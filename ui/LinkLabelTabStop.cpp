// SPDX-License-Identifier: MIT
#include "ui/LinkLabelTabStop.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

LinkLabelTabStop::LinkLabelTabStop(QLabel *label)
    : QObject(label)
    , label(label)
{
    label->installEventFilter(this);
}

bool LinkLabelTabStop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != label)
        return false;

    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // Let the label take the focus first, then hand it to the link with the key the
            // label itself answers by focusing its link.
            static_cast<QObject *>(label)->event(event);
            QKeyEvent key(QEvent::KeyPress,
                          reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                          Qt::NoModifier);
            QApplication::sendEvent(label, &key);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool backtab = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        // A focused link shows as the label's selection; with one link, the next stop is
        // outside the label.
        if ((tab || backtab) && label->hasSelectedText()) {
            leave(tab);
            return true;
        }
    }
    return false;
}

void LinkLabelTabStop::leave(bool forward)
{
    QWidget *window = label->window();
    for (QWidget *w = forward ? label->nextInFocusChain() : label->previousInFocusChain();
         w != label; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
