// How a frame window takes mouse and keys outside the cell editors: header
// clicks, Escape, and clearing a list cell.
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "frame_window_fixture.hpp"
#include "support/fake_dialogs.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kt;
using namespace kt::test;

namespace {

// Returns the current cell as column then row, so QPoint(3, 4) means column 3, row 4. The tests
// compare it before and after an input to show the input did not move the cursor.
QPoint Current(Frame_Table_Window& w) {
    return {w.Editor().Cells().Current_Column(), w.Editor().Cells().Current_Row()};
}

}  // namespace

// Each slot builds its own Setup, so nothing carries over from one test to the next. Each slot
// ending in _data supplies the rows for the slot of the same name without that ending.
class Test_Frame_Table_Input : public QObject {
    Q_OBJECT

private slots:
    void header_clicks_leave_the_current_cell_and_the_selection_data();
    void header_clicks_leave_the_current_cell_and_the_selection();
    void escape_outside_an_editor_keeps_the_window_open();
    void delete_and_backspace_clear_a_list_cell_data();
    void delete_and_backspace_clear_a_list_cell();
    void bytes_used_keeps_the_language_of_the_window();
    void digit_enter_down_typed_fast_commits_once();
    void keys_go_to_the_cell_after_a_row_button_or_a_click();
};

// Column 8 or 10 is a text column and column 0 is the row-number header. auto_size is set only in
// rows that double click, so the width check below runs in every single-click row.
void Test_Frame_Table_Input::header_clicks_leave_the_current_cell_and_the_selection_data() {
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<bool>("auto_size");
    QTest::addColumn<bool>("double_click");
    QTest::addColumn<int>("header_column");
    QTest::newRow("receive, click Mnemonic") << false << false << false << 8;
    QTest::newRow("receive, double click Mnemonic") << false << false << true << 8;
    QTest::newRow("receive, double click, auto size") << false << true << true << 8;
    QTest::newRow("transmit, click Description") << true << false << false << 10;
    QTest::newRow("transmit, double click row numbers") << true << true << true << 0;
}

void Test_Frame_Table_Input::header_clicks_leave_the_current_cell_and_the_selection() {
    QFETCH(bool, transmit);
    QFETCH(bool, auto_size);
    QFETCH(bool, double_click);
    QFETCH(int, header_column);
    Setup s;
    Settings settings = s.workspace.Current_Settings();
    settings.double_click_auto_size = auto_size;
    s.workspace.Set_Settings(settings);
    auto w = s.Window(transmit);
    QVERIFY(w->Reset_For_Opening());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A header_column of 0 is the row-number header, which holds no typed cells, so the rows are
    // written into column 1 instead. Either way rows 1 to 8 have content under the header.
    for (int r = 1; r <= 8; ++r) Type(*w, header_column == 0 ? 1 : header_column, r, QString::number(r));

    QTableView* view = Child<QTableView>(w.get(), "sga");
    // The view is scrolled halfway before the cell is chosen, so the click must keep both the cell
    // and the selection while the view is away from its top.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    w->Editor().Cells().Set_Current_Cell(3, 4);
    const QModelIndex current = view->currentIndex();
    // Precondition: only the current cell is selected. Any cell or column the header click adds
    // would show up as a difference in the same comparison below.
    QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{current});

    QHeaderView* header = view->horizontalHeader();
    // The point is 10 pixels in from the section's left edge and halfway down the header. That
    // keeps it inside the section and off the border, where a press would start a resize instead
    // of a click.
    const QPoint in_header(header->sectionViewportPosition(header_column) + 10, header->height() / 2);
    const int width = view->columnWidth(header_column);
    if (double_click) {
        // As the platform delivers it: a click, then the double click.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, in_header);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, in_header);
    } else {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, in_header);
    }

    QCOMPARE(Current(*w), QPoint(3, 4));
    QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{current});
    QVERIFY(!view->selectionModel()->isColumnSelected(header_column));
    // With auto size on, a double click may change the width, so the width is compared only when
    // auto size is off.
    if (!auto_size) QCOMPARE(view->columnWidth(header_column), width);

    // The row buttons still act on row 4.
    s.dialogs.answers = {false};
    // Delete_Rows asks before deleting, and the answer false declines. The question text ending in
    // "4" shows that the row buttons still act on row 4 after the header click.
    w->Editor().Delete_Rows();
    QCOMPARE(s.dialogs.Questions(), QStringList{s.texts.Text(transmit ? 1624 : 1522) + "4"});
}

