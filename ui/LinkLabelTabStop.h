// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QLabel;

// Makes a label that holds one link a single Tab stop in both directions. On its own, Qt's
// label takes a first Tab for the label and a second for its link, and never lets Shift+Tab
// leave once its link has the focus. Installed on the label, whose child it becomes.
class LinkLabelTabStop : public QObject
{
    Q_OBJECT

public:
    explicit LinkLabelTabStop(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Gives the focus to the next or previous widget of the window that Tab would stop at.
    void leave(bool forward);

    QLabel *label;
};
