// SPDX-License-Identifier: MIT
// The two dialog forms as they are built on the dialogs: the place of every widget in its grid,
// size policies, button looks, margins, the verse text's style, the icons, and the maker's link,
// which both forms must give as the one address the program knows.

#include "support/SmallText.h"

#include "app/Identity.h"
#include "scripture/Book.h"
#include "ui/AboutDialog.h"
#include "ui/VerseDialog.h"
#include "ui_aboutdialog.h"
#include "ui_versedialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <cstddef>
#include <memory>

// Checks the two generated forms in two stages. At compile time, assertions fix the order and
// number of the pointers in the form structs. At run time, initTestCase() builds one VerseDialog
// and one AboutDialog that all tests share, so a test that altered one would affect those after
// it. Most rows name a form and an object in it; dialog() turns the form name into the widget, and
// the test finds the child by object name and compares its properties. QMargins is declared as a
// metatype because it serves as a column type.
Q_DECLARE_METATYPE(QMargins)

// The generated form objects keep their pointers in the order the forms create them; code that
// walks them (or reads them in a debugger) relies on it.
#define QUILLMERE_IN_ORDER(Form, a, b)                                                             \
    static_assert(offsetof(Form, a) < offsetof(Form, b), #Form ": " #a " before " #b)
QUILLMERE_IN_ORDER(Ui_VerseDialog, gridLayout_2, next_button);
// Each check compares two neighbours, and together they form a chain: if a comes before b and b
// before c, a comes before c. A member added to the form needs its own link in the chain.
QUILLMERE_IN_ORDER(Ui_VerseDialog, next_button, scrollArea);
QUILLMERE_IN_ORDER(Ui_VerseDialog, scrollArea, scrollAreaWidgetContents);
QUILLMERE_IN_ORDER(Ui_VerseDialog, scrollAreaWidgetContents, verticalLayout);
QUILLMERE_IN_ORDER(Ui_VerseDialog, verticalLayout, verse_text);
QUILLMERE_IN_ORDER(Ui_VerseDialog, verse_text, prev_button);
QUILLMERE_IN_ORDER(Ui_VerseDialog, prev_button, widget);
QUILLMERE_IN_ORDER(Ui_VerseDialog, widget, gridLayout);
QUILLMERE_IN_ORDER(Ui_VerseDialog, gridLayout, label);
QUILLMERE_IN_ORDER(Ui_VerseDialog, label, label_2);
QUILLMERE_IN_ORDER(Ui_VerseDialog, label_2, label_3);
QUILLMERE_IN_ORDER(Ui_VerseDialog, label_3, book_box);
QUILLMERE_IN_ORDER(Ui_VerseDialog, book_box, chapter_box);
QUILLMERE_IN_ORDER(Ui_VerseDialog, chapter_box, verse_box);
QUILLMERE_IN_ORDER(Ui_VerseDialog, verse_box, widget_2);
QUILLMERE_IN_ORDER(Ui_VerseDialog, widget_2, horizontalLayout);
QUILLMERE_IN_ORDER(Ui_VerseDialog, horizontalLayout, label_4);
QUILLMERE_IN_ORDER(Ui_VerseDialog, label_4, pushButton);
QUILLMERE_IN_ORDER(Ui_VerseDialog, pushButton, horizontalSpacer);
// 19 checks link 20 members, so a size of 20 pointers leaves no room for a member the chain does
// not name. Counting in sizeof(void *) keeps this true on 32-bit and 64-bit builds.
static_assert(sizeof(Ui_VerseDialog) == 20 * sizeof(void *), "Ui_VerseDialog: 20 pointers");
QUILLMERE_IN_ORDER(Ui_AboutDialog, gridLayout, widget);
QUILLMERE_IN_ORDER(Ui_AboutDialog, widget, gridLayout_2);
QUILLMERE_IN_ORDER(Ui_AboutDialog, gridLayout_2, label_2);
QUILLMERE_IN_ORDER(Ui_AboutDialog, label_2, close_button);
QUILLMERE_IN_ORDER(Ui_AboutDialog, close_button, name_label);
QUILLMERE_IN_ORDER(Ui_AboutDialog, name_label, version_label);
QUILLMERE_IN_ORDER(Ui_AboutDialog, version_label, date_label);
QUILLMERE_IN_ORDER(Ui_AboutDialog, date_label, icon_label);
// 8 checks link 9 members, so here too an added member breaks the build until the chain and the
// count are extended.
static_assert(sizeof(Ui_AboutDialog) == 9 * sizeof(void *), "Ui_AboutDialog: 9 pointers");

// QtTest runs initTestCase() first and cleanupTestCase() last, once each. A slot ending in _data
// fills the table for the slot of the same name, which then runs once for each row, so most new
// checks need only a new row.
class DialogFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gridCells_data();
    void gridCells();
    void sizePolicies_data();
    void sizePolicies();
    void arrowButtons_data();
    void arrowButtons();
    void icons_data();
    void icons();
    void margins_data();
    void margins();
    void texts_data();
    void texts();
    void bottomBarOrder();
    void verseTextStyle();
    void scrollArea();
    void aboutLabels();
    void makerLinks_data();
    void makerLinks();

private:
    QWidget *dialog(const QString &name) const;

    // Passed to buildSmallText() with the text. Members are destroyed in reverse order, so this
    // object and the list below outlive both dialogs even without cleanupTestCase().
    QObject owner;
    // verseDialog is given the address of this list, not a copy, so the list must stay in place as
    // long as the dialog lives.
    QList<Book *> books;
    std::unique_ptr<VerseDialog> verseDialog;
    std::unique_ptr<AboutDialog> aboutDialog;
};

