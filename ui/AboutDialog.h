// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// The program's icon, name, version and logo, with the maker's line and link. Its size is fixed
// by its contents; it deletes itself when closed.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent);
    ~AboutDialog() override;

private:
    Ui::AboutDialog *ui;
};
