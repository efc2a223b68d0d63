// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAbstractScrollArea;

// Lets a scroll area have Page Up and Page Down while it has the focus itself, where the window
// takes them as shortcuts: there they scroll a long text, elsewhere the window's shortcuts keep
// them. Installed on the scroll area, whose child it becomes.
class ScrollAreaPageKeys : public QObject
{
    Q_OBJECT

public:
    explicit ScrollAreaPageKeys(QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractScrollArea *area;
};
