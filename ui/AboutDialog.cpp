// SPDX-License-Identifier: MIT
#include "ui/AboutDialog.h"

#include "ui/ScreenFit.h"
#include "ui_aboutdialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>

namespace {

// The side of the program's icon in the dialog.
constexpr int kIconSide = 128;

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    // Closing also deletes the dialog, so it has to be created with new, as
    // MainWindow::showAboutDialog() does.
    setAttribute(Qt::WA_DeleteOnClose);
    new ShownWhollyOnScreen(this);

    // The text is rich text, so the name is escaped: a "<" or "&" in it would otherwise be read as
    // markup.
    ui->name_label->setText(QStringLiteral("<span style=\" font-size:24pt;\">")
                            + QCoreApplication::applicationName().toHtmlEscaped()
                            + QStringLiteral("</span>"));
    ui->version_label->setText(QStringLiteral("<span style=\" font-size:18pt;\">")
                               + QCoreApplication::applicationVersion().toHtmlEscaped()
                               + QStringLiteral("</span>"));
    ui->icon_label->setPixmap(QGuiApplication::windowIcon().pixmap(QSize(kIconSide, kIconSide),
                                                                   QIcon::Normal, QIcon::Off));

    connect(ui->close_button, SIGNAL(clicked()), this, SLOT(close()));

    // The form's size is only a sketch: take the layout's and keep it.
    adjustSize();
    // From here on the layout holds the dialog at its size hint, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

AboutDialog::~AboutDialog()
{
    // Frees only the form's set of pointers; the widgets are children of the dialog and go with
    // it.
    delete ui;
}
