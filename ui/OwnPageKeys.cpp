// SPDX-License-Identifier: MIT
#include "ui/OwnPageKeys.h"

#include <QKeyEvent>
#include <QWidget>

OwnPageKeys::OwnPageKeys(QWidget *widget)
    : QObject(widget)
    , widget(widget)
{
    widget->installEventFilter(this);
}

bool OwnPageKeys::eventFilter(QObject *, QEvent *event)
{
    // A child with the focus, such as the verse label inside the scroll area, sends its keys on
    // to the widget too; there they stay shortcuts.
    if (event->type() != QEvent::ShortcutOverride || !widget->hasFocus())
        return false;
    // Accepting the override hands the key to the widget's own key handling.
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() == Qt::NoModifier
        && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
        key->accept();
        return true;
    }
    return false;
}
