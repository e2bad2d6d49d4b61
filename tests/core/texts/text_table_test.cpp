// The table itself: English defaults and choosing a language.
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The catalogue as an independent "slot<TAB>text" listing of all 2500 slots.
QStringList Reference_Lines() {
    // The path is the KT_FIXTURES_DIR macro joined to the literal at compile time. If the open
    // fails, readAll gives nothing, the list ends up empty, and the caller's size check stops the
    // test.
    QFile file(QStringLiteral(KT_FIXTURES_DIR "/texts/English_reference.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Splitting on '\n' leaves one empty element after the final line end. Removing it leaves
    // exactly one entry per slot, which the caller compares with Text_Table_Size.
    EXPECT_EQ(lines.takeLast(), QString());  // the file ends with a line end
    return lines;
}

TEST(Default_Texts, Match_The_Reference_Listing_In_Every_Slot) {
    const QStringList lines = Reference_Lines();
    ASSERT_EQ(lines.size(), kt::Text_Table_Size);
    kt::Text_Table table;
    EXPECT_EQ(table.size(), 0);
    table.Set_Text(3, QStringLiteral("stale"));  // no slots yet: ignored
    // Loading the defaults fills every slot, so slot 3 must now read its reference text and not
    // "stale"; the loop below checks that with all the other slots.
    table.Load_Default_Texts();
    ASSERT_EQ(table.size(), kt::Text_Table_Size);
    for (int n = 0; n < kt::Text_Table_Size; ++n) {
        // section(u'\t', 1) takes everything after the first tab, so a text that itself holds a
        // tab still compares whole. Field 0 must equal the index, so a skipped or reordered row
        // fails at once.
        const QString expected = lines[n].section(u'\t', 1);
        ASSERT_EQ(lines[n].section(u'\t', 0, 0).toInt(), n);
        EXPECT_EQ(kt::Default_Text(n), expected) << "slot " << n;
        EXPECT_EQ(table.Text(n), expected) << "slot " << n;
    }
    // The expected text uses a UTF-16 escape, so the check does not depend on how this source file
    // is encoded.
    EXPECT_EQ(kt::Default_Text(1512), QString::fromUtf16(u"N\u00B0 Byte"));
    // Indexes below 0 and at Text_Table_Size, one past the last slot, give an empty string from
    // both Default_Text and Text.
    EXPECT_EQ(kt::Default_Text(-1), QString());
    EXPECT_EQ(kt::Default_Text(kt::Text_Table_Size), QString());
    EXPECT_EQ(table.Text(kt::Text_Table_Size), QString());
}

// Each test gets a new temporary folder, a LANGUAGE folder inside it and an unloaded table.
class Language_Choice : public ::testing::Test {
protected:
    void SetUp() override {
        language_dir_ = dir_.filePath(QStringLiteral("LANGUAGE"));
        ASSERT_TRUE(QDir().mkdir(language_dir_));
    }

    void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void Write_Language(const QString& name, const QByteArray& bytes) {
        Write(language_dir_ + u'/' + name + QStringLiteral(".lng"), bytes);
    }

    QTemporaryDir dir_;
    QString language_dir_;
    kt::Text_Table table_;
};

TEST_F(Language_Choice, Switching_Language_Starts_From_The_Defaults) {
    Write_Language(QStringLiteral("Deutsch"), "STR0 = Anfang\nSTR1 = Schritt 1\n");
    Write_Language(QStringLiteral("Italiano"), "STR0 = Inizio\n");
    QString language = QStringLiteral("Deutsch");
    kt::Load_Selected_Language(table_, language, language_dir_);
    EXPECT_EQ(language, QStringLiteral("Deutsch"));
    EXPECT_EQ(table_.Text(1), QStringLiteral("Schritt 1"));

    language = QStringLiteral("Italiano");
    // The Italian file has no STR1, so slot 1 must fall back to the English "Step 1" and not keep
    // "Schritt 1". This shows the table is reset to the defaults before each language is applied.
    kt::Load_Selected_Language(table_, language, language_dir_);
    EXPECT_EQ(table_.Text(0), QStringLiteral("Inizio"));
    EXPECT_EQ(table_.Text(1), QStringLiteral("Step 1"));
}

TEST_F(Language_Choice, Missing_Or_Unsafe_Language_Falls_Back_To_English) {
    // A file outside the language folder that an unsafe name would reach.
    Write(dir_.filePath(QStringLiteral("Outside.lng")), "STR0 = outside\n");
    // A folder named Folder.lng gives the name "Folder" a path that exists but is not a file, so
    // that name must also fall back.
    ASSERT_TRUE(QDir().mkdir(language_dir_ + QStringLiteral("/Folder.lng")));
    const char* names[] = {"Missing", "../Outside", "..", ".", "", "Folder"};
    // Each name is tried once without and once with an English.lng, because English also reads its
    // file when one is present.
    for (bool english_file : {false, true}) {
        if (english_file) {
            Write_Language(QStringLiteral("English"), "STR1 = English file\n");
        }
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + (english_file ? " with English.lng" : " without English.lng"));
            QString language = QString::fromUtf8(name);
            // Slot 5 is set to "stale" before every load, so a load that kept earlier contents
            // would be caught by the Step 5 check.
            table_.Set_Text(5, QStringLiteral("stale"));
            kt::Load_Selected_Language(table_, language, language_dir_);
            EXPECT_EQ(language, QStringLiteral("English"));
            EXPECT_EQ(table_.Text(0), QStringLiteral("Begin"));
            EXPECT_EQ(table_.Text(5), QStringLiteral("Step 5"));
            // When English.lng exists, its single line replaces slot 1 while slots 0 and 5 keep
            // the built-in defaults.
            EXPECT_EQ(table_.Text(1), english_file ? QStringLiteral("English file") : QStringLiteral("Step 1"));
        }
    }
}

TEST_F(Language_Choice, Temporary_Load_Shows_The_Chosen_Language) {
    Write_Language(QStringLiteral("Deutsch"), "STR0 = Anfang\n");
    // With English and Deutsch passed in that order, slot 0 ends up with the Deutsch text.
    kt::Load_Language_Temporarily(table_, QStringLiteral("English"), QStringLiteral("Deutsch"), language_dir_);
    EXPECT_EQ(table_.Text(0), QStringLiteral("Anfang"));
}

}  // namespace
