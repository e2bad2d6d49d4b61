// The writer lock of a folder and the stamp that tells a save whether the
// file is still the one that was read.
#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "core/common/folder_lock.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(Folder_Lock, A_Second_Writer_Waits_A_Bounded_Time_Then_Fails_With_The_Folder_Named) {
    QTemporaryDir dir;
    std::optional<kt::Result<kt::Folder_Lock>> first(kt::Folder_Lock::Take(dir.path()));
    ASSERT_TRUE(first->ok());

    // Another thread's writer (a lock of its own, as another program's).
    const auto began = std::chrono::steady_clock::now();
    kt::Result<kt::Folder_Lock> second = kt::Folder_Lock::Take(dir.path(), 300ms);
    const auto waited = std::chrono::steady_clock::now() - began;
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().kind, kt::Error_Kind::Busy);
    EXPECT_TRUE(second.error().message.contains(dir.path())) << second.error().message.toStdString();
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 3s);

    // It gets the lock as soon as the first one lets go within its wait.
    std::atomic<bool> got{false};
    std::thread waiter([&] { got = kt::Folder_Lock::Take(dir.path(), 5s).ok(); });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(got);
    first.reset();
    waiter.join();
    EXPECT_TRUE(got);
}

TEST(Folder_Lock, A_Writer_That_Dies_Leaves_No_Stale_Lock) {
    QTemporaryDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while holding the lock: no release, no destructor.
        kt::Result<kt::Folder_Lock> held = kt::Folder_Lock::Take(dir.path());
        _exit(held.ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(kt::Folder_Lock::Take(dir.path(), 100ms).ok());
}

TEST(Folder_Lock, A_Folder_That_Is_Not_There_Is_An_Error) {
    QTemporaryDir dir;
    const kt::Result<kt::Folder_Lock> lock = kt::Folder_Lock::Take(dir.filePath("gone"), 100ms);
    ASSERT_FALSE(lock.ok());
    EXPECT_EQ(lock.error().kind, kt::Error_Kind::Write_Failed);
}

TEST(File_Stamp, A_Change_Since_Reading_Is_Found_Whatever_It_Is) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Receive_Frame.xml");
    const kt::Result<kt::File_Stamp> absent = kt::Stamp_File(path);
    ASSERT_TRUE(absent.ok());
    EXPECT_TRUE(kt::Check_Unchanged(path, *absent).ok());

    Put(path, "<a x=\"1\"/>");
    const kt::Status created = kt::Check_Unchanged(path, *absent);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error().kind, kt::Error_Kind::Changed);
    EXPECT_TRUE(created.error().message.contains("Receive_Frame.xml"));

    const kt::Result<kt::File_Stamp> read = kt::Stamp_File(path);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(kt::Check_Unchanged(path, *read).ok());
    // Same size, same folder entry: only the bytes tell.
    Put(path, "<a x=\"2\"/>");
    EXPECT_EQ(kt::Check_Unchanged(path, *read).error().kind, kt::Error_Kind::Changed);
    QFile::remove(path);
    EXPECT_EQ(kt::Check_Unchanged(path, *read).error().kind, kt::Error_Kind::Changed);
}

TEST(File_Stamp, Load_Stamped_Gives_The_Stamp_Of_The_Bytes_It_Read) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    Put(path, "first");
    int loads = 0;
    // The first load is overtaken by another writer: it is read again.
    const auto load = [&](const QString& p) -> kt::Result<QByteArray> {
        const kt::Result<QByteArray> bytes = kt::Read_File_Bounded(p);
        if (++loads == 1) Put(p, "second");
        return bytes;
    };
    const auto stamped = kt::Load_Stamped(path, load);
    ASSERT_TRUE(stamped.ok());
    EXPECT_EQ(stamped->value, "second");
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(kt::Check_Unchanged(path, stamped->stamp).ok());
}

}  // namespace
