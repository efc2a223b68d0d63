// SPDX-License-Identifier: MIT
#pragma once

#include "daily/VersePosition.h"

#include <QList>
#include <QMainWindow>
#include <QSystemTrayIcon>

#include <optional>

class Book;
class QCloseEvent;
class QMenu;
class ScriptureReading;
class TrayIcon;

namespace Ui {
class MainWindow;
}

// The settings window and owner of everything that lives for the whole run: the tray icon and its
// menu, the whole scripture text and the verse of the day. The text's model is built from
// `scripture`, which must outlive the window.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(ScriptureReading &scripture, QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    void hide();
    void show();
    void showMessage();

private slots:
    void loadSettings();
    void writeSettings();
    void showAboutDialog();
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();
    void showhide();
    void startupChanged();
    void readBooks();
    void generateRandom();
    void checkRandom();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // False when the text gave no verse to choose; then there is nothing to show or record.
    bool hasVerse() const;
    void setVerse(const std::optional<VersePosition> &position);

    Ui::MainWindow *ui;
    ScriptureReading &scripture;
    TrayIcon *trayIcon;
    QMenu *trayIconMenu;
    QList<Book *> books;
    int bookIndex = -1;
    int chapterIndex = -1;
    int verseIndex = -1;
};
