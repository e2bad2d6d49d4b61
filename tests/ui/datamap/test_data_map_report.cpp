// The Report button of the Data Map window: a scripted file name, the
// report written in the format its extension names, and the refusals.
#include "core/texts/text_table.hpp"
#include "support/child.hpp"
#include "support/ui_fixture.hpp"
#include "support/fake_dialogs.hpp"
#include "support/screenshot.hpp"
#include "support/test_files.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "render/report_pdf.hpp"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <map>

using namespace kt;
using namespace kt::test;

class Test_Data_Map_Report : public QObject {
    Q_OBJECT
private slots:
    void report_button_writes_the_chosen_format();
    void pdf_cells_are_padded_and_short_sections_kept_together();
    void pdf_of_full_tables_has_every_row_and_a_header_on_each_page();
    void plc_export_button_writes_the_chosen_format();
    void screenshots();
};

void Test_Data_Map_Report::report_button_writes_the_chosen_format() {
    // Opens the example configuration; the window below is built on this fixture's workspace,
    // texts and files.
    Ui_Fixture f;
    f.Open_Example();
    QTemporaryDir out;
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    // Reset_For_Opening alone leaves Report hidden; the button appears only once Set_Report_Ports
    // gives it ports.
    w.Reset_For_Opening();
    QVERIFY(!Child<QPushButton>(&w, "Btn_Report")->isVisible());  // nothing to ask with yet
    Fake_File_Chooser files;
    // Hands the window the fake chooser and the fixture's dialogs, which record every question and
    // error.
    w.Set_Report_Ports(files, f.dialogs);
    QVERIFY(Child<QPushButton>(&w, "Btn_Report")->isVisible());

    const QString html = out.filePath(QStringLiteral("map.html"));
    const QString bare = out.filePath(QStringLiteral("map"));
    const QString csv = out.filePath(QStringLiteral("map.CSV"));
    const QString md = out.filePath(QStringLiteral("map.md"));
    const QString txt = out.filePath(QStringLiteral("map.txt"));
    const QString unreachable = out.filePath(QStringLiteral("no/such/map.html"));
    // The chooser hands out one path per press, in order. The empty string last stands for a
    // cancelled choice.
    files.paths = {html, bare, csv, md, txt, unreachable, QString()};
    // Seven presses use up the seven queued answers.
    for (int press = 0; press < 7; ++press)
        QTest::mouseClick(Child<QPushButton>(&w, "Btn_Report"), Qt::LeftButton);

    // The chooser is asked once per press, the cancelled one included.
    QCOMPARE(files.asked.size(), std::size_t{7});
    QCOMPARE(files.asked[0].caption, f.texts.Text(2102));
    QVERIFY(files.asked[0].filter.contains(QStringLiteral("*.pdf")));
    // The name suggested is built from the configuration's name plus "_mapping.pdf".
    QVERIFY(files.suggestions[0].endsWith(QStringLiteral("/Engine_Gateway_mapping.pdf")));

    const QByteArray page = kt::test::Read_File(html);
    QVERIFY(page.startsWith("<!DOCTYPE html>"));
    QVERIFY(page.contains("<h1>Mapping report: Engine_Gateway</h1>"));
    for (const char* row : {"Engine speed and torque", "Lamps and up to 7 active trouble codes",
                            "PLC status word", "Alarm flags", "56..85", "every 1000 ms"})
        QVERIFY2(page.contains(row), row);
    // A name without extension gets the first format offered.
    QVERIFY(kt::test::Read_File(bare + QStringLiteral(".pdf")).startsWith("%PDF-"));
    // The CSV starts with a fixed prefix, uses CRLF line ends, and writes array in, bytes 0 to 7,
    // row 1, PGN 61444 as its first data row. The extension is upper case, so it is matched
    // without regard to case.
    QVERIFY(
        kt::test::Read_File(csv).startsWith("\xEF\xBB\xBF"
                                            "array,first,last,row,pgn,sa,acronym,mnemonic,pgn_name,sa_name\r\n"
                                            "in,0,7,1,61444,0,EEC1,Engine speed and torque,"));
    QVERIFY(kt::test::Read_File(md).startsWith("# Mapping report: Engine_Gateway"));

    // An extension of no format and a folder that doesn't exist: a message
    // each, nothing written. Cancel says nothing.
    QVERIFY(!QFileInfo::exists(txt));
    // A missing folder is reported, not created.
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("no"))));
    const QStringList errors = f.dialogs.Errors();
    QCOMPARE(errors.size(), 2);
    // The first error is the unknown-extension message, shown as it stands.
    QCOMPARE(errors[0], f.texts.Text(2103));
    QVERIFY(errors[1].startsWith(f.texts.Text(2104).arg(QString())));
    // The second error starts with the unreachable-file message and goes on beyond it, so the
    // empty argument has been filled with text.
    QVERIFY(errors[1].size() > f.texts.Text(2104).arg(QString()).size());
}

