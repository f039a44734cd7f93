/*
 * Drives one catalog window, filled once with all 343 combinations, by key presses and through
 * Qt's accessibility interfaces. initTestCase builds the window and its thumbnails; init then
 * brings focus, page, current thumbnail and select mode back to a known start before each test
 * row. The selectors' values and the set of thumbnails are not reset there, so a test that changes
 * them has to put them back itself. Key moves are checked first as plain arithmetic in
 * thumbnaillayout and then on the real grid, where the texts of message boxes and the size dialog
 * requests are gathered in one log to compare.
 */
#include "support/controls.h"
#include "support/modaldialogs.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/catalog/thumbnaillayout.h"
#include "ui/catalog/thumbnailpane.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

// The catalog with the keyboard alone and through assistive technology: the
// thumbnail grid's keys, its table of cells, the selectors' values, visible
// focus, names and roles.
class tst_CatalogAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void gridKeyMoves_data();
    void gridKeyMoves();
    void otherKeysMoveNothing();

    void keyboardInTheGrid_data();
    void keyboardInTheGrid();
    void tabReachesTheGridOnce();
    void tabOrderWithTheGrid_data();
    void tabOrderWithTheGrid();

    void paneIsATableOfThumbnails();
    void rowsAndColumnsHaveHeaders_data();
    void rowsAndColumnsHaveHeaders();
    void selectionFollowsTheFocus();
    void scrolledOutThumbnailsAreNotShowing();
    void pressActionReturnsAtOnce_data();
    void pressActionReturnsAtOnce();
    void grabFocusMovesTheKeyboardFocus();

    void selectFollowsItsPressedState();
    void selectorsReportTheirStyle_data();
    void selectorsReportTheirStyle();
    void labelsNameTheirSelectors();

    void focusIsVisible_data();
    void focusIsVisible();
    void focusFrameLeavesThePicture();

    void enterAndAccessKeysPressButtons_data();
    void enterAndAccessKeysPressButtons();

    void rolesAndNames_data();
    void rolesAndNames();
    void namesAreUnique();
    void onlyTheBarOfASelectorIsFocused();

    // Qt Test runs the slots in the order they are declared here, so its place at the end of the
    // list is what makes this test run last.
    void unloadFromTheGridFocusesItsButton();

private:
    // Thumbnails count from 1, with the blue style changing fastest and the red one slowest:
    // combination rgb is number (r - 1) * 49 + (g - 1) * 7 + b. So 124 is 0 + 7 + 4 = 11, 217 is
    // 49 + 0 + 7 = 56 and 777 is 343.
    PictureBox* thumbnail(int k) const
    {
        return testsupport::control<PictureBox>(m_catalog, "picStyle", k);
    }
    // Null while no widget of the program has the focus, as when the window is not active; init
    // waits for the active window so that the tests can send keys to the result.
    QWidget* focused() const { return QApplication::focusWidget(); }
    void focusGrid();

    frmCatalog* m_catalog = nullptr;
    // What the current test row opened, in order. The tests join it with a bar between the
    // entries, so a size dialog requested twice fails the comparison as well as a wrong one.
    QStringList m_opened;
};

using testsupport::control;
using testsupport::MessageBoxAnswerer;

namespace {

// Qt's accessibility cache owns the interface and hands out the same one for the same object, so
// callers must not delete it.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Appends the names of everything below iface, depth first; the name of iface itself is left out.
void collectNames(QAccessibleInterface* iface, QStringList& names, int depth = 0)
{
    // The depth limit bounds the recursion: the root is at depth 0 and calls at depth 8 still read
    // their children, so names down to nine levels below the root are collected.
    if (iface == nullptr || depth > 8)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // An invisible child is skipped with all that is below it, which keeps the thumbnails
        // scrolled out of view from being counted.
        if (child == nullptr || child->state().invisible)
            continue;
        if (const QString name = child->text(QAccessible::Name); !name.isEmpty())
            names.append(name);
        // A child without a name is still descended into, since a mere container may hold named
        // controls.
        collectNames(child, names, depth + 1);
    }
}

} // namespace

// Runs once, before the first init. The window and its 343 thumbnails made here serve all the
// tests.
void tst_CatalogAccess::initTestCase()
{
    m_catalog = frmCatalog::instance();
    // 15 twips per pixel is 1440 / 96, so the layout is that of a 96 dpi screen whatever the real
    // one has.
    m_catalog->setTwipScale(TwipScale(15.0, 15.0));
    // This opener shows no dialog and only notes the serial, which the catalog must have set
    // before the call. Select mode can thus be tested without a dialog to close.
    m_catalog->setSizeDialogOpener([this](QWidget*) {
        m_opened.append(QStringLiteral("size dialog for ") + DummyModule::SelectedSerial);
    });
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_catalog));
    // Every combination: 343 thumbnails in 35 rows, 217 the 56th.
    for (int k = 4; k <= 6; ++k)
        control<VbScrollBar>(m_catalog, "scl", k)->setValue(7);
    // The TO selectors now stand at 7 and the FROM selectors at 1, which gives 7 * 7 * 7 = 343
    // combinations.
    control<QPushButton>(m_catalog, "cmdGenerate")->click();
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 343 });
    // The page bar counts in rows from 0: 343 thumbnails in rows of ten fill 34 rows and start a
    // 35th, so the last row is 34.
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 34);
}

