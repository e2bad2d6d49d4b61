// Frame windows hold every row of their document, from 62 up to 512, and
// their OK saves nothing that the compile would refuse.
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/fake_dialogs.hpp"
#include "support/screenshot.hpp"
#include "ui/tables/j1939_frame_windows.hpp"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kt;

namespace {

struct Setup {
    QTemporaryDir dir;
    Workspace workspace;
    Text_Table texts;
    Copy_Buffer copy_buffer;
    test::Fake_Dialogs dialogs;

    Setup()
    {
        texts.Load_Default_Texts();
        workspace.Active_Conf_Dir = dir.path();
        workspace.File_ParGen = dir.filePath(QStringLiteral("ParGen.xml"));
        workspace.File_Receive_Frame = dir.filePath(QStringLiteral("Receive_Frame.xml"));
        workspace.File_Send_Frame = dir.filePath(QStringLiteral("Send_Frame.xml"));
    }

    std::unique_ptr<Frame_Table_Window> Window(bool transmit)
    {
        if (transmit) return std::make_unique<TFTransmitJ1939>(workspace, texts, copy_buffer, dialogs);
        return std::make_unique<TFReceiveJ1939>(workspace, texts, copy_buffer, dialogs);
    }
    QString Document(bool transmit) const
    {
        return transmit ? workspace.File_Send_Frame : workspace.File_Receive_Frame;
    }
    QString T(int n) const { return texts.text(n); }
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document of `rows` rows, each one byte, the mnemonic naming the row.
QByteArray Document_Of(bool transmit, int rows)
{
    QByteArray out = "<Receive_J1939>";
    for (int r = 1; r <= rows; ++r) {
        const QByteArray m = "m" + QByteArray::number(r);
        out += transmit ? R"(<row Priority="6" DataPage="0" PGN="65280" SA="1" TP_NumByte="1" )"
                          R"(On_Request="N" On_Data_Change="Y" On_Timer="N" Send_Timer="" Mnemonic=")" +
                              m + "\"/>"
                        : R"(<row DataPage="0" PGN="65265" SA="0" TP="N" TP_Start="0" TP_NByte="1" )"
                          R"(Delete="N" Mnemonic=")" +
                              m + "\"/>";
    }
    return out + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

int Mnemonic_Column(bool transmit) { return transmit ? 10 : 8; }

}  // namespace

class Test_Frame_Table_Rows : public QObject {
    Q_OBJECT

private slots:
    void the_window_shows_every_row_of_its_document_data();
    void the_window_shows_every_row_of_its_document();
    void insert_row_grows_the_table_instead_of_dropping_the_last_row_data();
    void insert_row_grows_the_table_instead_of_dropping_the_last_row();
    void ok_refuses_a_transmit_row_the_compile_would_refuse();
    void screenshots_of_a_full_table();
};

void Test_Frame_Table_Rows::the_window_shows_every_row_of_its_document_data()
{
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("rows");    // in the document
    QTest::addColumn<int>("shown");   // rows of the grid
    QTest::newRow("receive, 30 rows") << false << 30 << 62;
    QTest::newRow("receive, 100 rows") << false << 100 << 100;
    QTest::newRow("receive, 496 rows") << false << 496 << 496;
    QTest::newRow("transmit, 62 rows") << true << 62 << 62;
    QTest::newRow("transmit, 300 rows") << true << 300 << 300;
    QTest::newRow("transmit, 496 rows") << true << 496 << 496;
}

void Test_Frame_Table_Rows::the_window_shows_every_row_of_its_document()
{
    QFETCH(bool, transmit);
    QFETCH(int, rows);
    QFETCH(int, shown);

    Setup s;
    const QByteArray document = Document_Of(transmit, rows);
    Write(s.Document(transmit), document);
    auto w = s.Window(transmit);
    QVERIFY(w->FormShow());
    QCOMPARE(w->sga->model()->rowCount(), shown);
    QCOMPARE(w->grid().row_count(), shown + 1);
    QCOMPARE(w->grid().cell(0, shown), QString::number(shown));
    QCOMPARE(w->grid().cell(Mnemonic_Column(transmit), rows), QStringLiteral("m%1").arg(rows));

    // OK checks and saves every row: unchanged, the same bytes come back.
    w->Btn_OKClick();
    QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.Texts().join('|')));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(Read(s.Document(transmit)), document);

    // Every row counts against the limit: one byte more in the last row
    // overruns 496 when the table has 496 rows.
    w->grid().set_cell(transmit ? 5 : 6, rows, QStringLiteral("2"));
    w->Btn_OKClick();
    if (rows >= 496) {
        QCOMPARE(s.dialogs.Errors(), QStringList({s.T(transmit ? 1622 : 1521) + "496"}));
    } else {
        QVERIFY(s.dialogs.Errors().isEmpty());
    }
}

