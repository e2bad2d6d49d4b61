/*
 * Checks the DBC import dialog against two fixture files, in receive and transmit modes. Each slot
 * makes a fresh Setup, builds a Dbc_Import_Dialog on its texts and fake dialogs, and loads a file
 * with Load_File. It then ticks items in the message tree and reads the result back through
 * Choices(). Choices go into Apply_Dbc_Import on receive or transmit tables, and the resulting
 * rows, outcome counts and status sentence are compared. Run_Dbc_Import is driven through its real
 * modal loop by a zero-delay timer that finds the active modal dialog and clicks Import.
 */
#include "core/dbc/dbc_reader.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "support/child.hpp"
#include "support/fake_dialogs.hpp"
#include "support/screenshot.hpp"
#include "ui/dbc/dbc_import_apply.hpp"
#include "ui/dbc/dbc_import_dialog.hpp"
#include "ui/base/widget_helpers.hpp"
#include "ui/base/window_look.hpp"

#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace kt;
using kt::test::Child;
namespace dbc_slot = kt::text_slot::dbc_import;

namespace {

// Ends in a slash so that file names, including the malformed/ subfolder, can be appended
// directly.
const QString Fixtures = QStringLiteral(KT_FIXTURES_DIR "/dbc/");
const QString Sample = Fixtures + QStringLiteral("j1939_sample.dbc");
// Holds two messages whose source address has the "any" meaning and whose names are Windows-1252
// text; the address-box slots depend on both.
const QString Windows_Tool = Fixtures + QStringLiteral("windows_1252.dbc");

// Message indices in j1939_sample.dbc, in file order.
enum Sample_Message { EEC1, EEC1_Retarder, CCVS1, ET1, DM1, TSC1, PropB_Cab, DiagStd };

// Each slot makes its own Setup, so the fake dialogs' shown list starts empty and error counts can
// be compared exactly. Texts load in the constructor, before any dialog is built on them.
struct Setup {
    Text_Table texts;
    test::Fake_Dialogs dialogs;
    Setup() { texts.Load_Default_Texts(); }
    QString T(int n) const { return texts.Text(n); }
};

// qFatal stops the run at once, so a lookup that finds no item fails loudly instead of going on
// with a null item.
QTreeWidgetItem* Item(const Dbc_Import_Dialog& d, int message) {
    QTreeWidgetItem* item = d.Message_Item(message);
    if (item == nullptr) qFatal("no list item for message %d", message);
    return item;
}

// Col_PGN is the column that holds a message's or signal's tick. setCheckState changes the state
// whatever the item's flags, so the dialog itself has to ignore ticks on items it made
// uncheckable; the DiagStd and transmit checks rely on that.
void Tick(QTreeWidgetItem* item, bool on = true) {
    item->setCheckState(Dbc_Import_Dialog::Col_PGN, on ? Qt::Checked : Qt::Unchecked);
}

bool Ticked(const QTreeWidgetItem* item) {
    return item->checkState(Dbc_Import_Dialog::Col_PGN) == Qt::Checked;
}

// Looks only at top-level items and skips hidden ones, so signals never count and the order is the
// file order filtering left.
QStringList Shown_Acronyms(const Dbc_Import_Dialog& d) {
    QStringList names;
    for (int i = 0; i < Child<QTreeWidget>(&d, "tv_Messages")->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Child<QTreeWidget>(&d, "tv_Messages")->topLevelItem(i);
        if (!item->isHidden()) names.append(item->text(Dbc_Import_Dialog::Col_Acronym));
    }
    return names;
}

// A receive table whose first `used` rows hold a frame.
Receive_Table Receive_With(int used) {
    // The table is never shorter than Table_Rows_Shown, and grows past it when used is larger, as
    // with Table_Rows_Max.
    Receive_Table rows(static_cast<std::size_t>(std::max(used, Table_Rows_Shown)));
    for (int r = 0; r < used; ++r) {
        // Every used row holds the same placeholder frame with mnemonic "kept", so the import
        // checks can see that existing rows survive untouched.
        rows[static_cast<std::size_t>(r)] = {"0", "65000", "1", "N", "", "", "N", "kept"};
    }
    return rows;
}

}  // namespace

