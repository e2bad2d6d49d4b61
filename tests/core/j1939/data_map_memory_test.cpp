// The data map of a configuration with one frame table held in memory (a
// frame window's rows as typed) in place of its document.
#include "core/j1939/data_map.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kt::j1939 {
namespace {

TEST(Data_Map_In_Memory, RowsInMemoryStandForTheirDocumentOnly) {
    const QDir example(QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"));
    Text_Table texts;
    texts.Load_Default_Texts();
    const Data_Map from_documents = Load_Data_Map(Configuration_Paths(example.path()), texts);

    // The receive rows as typed: the example's, with CCVS1 cut to 4 bytes
    // and a ninth row capturing ET1 again, past a 70-byte limit.
    Tables_In_Memory tables;
    tables.receive = from_documents.receive;
    (*tables.receive)[1].TP_Start = QStringLiteral("1");
    (*tables.receive)[1].TP_NByte = QStringLiteral("4");
    tables.receive->push_back(tables.receive->at(2));
    tables.receive->push_back(Receive_Row{});  // an empty row ends the table
    tables.receive->push_back(tables.receive->at(0));

    // The receive document is unreadable: only the transmit one is read.
    QTemporaryDir dir;
    for (const char* name : {"ParGen.xml", "Send_Frame.xml"})
        ASSERT_TRUE(
            QFile::copy(example.filePath(QString::fromLatin1(name)), dir.filePath(QString::fromLatin1(name))));
    QFile broken(dir.filePath(QStringLiteral("Receive_Frame.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<Receive_J1939><row");
    broken.close();
    const Data_Map map = Load_Data_Map(Configuration_Paths(dir.path()), texts, tables);
    EXPECT_FALSE(map.input.load_error.has_value());
    ASSERT_EQ(map.input.places.size(), 9u);
    EXPECT_EQ(map.input.places[1].Range_Text(), QStringLiteral("8..11"));
    EXPECT_EQ(map.input.places[8].Range_Text(), QStringLiteral("82..89"));
    EXPECT_EQ(map.receive.size(), 11u);
    // The example's engine hours (row 7, sent only on request), then the
    // ninth row's duplicate.
    ASSERT_EQ(map.hints.size(), 2u);
    EXPECT_EQ(map.hints[0].kind, Hint_Kind::Receive_On_Request_Group);
    EXPECT_EQ(map.hints[0].row, 7);
    EXPECT_EQ(map.hints[1].kind, Hint_Kind::Duplicate_Capture);
    EXPECT_EQ(map.hints[1].row, 9);
    EXPECT_EQ(map.output.places.size(), from_documents.output.places.size());
    EXPECT_EQ(map.output.check, from_documents.output.check);

    // Without the rows in memory the broken document is reported.
    const Data_Map read = Load_Data_Map(Configuration_Paths(dir.path()), texts);
    EXPECT_TRUE(read.input.load_error.has_value());
    EXPECT_TRUE(read.input.places.empty());

    // The check reads the rows in memory: a ninth row of 60 bytes by the
    // transport protocol passes the input array's 128 bytes.
    EXPECT_FALSE(map.input.check.has_value()) << map.input.check->toStdString();
    (*tables.receive)[8].TP = QStringLiteral("Y");
    (*tables.receive)[8].TP_Start = QStringLiteral("0");
    (*tables.receive)[8].TP_NByte = QStringLiteral("60");
    Configuration_Paths without_receive(dir.path());
    without_receive.Receive_Frame.clear();
    const Data_Map over = Load_Data_Map(without_receive, texts, tables);
    EXPECT_TRUE(over.input.check.has_value());
    EXPECT_FALSE(over.input.places[8].fits);
}

}  // namespace
}  // namespace kt::j1939