// Runs before each data row too, not only before each test function. Selectors and thumbnails keep
// what the previous test left.
void tst_CatalogAccess::init()
{
    m_opened.clear();
    control<QPushButton>(m_catalog, "Select")->setChecked(false);
    control<VbScrollBar>(m_catalog, "sclPage")->setValue(0);
    control<ThumbnailPane>(m_catalog, "Frame1")->setCurrent(1);
    // A message box or another window of the test before may have taken the activation, and
    // without an active window the focus set below would not be real.
    m_catalog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_catalog));
    control<QPushButton>(m_catalog, "Select")->setFocus();
}

// Deletes the window while the application object still exists, as widgets must not outlive it.
void tst_CatalogAccess::cleanupTestCase()
{
    delete m_catalog;
}

// Enters the grid as a user would, by Tab from the button before it, so the focus lands on the
// pane's current thumbnail, number 1 after init. It relies on the tab order that
// tabOrderWithTheGrid checks.
void tst_CatalogAccess::focusGrid()
{
    control<QPushButton>(m_catalog, "Select")->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
}

void tst_CatalogAccess::gridKeyMoves_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("newPage");

    // Rows hold ten thumbnails and six rows are shown, so thumbnail n is in row (n - 1) / 10,
    // counted from 0, and page p shows the rows p to p + 5.
    QTest::newRow("Right moves by one") << int(Qt::Key_Right) << 1 << 25 << 0 << 2 << 0;
    QTest::newRow("Right at a row's end goes on in the next row")
        << int(Qt::Key_Right) << 10 << 25 << 0 << 11 << 0;
    QTest::newRow("Right on the last stays") << int(Qt::Key_Right) << 25 << 25 << 0 << 25 << 0;
    QTest::newRow("Left on the first stays") << int(Qt::Key_Left) << 1 << 25 << 0 << 1 << 0;
    // Ten further on: 3 + 10 = 13.
    QTest::newRow("Down moves by a row") << int(Qt::Key_Down) << 3 << 25 << 0 << 13 << 0;
    QTest::newRow("Down below the last row's end goes to the last")
        << int(Qt::Key_Down) << 18 << 25 << 0 << 25 << 0;
    // 25 thumbnails end in row 2, which holds 21 to 25. From 18 a row below exists but 28 does
    // not, so the move above stops at 25; 23 is in the last row already and stays.
    QTest::newRow("Down in the last row stays") << int(Qt::Key_Down) << 23 << 25 << 0 << 23 << 0;
    QTest::newRow("Up in the first row stays") << int(Qt::Key_Up) << 4 << 25 << 0 << 4 << 0;
    // 55 is in row 5, the last one page 0 shows. 65 is in row 6, so the grid scrolls by just one
    // row, to page 1 with the rows 1 to 6.
    QTest::newRow("Down past the rows shown pages by one")
        << int(Qt::Key_Down) << 55 << 343 << 0 << 65 << 1;
    QTest::newRow("Up above the rows shown pages back")
        << int(Qt::Key_Up) << 15 << 343 << 1 << 5 << 0;
    // A page is six rows, or 60 thumbnails: 3 + 60 = 63, in row 6, which page 1 is the first to
    // show.
    QTest::newRow("Page Down moves by the rows shown")
        << int(Qt::Key_PageDown) << 3 << 343 << 0 << 63 << 1;
    // 305 + 60 = 365 is past the end, and the last row holds only 341 to 343. The lowest thumbnail
    // in the same column is 335 in row 33, and page 28 shows the rows 28 to 33.
    QTest::newRow("Page Down near the end keeps the column")
        << int(Qt::Key_PageDown) << 305 << 343 << 25 << 335 << 28;
    QTest::newRow("Page Up moves by the rows shown")
        << int(Qt::Key_PageUp) << 75 << 343 << 7 << 15 << 1;
    // 34 is in row 3, less than six rows from the top, so the move ends in row 0 of the same
    // column, at 4.
    QTest::newRow("Page Up near the top keeps the column")
        << int(Qt::Key_PageUp) << 34 << 343 << 0 << 4 << 0;
    QTest::newRow("Home goes to the first") << int(Qt::Key_Home) << 200 << 343 << 19 << 1 << 0;
    // 343 is in row 34, and page 29 with the rows 29 to 34 is the first to show it. The grid
    // scrolls only as far as needed, not to the bar's maximum of 34.
    QTest::newRow("End goes to the last") << int(Qt::Key_End) << 5 << 343 << 0 << 343 << 29;
    // Page 5 shows the rows 5 to 10, and 62 is in row 6. A page that already shows the target must
    // not change, even if another would show it too.
    QTest::newRow("a shown thumbnail keeps the page")
        << int(Qt::Key_Right) << 61 << 343 << 5 << 62 << 5;
}

