#include "core/common/atomic_save.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray Read_All(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Makes every write past `bytes` fail with EFBIG for the lifetime of the
// object, the way a full disk or a quota would, and restores the limit after.
class File_Size_Limit {
public:
    explicit File_Size_Limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~File_Size_Limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST(Atomic_Save, Replaces_The_File) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bin");
    ASSERT_TRUE(kt::Save_File_Atomic(path, "first").ok());
    ASSERT_TRUE(kt::Save_File_Atomic(path, "second").ok());
    EXPECT_EQ(Read_All(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.bin"});  // no temporary left
}

TEST(Atomic_Save, Failed_Write_Keeps_The_Earlier_File_Whole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bank2.bin");
    ASSERT_TRUE(kt::Save_File_Atomic(path, "earlier image").ok());

    kt::Status status;
    {
        File_Size_Limit limit(1024);
        // Small enough to sit in the write buffer: the failure only shows at
        // the final flush, which is where a truncated file could slip through.
        status = kt::Save_File_Atomic(path, QByteArray(4000, 'x'));
    }
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().message.contains("bank2.bin")) << status.error().message.toStdString();
    EXPECT_EQ(Read_All(path), "earlier image");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bank2.bin"});

    {
        File_Size_Limit limit(1024);
        status = kt::Save_File_Atomic(path, QByteArray(100000, 'y'));
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(Read_All(path), "earlier image");
}

TEST(Atomic_Save, Missing_Folder_Is_An_Error) {
    QTemporaryDir dir;
    const kt::Status status = kt::Save_File_Atomic(dir.filePath("no-such/bin/bank1.bin"), "x");
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().message.contains("bank1.bin"));
}

}  // namespace

namespace {

// An interrupted save leaves "<file>.XXXXXX" beside the file; the next
// successful save of that file clears them and nothing else.
TEST(Atomic_Save, Success_Removes_Leftovers_Of_The_Same_File_Only) {
    QTemporaryDir dir;
    const QStringList leftovers = {"Zelkor.xml.AggfGh", "Zelkor.xml.a1B2c3"};
    const QStringList kept = {"Zelkor.xml.AggfG", "Zelkor.xml.AggfGh.x", "Zelkor.xml.Agg-Gh", "Other.xml.AggfGh",
                              "Zelkor.xmlAggfGhh"};
    for (const QString& name : leftovers + kept) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A link of a leftover's name stays too, and so does its target.
    ASSERT_TRUE(QFile::link(dir.filePath("Other.xml.AggfGh"), dir.filePath("Zelkor.xml.LinkEd")));
    ASSERT_TRUE(kt::Save_File_Atomic(dir.filePath("Zelkor.xml"), "<a/>").ok());
    QStringList expected = kept + QStringList{"Zelkor.xml", "Zelkor.xml.LinkEd"};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name), expected);
}

}  // namespace

namespace {

// A file made piece by piece: a write that fails part way, or a maker that
// gives up, leaves the earlier file whole.
TEST(Atomic_Save, Piecewise_Save_Keeps_The_Earlier_File_When_It_Fails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("replay.csv");
    ASSERT_TRUE(kt::Save_File_Atomic(path, "earlier csv").ok());

    const auto pieces = [](int count) {
        return [count](const kt::Save_Sink& put) {
            for (int i = 0; i < count; ++i) {
                if (!put(QByteArray(1000, 'z'))) break;
            }
            return kt::Status::success();
        };
    };
    kt::Status status;
    {
        File_Size_Limit limit(4096);
        status = kt::Save_File_Atomic(path, pieces(100));
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, kt::Error_Kind::Write_Failed);
    EXPECT_EQ(Read_All(path), "earlier csv");

    status = kt::Save_File_Atomic(path, [](const kt::Save_Sink& put) {
        put("half a file");
        return kt::Status(kt::Error{"the trace broke off"});
    });
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "the trace broke off");
    EXPECT_EQ(Read_All(path), "earlier csv");

    ASSERT_TRUE(kt::Save_File_Atomic(path, pieces(3)).ok());
    EXPECT_EQ(Read_All(path), QByteArray(3000, 'z'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"replay.csv"});
}

}  // namespace
