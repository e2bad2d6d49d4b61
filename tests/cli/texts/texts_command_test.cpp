// Runs the built ktconf texts as a user would.
#include "support/run_ktconf.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kt::test::Run_Ktconf;
using kt::test::Run_Result;

QByteArray Reference() {
    QFile file(QStringLiteral(KT_FIXTURES_DIR "/texts/English_reference.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(Ktconf_Texts, Without_A_File_Prints_The_English_Defaults) {
    const Run_Result r = Run_Ktconf({QStringLiteral("texts")});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.toStdString(), Reference().toStdString());
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(Ktconf_Texts, Language_File_Overlays_The_Defaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deutsch.lng"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Windows-1252, no byte-order mark: 0xFC is u umlaut, 0xB6 the pilcrow.
        file.write(
            "; header line\r\nSTR12 = Gr\xFC\xDF"
            "e\r\nSTR1512 = \xB6 N\xB0 \xB6\r\nSTR2600 = out of range\r\n");
    }
    const Run_Result r = Run_Ktconf({QStringLiteral("texts"), path});
    EXPECT_EQ(r.exit_code, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 2501);
    EXPECT_EQ(lines.last(), QByteArray());
    EXPECT_EQ(lines[12].toStdString(),
              "12\tGr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(lines[1512].toStdString(), "1512\t N\xC2\xB0 ");
    EXPECT_EQ(lines[11].toStdString(), "11\tOpened Configuration of the Converter : ");
    EXPECT_EQ(lines[2499].toStdString(), "2499\t ");
}

TEST(Ktconf_Texts, Unreadable_File_Fails_With_A_Message) {
    QTemporaryDir dir;
    const Run_Result r = Run_Ktconf({QStringLiteral("texts"), dir.filePath(QStringLiteral("Missing.lng"))});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("Missing.lng")) << r.err.toStdString();
}

}  // namespace
