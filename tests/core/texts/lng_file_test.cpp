// Whole language files: encodings, line ends, overlaying onto the table.
#include "core/texts/lng_file.hpp"
#include "core/texts/text_table.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Utf16_Bytes(const QString& text, bool big_endian) {
    QByteArray bytes = big_endian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(big_endian ? high : low);
        bytes.append(big_endian ? low : high);
    }
    return bytes;
}

class Lng_File : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) {
        QString path = dir_.filePath(QStringLiteral("Test.lng"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
    kt::Text_Table table_;
};

struct Encoding_Case {
    const char* name;
    QByteArray bytes;
    const char16_t* slot_1;
};

TEST_F(Lng_File, Byte_Order_Mark_Selects_The_Encoding_Else_Windows_1252) {
    // Slot 1 in a euro sign, an e acute, a CJK character and a surrogate pair
    // covers every byte length of the Unicode encodings.
    const QString text = QString::fromUtf16(u"STR1 = \u20AC \u00E9 \u4E2D \U0001F600\r\nSTR2 = two\r\n");
    const Encoding_Case cases[] = {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), u"\u20AC \u00E9 \u4E2D \U0001F600"},
        {"UTF-16 LE", Utf16_Bytes(text, false), u"\u20AC \u00E9 \u4E2D \U0001F600"},
        {"UTF-16 BE", Utf16_Bytes(text, true), u"\u20AC \u00E9 \u4E2D \U0001F600"},
        // Without a mark every byte is one Windows-1252 character, including
        // the undefined 0x81 and the 0x80..0x9F range that differs from Latin-1.
        {"Windows-1252", QByteArray("STR1 = \x80 \xE9 \x81\x8A\x9F\xFF\r\nSTR2 = two\r\n"),
         u"\u20AC \u00E9 \u0081\u0160\u0178\u00FF"},
        // UTF-8 without a mark is not guessed.
        {"UTF-8 without mark", QByteArray("STR1 = \xC3\xA9\nSTR2 = two\n"), u"\u00C3\u00A9"},
    };
    for (const Encoding_Case& c : cases) {
        SCOPED_TRACE(c.name);
        table_.Load_Default_Texts();
        ASSERT_TRUE(table_.Load_Lng_File(Write(c.bytes)));
        EXPECT_EQ(table_.Text(1), QString::fromUtf16(c.slot_1));
        EXPECT_EQ(table_.Text(2), QStringLiteral("two"));
    }
}

TEST_F(Lng_File, Every_Line_End_Separates_Lines) {
    table_.Load_Default_Texts();
    ASSERT_TRUE(
        table_.Load_Lng_File(Write("STR1 = \xB6"
                                   "a \xB6\r\nSTR2 = \xB6"
                                   "b \xB6\nSTR3 = \xB6"
                                   "c \xB6\rSTR4 = \xB6"
                                   "d \xB6\n\r\r\nSTR5 = e")));
    EXPECT_EQ(table_.Text(1), QStringLiteral("a "));
    EXPECT_EQ(table_.Text(2), QStringLiteral("b "));
    EXPECT_EQ(table_.Text(3), QStringLiteral("c "));
    EXPECT_EQ(table_.Text(4), QStringLiteral("d "));
    EXPECT_EQ(table_.Text(5), QStringLiteral("e"));
}

TEST_F(Lng_File, Overlays_Only_The_Slots_It_Sets_And_Later_Lines_Win) {
    table_.Load_Default_Texts();
    table_.Set_Text(20, QStringLiteral("kept"));
    ASSERT_TRUE(
        table_.Load_Lng_File(Write("[Header]\nSTR5 = first\nbroken line\nSTR5 = second\nSTR12 = Hallo\n")));
    EXPECT_EQ(table_.Text(5), QStringLiteral("second"));
    EXPECT_EQ(table_.Text(12), QStringLiteral("Hallo"));
    EXPECT_EQ(table_.Text(20), QStringLiteral("kept"));
    EXPECT_EQ(table_.Text(0), QStringLiteral("Begin"));
    EXPECT_EQ(table_.size(), kt::Text_Table_Size);
}

TEST_F(Lng_File, Unreadable_File_Leaves_The_Table_And_Reports_False) {
    table_.Load_Default_Texts();
    table_.Set_Text(5, QStringLiteral("mine"));
    EXPECT_FALSE(table_.Load_Lng_File(dir_.filePath(QStringLiteral("Missing.lng"))));
    EXPECT_FALSE(table_.Load_Lng_File(dir_.path()));  // a folder is not a file
    EXPECT_EQ(table_.Text(5), QStringLiteral("mine"));
    EXPECT_EQ(table_.size(), kt::Text_Table_Size);
}

TEST(Lng_Decode, Odd_Trailing_Byte_Of_Utf16_Is_Dropped) {
    EXPECT_EQ(kt::Decode_Lng_Bytes(QByteArray("\xFF\xFE"
                                              "A\0B",
                                              5)),
              QStringLiteral("A"));
    EXPECT_EQ(kt::Decode_Lng_Bytes(QByteArray("\xFF\xFE", 2)), QString());
    EXPECT_EQ(kt::Decode_Lng_Bytes(QByteArray()), QString());
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// The address space this process uses now, from /proc/self/status.
long long Address_Space_Bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
    }
    return -1;
}

// A file of nothing but line ends, as large as a language file may be,
// loads in a child whose address space may grow by only 12 times the file
// size: the loader keeps no list of the lines.
TEST(Lng_File_Memory, Line_Ends_Cost_No_Memory_Per_Line) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Lines.lng");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(qsizetype{1024} * 1024, '\n');
        for (int i = 0; i < 15; ++i) ASSERT_EQ(f.write(block), block.size());
        ASSERT_TRUE(f.write("STR7 = seven\n") > 0);
    }
    const long long now = Address_Space_Bytes();
    ASSERT_GT(now, 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlim_t limit = static_cast<rlim_t>(now + 12LL * 16 * 1024 * 1024);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_AS, &small);
        kt::Text_Table table;
        table.Load_Default_Texts();
        const bool ok = table.Load_Lng_File(path) && table.Text(7) == QStringLiteral("seven");
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

}  // namespace
#endif
