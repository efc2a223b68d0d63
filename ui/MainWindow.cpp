// SPDX-License-Identifier: MIT
#include "ui/MainWindow.h"

#include "daily/DailyChoice.h"
#include "daily/ShownVerseLog.h"
#include "platform/QuitProgram.h"
#include "platform/StartAtLogon.h"
#include "scripture/Book.h"
#include "scripture/ScriptureReading.h"
#include "scripture/Verse.h"
#include "scripture/VerseLookup.h"
#include "ui/AboutDialog.h"
#include "ui/BalloonText.h"
#include "ui/ScreenFit.h"
#include "ui/SettingsKeys.h"
#include "ui/TrayIcon.h"
#include "ui/VerseDialog.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLayout>
#include <QMenu>
#include <QSettings>

#include <cmath>

namespace {

// The close-box notice is a short reminder, whatever the day's balloon is set to.
constexpr int kCloseNoticeMilliseconds = 1000;

} // namespace

// The order matters: the form comes first because everything else reaches into it, the tray icon
// exists before its signals are connected, and the books are read before a verse is drawn from
// them. The scripture is kept by reference and must outlive the window.
MainWindow::MainWindow(ScriptureReading &scripture, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , scripture(scripture)
{
    ui->setupUi(this);
    loadSettings();

    trayIconMenu = new QMenu(this);
    trayIconMenu->addAction(ui->actionToday_verse);
    trayIconMenu->addAction(ui->actionAbout);
    trayIconMenu->addAction(ui->actionClose);
    trayIconMenu->addAction(ui->actionQuit);
    trayIcon = new TrayIcon(windowIcon(), trayIconMenu, this);

    setWindowFlags(Qt::Tool);
    readBooks();

    // Saving hangs on the end of the program, not on closing the window, since closeEvent() merely
    // hides it.
    connect(qApp, SIGNAL(aboutToQuit()), this, SLOT(writeSettings()));
    connect(ui->actionAbout, SIGNAL(triggered()), this, SLOT(showAboutDialog()));
    connect(ui->about_button, SIGNAL(clicked()), this, SLOT(showAboutDialog()));
    connect(trayIcon, SIGNAL(messageClicked()), this, SLOT(messageClicked()));
    connect(trayIcon, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(iconActivated(QSystemTrayIcon::ActivationReason)));
    connect(ui->actionQuit, &QAction::triggered, this, &quitProgram);
    connect(ui->quit_button, &QPushButton::clicked, this, &quitProgram);
    connect(ui->actionClose, SIGNAL(triggered()), this, SLOT(showhide()));
    connect(ui->close_button, SIGNAL(clicked()), this, SLOT(showhide()));
    connect(ui->run_on_startup, SIGNAL(clicked()), this, SLOT(startupChanged()));
    connect(ui->actionToday_verse, SIGNAL(triggered()), this, SLOT(messageClicked()));
    connect(trayIcon, SIGNAL(unseen()), this, SLOT(show()));
    new ShownWhollyOnScreen(this);
    keepWindowsOnRemainingScreens(this);

    trayIcon->show();
    // The draw gives a candidate, which checkRandom() then settles against the log; swapped, the
    // draw would overwrite the settled verse.
    generateRandom();
    checkRandom();
}

MainWindow::~MainWindow()
{
    delete ui;
}

// The window and the tray icon take turns: this brings the icon back, show() removes it. The
// action is renamed because its next trigger, through showhide(), will open the window.
// QWidget::hide() is not virtual, so a call through a base pointer would skip these steps.
void MainWindow::hide()
{
    ui->actionClose->setText(tr("Settings..."));
    ui->actionClose->setIcon(QIcon(QStringLiteral("://images/Apps-ktip.ico")));
    trayIcon->show();
    QMainWindow::hide();
}

void MainWindow::show()
{
    ui->actionClose->setText(tr("Close..."));
    ui->actionClose->setIcon(QIcon(QStringLiteral("://images/Actions-edit-delete.ico")));
    trayIcon->hide();
    // The layout's size replaces the one restored by loadSettings() before it is made fixed.
    adjustSize();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QMainWindow::show();
}

void MainWindow::showMessage()
{
    if (!hasVerse())
        return;
    const QString &text = verseAt(books, bookIndex, chapterIndex, verseIndex)->text;
    trayIcon->showMessage(NotificationKind::DaysVerse, QStringLiteral("Today Bible verse"),
                          shortenForBalloon(text),
                          balloonMilliseconds(ui->display_time_box->value()));
}

void MainWindow::loadSettings()
{
    QSettings settings;
    // An absent key yields an empty array, which both restore calls refuse, leaving the form's
    // geometry and state. The 0 must match the version given to saveState() in writeSettings().
    restoreGeometry(settings.value(SettingsKeys::geometry).toByteArray());
    restoreState(settings.value(SettingsKeys::state).toByteArray(), 0);

    // An absent or unreadable time keeps the form's 10 s rather than the spin box minimum, which
    // would flash a new user's first balloon for half a second.
    bool isNumber = false;
    const double displayTime = settings.value(SettingsKeys::displayTime).toDouble(&isNumber);
    // Text such as "nan" or "inf" converts as a number, hence the second test. The spin box itself
    // clamps values outside its range.
    if (isNumber && std::isfinite(displayTime))
        ui->display_time_box->setValue(displayTime);

    // The box mirrors the actual registration, not a stored setting. setChecked() does not emit
    // clicked(), so this cannot trigger startupChanged().
    ui->run_on_startup->setChecked(isStartAtLogonRegistered());
}

void MainWindow::writeSettings()
{
    QSettings settings;
    settings.setValue(SettingsKeys::geometry, saveGeometry());
    settings.setValue(SettingsKeys::state, saveState(0));
    settings.setValue(SettingsKeys::displayTime, ui->display_time_box->value());

    // Without a verse the log stays untouched. The date is taken on quitting, so a run past
    // midnight records its verse under the later day.
    if (hasVerse()) {
        const QString today = dateString(QDate::currentDate());
        const QString log = readLogFile(kLogFileName);
        writeLogFile(kLogFileName, recordEntry(log, {bookIndex, chapterIndex, verseIndex}, today));
    }
}

void MainWindow::showAboutDialog()
{
    (new AboutDialog(this))->show();
}

void MainWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    // Calls show() rather than showhide(), so a double click that is reported as Trigger first
    // does not hide the window again.
    case QSystemTrayIcon::DoubleClick: show(); break;
    case QSystemTrayIcon::MiddleClick: showMessage(); break;
    case QSystemTrayIcon::Context:
    case QSystemTrayIcon::Unknown: break;
    }
}