// Any name other than VerseDialog gives the About dialog, so a misspelt form name in a row is
// looked up there.
QWidget *DialogFormsTest::dialog(const QString &name) const
{
    // The two dialog classes are different pointer types; casting one to QWidget * gives the
    // conditional a common type to which the other converts.
    return name == QLatin1String("VerseDialog") ? static_cast<QWidget *>(verseDialog.get())
                                                : aboutDialog.get();
}

void DialogFormsTest::initTestCase()
{
    books = buildSmallText(QStringLiteral("Alpha: 1=1,2"), &owner);
    // The list must be filled before this call, since the dialog opens at position 0, 0, 0 in it.
    verseDialog = std::make_unique<VerseDialog>(&books, 0, 0, 0);
    aboutDialog = std::make_unique<AboutDialog>(nullptr);
    // The rows use these two object names as form names.
    QCOMPARE(verseDialog->objectName(), QStringLiteral("VerseDialog"));
    QCOMPARE(aboutDialog->objectName(), QStringLiteral("AboutDialog"));
}

void DialogFormsTest::cleanupTestCase()
{
    // The dialogs go first, while the list handed to verseDialog still exists.
    verseDialog.reset();
    aboutDialog.reset();
}

void DialogFormsTest::gridCells_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QRect>("cell"); // x column, y row, width column span, height row span

    // The same layout names mean different things in the two forms. Here gridLayout_2 is the outer
    // grid and gridLayout lies in the selector panel; in the About dialog gridLayout is the outer
    // one and gridLayout_2 lies in the maker bar.
    const QString verse = QStringLiteral("VerseDialog");
    QTest::newRow("selector panel") << verse << "gridLayout_2"
                                    << "widget" << QRect(0, 0, 4, 1);
    QTest::newRow("back arrow") << verse << "gridLayout_2"
                                << "prev_button" << QRect(0, 1, 1, 1);
    // Starts in column 1 and spans two columns, so it fills columns 1 and 2 between the arrows in
    // columns 0 and 3. The panel above and the bar below span all four.
    QTest::newRow("verse text") << verse << "gridLayout_2"
                                << "scrollArea" << QRect(1, 1, 2, 1);
    QTest::newRow("forward arrow") << verse << "gridLayout_2"
                                   << "next_button" << QRect(3, 1, 1, 1);
    QTest::newRow("bottom bar") << verse << "gridLayout_2"
                                << "widget_2" << QRect(0, 2, 4, 1);
    QTest::newRow("Book") << verse << "gridLayout"
                          << "label" << QRect(0, 0, 1, 1);
    QTest::newRow("Chapter") << verse << "gridLayout"
                             << "label_2" << QRect(1, 0, 1, 1);
    QTest::newRow("Verse") << verse << "gridLayout"
                           << "label_3" << QRect(2, 0, 1, 1);
    QTest::newRow("book box") << verse << "gridLayout"
                              << "book_box" << QRect(0, 1, 1, 1);
    QTest::newRow("chapter box") << verse << "gridLayout"
                                 << "chapter_box" << QRect(1, 1, 1, 1);
    QTest::newRow("verse box") << verse << "gridLayout"
                               << "verse_box" << QRect(2, 1, 1, 1);

    const QString about = QStringLiteral("AboutDialog");
    // One column wide and three rows high: the icon stands beside name, version and logo in rows 0
    // to 2.
    QTest::newRow("icon") << about << "gridLayout"
                          << "icon_label" << QRect(0, 0, 1, 3);
    QTest::newRow("name") << about << "gridLayout"
                          << "name_label" << QRect(1, 0, 2, 1);
    QTest::newRow("version") << about << "gridLayout"
                             << "version_label" << QRect(1, 1, 2, 1);
    QTest::newRow("logo") << about << "gridLayout"
                          << "date_label" << QRect(1, 2, 2, 1);
    // The bar sits in row 4, not directly below the logo in row 2; no row of this table places a
    // widget in row 3.
    QTest::newRow("maker bar") << about << "gridLayout"
                               << "widget" << QRect(0, 4, 3, 1);
    QTest::newRow("maker line") << about << "gridLayout_2"
                                << "label_2" << QRect(0, 0, 1, 1);
    QTest::newRow("Close") << about << "gridLayout_2"
                           << "close_button" << QRect(1, 0, 1, 1);
}

