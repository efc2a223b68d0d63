// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

// Lets a widget that has a use of its own for Page Up and Page Down (a scroll area scrolls, a
// combo box moves its entry) have them while it has the focus itself, where the window takes them
// as shortcuts; elsewhere the window's shortcuts keep them. Installed on the widget, whose child it
// becomes.
class OwnPageKeys : public QObject
{
    Q_OBJECT

public:
    explicit OwnPageKeys(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *widget;
};