void Test_Frame_Table_Input::escape_outside_an_editor_keeps_the_window_open() {
    Setup s;
    auto w = s.Window(false);
    QVERIFY(w->Reset_For_Opening());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Counts the finished signals. Escape must emit none, while Cancel and the close box must each
    // emit exactly one.
    QSignalSpy finished(w.get(), &QDialog::finished);
    QTableView* view = Child<QTableView>(w.get(), "sga");
    view->setFocus();

    // The first Escape cancels the edit, the next ones do nothing.
    w->Editor().Cells().Set_Current_Cell(8, 2);
    // Opens the editor of column 8, row 2 directly. The focus widget then becomes that editor, not
    // the view.
    view->edit(view->currentIndex());
    auto* editor = view->focusWidget();
    QVERIFY(editor != nullptr && editor != view);
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // The cancelled edit leaves the cell empty, as it was before typing.
    QCOMPARE(w->Editor().Cells().Cell(8, 2), QString());
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Escape);
    // Escape is also sent to the window itself, where QDialog's own Escape handling would
    // otherwise reject the dialog.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(finished.count(), 0);
    QVERIFY(w->isVisible());

    // Cancel and the close box still close without saving.
    w->Cancel();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    w->show();
    // close() must succeed and finish the dialog a second time, again as Rejected.
    QVERIFY(w->close());
    QCOMPARE(finished.count(), 2);
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void Test_Frame_Table_Input::delete_and_backspace_clear_a_list_cell_data() {
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("in_editor");
    // Column 1 of the receive table and column 2 of the transmit table are list cells. in_editor
    // chooses whether the key goes to the open combo box or to the grid with no editor open.
    QTest::newRow("receive, Delete") << false << 1 << int(Qt::Key_Delete) << false;
    QTest::newRow("receive, Backspace") << false << 1 << int(Qt::Key_Backspace) << false;
    QTest::newRow("receive, Delete in the list") << false << 1 << int(Qt::Key_Delete) << true;
    QTest::newRow("transmit, Backspace in the list") << true << 2 << int(Qt::Key_Backspace) << true;
    QTest::newRow("transmit, Delete") << true << 2 << int(Qt::Key_Delete) << false;
}

void Test_Frame_Table_Input::delete_and_backspace_clear_a_list_cell() {
    QFETCH(bool, transmit);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(bool, in_editor);
    Setup s;
    auto w = s.Window(transmit);
    QVERIFY(w->Reset_For_Opening());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Row 4 also gets a value, so the checks below prove that the key clears only the current
    // cell.
    Type(*w, column, 3, QStringLiteral("1"));
    Type(*w, column, 4, QStringLiteral("0"));
    QTableView* view = Child<QTableView>(w.get(), "sga");
    view->setFocus();
    w->Editor().Cells().Set_Current_Cell(column, 3);

    if (in_editor) {
        view->edit(view->currentIndex());
        auto* list = view->findChild<QComboBox*>();
        QVERIFY(list != nullptr);
        QCOMPARE(list->currentText(), QStringLiteral("1"));
        QTest::keyClick(list, Qt::Key(key));
        // The combo box does not disappear at the same moment the key is handled, so the check
        // polls until no combo box is left in the view.
        QTRY_VERIFY(view->findChild<QComboBox*>() == nullptr);
    } else {
        QTest::keyClick(view, Qt::Key(key));
    }
    QCOMPARE(w->Editor().Cells().Cell(column, 3), QString());
    QCOMPARE(w->Editor().Cells().Cell(column, 4), QStringLiteral("0"));
    QCOMPARE(Current(*w), QPoint(column, 3));
}

// Both windows read their texts before the text table is changed below.
void Test_Frame_Table_Input::bytes_used_keeps_the_language_of_the_window() {
    Setup s;
    auto r = s.Window(false);
    auto t = s.Window(true);
    QVERIFY(r->Reset_For_Opening());
    QVERIFY(t->Reset_For_Opening());
    const QString title = r->windowTitle();

    // A later language change reaches these windows at the next start only;
    // their status line must not switch on its own at the next edit.
    s.texts.Set_Text(1500, QStringLiteral("Frame J1939 in ricezione"));
    s.texts.Set_Text(1544, QStringLiteral("Byte usati: "));
    s.texts.Set_Text(1645, QStringLiteral("Byte usati: "));
    s.texts.Set_Text(2244, QStringLiteral("(la riga 1 non ha PGN e chiude la tabella)"));
    Type(*r, 8, 1, QStringLiteral("x"));
    Type(*t, 10, 1, QStringLiteral("x"));
    QCOMPARE(r->windowTitle(), title);
    QVERIFY2(Child<QLabel>(r.get(), "L_Bytes_Used")->text().startsWith(QStringLiteral("Bytes used: ")),
             qPrintable(Child<QLabel>(r.get(), "L_Bytes_Used")->text()));
    QVERIFY2(Child<QLabel>(r.get(), "L_Bytes_Used")
                 ->text()
                 .endsWith(QStringLiteral("(row 1 has no PGN and ends the table)")),
             qPrintable(Child<QLabel>(r.get(), "L_Bytes_Used")->text()));
    QVERIFY2(Child<QLabel>(t.get(), "L_Bytes_Used")->text().startsWith(QStringLiteral("Bytes used: ")),
             qPrintable(Child<QLabel>(t.get(), "L_Bytes_Used")->text()));

    // Apply_Texts takes the new texts, the status line with them.
    r->Apply_Texts();
    QCOMPARE(r->windowTitle(), QStringLiteral("Frame J1939 in ricezione"));
    QVERIFY(Child<QLabel>(r.get(), "L_Bytes_Used")->text().startsWith(QStringLiteral("Byte usati: ")));
}

