// Runs the built ktconf map, hints and pgn as a user would. The map of the
// example must agree with the frame image that ktconf compile writes.
#include "support/run_ktconf.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kt::test::Run_Ktconf;
using kt::test::Run_Program;
using kt::test::Run_Result;

// A copy of a configuration folder (with a bin folder) to compile into.
QString Copy_Configuration(const QString& from, const QTemporaryDir& dir) {
    QString to = dir.filePath(QStringLiteral("conf"));
    QDir().mkpath(to + QStringLiteral("/bin"));
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        EXPECT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
    }
    return to;
}

unsigned U16(const QByteArray& image, int at) {
    return static_cast<unsigned char>(image[at]) | (static_cast<unsigned char>(image[at + 1]) << 8);
}

const QByteArray Header = "array\tfirst\tlast\trow\tpgn\tsa\tacronym\tmnemonic";

TEST(Ktconf_Map, ExampleMapAgreesWithTheCompiledImage) {
    QTemporaryDir dir;
    const QString conf = Copy_Configuration(QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"), dir);
    ASSERT_EQ(Run_Ktconf({QStringLiteral("check"), conf}).exit_code, 0);
    ASSERT_EQ(Run_Ktconf({QStringLiteral("compile"), conf}).exit_code, 0);
    QFile bank2(conf + QStringLiteral("/bin/bank2.bin"));
    ASSERT_TRUE(bank2.open(QIODevice::ReadOnly));
    const QByteArray image = bank2.readAll();
    ASSERT_EQ(image.size(), 32768);

    const Run_Result r = Run_Ktconf({QStringLiteral("map"), conf});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.takeFirst(), Header);
    ASSERT_EQ(lines.size(), 12);  // 8 receive rows, 4 transmit rows
    for (const QByteArray& line : lines) {
        const QList<QByteArray> cells = line.split('\t');
        ASSERT_EQ(cells.size(), 8) << line.toStdString();
        const int half = cells[0] == "in" ? 0 : 16384;
        ASSERT_TRUE(cells[0] == "in" || cells[0] == "out");
        const int record = half + (cells[3].toInt() - 1) * 32;
        const unsigned offset = U16(image, record + 12);
        const unsigned count = U16(image, record + 16);
        EXPECT_EQ(cells[1].toUInt(), offset) << line.toStdString();
        EXPECT_EQ(cells[2].toUInt(), offset + count - 1) << line.toStdString();
        // The identifier's PGN and SA bytes are the map's.
        EXPECT_EQ(cells[4].toUInt() & 0xFFFF, U16(image, record + 1)) << line.toStdString();
        EXPECT_EQ(cells[5].toUInt(), static_cast<unsigned char>(image[record])) << line.toStdString();
    }
    EXPECT_EQ(lines[0], "in\t0\t7\t1\t61444\t0\tEEC1\tEngine speed and torque");
    EXPECT_EQ(lines[7], "in\t56\t85\t8\t65226\t0\tDM1\tLamps and up to 7 active trouble codes");
    EXPECT_EQ(lines[10], "out\t16\t35\t3\t65282\t37\tPropB\tProduction counters");
}