void DialogFormsTest::gridCells()
{
    QFETCH(QString, form);
    QFETCH(QString, grid);
    QFETCH(QString, item);
    QFETCH(QRect, cell);

    // findChild() searches the whole tree below the dialog, so it also reaches a grid that belongs
    // to an inner panel.
    auto *layout = dialog(form)->findChild<QGridLayout *>(grid);
    auto *widget = dialog(form)->findChild<QWidget *>(item);
    QVERIFY(layout && widget);
    // indexOf() gives -1 for a widget that is not directly in this grid, even if it lies in a
    // panel that is. That has to be ruled out before the position is asked for.
    const int index = layout->indexOf(widget);
    QVERIFY(index >= 0);
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // getItemPosition() reports the row first, while QRect takes x first, so the pairs are
    // swapped. The forward arrow comes back as row 1, column 3, spans 1 and 1, and becomes
    // QRect(3, 1, 1, 1).
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
}

void DialogFormsTest::sizePolicies_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("item");
    // The policies travel as int, a type QtTest can already store in a column, and the test
    // converts the widget's policies the same way.
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");

    const QString verse = QStringLiteral("VerseDialog");
    QTest::newRow("forward arrow")
        << verse << "next_button" << int(QSizePolicy::Minimum) << int(QSizePolicy::Fixed);
    // The arrows are not alike: the back arrow has Preferred as its horizontal policy, the forward
    // arrow Minimum. Making them equal in the form fails one of these rows.
    QTest::newRow("back arrow") << verse << "prev_button" << int(QSizePolicy::Preferred)
                                << int(QSizePolicy::Fixed);
    QTest::newRow("book box") << verse << "book_box" << int(QSizePolicy::Expanding)
                              << int(QSizePolicy::Fixed);
    QTest::newRow("chapter box") << verse << "chapter_box" << int(QSizePolicy::Minimum)
                                 << int(QSizePolicy::Fixed);
    QTest::newRow("verse box") << verse << "verse_box" << int(QSizePolicy::Minimum)
                               << int(QSizePolicy::Fixed);
    QTest::newRow("link") << verse << "label_4" << int(QSizePolicy::Expanding)
                          << int(QSizePolicy::Preferred);
    QTest::newRow("Close") << verse << "pushButton" << int(QSizePolicy::Minimum)
                           << int(QSizePolicy::Fixed);

    const QString about = QStringLiteral("AboutDialog");
    QTest::newRow("logo") << about << "date_label" << int(QSizePolicy::Expanding)
                          << int(QSizePolicy::Expanding);
    QTest::newRow("maker line") << about << "label_2" << int(QSizePolicy::Expanding)
                                << int(QSizePolicy::Preferred);
}

void DialogFormsTest::sizePolicies()
{
    QFETCH(QString, form);
    QFETCH(QString, item);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);

    auto *widget = dialog(form)->findChild<QWidget *>(item);
    QVERIFY(widget);
    const QSizePolicy policy = widget->sizePolicy();
    QCOMPARE(int(policy.horizontalPolicy()), horizontal);
    QCOMPARE(int(policy.verticalPolicy()), vertical);
    // No listed widget has a stretch factor, so zero is checked here for all rows instead of in a
    // column.
    QCOMPARE(policy.horizontalStretch(), 0);
    QCOMPARE(policy.verticalStretch(), 0);
}