namespace {

// The text of each page of a PDF as pdftotext lays it out.
QStringList Pdf_Pages(const QByteArray& pdf) {
    // pdftotext reads from a file, so the bytes go to a temporary one. "-" sends the text to
    // standard output, and -layout keeps the columns apart so that spacing can be checked.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(pdf);
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits up to 30 seconds; a run that hangs or fails gives an empty list, which callers check.
    if (!process.waitForFinished(30000)) return {};
    // pdftotext ends each page with a form feed, so splitting on it leaves an empty piece after
    // the last page, which the next line removes.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The report of the example configuration, made at a fixed time.
Mapping_Report Example_Report(Ui_Fixture& f) {
    // Built at a fixed time, so the report's content does not depend on when the test runs.
    f.Open_Example();
    return Build_Mapping_Report(QStringLiteral("Engine_Gateway"), f.workspace.Active_Configuration(), f.texts,
                                QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
}

}  // namespace

void Test_Data_Map_Report::pdf_cells_are_padded_and_short_sections_kept_together() {
    // Skipped, not failed, where pdftotext is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Ui_Fixture f;
    Mapping_Report report = Example_Report(f);
    // Neighbouring cells keep a gap between their texts.
    const QString text = Pdf_Pages(Mapping_Report_Pdf(report)).join(QLatin1Char('\n'));
    QVERIFY2(text.contains(QStringLiteral("61444")), qPrintable(text));
    // Without padding, neighbouring cells would run together: PGN 61444 beside its hex 0xF004
    // would read "614440xF004".
    for (const char* glued : {"614440xF004", "0xF004EEC1", "2no", "8no"})
        QVERIFY2(!text.contains(QLatin1String(glued)), glued);
    QVERIFY(QRegularExpression(QStringLiteral("61444 +0xF004")).match(text).hasMatch());

    // However many rows come before it, the short list of checks is never
    // cut by a page end: its heading and its three lines share a page.
    const Mapping_Report::Row model = report.input.rows.front();
    // Rows 1, 4, 7 and so on up to 70 give 24 report lengths, so page ends fall at many different
    // points before the Checks section.
    for (int rows = 1; rows <= 70; rows += 3) {
        // Fills the input table with copies of its first row.
        report.input.rows.assign(static_cast<std::size_t>(rows), model);
        const QStringList pages = Pdf_Pages(Mapping_Report_Pdf(report));
        QVERIFY(!pages.isEmpty());
        int heading_page = -1;
        // Keeps the last page with "Checks" alone on a line; the three check lines must be on that
        // same page.
        for (int p = 0; p < pages.size(); ++p)
            if (QRegularExpression(QStringLiteral("(^|\n) *Checks *\n")).match(pages[p]).hasMatch())
                heading_page = p;
        QVERIFY2(heading_page >= 0, qPrintable(QString::number(rows)));
        for (const char* line : {"ParGen.xml: passed", "Receive_Frame.xml: passed", "Send_Frame.xml: passed"})
            QVERIFY2(pages[heading_page].contains(QLatin1String(line)),
                     qPrintable(
                         QStringLiteral("%1 rows: %2 not on page %3").arg(rows).arg(line).arg(heading_page + 1)));
    }
}

// Full tables (512 receive rows, 496 transmit rows) run over many pages:
// every row is on a line of its own with all its cells in order, the rows
// come in order, each page with rows starts their table's header, and each
// page says its number.
void Test_Data_Map_Report::pdf_of_full_tables_has_every_row_and_a_header_on_each_page() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Ui_Fixture f;
    Mapping_Report report = Example_Report(f);
    // Points into the report, so the loop below rewrites its rows in place.
    struct Table {
        Mapping_Report::Array* array;
        int rows;
        const char* tag;
    };
    // 512 receive rows tagged rxm and 496 transmit rows tagged txm.
    const std::array<Table, 2> tables = {{{&report.input, 512, "rxm"}, {&report.output, 496, "txm"}}};
    for (const Table& t : tables) {
        t.array->rows.clear();
        for (int r = 0; r < t.rows; ++r) {
            Mapping_Report::Row row;
            row.first = static_cast<std::uint32_t>(r);
            row.last = static_cast<std::uint32_t>(r);
            row.row = r + 1;
            // PGNs cycle through 65200 to 65279, and the acronym ET number is always the PGN minus
            // 65200, which the line pattern below relies on.
            row.pgn = 65200u + static_cast<std::uint32_t>(r % 80);
            row.acronym = QStringLiteral("ET%1").arg(r % 80);
            row.pgn_name = QStringLiteral("Engine Temperature");
            row.sa = r % 254;
            row.data_page = QStringLiteral("0");
            row.bytes = 1;
            row.timing = QStringLiteral("every 100 ms");
            // A tag plus the 1-based row number in four digits, such as rxm0001 or txm0496, so
            // every row has a unique mnemonic to find its line by.
            row.mnemonic = QStringLiteral("%1%2").arg(QLatin1String(t.tag)).arg(r + 1, 4, 10, QLatin1Char('0'));
            t.array->rows.push_back(row);
        }
    }
    const QStringList pages = Pdf_Pages(Mapping_Report_Pdf(report));
    QVERIFY2(pages.size() > 10, qPrintable(QString::number(pages.size())));

    // The two headers differ only in the Time-out and Sending columns, which tells apart the table
    // that a page continues.
    const QRegularExpression receive_header(QStringLiteral(
        "(^|\n) *Bytes +Row +PGN +Hex +Parameter group +SA +DP +Count +TP +Time-out +Mnemonic *\n"));
    const QRegularExpression send_header(QStringLiteral(
        "(^|\n) *Bytes +Row +PGN +Hex +Parameter group +SA +DP +Count +TP +Sending +Mnemonic *\n"));
    std::map<QString, QString> line_of;  // mnemonic -> the line that holds it
    for (int p = 0; p < pages.size(); ++p) {
        const QString& page = pages[p];
        // Each page footer gives its own number and the total page count.
        QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())),
                 qPrintable(QString::number(p + 1)));
        for (const auto& [tag, header] : {std::pair{"rxm", &receive_header}, std::pair{"txm", &send_header}}) {
            // indexOf finds the first row of this table on the page; that table's header must
            // begin before it.
            const qsizetype first_row = page.indexOf(QLatin1String(tag));
            if (first_row < 0) continue;
            const QRegularExpressionMatch match = header->match(page);
            QVERIFY2(match.hasMatch() && match.capturedStart() < first_row,
                     qPrintable(QStringLiteral("page %1 has %2 rows without their header").arg(p + 1).arg(tag)));
        }
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\\b[rt]xm\\d{4}\\b")).match(line);
            if (!m.hasMatch()) continue;
            // emplace fails if a mnemonic is already recorded, which means a row was printed
            // twice.
            QVERIFY2(line_of.emplace(m.captured(), line).second, qPrintable(m.captured() + " twice"));
        }
    }
    // Together with the check above, each of the 1008 rows is printed exactly once.
    QCOMPARE(line_of.size(), std::size_t{512 + 496});
    qsizetype last_position = -1;
    // Joined in page order, so text positions follow the order in which rows are printed across
    // pages.
    const QString text = pages.join(QLatin1Char('\f'));
    for (const Table& t : tables) {
        for (const Mapping_Report::Row& row : t.array->rows) {
            const auto found = line_of.find(row.mnemonic);
            QVERIFY2(found != line_of.end(), qPrintable(row.mnemonic));
            // Anchored to one whole line, so no cell is wrapped onto another line. For receive row
            // r = 5: "5..5 6 65205 0xFEB5 ET5 Engine Temperature 5 0 1 no every 100 ms rxm0006".
            const QString expected = QStringLiteral(
                                         "^ *%1\\.\\.%1 +%2 +%3 +0x%4 +ET%5 Engine Temperature +%6 +0 +1 +no +"
                                         "every 100 ms +%7 *$")
                                         .arg(row.first)
                                         .arg(row.row)
                                         .arg(row.pgn)
                                         .arg(QString::number(row.pgn, 16).toUpper())
                                         .arg(row.pgn - 65200)
                                         .arg(row.sa)
                                         .arg(row.mnemonic);
            QVERIFY2(QRegularExpression(expected).match(found->second).hasMatch(), qPrintable(found->second));
            const qsizetype position = text.indexOf(row.mnemonic);
            // Positions strictly increase, so rows come in table order and the receive table comes
            // before the transmit table.
            QVERIFY2(position > last_position, qPrintable(row.mnemonic + " out of order"));
            last_position = position;
        }
    }
}