void Test_Frame_Table_Input::digit_enter_down_typed_fast_commits_once() {
    // Keys that come faster than the window handles its queue: nothing in
    // between runs the event loop. The commit of Enter must not come after
    // Down has closed the editor (Qt then warns that the editor does not
    // belong to the view), and every digit lands in its own row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    // The whole run is repeated with the jump-field setting off and on, and both must give one
    // commit per row.
    for (const bool jump : {false, true}) {
        Setup s;
        Settings settings = s.workspace.Current_Settings();
        settings.enable_jump_field_tables = jump;
        s.workspace.Set_Settings(settings);
        auto w = s.Window(false);
        QVERIFY(w->Reset_For_Opening());
        w->show();
        // The window must be active so that key clicks reach the focus widget as real typing
        // would.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTableView* view = Child<QTableView>(w.get(), "sga");
        view->setFocus();
        // The keys go where the user's would: the open editor, else the grid.
        const auto target = [view] {
            QWidget* focus = QApplication::focusWidget();
            return focus != nullptr ? focus : static_cast<QWidget*>(view);
        };
        for (int row = 1; row <= 4; ++row) {
            // For each row: make column 5 current, type the row's digit, then Enter and Down, with
            // no event processing in between. For example, row 3 should end up holding "3".
            w->Editor().Cells().Set_Current_Cell(5, row);
            const char digit = static_cast<char>('0' + row);
            QTest::keyClick(target(), digit);
            QVERIFY(view->indexWidget(view->currentIndex()) != nullptr);  // the editor took the digit
            QTest::keyClick(target(), Qt::Key_Return);
            QTest::keyClick(target(), Qt::Key_Down);
        }
        // Only here does the event loop run, which flushes anything still queued. Then rows 1 to 4
        // must each hold their own digit, and no editor may be left open.
        QCoreApplication::processEvents();
        for (int row = 1; row <= 4; ++row) QCOMPARE(w->Editor().Cells().Cell(5, row), QString::number(row));
        QVERIFY(view->indexWidget(view->currentIndex()) == nullptr);
        w->hide();
    }
}

void Test_Frame_Table_Input::keys_go_to_the_cell_after_a_row_button_or_a_click() {
    Setup s;
    auto w = s.Window(false);
    QVERIFY(w->Reset_For_Opening());
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTableView* view = Child<QTableView>(w.get(), "sga");
    view->setFocus();
    w->Editor().Cells().Set_Current_Cell(5, 2);
    // Each key goes to whatever has focus at that moment, so the first key can open an editor and
    // the rest go into it. toLatin1 keeps this to Latin-1 characters.
    const auto type_and_enter = [](const QString& keys) {
        for (const QChar key : keys) QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };

    // Each row button hands the keys back to the grid, at its cell.
    for (const char* name : {"Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow", "Btn_Undo"}) {
        auto* button = Child<Image_Button>(w.get(), name);
        // A disabled button would not take the click, so it is skipped rather than checked.
        if (!button->isEnabled()) continue;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(Current(*w), QPoint(5, 2));
    }
    // After the buttons, "7" plus Enter must land in column 5, row 2. That shows both the focus
    // and the cursor came back to the grid.
    type_and_enter(QStringLiteral("7"));
    QCOMPARE(w->Editor().Cells().Cell(5, 2), QStringLiteral("7"));

    // A key typed at once after a click on the cell that is already current
    // starts the edit with that key; no editor opens late over it.
    w->Editor().Cells().Set_Current_Cell(5, 3);
    const QPoint cell = view->visualRect(view->currentIndex()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    type_and_enter(QStringLiteral("3"));
    // This waits past the double-click interval, so an editor opened late by the click would have
    // appeared before the checks below.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QCOMPARE(w->Editor().Cells().Cell(5, 3), QStringLiteral("3"));
    QVERIFY(view->indexWidget(view->currentIndex()) == nullptr);
    // Left alone, that click opens the cell's editor.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    // The editor opens only after a delay, so the check polls for it.
    QTRY_VERIFY(view->indexWidget(view->currentIndex()) != nullptr);
    // Escape closes that editor before the focus checks start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Tab walks the cells; Ctrl+Tab leaves the grid for the buttons (and
    // Shift+Tab comes back), and
    // Ctrl+Enter there is OK.
    view->setFocus();
    // Plain Tab moves between cells, so the focus stays in the grid.
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), view);
    QSignalSpy ok(Child<QPushButton>(w.get(), "Btn_OK"), &QPushButton::clicked);
    // Ctrl+Return pressed in the grid must click OK exactly once.
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(ok.count(), 1);
}

// Provides main(), which builds the application object and runs every test slot of the class.
QTEST_MAIN(Test_Frame_Table_Input)
#include "test_frame_table_input.moc"
