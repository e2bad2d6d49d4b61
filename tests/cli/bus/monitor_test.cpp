// ktconf buses and ktconf monitor on Qt's virtual CAN bus: a sender program
// hosts the bus on a free 127.0.0.1 port and plays a trace with its timing.
#include "bus_test_support.hpp"
#include "support/run_ktconf.hpp"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace kt::test {
namespace {

QString Write_File(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return {};
    return path;
}

QByteArray Read_File(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits until `process` has printed `text` on the channel; keeps what it read.
bool Wait_For_Output(QProcess& process, QByteArray& seen, const QByteArray& text, bool errors, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!seen.contains(text) && t.elapsed() < ms) {
        process.waitForReadyRead(100);
        seen += errors ? process.readAllStandardError() : process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning) {
            seen += errors ? process.readAllStandardError() : process.readAllStandardOutput();
            break;
        }
    }
    return seen.contains(text);
}

class Monitor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        config_ = Write_Test_Configuration(dir_.path());
        ASSERT_FALSE(config_.isEmpty());
        trace_ = Write_File(dir_.filePath(QStringLiteral("trace.log")), Test_Trace());
        port_ = Free_Loopback_Port();
        ASSERT_NE(port_, 0);
    }

    void TearDown() override {
        for (QProcess* p : {&player_, &monitor_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Starts the sender, which hosts the bus, then ktconf monitor on it, and
    // lets the sender play once the monitor listens.
    void Start(const QStringList& player_extra, const QStringList& monitor_extra) {
        player_.start(QStringLiteral(KT_BIN_DIR "/virtual_can_player"),
                      QStringList{Virtual_Bus_Url(port_), trace_} + player_extra);
        QByteArray ready;
        ASSERT_TRUE(Wait_For_Output(player_, ready, "ready", false)) << ready.toStdString();
        monitor_.start(QStringLiteral(KT_BIN_DIR "/ktconf"),
                       QStringList{QStringLiteral("monitor"), config_, QStringLiteral("--bus"),
                                   QStringLiteral("virtualcan:") + Virtual_Bus_Url(port_)} +
                           monitor_extra);
        ASSERT_TRUE(Wait_For_Output(monitor_, monitor_err_, "listening", true)) << monitor_err_.toStdString();
        QThread::msleep(300);  // the bus registers the listener
        player_.write("\n");
        player_.waitForBytesWritten(1000);
    }

    void Finish_Monitor() {
        ASSERT_TRUE(monitor_.waitForFinished(20000));
        monitor_out_ = monitor_.readAllStandardOutput();
        monitor_err_ += monitor_.readAllStandardError();
    }

    QByteArray Replay_Final(const QString& trace) {
        const Run_Result r = Run_Ktconf({QStringLiteral("replay"), config_, trace, QStringLiteral("--final")});
        EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
        return r.out;
    }

    QTemporaryDir dir_;
    QString config_;
    QString trace_;
    quint16 port_ = 0;
    QProcess player_;
    QProcess monitor_;
    QByteArray monitor_out_;
    QByteArray monitor_err_;
};

// SIGTERM ends the run cleanly: the final array is the replay's of the same
// frames, and so is the replay of what was recorded.
TEST_F(Monitor, final_array_and_recording_match_the_replay) {
    const QString record = dir_.filePath(QStringLiteral("rec.log"));
    Start({}, {QStringLiteral("--final"), QStringLiteral("--record"), record});
    QByteArray done;
    ASSERT_TRUE(Wait_For_Output(player_, done, "done", false));
    QThread::msleep(200);
    monitor_.terminate();
    Finish_Monitor();
    EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor_.exitCode(), 0) << monitor_err_.toStdString();
    const QByteArray expected = Replay_Final(trace_);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(monitor_out_, expected);
    EXPECT_EQ(Replay_Final(record), expected);
    EXPECT_EQ(Read_File(record).count('\n'), Test_Trace().count('\n')) << Read_File(record).toStdString();
}

// Change lines as the replay prints them (only their times differ), the
// counts on stderr, and --duration ends the run.
TEST_F(Monitor, prints_the_changes_the_replay_prints) {
    Start({}, {QStringLiteral("--duration"), QStringLiteral("2.5")});
    Finish_Monitor();
    EXPECT_EQ(monitor_.exitCode(), 0) << monitor_err_.toStdString();
    const Run_Result replayed = Run_Ktconf({QStringLiteral("replay"), config_, trace_});
    const auto without_times = [](const QByteArray& text) {
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray& line : lines) line = line.mid(line.indexOf("  "));
        return lines;
    };
    EXPECT_EQ(without_times(monitor_out_), without_times(replayed.out));
    EXPECT_TRUE(monitor_err_.contains("1 11-bit")) << monitor_err_.toStdString();
}

// The host of the bus goes away mid-run: the loss is reported, what was
// received is printed and nothing recorded is lost.
TEST_F(Monitor, a_lost_bus_is_reported_and_keeps_what_was_received) {
    const QString record = dir_.filePath(QStringLiteral("rec.log"));
    Start({QStringLiteral("--exit-after"), QStringLiteral("8")},
          {QStringLiteral("--final"), QStringLiteral("--record"), record, QStringLiteral("--duration"),
           QStringLiteral("30")});
    Finish_Monitor();
    EXPECT_EQ(monitor_.exitCode(), 1);
    EXPECT_TRUE(monitor_err_.contains("lost")) << monitor_err_.toStdString();
    // The 11-bit frame and the first 8 extended frames of the trace.
    const QByteArray first_eight = Test_Trace().split('\n').mid(0, 9).join('\n') + '\n';
    const QByteArray expected = Replay_Final(Write_File(dir_.filePath(QStringLiteral("first.log")), first_eight));
    EXPECT_EQ(monitor_out_, expected);
    EXPECT_EQ(Read_File(record).count('\n'), 9);
    EXPECT_EQ(Replay_Final(record), expected);
}