class Test_Dbc_Import_Dialog : public QObject {
    Q_OBJECT
private slots:
    void lists_messages_with_pgn_names_and_refusals();
    void filter_searches_pgn_name_and_address_data();
    void filter_searches_pgn_name_and_address();
    void ticked_signals_narrow_the_row_to_their_bytes();
    void transmit_mode_ticks_whole_messages_only();
    void any_address_takes_the_users_choice();
    void without_peer_to_peer_any_address_needs_a_real_one();
    void unreadable_files_are_reported();
    void import_needs_a_ticked_message();
    void enter_imports_and_escape_cancels();
    void rows_join_at_the_first_empty_row();
    void a_full_table_reports_what_was_left_out();
    void run_asks_for_a_file_and_returns_the_choices();
    void texts_fit_in_every_language();
};

void Test_Dbc_Import_Dialog::lists_messages_with_pgn_names_and_refusals() {
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    // Only PGN 65265 (0xFEF1, CCVS1) gets a catalogue name; every other PGN gets an empty one.
    d.Set_Catalogue_Names([](std::uint32_t pgn) {
        return pgn == 65265 ? QStringLiteral("Cruise Control/Vehicle Speed") : QString();
    });
    QVERIFY(d.Load_File(Sample));
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(Child<QTreeWidget>(&d, "tv_Messages")->topLevelItemCount(), 8);

    using D = Dbc_Import_Dialog;
    const QTreeWidgetItem* eec1 = Item(d, EEC1);
    // Column order: decimal PGN, hex PGN, acronym, name, SA, DLC, transmitter, bytes and note.
    // 61444 is 0xF004, and a whole message spans bytes 0-7.
    const QStringList expected = {"61444",  "F004", "EEC1", "Electronic Engine Controller 1", "0", "8",
                                  "Engine", "0-7",  ""};
    // The expected list must have Column_Count entries, or indexing it runs past the end.
    for (int c = 0; c < D::Column_Count; ++c) QCOMPARE(eec1->text(c), expected[c]);
    QCOMPARE(eec1->childCount(), 5);
    QCOMPARE(eec1->child(3)->text(D::Col_Acronym), QStringLiteral("EngSpeed"));
    QCOMPARE(eec1->child(3)->text(D::Col_Bytes), QStringLiteral("3-4"));

    // No comment in the file: the catalogue's name; none there either: blank.
    QCOMPARE(Item(d, CCVS1)->text(D::Col_Name), QStringLiteral("Cruise Control/Vehicle Speed"));
    QCOMPARE(Item(d, ET1)->text(D::Col_Name), QString());
    // A PDU1 message: PS is the destination, not part of the PGN; SA 3.
    QCOMPARE(Item(d, TSC1)->text(D::Col_PGN), QStringLiteral("0"));
    QCOMPARE(Item(d, TSC1)->text(D::Col_SA), QStringLiteral("3"));
    // A DLC of 14 is more than one CAN frame, so the import later marks this row TP "Y".
    QCOMPARE(Item(d, DM1)->text(D::Col_DLC), QStringLiteral("14"));

    // The 11-bit message is listed, greyed, cannot be ticked, and says why.
    QTreeWidgetItem* diag = Item(d, DiagStd);
    QCOMPARE(diag->text(D::Col_Acronym), QStringLiteral("DiagStd"));
    QCOMPARE(diag->text(D::Col_PGN), QString());
    QCOMPARE(diag->text(D::Col_Hex), QStringLiteral("500"));
    QVERIFY(diag->isDisabled());
    QVERIFY(!(diag->flags() & Qt::ItemIsUserCheckable));
    QCOMPARE(diag->text(D::Col_Note), s.T(dbc_slot::Refused_Not_J1939));
    QCOMPARE(diag->toolTip(D::Col_Acronym), s.T(dbc_slot::Refused_Not_J1939));
    // This ticks the disabled item straight through Qt, bypassing the user. Choices() must still
    // leave it out.
    diag->setCheckState(D::Col_PGN, Qt::Checked);
    QVERIFY(d.Choices().empty());
}

// Data function for the slot of the same name without _data. Each row gives a filter text and the
// acronyms expected to stay visible, in file order.
void Test_Dbc_Import_Dialog::filter_searches_pgn_name_and_address_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    const QStringList all = {"EEC1", "EEC1_Retarder", "CCVS1", "ET1", "DM1", "TSC1", "PropB_Cab", "DiagStd"};
    QTest::newRow("empty shows all") << "" << all;
    // Both messages share PGN 61444, so both match.
    QTest::newRow("decimal PGN") << "61444" << QStringList{"EEC1", "EEC1_Retarder"};
    QTest::newRow("hex PGN, any case") << "fef1" << QStringList{"CCVS1"};
    // 0xFECA is 65226, the PGN that DM1 is later imported with.
    QTest::newRow("hex PGN with 0x") << "0xFECA" << QStringList{"DM1"};
    QTest::newRow("message name") << "cab" << QStringList{"PropB_Cab"};
    QTest::newRow("comment") << "diagnostic" << QStringList{"DM1"};
    QTest::newRow("name of an 11-bit message") << "diagstd" << QStringList{"DiagStd"};
    QTest::newRow("source address") << "23" << QStringList{"PropB_Cab"};
    QTest::newRow("blanks around") << "  ET1 " << QStringList{"ET1"};
    QTest::newRow("no match") << "nothing" << QStringList{};
}