void tst_CatalogAccess::gridKeyMoves()
{
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, page);
    QFETCH(int, focus);
    QFETCH(int, newPage);
    // A height of 4950 twips gives the six rows the data counts on, which otherKeysMoveNothing
    // checks.
    const auto move = thumbnaillayout::gridKeyMove(key, current, count, page,
        thumbnaillayout::rowsShown(4950), thumbnaillayout::pagingMaximum(count));
    // A grid key that cannot move still yields a result, with the focus unchanged; only keys that
    // are not the grid's, or an empty grid, yield none.
    QVERIFY(move.has_value());
    QCOMPARE(move->focus, focus);
    QCOMPARE(move->page, newPage);
}

void tst_CatalogAccess::otherKeysMoveNothing()
{
    QCOMPARE(thumbnaillayout::rowsShown(4950), 6);
    QVERIFY(!thumbnaillayout::gridKeyMove(Qt::Key_Return, 3, 25, 0, 6, 2));
    QVERIFY(!thumbnaillayout::gridKeyMove(Qt::Key_A, 3, 25, 0, 6, 2));
    // An empty grid has no thumbnail to go to, so even an arrow key yields no move.
    QVERIFY(!thumbnaillayout::gridKeyMove(Qt::Key_Right, 0, 0, 0, 6, 0));
}

// Each row starts with the focus on "Select Picture" and Tab into the grid.
void tst_CatalogAccess::keyboardInTheGrid_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("opened");

    QTest::newRow("Tab lands on the first thumbnail") << false << QList<int> {} << 1 << 0 << "";
    QTest::newRow("Right, Enter tells the second")
        << false << QList<int> { Qt::Key_Right, Qt::Key_Return } << 2 << 0
        << "picture no. 2. combination serial: 112";
    QTest::newRow("Space tells the focused one")
        << false << QList<int> { Qt::Key_Down, Qt::Key_Space } << 11 << 0
        << "picture no. 11. combination serial: 124";
    // Five rows down from 1 is 51, in row 5 and still in view; the sixth press reaches 61 in row 6
    // and scrolls to page 1.
    QTest::newRow("six rows down pages once")
        << false << QList<int>(6, Qt::Key_Down) << 61 << 1 << "";
    QTest::newRow("Page Down") << false << QList<int> { Qt::Key_PageDown } << 61 << 1 << "";
    QTest::newRow("End") << false << QList<int> { Qt::Key_End } << 343 << 29 << "";
    QTest::newRow("End, Home") << false << QList<int> { Qt::Key_End, Qt::Key_Home } << 1 << 0 << "";
    QTest::newRow("Enter in select mode picks")
        << true << QList<int> { Qt::Key_End, Qt::Key_Return } << 343 << 29 << "size dialog for 777";
    // Page Down leads from 1 to 61 on page 1, and five times Left to 56 in row 5. Page 1 shows the
    // rows 1 to 6, so the page stays.
    QTest::newRow("Space in select mode picks 217")
        << true
        << QList<int> { Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left,
               Qt::Key_Left, Qt::Key_Space }
        << 56 << 1 << "size dialog for 217";
}

void tst_CatalogAccess::keyboardInTheGrid()
{
    QFETCH(bool, selectMode);
    QFETCH(QList<int>, keys);
    QFETCH(int, focus);
    QFETCH(int, page);
    QFETCH(QString, opened);
    // Set before the focus enters the grid, because select mode decides what Enter and Space do
    // there: note a size dialog or tell the picture in a message box.
    control<QPushButton>(m_catalog, "Select")->setChecked(selectMode);
    focusGrid();
    QCOMPARE(focused(), thumbnail(1));

    // Has to exist before the keys are sent: the box opens and closes within keyClick, and its
    // text is read right after the loop.
    MessageBoxAnswerer answerer;
    // The focused widget is asked for anew for each key, since the previous key may have moved the
    // focus to another thumbnail.
    for (const int key : keys)
        QTest::keyClick(focused(), static_cast<Qt::Key>(key));
    if (!answerer.seen.isEmpty())
        m_opened.append(answerer.seen.last().text);

    // A box gives the keyboard back once its window is active again.
    QTRY_COMPARE(focused(), thumbnail(focus));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), page);
    // The page bar's own handler moved the rows: the focused one is in view.
    QVERIFY(control<ThumbnailPane>(m_catalog, "Frame1")->isShown(focus));
    // Compares the thumbnail's real place with the computed one, so a page value that changed
    // without moving the thumbnails would fail here.
    QCOMPARE(m_catalog->thumbnailTwips(focus).top(),
        thumbnaillayout::pagedTop(focus, thumbnaillayout::thumbnailSize.height(), page));
    QCOMPARE(m_opened.join(u'|'), opened);
}