void Test_Data_Map_Report::plc_export_button_writes_the_chosen_format() {
    Ui_Fixture f;
    f.Open_Example();
    QTemporaryDir out;
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    w.Reset_For_Opening();
    QVERIFY(!Child<QPushButton>(&w, "Btn_PlcExport")->isVisible());
    Fake_File_Chooser files;
    w.Set_Report_Ports(files, f.dialogs);
    QVERIFY(Child<QPushButton>(&w, "Btn_PlcExport")->isVisible());

    const QString st = out.filePath(QStringLiteral("gw.st"));
    const QString bare = out.filePath(QStringLiteral("gw"));
    const QString xml = out.filePath(QStringLiteral("gw.xml"));
    const QString l5x = out.filePath(QStringLiteral("gw.L5X"));
    const QString txt = out.filePath(QStringLiteral("gw.txt"));
    const QString unreachable = out.filePath(QStringLiteral("no/such/gw.st"));
    // As with Report: one answer per press, with the empty string last standing for a cancelled
    // choice.
    files.paths = {st, bare, xml, l5x, txt, unreachable, QString()};
    for (int press = 0; press < 7; ++press)
        QTest::mouseClick(Child<QPushButton>(&w, "Btn_PlcExport"), Qt::LeftButton);

    QCOMPARE(files.asked.size(), std::size_t{7});
    QCOMPARE(files.asked[0].caption, f.texts.Text(2432));
    QVERIFY(files.asked[0].filter.contains(QStringLiteral("*.L5X")));
    // The name suggested is built from the configuration's name plus "_plc.st".
    QVERIFY(files.suggestions[0].endsWith(QStringLiteral("/Engine_Gateway_plc.st")));
    const QByteArray text = kt::test::Read_File(st);
    QVERIFY(text.contains("TYPE Engine_Gateway_IN :"));
    QVERIFY(text.contains("    EEC1_SA00 : ARRAY[0..7] OF BYTE;"));
    QVERIFY(text.contains("    Spare_40 : ARRAY[0..23] OF BYTE;"));
    // The bare name gets ".st", the first format offered. It is the same file as st, and writing
    // it again gives the same bytes.
    QCOMPARE(kt::test::Read_File(bare + QStringLiteral(".st")), text);
    QVERIFY(kt::test::Read_File(xml).contains("<project xmlns=\"http://www.plcopen.org/xml/tc6_0201\""));
    QVERIFY(kt::test::Read_File(l5x).contains("TargetType=\"DataType\""));
    // A second file, named from the chosen base name plus "_logic", is written beside the .st
    // file.
    QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("gw_logic.st"))));

    // As with Report: an unknown extension and an unreachable folder give one error each and write
    // nothing, and cancelling says nothing.
    QVERIFY(!QFileInfo::exists(txt));
    const QStringList errors = f.dialogs.Errors();
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors[0], f.texts.Text(2433));
    QVERIFY(errors[1].startsWith(f.texts.Text(2434).arg(QString())));
    QVERIFY(errors[1].size() > f.texts.Text(2434).arg(QString()).size());
}

void Test_Data_Map_Report::screenshots() {
    Ui_Fixture f;
    f.Open_Example();
    Fake_File_Chooser files;
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.Set_Report_Ports(files, f.dialogs);
    w.show();
    w.Reset_For_Opening();
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_report")));
    // Loads a language file from the source tree, whose directory the build passes in as
    // KT_SOURCE_LANGUAGE_DIR.
    QVERIFY(f.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
    // Loading alone does not change the window; Apply_Texts puts the new texts on the buttons.
    w.Apply_Texts();
    QCOMPARE(Child<QPushButton>(&w, "Btn_Report")->text(), QStringLiteral("Bericht…"));
    QCOMPARE(Child<QPushButton>(&w, "Btn_PlcExport")->text(), QStringLiteral("SPS-Export…"));
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_report_de")));
}

QTEST_MAIN(Test_Data_Map_Report)
#include "test_data_map_report.moc"