// Serves both a click on the balloon and the menu's verse action. The dialog gets no parent, so it
// stands as a window of its own, whether or not this one is hidden.
void MainWindow::messageClicked()
{
    if (!hasVerse())
        return;
    (new VerseDialog(&books, bookIndex, chapterIndex, verseIndex))->show();
}

void MainWindow::showhide()
{
    if (isVisible())
        hide();
    else
        show();
}

// clicked() arrives after the box has changed, so its state is already the one the user wants.
void MainWindow::startupChanged()
{
    if (ui->run_on_startup->isChecked())
        registerStartAtLogon(QCoreApplication::applicationFilePath());
    else
        unregisterStartAtLogon();
}

void MainWindow::readBooks()
{
    // The pass runs on a thread of its own; the model is built here, on this thread, book by book
    // as the pass delivers them.
    scripture.buildInto(this, books);
}

void MainWindow::generateRandom()
{
    setVerse(drawPosition(books));
}

void MainWindow::checkRandom()
{
    if (!hasVerse())
        return;
    // The result replaces the drawn position, even when it is empty; setVerse() then leaves no
    // verse.
    setVerse(settlePosition(readLogFile(kLogFileName), dateString(QDate::currentDate()),
                            {bookIndex, chapterIndex, verseIndex}, books));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Hiding comes first because it shows the tray icon, from which the notice is then raised.
    // Ignoring the event keeps Qt from closing the window.
    hide();
    event->ignore();
    trayIcon->showMessage(
        NotificationKind::CloseNotice, QStringLiteral("\"Quillmere\" in system tray"),
        tr("The program will keep running in the system tray. To terminate the program, choose "
           "\"Quit\" in the context menu of the system tray entry."),
        kCloseNoticeMilliseconds);
}

// The three indices change together, so they never mix two positions. No position is stored as -1
// in each, which is no index into the books.
void MainWindow::setVerse(const std::optional<VersePosition> &position)
{
    const VersePosition none{-1, -1, -1};
    bookIndex = position.value_or(none).book;
    chapterIndex = position.value_or(none).chapter;
    verseIndex = position.value_or(none).verse;
}

// Checked against the books on each call instead of kept as a flag; callers that look up or record
// the verse ask here first.
bool MainWindow::hasVerse() const
{
    return containsPosition(books, {bookIndex, chapterIndex, verseIndex});
}