void DialogFormsTest::arrowButtons_data()
{
    QTest::addColumn<QString>("item");

    QTest::newRow("forward") << "next_button";
    QTest::newRow("back") << "prev_button";
}

void DialogFormsTest::arrowButtons()
{
    QFETCH(QString, item);

    auto *button = verseDialog->findChild<QPushButton *>(item);
    QVERIFY(button);
    QVERIFY(button->isFlat());
    // The limit of 40 leaves 4 pixels on each side of the 32-pixel icon.
    QCOMPARE(button->maximumSize(), QSize(40, 40));
    QCOMPARE(button->iconSize(), QSize(32, 32));
    // The arrows show only their icon; a caption left in the form would fail here.
    QCOMPARE(button->text(), QString());
}

void DialogFormsTest::icons_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QString>("resource");

    // Reads the icon while the table is being filled. That works because initTestCase() has
    // already built the dialogs; the name must be that of a push button on the reading dialog.
    const auto buttonIcon = [this](const char *name) {
        return verseDialog->findChild<QPushButton *>(QLatin1String(name))->icon();
    };
    QTest::newRow("forward arrow")
        << buttonIcon("next_button") << ":/images/Actions-arrow-right.ico";
    QTest::newRow("back arrow") << buttonIcon("prev_button") << ":/images/Actions-arrow-left.ico";
    QTest::newRow("Close") << buttonIcon("pushButton") << ":/images/Actions-edit-delete.ico";
    QTest::newRow("About window") << aboutDialog->windowIcon() << ":/images/Actions-help-about.ico";
}

void DialogFormsTest::icons()
{
    QFETCH(QIcon, icon);
    QFETCH(QString, resource);

    const QIcon expected(resource);
    // An icon made from a missing resource has no sizes and yields empty pixmaps, and two empty
    // images compare equal. This check keeps a wrong path from passing that way.
    QVERIFY2(!expected.availableSizes().isEmpty(), qPrintable(resource));
    // QIcon has no comparison of its own, so the icons are compared by the pixels they give at
    // three sizes.
    for (int side : {16, 24, 32})
        QCOMPARE(icon.pixmap(side).toImage(), expected.pixmap(side).toImage());
}

void DialogFormsTest::margins_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<QMargins>("margins"); // -1: the style's default for that side
    QTest::addColumn<int>("horizontalSpacing"); // -1: the style's default
    QTest::addColumn<int>("verticalSpacing");

    const QString verse = QStringLiteral("VerseDialog");
    QTest::newRow("reading grid") << verse << "gridLayout_2" << QMargins(-1, -1, -1, -1) << -1
                                  << -1;
    // Zero is a real margin and is compared as it stands; only a negative number asks for the
    // style's value. Here the margins are 0, the horizontal spacing is the style's and the
    // vertical spacing is 6.
    QTest::newRow("selector panel") << verse << "gridLayout" << QMargins(0, 0, 0, 0) << -1 << 6;
    QTest::newRow("verse text") << verse << "verticalLayout" << QMargins(-1, -1, -1, -1) << -1
                                << -1;
    QTest::newRow("bottom bar") << verse << "horizontalLayout" << QMargins(0, 0, 0, 0) << 0 << 0;

    const QString about = QStringLiteral("AboutDialog");
    QTest::newRow("About grid") << about << "gridLayout" << QMargins(-1, -1, -1, 0) << -1 << -1;
    // Left and right are 0 while top and bottom are -1, so the test expects QMargins(0, style's
    // top, 0, style's bottom).
    QTest::newRow("maker bar") << about << "gridLayout_2" << QMargins(0, -1, 0, -1) << -1 << -1;
}

