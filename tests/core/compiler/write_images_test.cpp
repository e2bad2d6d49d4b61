// Writing the images: both files in the bin folder, each replaced whole or
// not at all.
#include "config_dir.hpp"

#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kt::test {
namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

Compiled_Images Marked_Images(char mark) {
    return {QByteArray(Parameter_Image_Size, mark), QByteArray(Frame_Image_Size, mark)};
}

TEST(Write_Images, Writes_Both_Files_Into_Bin) {
    Config_Dir conf;
    const Compiled_Images images = conf.compile();
    ASSERT_TRUE(Write_Images(conf.path(), images).ok());
    EXPECT_EQ(Read(conf.path() + "/bin/bank1.bin"), images.bank1);
    EXPECT_EQ(Read(conf.path() + "/bin/bank2.bin"), images.bank2);
}

// A configuration without its bin folder (a fresh clone, a copy made by
// hand) gets one; a link in its place is never followed, whether it points
// to a folder or nowhere.
TEST(Write_Images, Missing_Bin_Folder_Is_Made_But_Never_Through_A_Link) {
    {
        Config_Dir conf;
        ASSERT_TRUE(QDir(conf.path()).rmdir("bin"));
        const Status s = Write_Images(conf.path(), Marked_Images('a'));
        ASSERT_TRUE(s.ok()) << s.error().message.toStdString();
        EXPECT_TRUE(QFileInfo(conf.path() + "/bin").isDir());
        EXPECT_FALSE(QFileInfo(conf.path() + "/bin").isSymLink());
        EXPECT_EQ(Read(conf.path() + "/bin/bank1.bin"), Marked_Images('a').bank1);
    }
    for (const bool target_exists : {true, false}) {
        Config_Dir conf;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target");
        if (target_exists) {
            ASSERT_TRUE(QDir().mkdir(target));
        }
        ASSERT_TRUE(QDir(conf.path()).rmdir("bin"));
        ASSERT_TRUE(QFile::link(target, conf.path() + "/bin"));
        const Status s = Write_Images(conf.path(), Marked_Images('b'));
        EXPECT_FALSE(s.ok()) << "link to " << (target_exists ? "a folder" : "nowhere");
        EXPECT_EQ(QFileInfo::exists(target), target_exists);
        EXPECT_FALSE(QFileInfo::exists(target + "/bank1.bin"));
        EXPECT_TRUE(QFileInfo(conf.path() + "/bin").isSymLink());
    }
    // No configuration folder: nothing is made.
    QTemporaryDir root;
    const QString gone = root.filePath("gone");
    EXPECT_FALSE(Write_Images(gone, Marked_Images('c')).ok());
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// Runs Write_Images in a child process whose files may not grow beyond
// `limit` bytes, so the write really fails on the disk side. Returns the
// child's message ("" when the write succeeded).
std::string Write_With_File_Size_Limit(const QString& dir, rlim_t limit) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        const Status s = Write_Images(dir, Marked_Images('n'));
        const std::string message = s.ok() ? std::string() : s.error().message.toStdString();
        if (write(fds[1], message.data(), message.size()) < 0) {
            _exit(2);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return message;
}

TEST(Write_Images, Failed_Write_Keeps_The_Earlier_File_Whole) {
    Config_Dir conf;
    ASSERT_TRUE(Write_Images(conf.path(), Marked_Images('o')).ok());
    const QByteArray old1 = Read(conf.path() + "/bin/bank1.bin");
    const QByteArray old2 = Read(conf.path() + "/bin/bank2.bin");

    // Too small for either file: bank1 fails, nothing is replaced.
    std::string message = Write_With_File_Size_Limit(conf.path(), 1000);
    EXPECT_NE(message.find("bank1.bin"), std::string::npos) << message;
    EXPECT_EQ(Read(conf.path() + "/bin/bank1.bin"), old1);
    EXPECT_EQ(Read(conf.path() + "/bin/bank2.bin"), old2);

    // Room for bank1 only: bank2 fails, and the pair stays the old one,
    // with the system's reason in the message.
    message = Write_With_File_Size_Limit(conf.path(), 4096);
    EXPECT_NE(message.find("bank2.bin"), std::string::npos) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(Read(conf.path() + "/bin/bank1.bin"), old1);
    EXPECT_EQ(Read(conf.path() + "/bin/bank2.bin"), old2);
    EXPECT_EQ(QDir(conf.path() + "/bin").entryList(QDir::Files).size(), 2);  // no temporary file left
}

TEST(Write_Images, Bank2_That_Cannot_Take_Its_Place_Puts_The_Earlier_Bank1_Back) {
    Config_Dir conf;
    ASSERT_TRUE(Write_Images(conf.path(), Marked_Images('o')).ok());
    // A folder with content where bank2.bin belongs: the rename onto it fails
    // after bank1.bin has already been renamed.
    const QString bin = conf.path() + "/bin";
    ASSERT_TRUE(QFile::remove(bin + "/bank2.bin"));
    ASSERT_TRUE(QDir(bin).mkpath("bank2.bin/inside"));

    const Status s = Write_Images(conf.path(), Marked_Images('n'));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.contains("bank2.bin")) << s.error().message.toStdString();
    EXPECT_EQ(Read(bin + "/bank1.bin"), Marked_Images('o').bank1);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files), QStringList{"bank1.bin"});  // nothing else left
}

