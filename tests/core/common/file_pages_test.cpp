// Large files copied into sealed memory: the same bytes and the same checks
// as a plain read, and the copy stays whole when the file is cut short.
#include "core/common/file_guard.hpp"
#include "support/test_files.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using kt::File_Pages;

TEST(File_Pages, Gives_The_Bytes_Or_The_Errors_A_Read_Gives) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dbc"));
    // More than a page, ending inside one.
    const QByteArray text = QByteArray("VERSION \"\"\n").repeated(1000);
    ASSERT_TRUE(kt::test::Write_File(path, text));
    kt::Result<File_Pages> read = kt::Read_File_Into_Pages(path, 1 << 20);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_EQ(read->Bytes(), std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // Moved, the bytes go with the object.
    const File_Pages moved = std::move(read).value();
    EXPECT_EQ(moved.Bytes().size(), static_cast<std::size_t>(text.size()));

    ASSERT_TRUE(kt::test::Write_File(dir.filePath(QStringLiteral("empty")), {}));
    const kt::Result<File_Pages> empty = kt::Read_File_Into_Pages(dir.filePath(QStringLiteral("empty")), 1 << 20);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->Bytes().empty());

    for (const auto& [file, limit, kind] :
         {std::tuple{path, qint64{100}, kt::Error_Kind::Too_Large},
          std::tuple{dir.filePath(QStringLiteral("none")), qint64{100}, kt::Error_Kind::Not_Found}}) {
        const kt::Result<File_Pages> refused = kt::Read_File_Into_Pages(file, limit);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, kind);
        const kt::Result<QByteArray> plain = kt::Read_File_Bounded(file, limit);
        ASSERT_FALSE(plain.ok());
        EXPECT_EQ(refused.error().message, plain.error().message);
    }
    EXPECT_FALSE(kt::Read_File_Into_Pages(dir.path(), 100).ok());
}

// A mapping of the file itself would fault (SIGBUS) on the lost pages.
TEST(File_Pages, A_File_Cut_Short_After_The_Read_Leaves_The_Bytes_Whole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.dbc"));
    const QByteArray text(3 * 4096 + 100, 'a');
    ASSERT_TRUE(kt::test::Write_File(path, text));
    const kt::Result<File_Pages> read = kt::Read_File_Into_Pages(path, 1 << 20);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(QFile::resize(path, 10));
    ASSERT_TRUE(kt::test::Write_File(path, "b"));
    EXPECT_EQ(read->Bytes(), std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace
