// A trace replayed through the example configuration without any window:
// loading in steps, the playback clock and speed, and which rows flash,
// all on a clock the test moves by hand.
#include "core/replay/replay_session.hpp"
#include "support/test_files.hpp"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kt::replay {
namespace {

// The example takes EEC1 (row 1), vehicle speed (row 2), engine
// temperature (row 3), ambient conditions (row 6, kept), engine hours
// (row 7, kept) and DM1 by BAM (row 8), all from SA 0; rows 1, 2, 3 and 8
// clear after 2 s. Times in the comments are seconds after the first frame.
const QByteArray Trace =
    "(100.000000) can0 0CF00400#1122334455667788\n"   // 0.0  EEC1
    "(100.100000) can0 18FEEE00#6E7A5F6E20204B00\n"   // 0.1  engine temperature
    "(100.200000) can0 18FEF500#C8FFFF6E9D23FFFF\n"   // 0.2  ambient conditions
    "(100.300000) can0 18FEE500#10270000A0860100\n"   // 0.3  engine hours
    "(100.500000) can0 18FEF100#0102030405060708\n"   // 0.5  vehicle speed
    "(101.000000) can0 0CF00400#AABBCCDDEEFF0011\n"   // 1.0  EEC1 again
    "(104.000000) can0 18FEF100#0102030405060709\n";  // 4.0  vehicle speed again

const Configuration_Paths Example(QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"));

struct Rig {
    QTemporaryDir dir;
    std::int64_t now_ms = 1000;
    Replay_Session session{[this] { return now_ms; }};

    QString Write(const QByteArray& text, const char* name = "run.log") {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(kt::test::Write_File(path, text));
        return path;
    }
    // Starts the example trace and reads it a few frames at a time.
    void Load(const QByteArray& text = Trace) {
        ASSERT_FALSE(session.Start(Example, Write(text)).has_value());
        int steps = 0;
        Replay_Session::Step step;
        while ((step = session.Load_Step(2, 0)) == Replay_Session::Step::More) ++steps;
        ASSERT_EQ(step, Replay_Session::Step::Done);
        EXPECT_GE(steps, 2);  // 7 frames, 2 per step
    }
    std::vector<int> Flashing() const {
        std::vector<int> rows;
        for (int i = 0; i < session.Row_Count(); ++i)
            if (session.Flash_Level(i) > 0) rows.push_back(i + 1);
        return rows;
    }
};

TEST(Replay_Session, Loads_In_Steps_And_Shows_The_End) {
    Rig rig;
    ASSERT_FALSE(rig.session.Start(Example, rig.Write(Trace)).has_value());
    EXPECT_TRUE(rig.session.Loading());
    EXPECT_EQ(rig.session.Load_Step(1, 0), Replay_Session::Step::More);
    EXPECT_GT(rig.session.Load_Fraction(), 0.0);
    rig.now_ms += 700;
    EXPECT_EQ(rig.session.Load_Ms(), 700);
    while (rig.session.Load_Step(1, 0) == Replay_Session::Step::More) {
    }
    ASSERT_TRUE(rig.session.Loaded());
    EXPECT_EQ(rig.session.Span_Us(), 4'000'000);
    EXPECT_EQ(rig.session.Position_Us(), 4'000'000);
    ASSERT_EQ(rig.session.Row_Count(), 8);
    EXPECT_EQ(rig.session.Row_State(0), Rule_State::Cleared);  // EEC1, last at 1.0
    EXPECT_EQ(rig.session.Row_State(1), Rule_State::Live);     // vehicle speed at 4.0
    EXPECT_EQ(rig.session.Row_State(5), Rule_State::Live);     // ambient, kept
    EXPECT_EQ(rig.session.Row_State(7), Rule_State::Waiting);  // no DM1 in this trace
    EXPECT_FALSE(rig.session.Flashing());                      // loading flashes nothing
    EXPECT_TRUE(rig.session.Compiled_From(Example));
}

TEST(Replay_Session, Plays_On_The_Clock_At_Its_Speed_And_Flashes_What_Changes) {
    Rig rig;
    rig.Load();
    ASSERT_TRUE(rig.session.Go_To(0).ok());
    EXPECT_EQ(rig.session.Position_Us(), 0);
    EXPECT_FALSE(rig.session.Playing());
    EXPECT_TRUE(rig.session.Advance().ok());  // paused: the clock moves nothing
    EXPECT_EQ(rig.session.Position_Us(), 0);

    ASSERT_TRUE(rig.session.Play().ok());
    rig.now_ms += 500;
    ASSERT_TRUE(rig.session.Advance().ok());
    EXPECT_EQ(rig.session.Position_Us(), 500'000);
    EXPECT_EQ(rig.Flashing(), (std::vector<int>{2, 3, 6, 7}));  // EEC1 was there at 0.0
    EXPECT_DOUBLE_EQ(rig.session.Flash_Level(1), 1.0);
    rig.now_ms += Replay_Session::Flash_ms / 2;
    EXPECT_DOUBLE_EQ(rig.session.Flash_Level(1), 0.5);
    rig.now_ms += Replay_Session::Flash_ms / 2;
    EXPECT_FALSE(rig.session.Flashing());

    // At 10x, 60 ms of the clock are 0.6 s of the trace: EEC1 again at 1.0.
    rig.session.Set_Speed(6);
    EXPECT_DOUBLE_EQ(rig.session.Speed(), 10.0);
    rig.session.Pause();
    ASSERT_TRUE(rig.session.Play().ok());  // the pause is not counted
    rig.now_ms += 60;
    ASSERT_TRUE(rig.session.Advance().ok());
    EXPECT_EQ(rig.session.Position_Us(), 500'000 + 600'000);
    EXPECT_EQ(rig.Flashing(), (std::vector<int>{1}));

    // A jump shows the moment without flashes.
    ASSERT_TRUE(rig.session.Go_To(200'000).ok());
    EXPECT_FALSE(rig.session.Flashing());
    EXPECT_EQ(rig.session.Row_State(5), Rule_State::Live);
    EXPECT_EQ(rig.session.Row_State(6), Rule_State::Waiting);  // engine hours come at 0.3
}

TEST(Replay_Session, Pauses_At_The_End_And_Plays_Again_From_The_Start) {
    Rig rig;
    rig.Load();
    ASSERT_TRUE(rig.session.Go_To(3'900'000).ok());
    ASSERT_TRUE(rig.session.Play().ok());
    rig.now_ms += 1000;
    ASSERT_TRUE(rig.session.Advance().ok());
    EXPECT_EQ(rig.session.Position_Us(), rig.session.Span_Us());
    EXPECT_FALSE(rig.session.Playing());
    EXPECT_EQ(rig.Flashing(), (std::vector<int>{2}));

    ASSERT_TRUE(rig.session.Play().ok());
    EXPECT_TRUE(rig.session.Playing());
    EXPECT_EQ(rig.session.Position_Us(), 0);
    // Even a clock that has not moved moves the replay on.
    ASSERT_TRUE(rig.session.Advance().ok());
    EXPECT_EQ(rig.session.Position_Us(), 1);
}

TEST(Replay_Session, Problems_Say_Whose_Fault_They_Are) {
    Rig rig;
    // A trace that is not there: nothing loads and the path is forgotten.
    const QString missing = rig.dir.filePath(QStringLiteral("missing.log"));
    std::optional<Replay_Session::Problem> problem = rig.session.Start(Example, missing);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->failure, Replay_Session::Failure::Trace);
    EXPECT_TRUE(problem->message.contains(QStringLiteral("missing.log"))) << problem->message.toStdString();
    EXPECT_TRUE(rig.session.Trace_Path().isEmpty());

    // A configuration that does not compile: the trace path is kept for
    // when it does.
    const QString broken = rig.dir.filePath(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(broken));
    ASSERT_TRUE(kt::test::Write_File(broken + QStringLiteral("/Receive_Frame.xml"), "<Receive_Frame><row>"));
    const QString trace = rig.Write(Trace);
    problem = rig.session.Start(Configuration_Paths(broken), trace);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->failure, Replay_Session::Failure::Configuration);
    EXPECT_EQ(rig.session.Trace_Path(), trace);
    EXPECT_FALSE(rig.session.Loaded());

    // A malformed line fails the load where it stands.
    ASSERT_FALSE(rig.session.Start(Example, rig.Write(Trace + "not a frame\n", "bad.log")).has_value());
    Replay_Session::Step step;
    while ((step = rig.session.Load_Step(2, 0)) == Replay_Session::Step::More) {
    }
    EXPECT_EQ(step, Replay_Session::Step::Failed);
    ASSERT_TRUE(rig.session.Last_Problem().has_value());
    EXPECT_TRUE(rig.session.Last_Problem()->message.startsWith(QStringLiteral("line 8")))
        << rig.session.Last_Problem()->message.toStdString();
    EXPECT_EQ(rig.session.Timeline(), nullptr);
    EXPECT_TRUE(rig.session.Trace_Path().isEmpty());
}

TEST(Replay_Session, A_Changed_Configuration_Is_Not_The_One_Loaded) {
    Rig rig;
    rig.Load();
    const QString copy = rig.dir.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(copy));
    for (const QString& name :
         {QStringLiteral("ParGen.xml"), QStringLiteral("Receive_Frame.xml"), QStringLiteral("Send_Frame.xml")}) {
        ASSERT_TRUE(QFile::copy(QDir(Example.Folder).filePath(name), QDir(copy).filePath(name)));
    }
    EXPECT_TRUE(rig.session.Compiled_From(Configuration_Paths(copy)));
    ASSERT_TRUE(QFile::remove(QDir(copy).filePath(QStringLiteral("Send_Frame.xml"))));
    EXPECT_FALSE(rig.session.Compiled_From(Configuration_Paths(copy)));
    rig.session.Clear();
    EXPECT_FALSE(rig.session.Compiled_From(Example));
}

}  // namespace
}  // namespace kt::replay