TEST(Write_Images, Without_An_Earlier_Bank1_A_Failing_Bank2_Leaves_No_Bank1) {
    Config_Dir conf;
    const QString bin = conf.path() + "/bin";
    ASSERT_TRUE(QDir(bin).mkpath("bank2.bin/inside"));
    ASSERT_FALSE(Write_Images(conf.path(), Marked_Images('n')).ok());
    EXPECT_TRUE(QDir(bin).entryList(QDir::Files).isEmpty());
}

// A configuration folder from someone else may hold links that lead out of
// it; a compile must not write through them.
TEST(Write_Images, Refuses_To_Write_Through_Links) {
    const struct {
        const char* link;  // below the configuration folder
        const char* shown;
    } cases[] = {
        {"bin", "bin"},
        {"bin/bank1.bin", "bank1.bin"},
        {"bin/bank2.bin", "bank2.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Config_Dir conf;
        QTemporaryDir outside;
        const QString victim = outside.filePath("victim");
        ASSERT_TRUE(QDir(outside.path()).mkdir("victim"));
        const QString target = QString(c.link) == "bin" ? victim : victim + "/file";
        if (target != victim) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        const QString link = conf.path() + "/" + c.link;
        QFile::remove(link);
        if (QString(c.link) == "bin") {
            ASSERT_TRUE(QDir(conf.path()).rmdir("bin"));
        }
        ASSERT_TRUE(QFile::link(target, link));

        const Status s = Write_Images(conf.path(), Marked_Images('n'));
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().message.contains(c.shown)) << s.error().message.toStdString();
        EXPECT_TRUE(s.error().message.contains("symbolic link")) << s.error().message.toStdString();
        EXPECT_EQ(s.error().kind, Error_Kind::Not_A_File);
        if (target == victim) {
            EXPECT_TRUE(QDir(victim).entryList(QDir::Files).isEmpty());
        } else {
            EXPECT_EQ(Read(target), "mine");
        }
    }
}

TEST(Write_Images, Success_Removes_Leftover_Temporaries_Of_The_Images_Only) {
    Config_Dir conf;
    const QString bin = conf.path() + "/bin";
    const QStringList leftovers = {"bank1.bin.AggfGh", "bank2.bin.yyHWu7"};
    const QStringList kept = {"bank1.bin.AggfG", "bank1.bin.AggfGhx", "bank1.bin.Agg_Gh", "bank3.bin.AggfGh",
                              "notes.txt"};
    for (const QString& name : leftovers + kept) {
        QFile f(bin + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(Write_Images(conf.path(), Marked_Images('n')).ok());
    QStringList expected = kept + QStringList{"bank1.bin", "bank2.bin"};
    expected.sort();
    EXPECT_EQ(QDir(bin).entryList(QDir::Files, QDir::Name), expected);
}

}  // namespace
}  // namespace kt::test
