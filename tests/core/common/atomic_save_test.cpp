#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "support/fifo_swap.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.bin"});  // no temporary left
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bank2.bin"});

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

// An interrupted save leaves ".<file>.XXXXXX.kt40815-part" beside the
// file; the next successful save of that file clears them, and nothing a
// person would name a copy, however much it looks like a random suffix.
TEST(Atomic_Save, Success_Removes_Leftovers_Of_The_Same_File_Only) {
    QTemporaryDir dir;
    const QStringList leftovers = {".Zelkor.xml.AggfGh.kt40815-part", ".Zelkor.xml.a1B2c3.kt40815-part"};
    const QStringList kept = {// A user's own copies.
                              "Zelkor.xml.backup", "Zelkor.xml.231214", "Zelkor.xml.AggfGh", "ParGen.xml.backup",
                              // Near misses of the program's own name.
                              ".Zelkor.xml.AggfG.kt40815-part", ".Zelkor.xml.Agg-Gh.kt40815-part",
                              ".Zelkor.xml.AggfGh.kt40815-partx", "Zelkor.xml.AggfGh.kt40815-part",
                              ".Other.xml.AggfGh.kt40815-part", ".Zelkor.xmlAggfGhh.kt40815-part"};
    for (const QString& name : leftovers + kept) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A link of a leftover's name stays too, and so does its target.
    ASSERT_TRUE(QFile::link(dir.filePath("ParGen.xml.backup"), dir.filePath(".Zelkor.xml.LinkEd.kt40815-part")));
    ASSERT_TRUE(kt::Save_File_Atomic(dir.filePath("Zelkor.xml"), "<a/>").ok());
    QStringList expected = kept + QStringList{"Zelkor.xml", ".Zelkor.xml.LinkEd.kt40815-part"};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), expected);
}

// Restores the umask on the way out.
class Umask_Set {
public:
    explicit Umask_Set(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask_Set() { ::umask(saved_); }

private:
    mode_t saved_;
};

// A new file follows the umask; a replaced file keeps its own bits.
TEST(Atomic_Save, New_Files_Follow_The_Umask_And_Replaced_Ones_Keep_Their_Mode) {
    QTemporaryDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}}) {
        SCOPED_TRACE(mask);
        const QString path = dir.filePath(QStringLiteral("new-%1.xml").arg(mask));
        {
            Umask_Set umask(mask);
            ASSERT_TRUE(kt::Save_File_Atomic(path, "<a/>").ok());
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    }
    const QString kept = dir.filePath("kept.xml");
    ASSERT_TRUE(kt::Save_File_Atomic(kept, "<a/>").ok());
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    {
        Umask_Set umask(0);
        ASSERT_TRUE(kt::Save_File_Atomic(kept, "<b/>").ok());
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640);
    EXPECT_EQ(Read_All(kept), "<b/>");
}

// A link (a settings file kept elsewhere) is followed: the file it leads to
// gets the new text and the link stays a link.
TEST(Atomic_Save, Follows_A_Link_And_Keeps_It) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    const QString target = dir.filePath("elsewhere/Zelkor.xml");
    ASSERT_TRUE(kt::Save_File_Atomic(target, "old").ok());
    const QString link = dir.filePath("Zelkor.xml");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(kt::Save_File_Atomic(link, "new").ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read_All(target), "new");
    EXPECT_EQ(QDir(dir.filePath("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"Zelkor.xml"});
}

}  // namespace

namespace {

// The opening every reader of outside files shares: never waits on a FIFO,
// also one put in the file's place at any moment, and gives the file open
// in blocking mode at its start.
TEST(Open_Regular_File, Opens_Without_Waiting_And_Checks_The_Open_File) {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.log");
    EXPECT_FALSE(kt::test::Blocks_On_Swapped_Fifo(
        path, "text",
        [&] {
            QFile file;
            const kt::Status opened = kt::Open_Regular_File(path, file, 100);
            if (opened) {
                EXPECT_EQ(file.readAll(), "text");
            } else {
                EXPECT_EQ(opened.error().kind, kt::Error_Kind::Not_A_File)
                    << opened.error().message.toStdString();
            }
        },
        30000));

    QFile file;
    const kt::Status too_large = kt::Open_Regular_File(dir.filePath("trace.log.regular"), file, 3);
    ASSERT_FALSE(too_large.ok());
    EXPECT_EQ(too_large.error().kind, kt::Error_Kind::Too_Large);
    const kt::Status missing = kt::Open_Regular_File(dir.filePath("none"), file, 3);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, kt::Error_Kind::Not_Found);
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
