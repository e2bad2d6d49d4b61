/*
 * Exercises the updater runner with small shell scripts written into temporary folders. It covers
 * where the updater is expected to sit, how it is started, and what outcome is reported when it
 * exits, crashes, outlives the wait or cannot start; it also covers the order in which places are
 * searched. Run_And_Wait starts a run with a callback that stores the outcome and notes whether
 * Start came back within a second. It then pumps the Qt event loop, so the outcome arrives from
 * events processed there. Tests that change the current folder or PATH put them back afterwards.
 */
#include "core/update/updater_runner.hpp"
#include "core/workspace/locations.hpp"
#include "support/test_files.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include <csignal>
#include <sys/types.h>

namespace {

// Writes an executable stand-in for the updater.
QString Write_Script(const QString& path, const QByteArray& body) {
    QFile f(path);
    // An empty path is returned when the file cannot be created, so the later start fails instead
    // of this helper.
    if (!f.open(QIODevice::WriteOnly)) return {};
    // The "#!/bin/sh" line lets the system run the file through sh once the owner execute bit
    // below is set.
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Starts `program` and runs the event loop until the runner reports (or
// 30 s pass); also gives how long that took.
struct Waited {
    std::optional<kt::Result<kt::Updater_Outcome>> outcome;
    qint64 elapsed_ms = 0;
    // Set when Start itself took under one second, which shows it does not block for the length of
    // the run.
    bool returned_at_once = false;
};
Waited Run_And_Wait(kt::Updater_Runner& runner, const QString& program, const QString& working_dir,
                    int limit_ms) {
    Waited w;
    QElapsedTimer clock;
    clock.start();
    // The callback writes into w by reference, so the outcome is seen only when it is delivered
    // while the loop below processes events.
    runner.Start(program, working_dir, limit_ms,
                 [&](const kt::Result<kt::Updater_Outcome>& outcome) { w.outcome = outcome; });
    // One second is the bound for "at once". The scripts that print and exit are fast, so this
    // mainly matters for the 60 s sleeper.
    w.returned_at_once = clock.elapsed() < 1000;
    while (!w.outcome && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // This counts the whole wait: up to the outcome, or 30000 ms plus at most one 20 ms event pass
    // when none arrives.
    w.elapsed_ms = clock.elapsed();
    return w;
}

}  // namespace

TEST(Updater_Runner, Path_Is_Next_To_The_Executable) {
    EXPECT_EQ(QFileInfo(kt::Updater_Path("/opt/kt")).absolutePath(), QStringLiteral("/opt/kt"));
    EXPECT_TRUE(QFileInfo(kt::Updater_Path("/opt/kt")).fileName().startsWith("Ethernet_Update"));
}

TEST(Updater_Runner, Runs_Without_Arguments_Or_Shell_In_The_Current_Folder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder name a shell would split or interpret.
    const QString bin = dir.filePath("my tools; touch injected");
    ASSERT_TRUE(QDir().mkpath(bin));
    // The script records its working folder and its argument count ($#) in marker, prints ten
    // lines and one error line, then prints text without a line end and exits with 3.
    const QString program = Write_Script(
        bin + "/Ethernet_Update",
        "pwd > marker\necho \"$#\" >> marker\nfor i in 1 2 3 4 5 6 7 8 9 10; do echo \"step $i\"; done\n"
        "echo 'flash write failed' >&2\nprintf 'no line end'\nexit 3\n");

    const QString previous = QDir::currentPath();
    // No working folder is passed below, so the updater is expected to inherit this current
    // folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    kt::Process_Updater_Runner runner;
    const Waited run = Run_And_Wait(runner, program, QString(), 60000);
    QDir::setCurrent(previous);

    // The start returns at once; the end is reported with its exit code and
    // the last lines of output and errors.
    EXPECT_TRUE(run.returned_at_once);
    ASSERT_TRUE(run.outcome.has_value());
    ASSERT_TRUE(run.outcome->ok()) << run.outcome->error().message.toStdString();
    const kt::Updater_Outcome& outcome = **run.outcome;
    EXPECT_EQ(outcome.end, kt::Updater_Outcome::End::Exited);
    EXPECT_EQ(outcome.exit_code, 3);
    EXPECT_FALSE(outcome.Succeeded());
    // Steps 1 to 4 are dropped: the list holds output steps 5 to 10, then the error line, then the
    // final text even though it has no line end.
    EXPECT_EQ(outcome.last_lines, QStringList({"step 5", "step 6", "step 7", "step 8", "step 9", "step 10",
                                               "flash write failed", "no line end"}));
    EXPECT_LT(run.elapsed_ms, 30000);
    const QByteArray marker = kt::test::Read_File(dir.filePath("marker"));
    // canonicalPath is used because pwd prints the resolved folder. The "0" shows the updater got
    // no arguments.
    EXPECT_EQ(marker, QDir(dir.path()).canonicalPath().toUtf8() + "\n0\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));

    // Given a working folder, the updater starts there (the folder of its
    // job); exit code 0 is success.
    const QString ok = Write_Script(bin + "/ok", "pwd > marker\nexit 0\n");
    // Here bin is passed as the working folder, so the marker must appear in bin and not in the
    // current folder.
    const Waited in_bin = Run_And_Wait(runner, ok, bin, 60000);
    ASSERT_TRUE(in_bin.outcome.has_value() && in_bin.outcome->ok());
    EXPECT_TRUE((*in_bin.outcome)->Succeeded());
    // The script prints nothing, so no last lines are reported.
    EXPECT_TRUE((*in_bin.outcome)->last_lines.isEmpty());
    EXPECT_EQ(kt::test::Read_File(bin + "/marker"), QDir(bin).canonicalPath().toUtf8() + "\n");

    // Killed by a signal: not a success, whatever its code.
    const QString crash = Write_Script(bin + "/crash", "echo dying\nkill -9 $$\n");
    const Waited crashed = Run_And_Wait(runner, crash, bin, 60000);
    ASSERT_TRUE(crashed.outcome.has_value() && crashed.outcome->ok());
    EXPECT_EQ((*crashed.outcome)->end, kt::Updater_Outcome::End::Crashed);
    EXPECT_FALSE((*crashed.outcome)->Succeeded());
}

TEST(Updater_Runner, Lookup_Beside_The_Executable_Or_In_The_Install_Folder_Then_Path) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe_dir = dir.filePath("portable");
    const QString bin = dir.filePath("usr/bin");
    const QString lib = dir.filePath("usr/lib/kt40815");
    const QString on_path = dir.filePath("path dir");
    for (const QString& d : {exe_dir, bin, lib, on_path}) ASSERT_TRUE(QDir().mkpath(d));
    // The fields are the bin, shared-data and library folders, in the same order as
    // Locations_Test's Installed().
    const kt::Install_Paths installed{bin, dir.filePath("usr/share/kt40815"), lib};
    // An executable folder outside bin gives portable use; bin itself gives installed use.
    const kt::Locations portable = kt::Resolve_Locations(exe_dir, {}, installed, dir.filePath("home"));
    const kt::Locations packaged = kt::Resolve_Locations(bin, {}, installed, dir.filePath("home"));

    const QByteArray old_path = qgetenv("PATH");
    // PATH holds only on_path, so no updater installed elsewhere can be found. Restore_Path's
    // destructor puts the old value back even when an ASSERT returns early.
    qputenv("PATH", QFile::encodeName(on_path));
    struct Restore_Path {
        QByteArray value;
        ~Restore_Path() { qputenv("PATH", value); }
    } restore{old_path};

    // Nothing anywhere: the message names every place looked in.
    for (const auto& [where, places] : {std::pair{portable, QDir::toNativeSeparators(exe_dir)},
                                        std::pair{packaged, QDir::toNativeSeparators(lib) + ", PATH"}}) {
        const kt::Result<QString> missing = kt::Locate_Updater(where);
        ASSERT_FALSE(missing.ok());
        EXPECT_TRUE(missing.error().message.endsWith("Looked in: " + places))
            << missing.error().message.toStdString();
        EXPECT_TRUE(missing.error().message.contains(kt::Updater_File_Name()));
        EXPECT_EQ(missing.error().kind, kt::Error_Kind::Not_Found);
    }

    // On the PATH only: found when installed, never in portable use.
    const QString path_updater = Write_Script(on_path + "/Ethernet_Update", "exit 0\n");
    // Find_Updater gives the path or an empty string, where Locate_Updater gives an error that
    // lists the places.
    EXPECT_EQ(kt::Find_Updater(packaged), path_updater);
    EXPECT_TRUE(kt::Find_Updater(portable).isEmpty());

    // The install folder comes before the PATH; a file that cannot be run
    // is passed over.
    QFile plain(lib + "/Ethernet_Update");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(kt::Find_Updater(packaged), path_updater);
    QFile::remove(lib + "/Ethernet_Update");
    const QString lib_updater = Write_Script(lib + "/Ethernet_Update", "exit 0\n");
    EXPECT_EQ(kt::Find_Updater(packaged), lib_updater);

    // In portable use the copy beside the executable is found, while PATH is never searched.
    const QString beside = Write_Script(exe_dir + "/Ethernet_Update", "exit 0\n");
    EXPECT_EQ(kt::Find_Updater(portable), beside);
}

TEST(Updater_Runner, Stops_Waiting_At_The_Limit_And_Leaves_The_Updater_Running) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pid_file = dir.filePath("pid");
    const QString program =
        Write_Script(dir.filePath("Ethernet_Update"), "echo $$ > '" + pid_file.toUtf8() + "'\nexec sleep 60\n");
    pid_t pid = 0;
    // Kill_At_End holds a reference to pid, which is filled in only after the run, so the sleeper
    // is killed however the test ends.
    struct Kill_At_End {
        pid_t& pid;
        ~Kill_At_End() {
            if (pid > 0) ::kill(pid, SIGKILL);
        }
    } cleanup{pid};

    qint64 elapsed = 0;
    {
        kt::Process_Updater_Runner runner;
        // With a 400 ms limit the runner must report Still_Running, although the script sleeps for
        // 60 s.
        const Waited run = Run_And_Wait(runner, program, QString(), 400);
        EXPECT_TRUE(run.returned_at_once);
        ASSERT_TRUE(run.outcome.has_value() && run.outcome->ok());
        EXPECT_EQ((*run.outcome)->end, kt::Updater_Outcome::End::Still_Running);
        elapsed = run.elapsed_ms;
    }
    // The wait lasts at least the limit and ends well before the script would.
    EXPECT_GE(elapsed, 400);
    EXPECT_LT(elapsed, 20000);

    // The script may not have written its pid yet, so the file is read up to 200 times 10 ms
    // apart, about 2 s.
    for (int i = 0; i < 200 && kt::test::Read_File(pid_file).trimmed().isEmpty(); ++i) QThread::msleep(10);
    pid = static_cast<pid_t>(kt::test::Read_File(pid_file).trimmed().toLong());
    // kill with signal 0 sends nothing; it only checks that the process still exists.
    ASSERT_GT(pid, 0);
    // Neither the end of the wait nor the end of the runner stopped it.
    EXPECT_EQ(::kill(pid, 0), 0);
}

TEST(Updater_Runner, Missing_Or_Unstartable_Updater_Is_Reported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString not_executable = dir.filePath("plain");
    ASSERT_TRUE(kt::test::Write_File(not_executable, "#!/bin/sh\nexit 0\n"));
    // One path names no file, the other a script without execute permission. Both must fail at
    // start with Not_Started and a message naming the path.
    for (const QString& program : {dir.filePath("Ethernet_Update"), not_executable}) {
        SCOPED_TRACE(program.toStdString());
        kt::Process_Updater_Runner runner;
        const Waited run = Run_And_Wait(runner, program, QString(), 60000);
        ASSERT_TRUE(run.outcome.has_value());
        ASSERT_FALSE(run.outcome->ok());
        const kt::Error& status = run.outcome->error();
        EXPECT_TRUE(status.message.startsWith("could not start")) << status.message.toStdString();
        EXPECT_TRUE(status.message.contains(QDir::toNativeSeparators(program)));
        EXPECT_EQ(status.kind, kt::Error_Kind::Not_Started);
    }
}