void DialogFormsTest::margins()
{
    QFETCH(QString, form);
    QFETCH(QString, layoutName);
    QFETCH(QMargins, margins);
    QFETCH(int, horizontalSpacing);
    QFETCH(int, verticalSpacing);

    auto *layout = dialog(form)->findChild<QLayout *>(layoutName);
    QVERIFY(layout);
    // The widget the layout is installed on, since a style may answer differently for different
    // widgets. The local name hides the member owner.
    QWidget *owner = layout->parentWidget();
    const QStyle *style = owner->style();
    // Turns a table value into the expected pixels: 6 stays 6 and 0 stays 0, while -1 becomes the
    // metric the running style reports. The test therefore holds under any style the forms are
    // built with.
    const auto resolved = [&](int value, QStyle::PixelMetric metric) {
        return value >= 0 ? value : style->pixelMetric(metric, nullptr, owner);
    };
    const QMargins expected(resolved(margins.left(), QStyle::PM_LayoutLeftMargin),
                            resolved(margins.top(), QStyle::PM_LayoutTopMargin),
                            resolved(margins.right(), QStyle::PM_LayoutRightMargin),
                            resolved(margins.bottom(), QStyle::PM_LayoutBottomMargin));
    QCOMPARE(layout->contentsMargins(), expected);

    // A grid has two separate spacings, a box layout only one, so the kind of layout decides which
    // columns count. A row must name a grid or a box layout, because the next cast handles nothing
    // else.
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        QCOMPARE(grid->horizontalSpacing(),
                 resolved(horizontalSpacing, QStyle::PM_LayoutHorizontalSpacing));
        QCOMPARE(grid->verticalSpacing(),
                 resolved(verticalSpacing, QStyle::PM_LayoutVerticalSpacing));
    } else if (qobject_cast<QBoxLayout *>(layout)->direction() == QBoxLayout::TopToBottom) {
        // A top-to-bottom box puts its single spacing between rows, so the vertical column applies
        // and the horizontal one is ignored.
        QCOMPARE(layout->spacing(), resolved(verticalSpacing, QStyle::PM_LayoutVerticalSpacing));
    } else {
        // For the bottom bar, a horizontal box, the horizontal column applies instead.
        QCOMPARE(layout->spacing(),
                 resolved(horizontalSpacing, QStyle::PM_LayoutHorizontalSpacing));
    }
}

void DialogFormsTest::texts_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");

    const QString verse = QStringLiteral("VerseDialog");
    QTest::newRow("Book") << verse << "label"
                          << "Book";
    QTest::newRow("Chapter") << verse << "label_2"
                             << "Chapter";
    QTest::newRow("Verse") << verse << "label_3"
                           << "Verse";
    QTest::newRow("Close") << verse << "pushButton"
                           << "Close";
    QTest::newRow("About Close") << "AboutDialog"
                                 << "close_button"
                                 << "Close";
}

void DialogFormsTest::texts()
{
    QFETCH(QString, form);
    QFETCH(QString, item);
    QFETCH(QString, text);

    // Labels and buttons each have their own text() with no common base for it, so the text is
    // read through the property both classes declare. An object without that property would give
    // an empty string and fail.
    QObject *widget = dialog(form)->findChild<QWidget *>(item);
    QVERIFY(widget);
    QCOMPARE(widget->property("text").toString(), text);
}

void DialogFormsTest::bottomBarOrder()
{
    // Link, then Close, then the spacer: the link and the spacer share the spare width.
    auto *bar = verseDialog->findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
    QVERIFY(bar);
    // Checked before the items are used, because itemAt() gives null past the end.
    QCOMPARE(bar->count(), 3);
    QCOMPARE(bar->itemAt(0)->widget()->objectName(), QStringLiteral("label_4"));
    QCOMPARE(bar->itemAt(1)->widget()->objectName(), QStringLiteral("pushButton"));
    // spacerItem() gives null for an item that holds a widget or a layout, so this also proves
    // what kind of item comes last.
    QSpacerItem *spacer = bar->itemAt(2)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(163, 21));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

void DialogFormsTest::verseTextStyle()
{
    // Compared character by character, so a change of tabs, line breaks or quotes in the form
    // fails here even if the look stays the same.
    QCOMPARE(verseDialog->styleSheet(),
             QStringLiteral("#verse_text {\n\tfont-size: 16px;\n\tfont-family: \"Calibri\"\n}"));

    // The rule reaches the verse text and nothing else.
    auto *text = verseDialog->findChild<QLabel *>(QStringLiteral("verse_text"));
    auto *caption = verseDialog->findChild<QLabel *>(QStringLiteral("label"));
    // Style sheet fonts are applied when a widget is polished, which normally happens on showing.
    // These dialogs are not shown, so both labels are polished by hand before their fonts are
    // read.
    text->ensurePolished();
    caption->ensurePolished();
    // In pixels, whatever the screen's resolution: 16 at 96 and at 120 dpi; at 200 % Qt's scaling
    // doubles it.
    QCOMPARE(text->font().pixelSize(), 16);
    // font() holds what was asked for, QFontInfo what the system found. The size is checked in
    // both, the family only as asked for, so the test does not need Calibri to be installed.
    QCOMPARE(QFontInfo(text->font()).pixelSize(), 16);
    QCOMPARE(text->font().family(), QStringLiteral("Calibri"));
    QVERIFY(caption->font().family() != QLatin1String("Calibri"));
    QVERIFY(text->wordWrap());
}