// Tab leaves the grid from any thumbnail instead of going to the next one; the arrow keys move
// within it.
void tst_CatalogAccess::tabReachesTheGridOnce()
{
    focusGrid();
    QCOMPARE(focused(), thumbnail(1));
    QTest::keyClick(focused(), Qt::Key_Right);
    // From thumbnail 2, so a grid with a tab stop for each thumbnail would go to 3 here and not to
    // the page bar.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), control<VbScrollBar>(m_catalog, "sclPage")->scrollBar());
    // Back into the grid, at the thumbnail that had the focus.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), thumbnail(2));
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), control<QPushButton>(m_catalog, "Select"));
}

void tst_CatalogAccess::tabOrderWithTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 1;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << 1;
    QTest::newRow("Tab, the grid at 57") << int(Qt::Key_Tab) << 57;
    QTest::newRow("Shift+Tab, the grid at 57") << int(Qt::Key_Backtab) << 57;
}

// The catalog's tab order, with the grid as one stop after "Select Picture".
void tst_CatalogAccess::tabOrderWithTheGrid()
{
    QFETCH(int, key);
    QFETCH(int, current);
    // Makes the thumbnail current without entering the grid: the tab stop has to follow the
    // current thumbnail, not the last one focused by a key.
    control<ThumbnailPane>(m_catalog, "Frame1")->setCurrent(current);
    QList<QWidget*> order { control<QPushButton>(m_catalog, "cmdGenerate"),
        control<QPushButton>(m_catalog, "cmdUnload"), control<QPushButton>(m_catalog, "Select"),
        thumbnail(current), control<VbScrollBar>(m_catalog, "sclPage")->scrollBar() };
    for (int k = 1; k <= 6; ++k)
        order.append(control<VbScrollBar>(m_catalog, "scl", k)->scrollBar());
    // The walk starts at Generate in both directions, so the first entry stays and only the ten
    // after it turn round.
    if (key == Qt::Key_Backtab)
        std::reverse(order.begin() + 1, order.end());
    control<QPushButton>(m_catalog, "cmdGenerate")->setFocus();
    QList<QWidget*> visited;
    // One key press for each of the eleven stops, so the last press comes back to the start and
    // proves that the order closes.
    for (qsizetype i = 1; i <= order.size(); ++i) {
        QTest::keyClick(focused(), static_cast<Qt::Key>(key));
        visited.append(focused());
    }
    // The start is visited last and not first, so it moves to the end of the expected list.
    order.append(order.takeFirst());
    QCOMPARE(visited, order);
}

void tst_CatalogAccess::paneIsATableOfThumbnails()
{
    QAccessibleInterface* pane = accessible(control<ThumbnailPane>(m_catalog, "Frame1"));
    QCOMPARE(pane->role(), QAccessible::Table);
    QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("Thumbnails"));
    QAccessibleTableInterface* table = pane->tableInterface();
    QVERIFY(table != nullptr);
    // The table is a full grid of 350 places, of which the last seven are empty.
    QCOMPARE(table->rowCount(), 35);
    QCOMPARE(table->columnCount(), 10);
    // Row and column count from 0: 34 * 10 + 2 + 1 = 343. The place after it has no thumbnail and
    // gives null.
    QAccessibleInterface* last = table->cellAt(34, 2);
    QVERIFY(last != nullptr);
    QCOMPARE(last->object(), thumbnail(343));
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("Thumbnail 343, combination 777"));
    QCOMPARE(table->cellAt(34, 3), nullptr);

    // 5 * 10 + 5 + 1 = 56, which is combination 217.
    QAccessibleInterface* cell = table->cellAt(5, 5);
    QCOMPARE(cell->object(), thumbnail(56));
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Thumbnail 56, combination 217"));
    QCOMPARE(cell->text(QAccessible::Description),
        QStringLiteral("red full, green off, blue style 7"));
    QCOMPARE(cell->parent()->object(), control<ThumbnailPane>(m_catalog, "Frame1"));
    // Children count from 0 and come in the thumbnails' order, so thumbnail k is child k - 1;
    // after the 343 thumbnails, child 343 is the page bar's wrapper.
    QCOMPARE(pane->indexOfChild(cell), 55);
    QCOMPARE(pane->child(55)->object(), thumbnail(56));
    QAccessibleTableCellInterface* position = cell->tableCellInterface();
    QVERIFY(position != nullptr);
    QCOMPARE(position->rowIndex(), 5);
    QCOMPARE(position->columnIndex(), 5);
    QCOMPARE(position->table()->object(), control<ThumbnailPane>(m_catalog, "Frame1"));
    QVERIFY(
        cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The page bar is part of the pane too.
    QCOMPARE(pane->child(343)->child(0)->object(),
        control<VbScrollBar>(m_catalog, "sclPage")->scrollBar());
}

