// Files mapped rather than read: the same bytes and checks as a read, and a
// file cut short while mapped gives zeros and Changed() instead of SIGBUS.
#include "core/common/file_guard.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace {

using kt::Mapped_File;

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(Mapped_File, Gives_The_Bytes_Or_The_Errors_A_Read_Gives) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dbc"));
    const QByteArray text = QByteArray("VERSION \"\"\n").repeated(1000);
    Put(path, text);
    const kt::Result<Mapped_File> mapped = kt::Map_File_Bounded(path, 1 << 20);
    ASSERT_TRUE(mapped.ok()) << mapped.error().message.toStdString();
    EXPECT_EQ(mapped->Bytes(), std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    EXPECT_FALSE(mapped->Changed());

    Put(dir.filePath(QStringLiteral("empty")), {});
    const kt::Result<Mapped_File> empty = kt::Map_File_Bounded(dir.filePath(QStringLiteral("empty")), 1 << 20);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->Bytes().empty());

    const kt::Result<Mapped_File> large = kt::Map_File_Bounded(path, 100);
    ASSERT_FALSE(large.ok());
    EXPECT_EQ(large.error().kind, kt::Error_Kind::Too_Large);
    const kt::Result<Mapped_File> missing = kt::Map_File_Bounded(dir.filePath(QStringLiteral("none")), 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, kt::Error_Kind::Not_Found);
    const kt::Result<Mapped_File> folder = kt::Map_File_Bounded(dir.path(), 100);
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().kind, kt::Error_Kind::Not_A_File);

    // More files at once than mappings are kept track of: the rest are read.
    std::vector<Mapped_File> many;
    for (int i = 0; i < 40; ++i) {
        kt::Result<Mapped_File> one = kt::Map_File_Bounded(path, 1 << 20);
        ASSERT_TRUE(one.ok());
        many.push_back(std::move(one).value());
    }
    for (const Mapped_File& one : many) {
        EXPECT_EQ(one.Bytes().size(), static_cast<std::size_t>(text.size()));
        EXPECT_EQ(one.Bytes().back(), '\n');
        EXPECT_FALSE(one.Changed());
    }
}

TEST(Mapped_File, A_File_Cut_Short_While_Mapped_Reads_As_Zeros_And_Is_Marked) {
    const auto page = static_cast<qsizetype>(::sysconf(_SC_PAGESIZE));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.dbc"));
    Put(path, QByteArray(3 * page, 'a'));
    {
        const kt::Result<Mapped_File> mapped = kt::Map_File_Bounded(path, 1 << 20);
        ASSERT_TRUE(mapped.ok());
        const std::string_view bytes = mapped->Bytes();
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(3 * page));
        EXPECT_EQ(bytes[0], 'a');
        ASSERT_TRUE(QFile::resize(path, page));
        // Without the handler this read would end the test program.
        const volatile char* lost = bytes.data() + 2 * page + 10;
        EXPECT_EQ(*lost, '\0');
        EXPECT_EQ(bytes[0], 'a');
        EXPECT_TRUE(mapped->Changed());
    }
    // The mark belongs to that mapping only.
    const kt::Result<Mapped_File> again = kt::Map_File_Bounded(path, 1 << 20);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->Bytes().size(), static_cast<std::size_t>(page));
    EXPECT_FALSE(again->Changed());
}

}  // namespace
