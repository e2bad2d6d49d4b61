// Writing the images: both files in the bin folder, each replaced whole or
// not at all.
#include "config_dir.hpp"
#include "support/test_files.hpp"

#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kt::test {
namespace {

Compiled_Images Marked_Images(char mark) {
    return {QByteArray(Parameter_Image_Size, mark), QByteArray(Frame_Image_Size, mark)};
}

TEST(Write_Images, Writes_Both_Files_Into_Bin) {
    Config_Dir conf;
    const Compiled_Images images = conf.Compile();
    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), images).ok());
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank1.bin"), images.bank1);
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank2.bin"), images.bank2);
}

// A configuration without its bin folder (a fresh clone, a copy made by
// hand) gets one; a link in its place is never followed, whether it points
// to a folder or nowhere.
TEST(Write_Images, Missing_Bin_Folder_Is_Made_But_Never_Through_A_Link) {
    {
        Config_Dir conf;
        ASSERT_TRUE(QDir(conf.Path()).rmdir("bin"));
        const Status s = Write_Images(Configuration_Paths(conf.Path()), Marked_Images('a'));
        ASSERT_TRUE(s.ok()) << s.error().message.toStdString();
        EXPECT_TRUE(QFileInfo(conf.Path() + "/bin").isDir());
        EXPECT_FALSE(QFileInfo(conf.Path() + "/bin").isSymLink());
        EXPECT_EQ(Read_File(conf.Path() + "/bin/bank1.bin"), Marked_Images('a').bank1);
    }
    for (const bool target_exists : {true, false}) {
        Config_Dir conf;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target");
        if (target_exists) {
            ASSERT_TRUE(QDir().mkdir(target));
        }
        ASSERT_TRUE(QDir(conf.Path()).rmdir("bin"));
        ASSERT_TRUE(QFile::link(target, conf.Path() + "/bin"));
        const Status s = Write_Images(Configuration_Paths(conf.Path()), Marked_Images('b'));
        EXPECT_FALSE(s.ok()) << "link to " << (target_exists ? "a folder" : "nowhere");
        EXPECT_EQ(QFileInfo::exists(target), target_exists);
        EXPECT_FALSE(QFileInfo::exists(target + "/bank1.bin"));
        EXPECT_TRUE(QFileInfo(conf.Path() + "/bin").isSymLink());
    }
    // No configuration folder: nothing is made.
    QTemporaryDir root;
    const QString gone = root.filePath("gone");
    EXPECT_FALSE(Write_Images(Configuration_Paths(gone), Marked_Images('c')).ok());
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
        const Status s = Write_Images(Configuration_Paths(dir), Marked_Images('n'));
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
    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('o')).ok());
    const QByteArray old1 = Read_File(conf.Path() + "/bin/bank1.bin");
    const QByteArray old2 = Read_File(conf.Path() + "/bin/bank2.bin");

    // Too small for either file: bank1 fails, nothing is replaced.
    std::string message = Write_With_File_Size_Limit(conf.Path(), 1000);
    EXPECT_NE(message.find("bank1.bin"), std::string::npos) << message;
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank1.bin"), old1);
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank2.bin"), old2);

    // Room for bank1 only: bank2 fails, and the pair stays the old one,
    // with the system's reason in the message.
    message = Write_With_File_Size_Limit(conf.Path(), 4096);
    EXPECT_NE(message.find("bank2.bin"), std::string::npos) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank1.bin"), old1);
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank2.bin"), old2);
    EXPECT_EQ(QDir(conf.Path() + "/bin").entryList(QDir::Files | QDir::Hidden).size(),
              2);  // no temporary file left
}

// Anything but a regular file of an image's name is the user's: the compile
// refuses before it changes anything.
TEST(Write_Images, An_Image_Name_Held_By_A_Folder_Is_Refused_And_Nothing_Changes) {
    Config_Dir conf;
    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('o')).ok());
    const QString bin = conf.Path() + "/bin";
    ASSERT_TRUE(QFile::remove(bin + "/bank2.bin"));
    ASSERT_TRUE(QDir(bin).mkpath("bank2.bin/inside"));

    const Status s = Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n'));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.contains("bank2.bin")) << s.error().message.toStdString();
    EXPECT_TRUE(s.error().message.contains("not a regular file")) << s.error().message.toStdString();
    EXPECT_EQ(Read_File(bin + "/bank1.bin"), Marked_Images('o').bank1);
    EXPECT_TRUE(QFileInfo(bin + "/bank2.bin/inside").isDir());
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden), QStringList{"bank1.bin"});
    EXPECT_EQ(QDir(conf.Path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"bin"});
}