void tst_CatalogAccess::rowsAndColumnsHaveHeaders_data()
{
    // A row here must name a place that holds a thumbnail, as the test uses the cell without a
    // null check; in row 34 these are the columns 0 to 2.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("first thumbnail") << 0 << 0;
    QTest::newRow("217 in the middle") << 5 << 5;
    QTest::newRow("last thumbnail") << 34 << 2;
    QTest::newRow("last column") << 20 << 9;
}

// A screen reader tells the row and the column of the thumbnail it reaches
// by their headers.
void tst_CatalogAccess::rowsAndColumnsHaveHeaders()
{
    QFETCH(int, row);
    QFETCH(int, column);
    auto* frame = m_catalog->findChild<QWidget*>(QStringLiteral("Frame1"));
    QVERIFY(frame != nullptr);
    QAccessibleTableInterface* table = accessible(frame)->tableInterface();
    QAccessibleTableCellInterface* cell = table->cellAt(row, column)->tableCellInterface();
    // A failed comparison leaves only this lambda: the test counts as failed, but goes on with the
    // comparisons after the call.
    const auto check = [&](const QList<QAccessibleInterface*>& headers, QAccessible::Role role,
                           const QString& name, int index) {
        QCOMPARE(headers.size(), 1);
        QAccessibleInterface* header = headers.constFirst();
        QVERIFY(header->isValid());
        QCOMPARE(header->role(), role);
        QCOMPARE(header->text(QAccessible::Name), name);
        QCOMPARE(header->parent()->object(), frame);
        QAccessibleTableCellInterface* place = header->tableCellInterface();
        QCOMPARE(role == QAccessible::RowHeader ? place->rowIndex() : place->columnIndex(), index);
    };
    check(cell->rowHeaderCells(), QAccessible::RowHeader, QStringLiteral("Row %1").arg(row + 1),
        row);
    check(cell->columnHeaderCells(), QAccessible::ColumnHeader,
        QStringLiteral("Column %1").arg(column + 1), column);
    // The same header for every cell of the row, so that it keeps its place.
    QCOMPARE(table->cellAt(row, 0)->tableCellInterface()->rowHeaderCells(), cell->rowHeaderCells());
    // The lists compare as pointers, so one header object has to serve the whole column; an equal
    // name on a second object would not do.
    QCOMPARE(table->cellAt(0, column)->tableCellInterface()->columnHeaderCells(),
        cell->columnHeaderCells());
    QCOMPARE(table->rowDescription(row), QStringLiteral("Row %1").arg(row + 1));
    QCOMPARE(table->columnDescription(column), QStringLiteral("Column %1").arg(column + 1));
    // 35 and 10 are one past the last row and column, and such an index gives an empty
    // description.
    QCOMPARE(table->rowDescription(35), QString());
    QCOMPARE(table->columnDescription(10), QString());
}

void tst_CatalogAccess::selectionFollowsTheFocus()
{
    QAccessibleTableInterface* table
        = accessible(control<ThumbnailPane>(m_catalog, "Frame1"))->tableInterface();
    // The focus is still on "Select Picture" here: the current thumbnail counts as selected even
    // before the grid has the focus.
    QCOMPARE(table->selectedCellCount(), 1);
    focusGrid();
    QTest::keyClick(focused(), Qt::Key_PageDown);
    QTest::keyClick(focused(), Qt::Key_Left);
    QCOMPARE(table->selectedCells().size(), 1);
    QAccessibleInterface* selected = table->selectedCells().constFirst();
    // Page Down goes from 1 to 61 and Left back to 60, which crosses from row 6 to the end of row
    // 5.
    QCOMPARE(selected->object(), thumbnail(60));
    QVERIFY(selected->state().selected);
    QVERIFY(selected->state().focused);
    QVERIFY(selected->tableCellInterface()->isSelected());
    QAccessibleInterface* other = accessible(thumbnail(61));
    QVERIFY(!other->state().selected);
    QVERIFY(!other->state().focused);
    QVERIFY(other->state().selectable);
    QVERIFY(other->state().focusable);
}

void tst_CatalogAccess::scrolledOutThumbnailsAreNotShowing()
{
    control<VbScrollBar>(m_catalog, "sclPage")->setValue(2);
    // Page 2 shows the rows 2 to 7, that is the thumbnails 21 to 80. The numbers tested lie on
    // both sides of these two edges.
    for (const int k : { 1, 20, 81 }) {
        QAccessible::State state = accessible(thumbnail(k))->state();
        QVERIFY2(state.offscreen && state.invisible, qPrintable(QString::number(k)));
    }
    for (const int k : { 21, 80 }) {
        QAccessible::State state = accessible(thumbnail(k))->state();
        QVERIFY2(!state.offscreen && !state.invisible, qPrintable(QString::number(k)));
    }
}