void Test_Dbc_Import_Dialog::filter_searches_pgn_name_and_address() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    QVERIFY(d.Load_File(Sample));
    // keyClicks types one character at a time, so the list is refiltered on each keystroke and
    // ends on the full text.
    QTest::keyClicks(Child<QLineEdit>(&d, "E_Filter"), filter);
    QCOMPARE(Shown_Acronyms(d), shown);
    // Clearing the field shows everything again.
    Child<QLineEdit>(&d, "E_Filter")->clear();
    QCOMPARE(Shown_Acronyms(d).size(), 8);
}

void Test_Dbc_Import_Dialog::ticked_signals_narrow_the_row_to_their_bytes() {
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    QVERIFY(d.Load_File(Sample));
    using D = Dbc_Import_Dialog;
    QTreeWidgetItem* eec1 = Item(d, EEC1);

    // Ticking a signal ticks its message; the bytes column follows.
    Tick(eec1->child(3));  // EngSpeed, bytes 3-4
    Tick(eec1->child(4));  // EngStarterMode, byte 6
    QVERIFY(Ticked(eec1));
    QCOMPARE(eec1->text(D::Col_Bytes), QStringLiteral("3-6"));
    Tick(Item(d, ET1));  // whole message

    std::vector<dbc::Import_Choice> choices = d.Choices();
    QCOMPARE(choices.size(), std::size_t{2});
    QCOMPARE(choices[0].message->name, QStringLiteral("EEC1"));
    // signal_indices are child positions under the message, in tick order.
    QCOMPARE(choices[0].signal_indices, (std::vector<int>{3, 4}));
    QCOMPARE(choices[1].message->name, QStringLiteral("ET1"));
    QVERIFY(choices[1].signal_indices.empty());

    // Applied to an empty table, rows fill from index 0 in choice order. The narrowed row joins
    // the signal names with a comma as its mnemonic. The whole-message row leaves both byte fields
    // empty.
    const auto applied = Apply_Dbc_Import(Receive_Table{}, choices, s.texts);
    const Receive_Row signal_row{"0", "61444", "0", "N", "3", "4", "N", "EngSpeed,EngStarterMode"};
    QCOMPARE(applied.rows[0], signal_row);
    const Receive_Row whole_row{"0", "65262", "0", "N", "", "", "N", "ET1"};
    QCOMPARE(applied.rows[1], whole_row);

    // Leaving the message out clears its signals.
    Tick(eec1, false);
    QVERIFY(!Ticked(eec1->child(3)));
    QVERIFY(!Ticked(eec1->child(4)));
    QCOMPARE(eec1->text(D::Col_Bytes), QStringLiteral("0-7"));
    QCOMPARE(d.Choices().size(), std::size_t{1});
    // List_Status takes the number of listed messages (8) and then the number ticked (1).
    QCOMPARE(Child<QLabel>(&d, "L_Status")->text(), s.T(dbc_slot::List_Status).arg(8).arg(1));
}

void Test_Dbc_Import_Dialog::transmit_mode_ticks_whole_messages_only() {
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Transmit, s.texts, s.dialogs);
    QVERIFY(d.Load_File(Sample));
    QTreeWidgetItem* eec1 = Item(d, EEC1);
    QCOMPARE(eec1->childCount(), 5);  // listed for reference
    // In transmit mode signals are listed but not checkable, and a tick forced on a signal does
    // not spread to its message.
    QVERIFY(!(eec1->child(3)->flags() & Qt::ItemIsUserCheckable));
    Tick(eec1->child(3));
    QVERIFY(!Ticked(eec1));

    Tick(eec1);
    Tick(Item(d, TSC1));
    const auto applied = Apply_Dbc_Import(Transmit_Table{}, d.Choices(), s.texts);
    const Transmit_Row eec1_row{"3", "0", "61444", "0", "8", "N", "N", "Y", "20", "EEC1"};
    QCOMPARE(applied.rows[0], eec1_row);
    // PDU1: the destination address stays in the PGN's low byte.
    QCOMPARE(applied.rows[1].PGN, QStringLiteral("0"));
    QCOMPARE(applied.rows[1].SA, QStringLiteral("3"));
}