TEST(Write_Images, Without_An_Earlier_Bank1_A_Failing_Bank2_Leaves_No_Bank1) {
    Config_Dir conf;
    const QString bin = conf.Path() + "/bin";
    ASSERT_TRUE(QDir(bin).mkpath("bank2.bin/inside"));
    ASSERT_FALSE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n')).ok());
    EXPECT_TRUE(QDir(bin).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
        const QString link = conf.Path() + "/" + c.link;
        QFile::remove(link);
        if (QString(c.link) == "bin") {
            ASSERT_TRUE(QDir(conf.Path()).rmdir("bin"));
        }
        ASSERT_TRUE(QFile::link(target, link));

        const Status s = Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n'));
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().message.contains(c.shown)) << s.error().message.toStdString();
        EXPECT_TRUE(s.error().message.contains("symbolic link")) << s.error().message.toStdString();
        EXPECT_EQ(s.error().kind, Error_Kind::Not_A_File);
        if (target == victim) {
            EXPECT_TRUE(QDir(victim).entryList(QDir::Files).isEmpty());
        } else {
            EXPECT_EQ(Read_File(target), "mine");
        }
    }
}

void Make_File(const QString& path, const QByteArray& bytes = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only what an interrupted compile of this program leaves is removed; a
// user's copies beside the images stay, whatever their names.
TEST(Write_Images, Success_Removes_Leftover_Temporaries_Of_The_Images_Only) {
    Config_Dir conf;
    const QString bin = conf.Path() + "/bin";
    const QStringList leftovers = {".bank1.bin.AggfGh.kt40815-part", ".bank2.bin.yyHWu7.kt40815-part"};
    const QStringList kept = {"bank1.bin.AggfGh",
                              "bank1.bin.backup",
                              "bank2.bin.231214",
                              ".bank1.bin.AggfG.kt40815-part",
                              ".bank3.bin.AggfGh.kt40815-part",
                              "notes.txt"};
    for (const QString& name : leftovers + kept) {
        Make_File(bin + "/" + name, name.toUtf8());
    }
    // A folder of images a killed compile left beside bin, holding a file
    // put into bin while it ran: the file goes back into bin.
    const QString aside = conf.Path() + "/.bin.AbCd12.kt40815-part";
    ASSERT_TRUE(QDir().mkpath(aside));
    Make_File(aside + "/bank1.bin", Marked_Images('o').bank1);
    Make_File(aside + "/bank2.bin", Marked_Images('o').bank2);
    Make_File(aside + "/late.txt", "late");
    // Not the program's name: stays as it is.
    ASSERT_TRUE(QDir().mkpath(conf.Path() + "/bin.backup"));
    Make_File(conf.Path() + "/bin.backup/bank1.bin", "mine");

    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n')).ok());
    QStringList expected = kept + QStringList{"bank1.bin", "bank2.bin", "late.txt"};
    expected.sort();
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString& name : kept) {
        EXPECT_EQ(Read_File(bin + "/" + name), name.toUtf8()) << name.toStdString();
    }
    EXPECT_EQ(Read_File(bin + "/late.txt"), "late");
    EXPECT_EQ(QDir(conf.Path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"bin", "bin.backup"}));
    EXPECT_EQ(Read_File(conf.Path() + "/bin.backup/bank1.bin"), "mine");
}

// The state of a configuration folder after a compile stopped somewhere.
struct Stopped_State {
    char pair = '?';  // the mark both images carry, '?' when they differ or one is missing
    bool user_files_in_bin = false;
    bool folder_found = false;  // the user's folder, in bin or in a folder aside
};

