#include "core/update/updater_runner.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

// Writes an executable stand-in for the updater.
QString Write_Script(const QString& path, const QByteArray& body) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray Read_All(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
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
    const QString program = Write_Script(bin + "/Ethernet_Update", "pwd > marker\necho \"$#\" >> marker\nexit 3\n");

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    kt::Process_Updater_Runner runner;
    QElapsedTimer clock;
    clock.start();
    const kt::Status status = runner.Run(program, 60000);
    const qint64 elapsed = clock.elapsed();
    QDir::setCurrent(previous);

    ASSERT_TRUE(status.ok()) << status.error().message.toStdString();
    // An updater that ends at once, whatever its exit code, ends the wait at once.
    EXPECT_LT(elapsed, 30000);
    const QByteArray marker = Read_All(dir.filePath("marker"));
    EXPECT_EQ(marker, QDir(dir.path()).canonicalPath().toUtf8() + "\n0\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
}

TEST(Updater_Runner, Stops_Waiting_At_The_Limit_And_Leaves_The_Updater_Running) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pid_file = dir.filePath("pid");
    const QString program = Write_Script(dir.filePath("Ethernet_Update"),
                                         "echo $$ > '" + pid_file.toUtf8() + "'\nexec sleep 60\n");
    pid_t pid = 0;
    struct Kill_At_End {
        pid_t& pid;
        ~Kill_At_End() {
            if (pid > 0) ::kill(pid, SIGKILL);
        }
    } cleanup{pid};

    QElapsedTimer clock;
    clock.start();
    {
        kt::Process_Updater_Runner runner;
        const kt::Status status = runner.Run(program, 400);
        ASSERT_TRUE(status.ok()) << status.error().message.toStdString();
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 400);
    EXPECT_LT(elapsed, 20000);

    for (int i = 0; i < 200 && Read_All(pid_file).trimmed().isEmpty(); ++i) QThread::msleep(10);
    pid = static_cast<pid_t>(Read_All(pid_file).trimmed().toLong());
    ASSERT_GT(pid, 0);
    // Neither the end of the wait nor the end of the runner stopped it.
    EXPECT_EQ(::kill(pid, 0), 0);
}

TEST(Updater_Runner, Missing_Or_Unstartable_Updater_Is_Reported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString not_executable = dir.filePath("plain");
    {
        QFile f(not_executable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
    }
    for (const QString& program : {dir.filePath("Ethernet_Update"), not_executable}) {
        SCOPED_TRACE(program.toStdString());
        kt::Process_Updater_Runner runner;
        const kt::Status status = runner.Run(program, 60000);
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.error().message.startsWith("could not start")) << status.error().message.toStdString();
        EXPECT_TRUE(status.error().message.contains(QDir::toNativeSeparators(program)));
    }
}
