// What every ktconf command shares, run on the built program: --help, a
// configuration named by its name in PROJECTS, one exit status rule,
// output that must really be written, and names with control characters.
#include "support/run_ktconf.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kt::test::Run_Ktconf;
using kt::test::Run_Result;

const QStringList All_Commands = {"texts", "check", "compile", "dump",   "dbc",    "import-dbc", "replay", "map",
                                  "hints", "pgn",   "paths",   "export", "import", "diff",       "report"};

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A workspace whose PROJECTS holds a copy of the example as "Plant".
struct Workspace {
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Plant() const { return Path("PROJECTS/Plant"); }

    Workspace() {
        QDir().mkpath(Plant());
        const QDir from(QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"));
        for (const QString& name : from.entryList(QDir::Files)) {
            EXPECT_TRUE(QFile::copy(from.filePath(name), Plant() + '/' + name));
        }
        Write(Path("trace.log"), "(1.000000) can0 0CF00400#0102030405060708\n");
        Write(Path("values.txt"), "0 0 01\n");
    }
    Run_Result Run(const QStringList& args) const {
        return Run_Ktconf(QStringList{"--workspace", dir.path()} + args);
    }
};

TEST(Ktconf_Commands, EveryCommandAnswersHelpWithItsUsage) {
    for (const QString& command : All_Commands) {
        for (const char* help : {"--help", "-h"}) {
            const Run_Result r = Run_Ktconf({command, help});
            EXPECT_EQ(r.exit_code, 0) << command.toStdString() << ' ' << help << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << command.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.contains("Usage: ktconf")) << command.toStdString();
            EXPECT_TRUE(r.out.contains(" " + command.toUtf8() + " ") ||
                        r.out.contains(" " + command.toUtf8() + "\n"))
                << command.toStdString() << ": " << r.out.toStdString();
            EXPECT_TRUE(r.out.contains("Exit status")) << command.toStdString();
        }
    }
    // Help comes first, whatever else is on the line.
    EXPECT_EQ(Run_Ktconf({"check", "/no/such/folder", "--help"}).exit_code, 0);
    const Run_Result all = Run_Ktconf({"--help"});
    EXPECT_EQ(all.exit_code, 0);
    EXPECT_TRUE(all.out.contains("2 wrong usage")) << all.out.toStdString();
}

// A configuration name works wherever CONFIG does, and is looked up in the
// workspace's PROJECTS only.
TEST(Ktconf_Commands, EveryConfigCommandTakesAName) {
    Workspace ws;
    const QString csv = ws.Path("rx.csv");
    const struct {
        QStringList args;
        int exit_code;
    } cases[] = {
        {{"check", "Plant"}, 0},
        {{"compile", "Plant"}, 0},
        {{"map", "Plant"}, 0},
        {{"hints", "Plant"}, 0},
        {{"replay", "Plant", ws.Path("trace.log"), "--final"}, 0},
        {{"replay", "Plant", "--out", ws.Path("values.txt"), "--duration", "1"}, 0},
        {{"export", "Plant", "receive", "-o", csv}, 0},
        {{"import", "Plant", "receive", csv}, 0},
        {{"import-dbc", QStringLiteral(KT_FIXTURES_DIR "/dbc/j1939_sample.dbc"), "Plant", "transmit", "--message",
          "ET1"},
         0},
        {{"diff", "Plant", "Plant"}, 0},
        {{"report", "Plant", "--format", "md"}, 0},
    };
    for (const auto& c : cases) {
        const Run_Result r = ws.Run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_TRUE(QFile::exists(ws.Plant() + "/bin/bank1.bin"));

    // The example is shipped beside the program, but a name never reaches it.
    QTemporaryDir empty;
    for (const QString command : {"check", "compile", "map", "hints", "report"}) {
        const Run_Result r = Run_Ktconf({"--workspace", empty.path(), command, "Engine_Gateway"});
        EXPECT_EQ(r.exit_code, 1) << command.toStdString();
        EXPECT_TRUE(r.err.contains("not a folder nor a configuration in PROJECTS")) << r.err.toStdString();
    }
}

// 2 for a command line that is wrong, 1 for a failure (here: a folder that
// is not there), for every command alike.
TEST(Ktconf_Commands, OneExitStatusRule) {
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone");
    const QString trace = dir.filePath("trace.log");
    Write(trace, "");
    const struct {
        QStringList args;
        int exit_code;
    } cases[] = {
        {{"check"}, 2},
        {{"check", "a", "b"}, 2},
        {{"check", gone}, 1},
        {{"compile", gone}, 1},
        {{"map", gone}, 1},
        {{"map", gone, "--bogus"}, 2},
        {{"hints", gone}, 1},
        {{"replay", gone, trace}, 1},
        {{"replay", gone, trace, "--bogus"}, 2},
        {{"export", gone, "receive"}, 1},
        {{"export", gone, "sideways"}, 2},
        {{"import", gone, "receive", trace}, 1},
        {{"import-dbc", QStringLiteral(KT_FIXTURES_DIR "/dbc/j1939_sample.dbc"), gone, "receive"}, 1},
        {{"report", gone}, 1},
        {{"report", gone, "--format", "xml"}, 2},
        {{"dump", gone}, 1},
        {{"dbc", gone}, 1},
        {{"texts", gone}, 1},
        {{"paths", "extra"}, 2},
        {{"no-such-command"}, 2},
    };
    for (const auto& c : cases) {
        const Run_Result r = Run_Ktconf(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(' ').toStdString();
    }
}

// Output that cannot be written (a full disk, here /dev/full) is a failure
// with a message, never a silent success.
TEST(Ktconf_Commands, OutputThatCannotBeWrittenFails) {
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    Workspace ws;
    ASSERT_EQ(ws.Run({"compile", "Plant"}).exit_code, 0);
    const struct {
        QStringList args;
        int exit_code;
    } cases[] = {
        {{"--version"}, 1},
        {{"--help"}, 1},
        {{"texts"}, 1},
        {{"check", "Plant"}, 1},
        {{"hints", "Plant"}, 1},
        {{"map", "Plant"}, 1},
        {{"pgn", "EEC1"}, 1},
        {{"paths"}, 1},
        {{"dump", ws.Plant() + "/bin/bank1.bin"}, 1},
        {{"dbc", QStringLiteral(KT_FIXTURES_DIR "/dbc/j1939_sample.dbc")}, 1},
        {{"replay", "Plant", ws.Path("trace.log")}, 1},
        {{"replay", "Plant", ws.Path("trace.log"), "--final"}, 1},
        {{"replay", "Plant", "--out", ws.Path("values.txt"), "--duration", "1"}, 1},
        {{"export", "Plant", "receive"}, 1},
        {{"report", "Plant"}, 1},
        {{"diff", "Plant", "Plant"}, 2},  // 1 says "different"
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(KT_BIN_DIR "/ktconf"), QStringList{"--workspace", ws.dir.path()} + c.args);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), c.exit_code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains("cannot write")) << c.args.join(' ').toStdString();
    }
}