Stopped_State State_Of(const QString& conf) {
    const QString bin = conf + "/bin";
    Stopped_State state;
    const QByteArray one = Read_File(bin + "/bank1.bin");
    const QByteArray two = Read_File(bin + "/bank2.bin");
    for (const char mark : {'o', 'n'}) {
        if (one == Marked_Images(mark).bank1 && two == Marked_Images(mark).bank2) state.pair = mark;
    }
    state.user_files_in_bin =
        Read_File(bin + "/bank1.bin.backup") == "mine" && Read_File(bin + "/notes.txt") == "notes";
    state.folder_found = QFileInfo(bin + "/old/kept.txt").isFile();
    for (const QString& aside :
         QDir(conf).entryList({".bin.*.kt40815-part"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        state.folder_found = state.folder_found || QFileInfo(conf + "/" + aside + "/old/kept.txt").isFile();
    }
    return state;
}

int Step_To_Stop_At = 0;
int Steps_Taken = 0;

void Stop_At_Step(const char*) {
    if (++Steps_Taken == Step_To_Stop_At) ::raise(SIGKILL);
}

// A compile killed (SIGKILL, in a child process) after each of its steps in
// turn: bin holds both images of one compile at every stop, the old pair
// or the new one, never a mix, and no file of the user's goes missing; the
// next compile clears what the stopped one left.
TEST(Write_Images, A_Compile_Killed_At_Any_Step_Leaves_One_Whole_Pair) {
    Config_Dir conf;
    const QString bin = conf.Path() + "/bin";
    Make_File(bin + "/bank1.bin.backup", "mine");
    Make_File(bin + "/notes.txt", "notes");
    ASSERT_TRUE(QDir(bin).mkpath("old"));
    Make_File(bin + "/old/kept.txt", "kept");

    int kills = 0;
    std::set<char> pairs_seen;
    for (int step = 1; step < 100; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('o')).ok());
        const Stopped_State before = State_Of(conf.Path());
        ASSERT_EQ(before.pair, 'o');
        ASSERT_TRUE(before.user_files_in_bin && QFileInfo(bin + "/old/kept.txt").isFile());
        ASSERT_EQ(QDir(conf.Path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"bin"});

        const pid_t pid = ::fork();
        if (pid == 0) {
            Step_To_Stop_At = step;
            image_write_hooks::Step = Stop_At_Step;
            const Status s = Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n'));
            _exit(s.ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            // Past the last step: the compile ran to its end.
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(State_Of(conf.Path()).pair, 'n');
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        const Stopped_State stopped = State_Of(conf.Path());
        EXPECT_NE(stopped.pair, '?') << "a mixed or missing image pair";
        pairs_seen.insert(stopped.pair);
        EXPECT_TRUE(stopped.user_files_in_bin);
        EXPECT_TRUE(stopped.folder_found);
    }
    EXPECT_GE(kills, 6);
    EXPECT_EQ(pairs_seen, (std::set<char>{'o', 'n'}));
    // The last compile cleared every folder a stopped one left.
    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n')).ok());
    EXPECT_EQ(QDir(conf.Path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"bin"});
    EXPECT_TRUE(QFileInfo(bin + "/old/kept.txt").isFile());
    QStringList expected{"bank1.bin", "bank1.bin.backup", "bank2.bin", "notes.txt"};
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// Restores the umask on the way out.
class Umask_Set {
public:
    explicit Umask_Set(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask_Set() { ::umask(saved_); }

private:
    mode_t saved_;
};

mode_t Mode_Of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The images are new files of the user's: 0666 less the umask, with the
// folder exchange and without it; bin keeps its own permissions.
TEST(Write_Images, Images_Follow_The_Umask_And_Bin_Keeps_Its_Mode) {
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange);
        Config_Dir conf;
        const QString bin = conf.Path() + "/bin";
        ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0750), 0);
        image_write_hooks::Without_Exchange = !exchange;
        for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{002}}) {
            SCOPED_TRACE(mask);
            Umask_Set umask(mask);
            ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n')).ok());
            EXPECT_EQ(Mode_Of(bin + "/bank1.bin"), 0666 & ~mask);
            EXPECT_EQ(Mode_Of(bin + "/bank2.bin"), 0666 & ~mask);
            EXPECT_EQ(Mode_Of(bin), 0750);
        }
        image_write_hooks::Without_Exchange = false;
    }
}

// Without the folder exchange the images are renamed in turn: the pair is
// written, the user's files stay, and nothing is left behind.
TEST(Write_Images, Without_The_Exchange_Writes_The_Pair_In_Turn) {
    Config_Dir conf;
    const QString bin = conf.Path() + "/bin";
    Make_File(bin + "/bank1.bin.backup", "mine");
    image_write_hooks::Without_Exchange = true;
    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('o')).ok());
    ASSERT_TRUE(Write_Images(Configuration_Paths(conf.Path()), Marked_Images('n')).ok());
    image_write_hooks::Without_Exchange = false;
    EXPECT_EQ(State_Of(conf.Path()).pair, 'n');
    EXPECT_EQ(Read_File(bin + "/bank1.bin.backup"), "mine");
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"bank1.bin", "bank1.bin.backup", "bank2.bin"}));
    EXPECT_EQ(QDir(conf.Path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"bin"});
}

}  // namespace
}  // namespace kt::test
