// Every reader of outside files against files that are not what they seem:
// FIFOs, folders, devices behind links and files far too big. Each must give
// an error that names the file and what is wrong, at once and without
// reading more than its limit.
#include "core/common/file_guard.hpp"
#include "core/common/xml_doc.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/image_dump.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"
#include "support/test_files.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kt {
namespace {

// A reader under test: the error message, or nullopt when it read the file.
using Reader = std::function<std::optional<QString>(const QString& path)>;

// Turns a Result into the Reader convention, so that every reader in the table can be checked the
// same way: nullopt on success, otherwise the error's message text.
template <typename T>
std::optional<QString> Message(const Result<T>& r) {
    return r ? std::nullopt : std::optional<QString>(r.error().message);
}

// Roots every document path in the "absent" subfolder, which is never created, and then points
// only the chosen one at the hostile file. 0 selects ParGen, 1 selects Receive_Frame, and any
// other value selects Send_Frame.
Configuration_Paths Paths_With(const QString& dir, const QString& hostile, int which) {
    Configuration_Paths paths(dir + "/absent");
    (which == 0 ? paths.ParGen : which == 1 ? paths.Receive_Frame : paths.Send_Frame) = hostile;
    return paths;
}

// name labels the trace, file_name is the name the hostile file is created under and must also
// appear in the error message, and read performs the read.
const struct Reader_Case {
    const char* name;
    const char* file_name;
    Reader read;
} Readers[] = {
    {"parameter document", "ParGen.xml", [](const QString& p) { return Message(Load_ParGen(p)); }},
    {"receive table", "Receive_Frame.xml", [](const QString& p) { return Message(Load_Receive_Table(p)); }},
    {"transmit table", "Send_Frame.xml", [](const QString& p) { return Message(Load_Transmit_Table(p)); }},
    {"compile, parameters", "ParGen.xml",
     [](const QString& p) { return Message(Compile_Configuration(Paths_With(QFileInfo(p).path(), p, 0))); }},
    {"compile, receive", "Receive_Frame.xml",
     [](const QString& p) { return Message(Compile_Configuration(Paths_With(QFileInfo(p).path(), p, 1))); }},
    {"compile, transmit", "Send_Frame.xml",
     [](const QString& p) { return Message(Compile_Configuration(Paths_With(QFileInfo(p).path(), p, 2))); }},
    {"language file", "Deutsch.lng",
     [](const QString& p) -> std::optional<QString> {
         // Default texts are loaded first. Load_Lng_File reports through a bool and an out-string,
         // which are adapted here to the Reader convention.
         Text_Table table;
         table.Load_Default_Texts();
         QString why;
         return table.Load_Lng_File(p, &why) ? std::nullopt : std::optional<QString>(why);
     }},
    {"image", "bank2.bin", [](const QString& p) { return Message(Read_Image_File(p)); }},
};

// Opens a FIFO for writing after a while and closes it again, so that a
// reader that waits on the FIFO ends (with the wrong answer) instead of
// hanging the test.
class Fifo_Releaser {
public:
    // The thread polls done_ every 20 ms for at most 3 s and then opens the path once for writing.
    // Under POSIX, a non-blocking open for writing on a FIFO with no reader fails at once, so the
    // open only releases a reader stuck opening the FIFO. Because O_TRUNC is not passed, the open
    // never shrinks the oversized file.
    explicit Fifo_Releaser(const QString& path)
        : thread_([this, native = QFile::encodeName(path)] {
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
              while (!done_ && std::chrono::steady_clock::now() < until) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
              const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    // Setting done_ cuts the wait short. join then blocks until the thread's single open has
    // finished, so no thread outlives the temporary folder.
    ~Fifo_Releaser() {
        done_ = true;
        thread_.join();
    }

private:
    // done_ is declared before thread_, so it is initialised before the thread starts reading it.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// make creates the hostile object at path and returns false if it could not. expected is the text
// the error message must contain.
struct Hostile {
    const char* name;
    const char* expected;  // part of the message
    std::function<bool(const QString& path)> make;
};

// Each hostile object is a FIFO, a folder, symbolic links to /dev/null and to /dev/zero, and a
// file one byte over the limit. The link cases expect "character device", so a reader must
// classify what the link points to. /dev/zero never reaches end of file, so only a bounded read
// finishes on it.
const Hostile Hostiles[] = {
    {"FIFO", "FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    {"folder", "folder", [](const QString& p) { return QDir().mkdir(p); }},
    {"link to a device", "character device", [](const QString& p) { return QFile::link("/dev/null", p); }},
    {"link to an endless device", "character device",
     [](const QString& p) { return QFile::link("/dev/zero", p); }},
    {"too big", "more than",
     [](const QString& p) {
         QFile f(p);
         // The file is resized to one byte past Max_Text_File_Bytes without writing any data, so
         // it takes no disk space where the filesystem supports holes. Every reader, including the
         // image reader, must refuse it.
         return f.open(QIODevice::WriteOnly) && f.resize(Max_Text_File_Bytes + 1);  // sparse
     }},
};

// This runs 8 readers × 5 hostile objects = 40 cases. Each case gets a fresh temporary folder, so
// the file name is never already taken.
TEST(Hostile_Files, Every_Reader_Refuses_What_Is_Not_A_Plain_File_Of_Sane_Size) {
    for (const Reader_Case& reader : Readers) {
        for (const Hostile& hostile : Hostiles) {
            SCOPED_TRACE(std::string(reader.name) + " / " + hostile.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(reader.file_name);
            // An ASSERT here ends the whole test, because a missing hostile object would make
            // every later check meaningless.
            ASSERT_TRUE(hostile.make(path));
            std::optional<QString> message;
            {
                // The releaser's scope closes before the checks, so its thread has been joined by
                // the time the message is examined.
                Fifo_Releaser releaser(path);
                message = reader.read(path);
            }
            ASSERT_TRUE(message.has_value());
            EXPECT_TRUE(message->contains(reader.file_name)) << message->toStdString();
            EXPECT_TRUE(message->contains(hostile.expected)) << message->toStdString();
        }
    }
}

// A link is refused for what it points to, not for being a link: a link to a regular file loads
// normally. J1939_ID is read back as the string "7".
TEST(Hostile_Files, A_Link_To_A_Regular_File_Is_Read) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.xml");
    ASSERT_TRUE(test::Write_File(real, "<Par_Gen><J1939_ID>7</J1939_ID></Par_Gen>"));
    ASSERT_TRUE(QFile::link(real, dir.filePath("ParGen.xml")));
    const Result<ParGen_Parameters> p = Load_ParGen(dir.filePath("ParGen.xml"));
    ASSERT_TRUE(p.ok()) << p.error().message.toStdString();
    EXPECT_EQ(p->J1939_ID, "7");
}

// The limit is inclusive. A 5-byte file passes with a limit of 5 and fails with a limit of 4.
TEST(Hostile_Files, Bounded_Read_Takes_A_File_Of_Exactly_The_Limit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(test::Write_File(path, "12345"));
    const Result<QByteArray> exact = Read_File_Bounded(path, 5);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(*exact, "12345");
    EXPECT_FALSE(Read_File_Bounded(path, 4).ok());
}

// The kind of a refused read is what callers branch on, not the message.
TEST(Hostile_Files, Bounded_Read_Names_The_Kind_Of_Error) {
    // The cases are a missing file and a path below a missing entry (both Not_Found), the folder
    // itself (Not_A_File), and the 5-byte file with a limit of 4 (Too_Large).
    QTemporaryDir dir;
    const QString file = dir.filePath("f");
    ASSERT_TRUE(test::Write_File(file, "12345"));
    const struct {
        QString path;
        qint64 limit;
        Error_Kind kind;
    } cases[] = {
        {dir.filePath("absent"), 100, Error_Kind::Not_Found},
        {dir.filePath("absent/below"), 100, Error_Kind::Not_Found},
        {dir.path(), 100, Error_Kind::Not_A_File},
        {file, 4, Error_Kind::Too_Large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Result<QByteArray> read = Read_File_Bounded(c.path, c.limit);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, c.kind);
    }
}

// Saving a document must not follow a link placed where the document goes.
TEST(Hostile_Files, Document_Saves_Refuse_A_Link_In_Place_Of_The_Document) {
    // Each save writes to a name in conf that is a link to a victim file in a separate folder. The
    // save must fail, the message must name both the file and "symbolic link", and the victim must
    // still read "mine".
    const struct {
        const char* file_name;
        std::function<Status(const QString&)> save;
    } saves[] = {
        {"ParGen.xml", [](const QString& p) { return Save_ParGen(p, ParGen_Parameters{}); }},
        {"Receive_Frame.xml", [](const QString& p) { return Save_Receive_Table(p, Receive_Table{}); }},
        {"Send_Frame.xml", [](const QString& p) { return Save_Transmit_Table(p, Transmit_Table{}); }},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.file_name);
        QTemporaryDir conf;
        QTemporaryDir outside;
        const QString victim = outside.filePath("victim");
        ASSERT_TRUE(test::Write_File(victim, "mine"));
        ASSERT_TRUE(QFile::link(victim, conf.filePath(save.file_name)));
        const Status s = save.save(conf.filePath(save.file_name));
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().message.contains(save.file_name)) << s.error().message.toStdString();
        EXPECT_TRUE(s.error().message.contains("symbolic link")) << s.error().message.toStdString();
        // The victim is read back to prove that nothing was written through the link.
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "mine");
    }
}

}  // namespace
}  // namespace kt