void Test_Dbc_Import_Dialog::any_address_takes_the_users_choice() {
    // With peer-to-peer on every address matches: "any" may stay.
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    d.Set_Peer_To_Peer(true);
    QVERIFY(d.Load_File(Windows_Tool));
    QCOMPARE(Child<QTreeWidget>(&d, "tv_Messages")->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(Item(d, i)->text(Dbc_Import_Dialog::Col_SA), s.T(dbc_slot::Any_Address));
        QSpinBox* box = d.Any_SA_Box(i);
        QVERIFY(box != nullptr);
        // -1 means no address chosen, and the box shows the "any" text for it. Real addresses run
        // up to 253.
        QCOMPARE(box->value(), -1);
        QCOMPARE(box->text(), s.T(dbc_slot::Any_Address));
        QCOMPARE(box->maximum(), 253);
        Tick(Item(d, i));
    }
    // Non-ASCII names from a Windows-1252 file read right.
    QVERIFY(Item(d, 0)->text(Dbc_Import_Dialog::Col_Transmitter).startsWith(QStringLiteral("Motor")));

    // Only box 0 gets an address. Box 1 stays at -1 and gives an empty optional, which
    // Apply_Dbc_Import turns into the file's own address.
    d.Any_SA_Box(0)->setValue(33);
    const std::vector<dbc::Import_Choice> choices = d.Choices();
    QCOMPARE(choices.size(), std::size_t{2});
    QCOMPARE(choices[0].source_address, std::optional<int>(33));
    QCOMPARE(choices[1].source_address, std::optional<int>());
    const auto applied = Apply_Dbc_Import(Receive_Table{}, choices, s.texts);
    QCOMPARE(applied.rows[0].SA, QStringLiteral("33"));
    QCOMPARE(applied.rows[1].SA, QStringLiteral("254"));  // left at "any": the file's address

    // The filter finds "any" messages by that word; a language change keeps
    // the ticks and the chosen address.
    d.Filter_Messages(s.T(dbc_slot::Any_Address));
    QCOMPARE(Shown_Acronyms(d).size(), 2);
    // Apply_Texts rebuilds the texts, yet the chosen 33 and both ticks must survive.
    d.Apply_Texts();
    QCOMPARE(d.Any_SA_Box(0)->value(), 33);
    QCOMPARE(d.Choices().size(), std::size_t{2});

    // A source address without the "any" meaning gets no box.
    Dbc_Import_Dialog sample(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    QVERIFY(sample.Load_File(Sample));
    // EEC1 in the sample has a concrete SA, so it gets no box.
    QVERIFY(sample.Any_SA_Box(EEC1) == nullptr);
}

void Test_Dbc_Import_Dialog::without_peer_to_peer_any_address_needs_a_real_one() {
    // Peer-to-peer off: the device matches the source address exactly and no
    // node sends from 254 or 255, so such a row would never fill.
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    QVERIFY(d.Load_File(Windows_Tool));
    for (int i = 0; i < 2; ++i) {
        QSpinBox* box = d.Any_SA_Box(i);
        QVERIFY(box != nullptr);
        QCOMPARE(box->value(), -1);  // nothing chosen for the user
        QCOMPARE(box->text(), s.T(dbc_slot::Choose_Address));
        QCOMPARE(box->toolTip(), s.T(dbc_slot::Choose_Address_Hint));
        QCOMPARE(box->maximum(), 253);
    }
    // Addresses count as missing only for ticked messages, so an untouched list leaves Import
    // enabled.
    QVERIFY(Child<Image_Button>(&d, "Btn_Import")->isEnabled());  // nothing ticked yet: nothing missing
    QCOMPARE(d.Missing_Addresses(), 0);

    // Ticked without an address: Import is disabled and the status says why.
    Tick(Item(d, 0));
    Tick(Item(d, 1));
    QCOMPARE(d.Missing_Addresses(), 2);
    QVERIFY(!Child<Image_Button>(&d, "Btn_Import")->isEnabled());
    QVERIFY2(Child<QLabel>(&d, "L_Status")->text().endsWith(s.T(dbc_slot::Addresses_Missing).arg(2)),
             qPrintable(Child<QLabel>(&d, "L_Status")->text()));
    // The refusal is silent: the result is Rejected and no error dialog appears, so the status
    // line is the only report.
    d.Import_Ticked();  // even when reached: nothing accepted
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
    QVERIFY(s.dialogs.shown.empty());

    // One chosen: still one missing; the other left out: none.
    d.Any_SA_Box(0)->setValue(0);
    QCOMPARE(d.Missing_Addresses(), 1);
    QVERIFY(!Child<Image_Button>(&d, "Btn_Import")->isEnabled());
    // Unticking the other message removes it from the count even though its box is still -1.
    Tick(Item(d, 1), false);
    QCOMPARE(d.Missing_Addresses(), 0);
    QVERIFY(Child<Image_Button>(&d, "Btn_Import")->isEnabled());
    QVERIFY(!Child<QLabel>(&d, "L_Status")->text().contains(s.T(dbc_slot::Addresses_Missing).arg(1)));
    Tick(Item(d, 1));
    // 253, the box maximum, is accepted as a real address.
    d.Any_SA_Box(1)->setValue(253);
    QVERIFY(Child<Image_Button>(&d, "Btn_Import")->isEnabled());
    const std::vector<dbc::Import_Choice> choices = d.Choices();
    QCOMPARE(choices.size(), std::size_t{2});
    QCOMPARE(choices[0].source_address, std::optional<int>(0));
    QCOMPARE(choices[1].source_address, std::optional<int>(253));
    const auto applied = Apply_Dbc_Import(Receive_Table{}, choices, s.texts);
    QCOMPARE(applied.rows[0].SA, QStringLiteral("0"));
    QCOMPARE(applied.rows[1].SA, QStringLiteral("253"));
    d.Import_Ticked();
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // A transmit table is not matched against source addresses: unchanged.
    Dbc_Import_Dialog transmit(Dbc_Import_Mode::Transmit, s.texts, s.dialogs);
    QVERIFY(transmit.Load_File(Windows_Tool));
    Tick(Item(transmit, 0));
    QCOMPARE(transmit.Any_SA_Box(0)->text(), s.T(dbc_slot::Any_Address));
    QVERIFY(Child<Image_Button>(&transmit, "Btn_Import")->isEnabled());

    // A refill (language change) keeps the choices and the rule.
    d.Any_SA_Box(1)->setValue(-1);
    d.Apply_Texts();
    QCOMPARE(d.Any_SA_Box(0)->value(), 0);
    QCOMPARE(d.Missing_Addresses(), 1);
    QVERIFY(!Child<Image_Button>(&d, "Btn_Import")->isEnabled());
}

void Test_Dbc_Import_Dialog::unreadable_files_are_reported() {
    const QString cases[] = {Fixtures + QStringLiteral("no_such_file.dbc"),
                             Fixtures + QStringLiteral("malformed/not_a_dbc.dbc"),
                             Fixtures + QStringLiteral("malformed/missing_colon.dbc")};
    for (const QString& path : cases) {
        Setup s;
        Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
        // A good file is loaded first, so each failure has to clear a filled list and database,
        // not an empty one.
        QVERIFY(d.Load_File(Sample));
        QVERIFY2(!d.Load_File(path), qPrintable(path));
        const QStringList errors = s.dialogs.Errors();
        QCOMPARE(errors.size(), 1);
        // The error reads heading, newline, then the reader's own message, which comes from
        // calling Read_Dbc_File directly on the same path.
        QVERIFY(errors[0].startsWith(s.T(dbc_slot::Read_Error) + QLatin1Char('\n')));
        // The reader's own words follow the heading.
        const Result<dbc::Database> direct = dbc::Read_Dbc_File(path);
        QVERIFY(!direct);
        QVERIFY(errors[0].endsWith(direct.error().message));
        // Nothing of the earlier file stays to be imported.
        QCOMPARE(Child<QTreeWidget>(&d, "tv_Messages")->topLevelItemCount(), 0);
        QVERIFY(d.Choices().empty());
        QVERIFY(d.Loaded_Database() == nullptr);
    }
}

void Test_Dbc_Import_Dialog::import_needs_a_ticked_message() {
    Setup s;
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    QVERIFY(d.Load_File(Sample));
    // With nothing ticked, Import shows the Nothing_Ticked error and rejects.
    d.Import_Ticked();
    QCOMPARE(s.dialogs.Errors(), QStringList{s.T(dbc_slot::Nothing_Ticked)});
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());

    Tick(Item(d, CCVS1));
    d.Import_Ticked();
    // The fake keeps every error, so a count still at 1 means the accepted import added none.
    QCOMPARE(s.dialogs.Errors().size(), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

// The dialog's buttons do not take Enter as QDialog's default button, so
// the dialog maps the keys itself: Enter from the filter or the list
// imports, Escape cancels.
void Test_Dbc_Import_Dialog::enter_imports_and_escape_cancels() {
    Setup s;
    // A fresh dialog for each focus source, because accepting hides the dialog and sets its
    // result.
    for (const char* from : {"E_Filter", "tv_Messages"}) {
        Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
        QVERIFY(d.Load_File(Sample));
        Tick(Item(d, CCVS1));
        d.show();
        // The window must be exposed before keys are sent, so that focus and the key events reach
        // the widget.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QWidget* focus = Child<QWidget>(&d, from);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY2(!d.isVisible(), from);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
    QVERIFY(d.Load_File(Sample));
    Tick(Item(d, CCVS1));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(Child<QWidget>(&d, "E_Filter"), Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(s.dialogs.shown.empty());
}

void Test_Dbc_Import_Dialog::rows_join_at_the_first_empty_row() {
    Setup s;
    const Result<dbc::Database> db = dbc::Read_Dbc_File(Sample);
    QVERIFY(db.ok());
    const auto& m = db->messages;
    // Each choice is a message pointer with its other fields empty: whole messages and no chosen
    // address.
    const std::vector<dbc::Import_Choice> choices = {{&m[EEC1], {}, {}}, {&m[DM1], {}, {}}};

    const Receive_Table before = Receive_With(2);
    // Rows 0 and 1 are taken, so EEC1 lands at index 2, reported as "row 3", and DM1 at index 3.
    // Index 4 stays a default row.
    const auto receive = Apply_Dbc_Import(before, choices, s.texts);
    QCOMPARE(receive.rows[0], before[0]);
    QCOMPARE(receive.rows[1], before[1]);
    QCOMPARE(receive.rows[2].PGN, QStringLiteral("61444"));
    QCOMPARE(receive.rows[3].PGN, QStringLiteral("65226"));
    QCOMPARE(receive.rows[3].TP, QStringLiteral("Y"));
    QCOMPARE(receive.rows[4], Receive_Row{});
    QCOMPARE(receive.status, s.T(dbc_slot::Rows_Added).arg(2).arg(3));
    QCOMPARE(receive.status, QStringLiteral("Rows added: 2, from row 3."));

    // Row 0 is taken, so the import starts at index 1. outcome.first_row is 1, while the status
    // counts from one and says row 2.
    Transmit_Table transmit_before(Table_Rows_Shown);
    transmit_before[0] = {"6", "0", "65000", "1", "8", "N", "N", "Y", "100", "kept"};
    const auto transmit = Apply_Dbc_Import(transmit_before, choices, s.texts);
    QCOMPARE(transmit.rows[0], transmit_before[0]);
    QCOMPARE(transmit.rows[1].Mnemonic, QStringLiteral("EEC1"));
    // DM1's 14 bytes go into the transport byte count of the transmit row.
    QCOMPARE(transmit.rows[2].TP_NumByte, QStringLiteral("14"));
    QCOMPARE(transmit.outcome.first_row, 1);
    QCOMPARE(transmit.status, s.T(dbc_slot::Rows_Added).arg(2).arg(2));
}

void Test_Dbc_Import_Dialog::a_full_table_reports_what_was_left_out() {
    Setup s;
    const Result<dbc::Database> db = dbc::Read_Dbc_File(Sample);
    QVERIFY(db.ok());
    const auto& m = db->messages;
    const std::vector<dbc::Import_Choice> choices = {
        {&m[EEC1], {}, {}}, {&m[DiagStd], {}, {}}, {&m[CCVS1], {}, {}}, {&m[ET1], {}, {}}};

    // One row free: the first importable choice takes it, two are left out,
    // the 11-bit message is counted apart.
    const auto almost = Apply_Dbc_Import(Receive_With(Table_Rows_Max - 1), choices, s.texts);
    QCOMPARE(almost.rows[Table_Rows_Max - 1].Mnemonic, QStringLiteral("EEC1"));
    QCOMPARE(almost.rows[Table_Rows_Max - 2].Mnemonic, QStringLiteral("kept"));
    QCOMPARE(almost.status, QStringLiteral("Rows added: 1, from row %1. Left out, no free row left: 2. "
                                           "Not importable: 1.")
                                .arg(Table_Rows_Max));

    // A full table stays as it was. All three importable messages are left out, and the status
    // joins its sentences with single spaces.
    const auto full = Apply_Dbc_Import(Receive_With(Table_Rows_Max), choices, s.texts);
    QCOMPARE(full.rows, Receive_With(Table_Rows_Max));
    QCOMPARE(full.outcome.left_out, 3);
    QCOMPARE(full.status, s.T(dbc_slot::No_Row_Added) + QLatin1Char(' ') + s.T(dbc_slot::Rows_Left_Out).arg(3) +
                              QLatin1Char(' ') + s.T(dbc_slot::Not_Importable).arg(1));
}

void Test_Dbc_Import_Dialog::run_asks_for_a_file_and_returns_the_choices() {
    Setup s;
    test::Fake_File_Chooser files;

    // Cancel in the file dialog: nothing happens.
    QVERIFY(!Run_Dbc_Import(Dbc_Import_Mode::Receive, files, s.dialogs, s.texts, nullptr));
    QCOMPARE(files.asked.size(), std::size_t{1});
    QCOMPARE(files.asked[0].caption, s.T(dbc_slot::File_Caption));
    QCOMPARE(files.asked[0].filter, QStringLiteral("DBC files (*.dbc);;All files (*)"));
    QVERIFY(s.dialogs.shown.empty());

    // A file that can't be read: reported, no dialog.
    files.paths = {Fixtures + QStringLiteral("malformed/not_a_dbc.dbc")};
    // An unreadable file gives one error and opens no dialog.
    QVERIFY(!Run_Dbc_Import(Dbc_Import_Mode::Receive, files, s.dialogs, s.texts, nullptr));
    QCOMPARE(s.dialogs.Errors().size(), 1);

    // The real modal loop: tick CCVS1 and press Import.
    files.paths = {Sample};
    bool driven = false;
    // Run_Dbc_Import blocks in the dialog's modal loop, so this zero-delay timer fires inside that
    // loop. driven becomes true only when the modal widget is the import dialog, found by its
    // caption.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Dbc_Import_Dialog*>(QApplication::activeModalWidget());
        if (d == nullptr) return;
        driven = d->windowTitle() == s.T(dbc_slot::Caption);
        Tick(Item(*d, CCVS1));
        Child<Image_Button>(d, "Btn_Import")->click();
    });
    // Should the dialog not be found, close it so the test fails instead of hanging.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    const std::optional<Dbc_Import_Result> result =
        Run_Dbc_Import(Dbc_Import_Mode::Receive, files, s.dialogs, s.texts, nullptr);
    QVERIFY(driven);
    QVERIFY(result.has_value());
    QCOMPARE(result->choices.size(), std::size_t{1});
    // The database outlives the dialog, so the choices still point into it.
    QVERIFY(result->database != nullptr);
    // Compares pointer identity: the chosen message must be the element inside the returned
    // database.
    QCOMPARE(result->choices[0].message, &result->database->messages[CCVS1]);
    QCOMPARE(result->choices[0].message->name, QStringLiteral("CCVS1"));
    // The count stays 1 from the unreadable file, so the good run added no error.
    QCOMPARE(s.dialogs.Errors().size(), 1);
}

void Test_Dbc_Import_Dialog::texts_fit_in_every_language() {
    const QString folder = QStringLiteral(KT_SOURCE_LANGUAGE_DIR);
    // Each language gets a fresh Setup loaded from its .lng file in the source tree.
    for (const char* language : {"English", "Deutsch", "Francais", "Italiano", "Espanol"}) {
        Setup s;
        QVERIFY(
            s.texts.Load_Lng_File(folder + QLatin1Char('/') + QLatin1String(language) + QStringLiteral(".lng")));
        Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
        QVERIFY(d.Load_File(Windows_Tool));
        Dbc_Import_Dialog sample(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
        QVERIFY(sample.Load_File(Sample));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QByteArray where = QByteArray(language);

        // The layout's minimum fits the window's opening size.
        QVERIFY2(d.minimumSizeHint().width() <= d.width(), where);
        QVERIFY2(d.minimumSizeHint().height() <= d.height(), where);
        // Every header but the stretched last one fits its column.
        QHeaderView* header = Child<QTreeWidget>(&d, "tv_Messages")->header();
        // The last column is left out because the header stretches it to fill the rest of the
        // width.
        for (int c = 0; c + 1 < Dbc_Import_Dialog::Column_Count; ++c) {
            QVERIFY2(header->sectionSizeHint(c) <= Child<QTreeWidget>(&d, "tv_Messages")->columnWidth(c),
                     where + " column " + QByteArray::number(c));
        }
        // Numbers, acronyms and addresses fit their columns (names, comments
        // and notes may be cut: their tool tips hold them whole).
        sample.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sample));
        // Expanding EEC1 lets its signal rows count toward each column's size hint.
        sample.Message_Item(EEC1)->setExpanded(true);
        for (const Dbc_Import_Dialog* dialog : {&d, &sample}) {
            for (int c : {Dbc_Import_Dialog::Col_PGN, Dbc_Import_Dialog::Col_Hex, Dbc_Import_Dialog::Col_Acronym,
                          Dbc_Import_Dialog::Col_SA, Dbc_Import_Dialog::Col_DLC, Dbc_Import_Dialog::Col_Bytes}) {
                // The cast reaches the public sizeHintForColumn declared on QAbstractItemView; the
                // QTreeView override is still the one that runs, because the call is virtual.
                QVERIFY2(
                    static_cast<const QAbstractItemView*>(Child<QTreeWidget>(dialog, "tv_Messages"))
                            ->sizeHintForColumn(c) <= Child<QTreeWidget>(dialog, "tv_Messages")->columnWidth(c),
                    where + " cells of column " + QByteArray::number(c));
            }
        }
        // The "any" address box fits the SA column.
        QVERIFY2(d.Any_SA_Box(0)->sizeHint().width() <=
                     Child<QTreeWidget>(&d, "tv_Messages")->columnWidth(Dbc_Import_Dialog::Col_SA),
                 where);
        // The frame windows' "Import DBC..." button, with a 16 px picture
        // like its neighbours, needs 130 px (the row buttons have 110).
        Image_Button button(nullptr, QStringLiteral("row_paste"));
        // Uses the same font size and row_paste picture as the frame windows' button, so the width
        // check matches what they show.
        button.setFont(Window_Font(11));
        button.setText(s.T(dbc_slot::Frame_Window_Button));
        button.ensurePolished();
        QVERIFY2(button.sizeHint().width() <= 130, where + " " + s.T(dbc_slot::Frame_Window_Button).toUtf8());
        d.close();
        sample.close();
    }

    // Pictures for review, with ticked signals and an "any" address chosen.
    for (const char* language : {"English", "Deutsch"}) {
        Setup s;
        QVERIFY(
            s.texts.Load_Lng_File(folder + QLatin1Char('/') + QLatin1String(language) + QStringLiteral(".lng")));
        Dbc_Import_Dialog d(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
        d.Set_Catalogue_Names([](std::uint32_t pgn) {
            return pgn == 65265 ? QStringLiteral("Cruise Control/Vehicle Speed") : QString();
        });
        QVERIFY(d.Load_File(Sample));
        Tick(Item(d, EEC1)->child(3));
        Tick(Item(d, EEC1)->child(4));
        Tick(Item(d, CCVS1));
        Item(d, EEC1)->setExpanded(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(test::Save_Screenshot(&d, QStringLiteral("dbc_import_") + QLatin1String(language)));

        // Transmit mode with box 1 set to 33 before its tick, so the picture shows a chosen
        // address next to an "any" one.
        Dbc_Import_Dialog any(Dbc_Import_Mode::Transmit, s.texts, s.dialogs);
        QVERIFY(any.Load_File(Windows_Tool));
        any.Any_SA_Box(1)->setValue(33);
        Tick(Item(any, 1));
        any.show();
        QVERIFY(QTest::qWaitForWindowExposed(&any));
        QVERIFY(test::Save_Screenshot(&any, QStringLiteral("dbc_import_any_") + QLatin1String(language)));

        // In receive mode with box 0 left at -1 and both messages ticked, one address is missing,
        // so the picture shows the disabled Import and the status hint.
        Dbc_Import_Dialog choose(Dbc_Import_Mode::Receive, s.texts, s.dialogs);
        QVERIFY(choose.Load_File(Windows_Tool));
        choose.Any_SA_Box(1)->setValue(33);
        Tick(Item(choose, 0));
        Tick(Item(choose, 1));
        choose.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choose));
        QVERIFY(test::Save_Screenshot(&choose, QStringLiteral("dbc_import_choose_") + QLatin1String(language)));
    }
}

// QTEST_MAIN supplies main and the application object, and runs the private slots in declaration
// order. The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(Test_Dbc_Import_Dialog)
#include "test_dbc_import_dialog.moc"
