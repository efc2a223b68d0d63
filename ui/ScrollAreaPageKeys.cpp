// SPDX-License-Identifier: MIT
#include "ui/ScrollAreaPageKeys.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>

ScrollAreaPageKeys::ScrollAreaPageKeys(QAbstractScrollArea *area)
    : QObject(area)
    , area(area)
{
    area->installEventFilter(this);
}

bool ScrollAreaPageKeys::eventFilter(QObject *, QEvent *event)
{
    // The verse label inside sends its keys on to the area too; there they stay shortcuts.
    if (event->type() != QEvent::ShortcutOverride || !area->hasFocus())
        return false;
    // Accepting the override hands the key to the scroll area's own key handling.
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() == Qt::NoModifier
        && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
        key->accept();
        return true;
    }
    return false;
}