void DialogFormsTest::scrollArea()
{
    auto *area = verseDialog->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    QCOMPARE(area->frameShape(), QFrame::HLine);
    // With this set, the area resizes its content widget to the view, so the word-wrapped verse
    // text can follow the dialog's width.
    QVERIFY(area->widgetResizable());
    QCOMPARE(area->widget()->objectName(), QStringLiteral("scrollAreaWidgetContents"));
    // The label must sit directly in the widget the area scrolls; placed elsewhere on the dialog,
    // a long verse would not scroll.
    QCOMPARE(verseDialog->findChild<QLabel *>(QStringLiteral("verse_text"))->parentWidget(),
             area->widget());
}

void DialogFormsTest::aboutLabels()
{
    auto *icon = aboutDialog->findChild<QLabel *>(QStringLiteral("icon_label"));
    QCOMPARE(icon->minimumSize(), QSize(128, 128));
    // The masks keep only the position flags, so the comparison concerns nothing but left and
    // vertically centred.
    QCOMPARE(icon->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask),
             Qt::AlignLeft | Qt::AlignVCenter);
    for (const char *name : {"name_label", "version_label", "date_label"})
        QCOMPARE(aboutDialog->findChild<QLabel *>(QLatin1String(name))->alignment(),
                 Qt::AlignCenter);
    // The logo's label may grow in both directions, as its Expanding policies show; without scaled
    // contents the picture keeps its own size instead of stretching along.
    QVERIFY(!aboutDialog->findChild<QLabel *>(QStringLiteral("date_label"))->hasScaledContents());
}

void DialogFormsTest::makerLinks_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shownText");

    const QString url = QString::fromLatin1(kMakerUrl);
    QTest::newRow("reading dialog") << "VerseDialog"
                                    << "label_4" << url;
    // The line break here stands for one inside the paragraph, which the block count in the test
    // tells apart from a second paragraph.
    QTest::newRow("About dialog") << "AboutDialog"
                                  << "label_2" << QStringLiteral("Copyright\nBrackenfold ") + url;
}

void DialogFormsTest::makerLinks()
{
    QFETCH(QString, form);
    QFETCH(QString, item);
    QFETCH(QString, shownText);

    auto *label = dialog(form)->findChild<QLabel *>(item);
    QVERIFY(label);
    // With this on, the label itself passes a clicked link to the desktop, with no slot needed.
    QVERIFY(label->openExternalLinks());
    QVERIFY(!label->wordWrap());

    QTextDocument document;
    document.setHtml(label->text());
    // toPlainText() writes a line break inside a paragraph and a paragraph end both as a newline,
    // so the text alone cannot show how many paragraphs there are.
    QCOMPARE(document.toPlainText(), shownText);
    QCOMPARE(document.blockCount(), 1); // one paragraph; the About line breaks inside it

    // Exactly one link, to the program's address, showing that address, underlined in blue.
    int links = 0;
    // A fragment is a run of text in one format. A link whose text changed format halfway would
    // come as two fragments, be counted twice, and fail on its partial text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            ++links;
            QCOMPARE(format.anchorHref(), QString::fromLatin1(kMakerUrl));
            // The shown text must equal the target, so the reader sees the address the link opens.
            QCOMPARE(fragment.text(), QString::fromLatin1(kMakerUrl));
            QVERIFY(format.fontUnderline());
            QCOMPARE(format.foreground().color(), QColor(0x00, 0x00, 0xff));
        }
    }
    // Also catches a label without a link, for which none of the comparisons in the loop would
    // have run.
    QCOMPARE(links, 1);
}

// Creates the QApplication that the dialogs, icons and fonts need before the test object runs.
QTEST_MAIN(DialogFormsTest)
#include "DialogFormsTest.moc"