TEST(Ktconf_Map, RefusedDocumentIsNamedAndNotMapped) {
    const Run_Result r =
        Run_Ktconf({QStringLiteral("map"), QStringLiteral(KT_FIXTURES_DIR "/documents/faulty_configuration")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains("Receive_Frame.xml")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Send_Frame.xml")) << r.err.toStdString();
    EXPECT_EQ(r.out, Header + '\n');
}

TEST(Ktconf_Map, UsageAndMissingFolder) {
    EXPECT_EQ(Run_Ktconf({QStringLiteral("map")}).exit_code, 2);
    EXPECT_EQ(Run_Ktconf({QStringLiteral("map"), QStringLiteral("/nonexistent/conf")}).exit_code, 1);
    EXPECT_EQ(Run_Ktconf({QStringLiteral("map"), QStringLiteral("a"), QStringLiteral("b")}).exit_code, 2);
    EXPECT_EQ(Run_Ktconf({QStringLiteral("hints")}).exit_code, 2);
    EXPECT_EQ(Run_Ktconf({QStringLiteral("pgn")}).exit_code, 2);
}

TEST(Ktconf_Map, SvgPictureIsWritten) {
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("map.svg"));
    const Run_Result r = Run_Ktconf(
        {QStringLiteral("map"), QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"), QStringLiteral("--svg"), svg});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("EEC1"));
    EXPECT_TRUE(text.contains("DM1"));
    // A folder that doesn't exist can't take the picture.
    const Run_Result bad = Run_Ktconf({QStringLiteral("map"), QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"),
                                       QStringLiteral("--svg"), dir.filePath(QStringLiteral("no/such/map.svg"))});
    EXPECT_EQ(bad.exit_code, 1);
}

// ktconf paints through kt_paint_module.so beside it. Without it, or with a
// file there that is no module, the commands that paint fail with a message
// naming the module; the others, the text forms of the report among them,
// still work.
TEST(Ktconf_Map, PaintingWithoutItsModuleFailsPlainly) {
    const QString example = QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway");
    struct Case {
        const char* what;
        QByteArray module;  // the file put beside the copy; empty: none
    };
    for (const Case& c : {Case{"no module", {}}, Case{"not a module", "this is no shared object\n"}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("ktconf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KT_BIN_DIR "/ktconf"), program));
        if (!c.module.isEmpty()) {
            QFile module(dir.filePath(QStringLiteral("kt_paint_module.so")));
            ASSERT_TRUE(module.open(QIODevice::WriteOnly));
            module.write(c.module);
        }
        const QString svg = dir.filePath(QStringLiteral("map.svg"));
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        for (const QStringList& args :
             {QStringList{QStringLiteral("map"), example, QStringLiteral("--svg"), svg},
              QStringList{QStringLiteral("report"), example, QStringLiteral("-o"), pdf},
              QStringList{QStringLiteral("report"), example, QStringLiteral("--format"), QStringLiteral("PDF"),
                          QStringLiteral("-o"), dir.filePath(QStringLiteral("report.txt"))}}) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
            const Run_Result r = Run_Program(program, args);
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_TRUE(r.err.startsWith("ktconf: cannot draw or lay out pages without kt_paint_module.so: "))
                << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
        EXPECT_FALSE(QFile::exists(svg));
        EXPECT_FALSE(QFile::exists(pdf));
        // The map as text and the report's text forms need no module.
        const Run_Result map = Run_Program(program, {QStringLiteral("map"), example});
        EXPECT_EQ(map.exit_code, 0) << map.err.toStdString();
        EXPECT_TRUE(map.out.startsWith(Header));
        const QString html = dir.filePath(QStringLiteral("report.html"));
        const Run_Result report =
            Run_Program(program, {QStringLiteral("report"), example, QStringLiteral("-o"), html});
        EXPECT_EQ(report.exit_code, 0) << report.err.toStdString();
        QFile written(html);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains("<html"));
    }
}

TEST(Ktconf_Hints, ListsHintsAndNeverFails) {
    QTemporaryDir dir;
    QFile rx(dir.filePath(QStringLiteral("Receive_Frame.xml")));
    ASSERT_TRUE(rx.open(QIODevice::WriteOnly));
    rx.write(
        "<Receive_J1939><row DataPage=\"0\" PGN=\"60416\" SA=\"0\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\" "
        "Delete=\"N\" "
        "Mnemonic=\"\"/><row DataPage=\"0\" PGN=\"60416\" SA=\"0\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\" "
        "Delete=\"N\" "
        "Mnemonic=\"\"/></Receive_J1939>");
    rx.close();
    const Run_Result r = Run_Ktconf({QStringLiteral("hints"), dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Receive_Frame.xml\t1\t"));
    EXPECT_TRUE(lines[2].startsWith("Receive_Frame.xml\t2\tCaptures the same frame as row 1"));

    // The example maps engine hours (row 7), which J1939 sends only on
    // request: the row stays, and the hint says why it may stay empty.
    const Run_Result example =
        Run_Ktconf({QStringLiteral("hints"), QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway")});
    EXPECT_EQ(example.exit_code, 0);
    EXPECT_EQ(example.out,
              "Receive_Frame.xml\t7\tJ1939 sends this group only on request and the converter sends no request: "
              "the row fills only if another node asks for it\n");
}

TEST(Ktconf_Pgn, LooksUpByNumberAcronymAndWord) {
    const Run_Result hex = Run_Ktconf({QStringLiteral("pgn"), QStringLiteral("0xF004")});
    EXPECT_EQ(hex.exit_code, 0);
    EXPECT_EQ(hex.out, "61444\t0xF004\tEEC1\tElectronic Engine Controller 1\n");
    EXPECT_EQ(Run_Ktconf({QStringLiteral("pgn"), QStringLiteral("ccvs1")}).out,
              "65265\t0xFEF1\tCCVS1\tCruise Control/Vehicle Speed 1\n");
    EXPECT_TRUE(Run_Ktconf({QStringLiteral("pgn"), QStringLiteral("trouble")}).out.contains("DM1"));
    const Run_Result none = Run_Ktconf({QStringLiteral("pgn"), QStringLiteral("nothing like this")});
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

}  // namespace
