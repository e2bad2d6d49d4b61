// Which language files the Options window offers, and their flags.
#include "core/texts/language_list.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates an empty file; a failed open ends only this helper, with the test marked failed.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(Language_List, lists_writable_lng_files_of_a_folder_sorted_by_name) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"Italiano.lng", "deutsch.lng", ".hidden.lng", ".lng", "Upper.LNG", "notes.txt"})
        Touch(dir.filePath(QString::fromLatin1(name)));
    Touch(dir.filePath("Locked.lng"));
    // Readable by the owner only, so this file is left out for not being writable.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("Locked.lng"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.lng"));
    ASSERT_TRUE(QFile::link(dir.filePath("Italiano.lng"), dir.filePath("Link.lng")));

    // Left out: the bare .lng, Upper.LNG whose extension differs in case, the text file, the
    // read-only file, the folder and the link; deutsch before Italiano shows the order is not by
    // raw character codes.
    QStringList listed = kt::List_Language_Files(dir.path());
    // Hidden files are offered too; where the locale sorts a leading dot varies.
    EXPECT_EQ(listed.removeAll(".hidden.lng"), 1);
    EXPECT_EQ(listed, (QStringList{"deutsch.lng", "Italiano.lng"}));
    // An empty folder path lists nothing.
    EXPECT_TRUE(kt::List_Language_Files(QString()).isEmpty());
}

TEST(Language_List, an_earlier_folder_hides_the_same_name_in_a_later_one) {
    QTemporaryDir user;
    QTemporaryDir shipped;
    ASSERT_TRUE(user.isValid() && shipped.isValid());
    Touch(user.filePath("English.lng"));
    Touch(user.filePath("Zulu.lng"));
    Touch(shipped.filePath("English.lng"));
    Touch(shipped.filePath("Deutsch.lng"));

    // Names from both folders merge into one sorted list, with English.lng appearing once.
    EXPECT_EQ(kt::List_Language_Files(QStringList{user.path(), shipped.path()}),
              (QStringList{"Deutsch.lng", "English.lng", "Zulu.lng"}));
}

TEST(Language_List, pages_names_and_flags) {
    // Six languages fill a page, so 6 need one page and 7 need two.
    EXPECT_EQ(kt::Language_Page_Count(0), 0);
    EXPECT_EQ(kt::Language_Page_Count(6), 1);
    EXPECT_EQ(kt::Language_Page_Count(7), 2);
    EXPECT_EQ(kt::Language_Name("Deutsch.lng"), QStringLiteral("Deutsch"));

    QTemporaryDir user;
    QTemporaryDir shipped;
    ASSERT_TRUE(user.isValid() && shipped.isValid());
    // No flag anywhere: no picture.
    EXPECT_TRUE(kt::Language_Flag_Path(QStringList{user.path(), shipped.path()}, "Deutsch").isEmpty());
    // A default flag is used only when no folder has the language's own.
    Touch(user.filePath("DefaultFlag.bmp"));
    // Only the user folder has DefaultFlag.bmp, which is used until a folder holds Deutsch.bmp;
    // that file then wins even from the later folder.
    EXPECT_EQ(kt::Language_Flag_Path(QStringList{user.path(), shipped.path()}, "Deutsch"),
              user.filePath("DefaultFlag.bmp"));
    Touch(shipped.filePath("Deutsch.bmp"));
    EXPECT_EQ(kt::Language_Flag_Path(QStringList{user.path(), shipped.path()}, "Deutsch"),
              shipped.filePath("Deutsch.bmp"));
    // The user folder alone has no Deutsch.bmp, so the default is returned.
    EXPECT_EQ(kt::Language_Flag_Path(user.path(), "Deutsch"), user.filePath("DefaultFlag.bmp"));
}

}  // namespace