void Test_Frame_Table_Rows::insert_row_grows_the_table_instead_of_dropping_the_last_row_data()
{
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("rows");
    QTest::newRow("receive, 62 rows") << false << 62;
    QTest::newRow("transmit, 62 rows") << true << 62;
    QTest::newRow("receive, 511 rows") << false << 511;
    QTest::newRow("transmit, 511 rows") << true << 511;
}

void Test_Frame_Table_Rows::insert_row_grows_the_table_instead_of_dropping_the_last_row()
{
    QFETCH(bool, transmit);
    QFETCH(int, rows);

    Setup s;
    Write(s.Document(transmit), Document_Of(transmit, rows));
    auto w = s.Window(transmit);
    QVERIFY(w->FormShow());
    const int m = Mnemonic_Column(transmit);

    // The last row holds data: Insert Row adds a row and loses nothing.
    w->grid().set_current_cell(1, 2);
    w->Btn_InsRowClick();
    QCOMPARE(w->sga->model()->rowCount(), rows + 1);
    QCOMPARE(w->grid().cell(m, 2), QString());
    QCOMPARE(w->grid().cell(m, 3), QStringLiteral("m2"));
    QCOMPARE(w->grid().cell(m, rows + 1), QStringLiteral("m%1").arg(rows));
    QCOMPARE(w->grid().cell(0, rows + 1), QString::number(rows + 1));

    // Full at 512 rows with data in the last one: refused with a message,
    // and nothing moves.
    if (rows + 1 == Table_Rows_Max) {
        const Grid_Rows before = w->Rows();
        w->grid().set_current_cell(1, 1);
        w->Btn_InsRowClick();
        QCOMPARE(s.dialogs.Errors(), QStringList({s.T(transmit ? 1659 : 1559) + "512"}));
        QVERIFY(w->Rows() == before);
        QCOMPARE(w->sga->model()->rowCount(), Table_Rows_Max);
    } else {
        // A table whose last row is empty only shifts.
        for (int c = 1; c < w->grid().column_count(); ++c) w->grid().set_cell(c, rows + 1, QString());
        w->grid().set_current_cell(1, 1);
        w->Btn_InsRowClick();
        QCOMPARE(w->sga->model()->rowCount(), rows + 1);
        QCOMPARE(w->grid().cell(m, 2), QStringLiteral("m1"));
        QCOMPARE(w->grid().cell(m, rows + 1), QStringLiteral("m%1").arg(rows - 1));
    }
}

void Test_Frame_Table_Rows::ok_refuses_a_transmit_row_the_compile_would_refuse()
{
    const struct {
        QStringList row2;
        int text;
    } cases[] = {
        {{"6", "", "", "", "", "", "", "", "", ""}, 1650},                // Priority, no PGN
        {{"6", "x", "65280", "1", "8", "N", "N", "N", "", ""}, 1651},    // Data Page not a number
    };
    for (const auto& c : cases) {
        Setup s;
        auto w = s.Window(true);
        QVERIFY(w->FormShow());
        const QStringList out1{"6", "0", "65280", "128", "8", "N", "Y", "Y", "100", "out1"};
        for (int col = 0; col < out1.size(); ++col) w->grid().set_cell(col + 1, 1, out1[col]);
        for (int col = 0; col < c.row2.size(); ++col) w->grid().set_cell(col + 1, 2, c.row2[col]);
        w->Btn_OKClick();
        QCOMPARE(s.dialogs.Errors(), QStringList({s.T(1616) + "2" + s.T(c.text)}));
        QVERIFY(!QFile::exists(s.workspace.File_Send_Frame));
        QVERIFY(w->result() != int(QDialog::Accepted));
    }
}

void Test_Frame_Table_Rows::screenshots_of_a_full_table()
{
    for (const char* language : {"English", "Deutsch"}) {
        Setup s;
        QVERIFY(s.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_DIR "/LANGUAGE/%1.lng").arg(language)));
        Write(s.workspace.File_Send_Frame, Document_Of(true, Table_Rows_Max));
        auto w = s.Window(true);
        QVERIFY(w->FormShow());
        w->show();
        w->grid().set_current_cell(1, Table_Rows_Max);
        w->Btn_InsRowClick();  // full: refused with a message
        QCOMPARE(s.dialogs.Errors().size(), 1);
        QVERIFY(test::Save_Screenshot(w.get(), QStringLiteral("transmit_j1939_512_rows_%1").arg(language)));
    }
}

QTEST_MAIN(Test_Frame_Table_Rows)
#include "test_frame_table_rows.moc"
