// Writing the images: both files in the bin folder, each replaced whole or
// not at all.
#include "config_dir.hpp"

#include <QFileInfo>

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

TEST(Write_Images, Missing_Bin_Folder_Is_An_Error_And_Not_Created) {
    Config_Dir conf;
    ASSERT_TRUE(QDir(conf.path()).rmdir("bin"));
    const Status s = Write_Images(conf.path(), Marked_Images('a'));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.contains("bank1.bin")) << s.error().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(conf.path() + "/bin"));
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

    // Room for bank1 only: bank1 is new, bank2 fails and keeps its old bytes.
    message = Write_With_File_Size_Limit(conf.path(), 4096);
    EXPECT_NE(message.find("bank2.bin"), std::string::npos) << message;
    EXPECT_EQ(Read(conf.path() + "/bin/bank1.bin"), Marked_Images('n').bank1);
    EXPECT_EQ(Read(conf.path() + "/bin/bank2.bin"), old2);
    EXPECT_EQ(QDir(conf.path() + "/bin").entryList(QDir::Files).size(), 2);  // no temporary file left
}

}  // namespace
}  // namespace kt::test