// A configuration name or folder with a control character is refused with
// a clear message, as is such a workspace.
TEST(Ktconf_Commands, ControlCharactersInNamesAreRefused) {
    Workspace ws;
    for (const QString& name : {QStringLiteral("Pl\rant"), QStringLiteral("Pl\nant"), QStringLiteral("Plant\t"),
                                QStringLiteral("Pl\x1b"
                                               "ant")}) {
        for (const QString command : {"check", "compile", "map", "hints", "report"}) {
            const Run_Result r = ws.Run({command, name});
            EXPECT_EQ(r.exit_code, 2) << command.toStdString();
            EXPECT_TRUE(r.err.contains("control characters")) << r.err.toStdString();
        }
    }
    const Run_Result workspace = Run_Ktconf({"--workspace", ws.Path("a\rb"), "paths"});
    EXPECT_EQ(workspace.exit_code, 2);
    EXPECT_TRUE(workspace.err.contains("control characters")) << workspace.err.toStdString();
    EXPECT_FALSE(QFile::exists(ws.Path("a\rb")));
}

// The compile refuses what the checks refuse, naming the document, the row
// and the reason, and writes nothing.
TEST(Ktconf_Commands, CompileRefusesWhatCheckRefuses) {
    Workspace ws;
    QFile::remove(ws.Plant() + "/ParGen.xml");
    const Run_Result never_saved = ws.Run({"compile", "Plant"});
    EXPECT_EQ(never_saved.exit_code, 1);
    EXPECT_TRUE(never_saved.err.contains("ParGen.xml: The communication parameters were never saved"))
        << never_saved.err.toStdString();
    EXPECT_FALSE(QFile::exists(ws.Plant() + "/bin"));
    EXPECT_EQ(ws.Run({"check", "Plant"}).exit_code, 1);

    // The example's rows take 86 input bytes: lower the array below them.
    Write(ws.Plant() + "/ParGen.xml", "<Par_Gen><Eth_NumByte_IN>16</Eth_NumByte_IN></Par_Gen>");
    const Run_Result lowered = ws.Run({"compile", "Plant"});
    EXPECT_EQ(lowered.exit_code, 1);
    EXPECT_TRUE(lowered.err.contains("Receive_Frame.xml, row 3: ")) << lowered.err.toStdString();
    EXPECT_TRUE(lowered.err.contains("nothing written")) << lowered.err.toStdString();
    EXPECT_FALSE(QFile::exists(ws.Plant() + "/bin"));
}

}  // namespace