void tst_CatalogAccess::pressActionReturnsAtOnce_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::addColumn<QString>("opened");
    QTest::newRow("picture information") << false << "picture no. 56. combination serial: 217";
    QTest::newRow("select mode picks") << true << "size dialog for 217";
}

void tst_CatalogAccess::pressActionReturnsAtOnce()
{
    QFETCH(bool, selectMode);
    QFETCH(QString, opened);
    control<QPushButton>(m_catalog, "Select")->setChecked(selectMode);
    QAccessibleActionInterface* actions = accessible(thumbnail(56))->actionInterface();
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Nothing has opened inside the call: a box would hold the caller.
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Made only after the checks above. The wait below runs the event loop, in which the postponed
    // press takes place and its message box gets its answer.
    MessageBoxAnswerer answerer;
    // One wait serves both modes: select mode fills m_opened through the opener, the other one
    // fills the answerer's list.
    QTRY_VERIFY(!m_opened.isEmpty() || !answerer.seen.isEmpty());
    if (!answerer.seen.isEmpty())
        m_opened.append(answerer.seen.last().text);
    QCOMPARE(m_opened.join(u'|'), opened);
}

void tst_CatalogAccess::grabFocusMovesTheKeyboardFocus()
{
    QAccessibleInterface* cell = accessible(thumbnail(200));
    // Thumbnail 200 is in row 19, far outside the rows 0 to 5 that init leaves in view, so the
    // grid has to scroll to it.
    cell->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(focused(), thumbnail(200));
    QCOMPARE(control<ThumbnailPane>(m_catalog, "Frame1")->current(), 200);
    // The grid pages to it, as the keys do.
    QVERIFY(control<ThumbnailPane>(m_catalog, "Frame1")->isShown(200));
    QVERIFY(!cell->state().offscreen);
}

// Toggled by a click, a key, or an assistive technology's toggle, which
// changes the pressed state without a click.
void tst_CatalogAccess::selectFollowsItsPressedState()
{
    QAccessibleInterface* select = accessible(control<QPushButton>(m_catalog, "Select"));
    QAccessibleActionInterface* actions = select->actionInterface();
    const QString toggle = actions->actionNames().constFirst();
    actions->doAction(toggle);
    QVERIFY(control<QPushButton>(m_catalog, "Select")->isChecked());
    // SelectMode is a number and not a bool: -1 stands for on and 0 for off.
    QCOMPARE(m_catalog->SelectMode, std::int16_t { -1 });
    QVERIFY(select->state().checked);
    actions->doAction(toggle);
    QVERIFY(!control<QPushButton>(m_catalog, "Select")->isChecked());
    QCOMPARE(m_catalog->SelectMode, std::int16_t { 0 });
    // Neither a click nor a key: setting the state in code has to reach SelectMode too, and the
    // Space below turns it off again.
    control<QPushButton>(m_catalog, "Select")->setChecked(true);
    QCOMPARE(m_catalog->SelectMode, std::int16_t { -1 });
    QTest::keyClick(control<QPushButton>(m_catalog, "Select"), Qt::Key_Space);
    QCOMPARE(m_catalog->SelectMode, std::int16_t { 0 });
}

void tst_CatalogAccess::selectorsReportTheirStyle_data()
{
    QTest::addColumn<int>("k");
    for (int k = 1; k <= 6; ++k)
        QTest::addRow("scl(%d)", k) << k;
}

void tst_CatalogAccess::selectorsReportTheirStyle()
{
    QFETCH(int, k);
    VbScrollBar* selector = control<VbScrollBar>(m_catalog, "scl", k);
    // Kept to be set back at the end, since init does not reset the selectors.
    const int before = selector->value();
    QAccessibleInterface* bar = accessible(selector->scrollBar());
    QCOMPARE(bar->role(), QAccessible::ScrollBar);
    QAccessibleValueInterface* value = bar->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 7);
    QCOMPARE(value->currentValue().toInt(), selector->value());

    // Set through the accessible value, the change must reach the selector and its label just as
    // one by the mouse would.
    value->setCurrentValue(4);
    QCOMPARE(selector->value(), 4);
    QCOMPARE(control<QLabel>(m_catalog, "lbl", k)->text(), QStringLiteral("4"));
    bar->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(selector->value(), 5);
    QCOMPARE(value->currentValue().toInt(), 5);
    QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("5"));
    bar->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(selector->value(), 4);
    // The FROM/TO rule holds as for the mouse: a TO selector follows its FROM.
    if (k <= 3)
        QVERIFY(control<VbScrollBar>(m_catalog, "scl", k + 3)->value() >= 4);
    // The TO selector is set to 7 again as well, because later rows expect it there, such as the
    // name "Red to style 7".
    selector->setValue(before);
    if (k <= 3)
        control<VbScrollBar>(m_catalog, "scl", k + 3)->setValue(7);
}

void tst_CatalogAccess::labelsNameTheirSelectors()
{
    control<VbScrollBar>(m_catalog, "scl", 2)->setValue(3);
    QAccessibleInterface* label = accessible(control<QLabel>(m_catalog, "lbl", 2));
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Green from style 3"));
    // The relation runs from the label to what it labels, and its target is the inner bar, which
    // takes the focus, not the wrapper around it.
    const auto labelled = label->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.constFirst().first->object(),
        control<VbScrollBar>(m_catalog, "scl", 2)->scrollBar());
    control<VbScrollBar>(m_catalog, "scl", 2)->setValue(1);

    QAccessibleValueInterface* page
        = accessible(control<VbScrollBar>(m_catalog, "sclPage")->scrollBar())->valueInterface();
    QCOMPARE(page->minimumValue().toInt(), 0);
    QCOMPARE(page->maximumValue().toInt(), 34);
    page->setCurrentValue(3);
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), 3);
    // Page 3 puts row 3 at the top, and its first thumbnail is 3 * 10 + 1 = 31.
    QCOMPARE(m_catalog->thumbnailTwips(31).top(), thumbnaillayout::firstTop);
}

void tst_CatalogAccess::focusIsVisible_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name : { "cmdGenerate", "cmdUnload", "Select", "sclPage", "scl(1)", "scl(2)",
             "scl(3)", "scl(4)", "scl(5)", "scl(6)", "picStyle(1)" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_CatalogAccess::focusIsVisible()
{
    // This variable hides the helper function of the same name, hence the qualified calls in this
    // test and in the others that fetch such a column.
    QFETCH(QString, control);
    QWidget* widget = testsupport::control<QWidget>(m_catalog, control);
    // The wrapper hands its focus to the bar inside, so the bar is the widget to focus and to
    // grab.
    if (auto* bar = qobject_cast<VbScrollBar*>(widget))
        widget = bar->scrollBar();
    if (widget == nullptr)
        QFAIL("no such control");
    // Takes the focus away from the widget under test, so that the first picture shows it without.
    // The label can serve for this because code may focus a widget that Tab does not reach.
    testsupport::control<QLabel>(m_catalog, "Label1")->setFocus();
    QVERIFY(!widget->hasFocus());
    const QImage unfocused = widget->grab().toImage();
    // The Tab reason matters: a style may draw its focus frame only when the focus came by the
    // keyboard.
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const QImage withFocus = widget->grab().toImage();
    QVERIFY2(unfocused != withFocus, "the focus changes no pixel");
}

void tst_CatalogAccess::focusFrameLeavesThePicture()
{
    PictureBox* box = thumbnail(56);
    control<QPushButton>(m_catalog, "Select")->setFocus();
    const QImage unfocused = box->grab().toImage();
    box->setFocus();
    const QImage withFocus = box->grab().toImage();
    QVERIFY(unfocused != withFocus);
    const QRect area = box->drawingArea();
    // The frame may change pixels only outside the drawing area; inside it, the grab must equal
    // both the unfocused one and the picture itself.
    QCOMPARE(withFocus.copy(area), unfocused.copy(area));
    // Images of different formats compare as unequal whatever their pixels, so the picture is
    // converted to the format of the grab first.
    QCOMPARE(withFocus.copy(area), box->image().convertToFormat(withFocus.format()));
}

void tst_CatalogAccess::enterAndAccessKeysPressButtons_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("selectMode");
    // The column "added" is the number of thumbnails the key should make: 1 where it presses
    // Generate, 0 where it toggles "Select Picture".
    QTest::newRow("Enter on Generate") << "cmdGenerate" << int(Qt::Key_Return) << 0 << 1 << false;
    QTest::newRow("keypad Enter on Generate")
        << "cmdGenerate" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << false;
    QTest::newRow("Alt+G from a selector")
        << "scl(1)" << int(Qt::Key_G) << int(Qt::AltModifier) << 1 << false;
    QTest::newRow("Enter on Select Picture") << "Select" << int(Qt::Key_Return) << 0 << 0 << true;
    QTest::newRow("Alt+S from a selector")
        << "scl(3)" << int(Qt::Key_S) << int(Qt::AltModifier) << 0 << true;
}