// --values: the signal values at the end are those ktconf replay --values
// gives on the same frames: a valid value, a not-available one (all ones), an
// error one and one of a row that received nothing.
TEST_F(Monitor, values_match_the_replay_values) {
    // Our own DBC file: two signals of EEC1, two of ET1, one of AMB.
    const QByteArray dbc =
        "VERSION \"\"\n\nBU_: X\n\n"
        "BO_ 2364539904 EEC1: 8 X\n"
        " SG_ Torque : 16|8@1+ (1,-125) [-125|125] \"%\" X\n"
        " SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] \"rpm\" X\n\n"
        "BO_ 2566843904 ET1: 8 X\n"
        " SG_ Coolant : 0|8@1+ (1,-40) [-40|210] \"degC\" X\n"
        " SG_ Fuel : 8|8@1+ (1,-40) [-40|210] \"degC\" X\n"
        " SG_ Oil : 16|16@1+ (0.03125,-273) [-273|1735] \"degC\" X\n\n"
        "BO_ 2566845696 AMB: 8 X\n"
        " SG_ Ambient : 24|16@1+ (0.03125,-273) [-273|1735] \"degC\" X\n";
    const QString dbc_path = Write_File(dir_.filePath(QStringLiteral("ours.dbc")), dbc);
    const Run_Result added = Run_Ktconf({QStringLiteral("signals"), config_, QStringLiteral("--add"), dbc_path});
    ASSERT_EQ(added.exit_code, 0) << added.err.toStdString();
    // No AMB frame: its row receives nothing.
    trace_ = Write_File(dir_.filePath(QStringLiteral("values.log")),
                        "(1700000000.000000) can0 0CF00400#F07D8F2A1100FF14\n"
                        "(1700000000.050000) can0 18FEEE00#5AFFFEFE0F000000\n"
                        "(1700000000.100000) can0 0CF00400#E07D902A1100FF14\n");
    Start({}, {QStringLiteral("--values")});
    QByteArray done;
    ASSERT_TRUE(Wait_For_Output(player_, done, "done", false));
    QThread::msleep(200);
    monitor_.terminate();
    Finish_Monitor();
    EXPECT_EQ(monitor_.exitCode(), 0) << monitor_err_.toStdString();
    const Run_Result replayed =
        Run_Ktconf({QStringLiteral("replay"), config_, trace_, QStringLiteral("--values")});
    ASSERT_EQ(replayed.exit_code, 0) << replayed.err.toStdString();
    EXPECT_EQ(monitor_out_, replayed.out);
    // The table holds what the test is about, so equal tables cannot both be empty.
    for (const char* line : {"\tEEC1\tSpeed\t", "\tET1\tCoolant\t90\t50\tdegC\tvalid\n", "\tET1\tFuel\t255\t",
                             "\tET1\tOil\t", "\tAMB\tAmbient\t"}) {
        EXPECT_TRUE(monitor_out_.contains(line)) << line << "\n" << monitor_out_.toStdString();
    }
    for (const char* state : {"not available", "error", "not received"}) {
        EXPECT_TRUE(monitor_out_.contains(QByteArray("\t") + state + '\n')) << state << "\n"
                                                                            << monitor_out_.toStdString();
    }
    // --values and --final exclude each other.
    EXPECT_EQ(Run_Ktconf({QStringLiteral("monitor"), config_, QStringLiteral("--bus"),
                          QStringLiteral("virtualcan:") + Virtual_Bus_Url(port_), QStringLiteral("--values"),
                          QStringLiteral("--final")})
                  .exit_code,
              2);
}

TEST(Monitor_Errors, a_bus_that_cannot_be_opened_names_plugin_interface_and_reason) {
    QTemporaryDir dir;
    const QString config = Write_Test_Configuration(dir.path());
    const Run_Result unknown = Run_Ktconf(
        {QStringLiteral("monitor"), config, QStringLiteral("--bus"), QStringLiteral("no-such-plugin:can7")});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_TRUE(unknown.err.contains("no-such-plugin") && unknown.err.contains("can7"))
        << unknown.err.toStdString();
    const Run_Result bad = Run_Ktconf({QStringLiteral("monitor"), config, QStringLiteral("--bus"),
                                       QStringLiteral("virtualcan:tcp://127.0.0.1:1/vcan9")});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(bad.err.contains("virtualcan") && bad.err.contains("Invalid interface")) << bad.err.toStdString();

    for (const QStringList& wrong :
         {QStringList{QStringLiteral("monitor"), config},
          QStringList{QStringLiteral("monitor"), config, QStringLiteral("--bus"), QStringLiteral("can0")},
          QStringList{QStringLiteral("monitor"), config, QStringLiteral("--bus"),
                      QStringLiteral("virtualcan:can0"), QStringLiteral("--duration"), QStringLiteral("x")},
          QStringList{QStringLiteral("buses"), QStringLiteral("extra")}}) {
        EXPECT_EQ(Run_Ktconf(wrong).exit_code, 2) << wrong.join(' ').toStdString();
    }
}

TEST(Buses, lists_each_plugin_with_its_interfaces) {
    const Run_Result r = Run_Ktconf({QStringLiteral("buses")});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("virtualcan\tcan0\tQt Virtual CAN bus\n")) << r.out.toStdString();
    for (const QByteArray& line : r.out.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_EQ(line.count('\t'), 2) << line.toStdString();
        }
    }
}

}  // namespace
}  // namespace kt::test