void tst_CatalogAccess::enterAndAccessKeysPressButtons()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, added);
    QFETCH(bool, selectMode);
    // With the TO selectors at 1 like the FROM ones, Generate makes the single combination 111 and
    // adds it to the 343 there, for a count of 344.
    for (int k = 4; k <= 6; ++k)
        testsupport::control<VbScrollBar>(m_catalog, "scl", k)->setValue(1);
    const int before = m_catalog->PictureCount;
    QWidget* widget = testsupport::control<QWidget>(m_catalog, control);
    if (auto* bar = qobject_cast<VbScrollBar*>(widget))
        widget = bar->scrollBar();
    widget->setFocus();
    QTest::keyClick(widget, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    // An access key clicks after the button has shown itself pressed.
    QTRY_COMPARE(m_catalog->PictureCount, before + added);
    QTRY_COMPARE(m_catalog->SelectMode, std::int16_t(selectMode ? -1 : 0));
    // Unloads just the thumbnail added, so that the tests after this one find the 343 again; rows
    // that add none skip the loop.
    while (m_catalog->PictureCount > before)
        m_catalog->Unload_Current_PictureBox();
    for (int k = 4; k <= 6; ++k)
        testsupport::control<VbScrollBar>(m_catalog, "scl", k)->setValue(7);
}

void tst_CatalogAccess::rolesAndNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("window") << "" << int(QAccessible::Window) << "Pellumara Generator";
    QTest::newRow("Frame1") << "Frame1" << int(QAccessible::Table) << "Thumbnails";
    QTest::newRow("sclPage") << "sclPage" << int(QAccessible::ScrollBar) << "Page";
    QTest::newRow("scl(1)") << "scl(1)" << int(QAccessible::ScrollBar) << "Red from";
    QTest::newRow("scl(6)") << "scl(6)" << int(QAccessible::ScrollBar) << "Blue to";
    QTest::newRow("lbl(4)") << "lbl(4)" << int(QAccessible::StaticText) << "Red to style 7";
    QTest::newRow("cmdGenerate") << "cmdGenerate" << int(QAccessible::Button) << "Generate";
    QTest::newRow("cmdUnload") << "cmdUnload" << int(QAccessible::Button) << "Unload Pictures";
    QTest::newRow("Select") << "Select" << int(QAccessible::CheckBox) << "Select Picture";
    QTest::newRow("picStyle(1)") << "picStyle(1)" << int(QAccessible::Cell)
                                 << "Thumbnail 1, combination 111";
}

void tst_CatalogAccess::rolesAndNames()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    // An empty name stands for the catalog window itself.
    QWidget* widget
        = control.isEmpty() ? m_catalog : testsupport::control<QWidget>(m_catalog, control);
    if (auto* bar = qobject_cast<VbScrollBar*>(widget))
        widget = bar->scrollBar();
    QAccessibleInterface* iface = accessible(widget);
    QVERIFY(iface != nullptr);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void tst_CatalogAccess::namesAreUnique()
{
    QStringList names;
    // Page 0 shows 6 * 10 = 60 thumbnails, so a count above 70 proves that the walk also reached
    // the controls around the grid. Without it, an empty list would pass as free of duplicates.
    collectNames(accessible(m_catalog), names);
    // The six rows in view, the selectors, labels and buttons.
    QVERIFY(names.size() > 70);
    QStringList seen;
    for (const QString& name : names) {
        QVERIFY2(!seen.contains(name), qPrintable(name + QStringLiteral(" names two controls")));
        seen.append(name);
    }
}

// The classic scroll bar's wrapper hands its focus to its bar: only the bar
// reads as focused, or focusable.
void tst_CatalogAccess::onlyTheBarOfASelectorIsFocused()
{
    for (VbScrollBar* selector :
        { control<VbScrollBar>(m_catalog, "scl", 1), control<VbScrollBar>(m_catalog, "scl", 6),
            control<VbScrollBar>(m_catalog, "sclPage") }) {
        selector->scrollBar()->setFocus();
        QVERIFY(selector->scrollBar()->hasFocus());
        const QAccessible::State bar = accessible(selector->scrollBar())->state();
        QVERIFY(bar.focused);
        QVERIFY(bar.focusable);
        const QAccessible::State wrapper = accessible(selector)->state();
        QVERIFY(!wrapper.focused);
        QVERIFY(!wrapper.focusable);
    }
}

// Last: it unloads the thumbnails the others read, and makes them again.
void tst_CatalogAccess::unloadFromTheGridFocusesItsButton()
{
    focusGrid();
    QVERIFY(control<ThumbnailPane>(m_catalog, "Frame1")->isAncestorOf(focused()));
    // The shortcut destroys the thumbnail that has the focus, so the focus must be handed on to
    // the button and not be lost with it.
    QTest::keyClick(focused(), Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(m_catalog->PictureCount, std::int16_t { 0 });
    QCOMPARE(focused(), control<QPushButton>(m_catalog, "cmdUnload"));
    control<QPushButton>(m_catalog, "cmdGenerate")->click();
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 343 });
}

// The class with its slots is declared in this source file, so the moc output has to be included
// after it; without that, its meta-object would be missing at link time.
QTEST_MAIN(tst_CatalogAccess)
#include "tst_catalogaccess.moc"
