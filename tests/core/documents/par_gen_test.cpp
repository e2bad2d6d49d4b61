/*
 * Tests the ParGen document. Save_ParGen writes the twenty known keys in a fixed order under
 * Par_Gen, followed by a trailing version comment. Load_ParGen starts from the default record and
 * reads each key on its own. Text fields keep their exact text, flags are set only by the text 1,
 * and Can_Baud takes a number from 0 to 8 or -1. A missing file gives the default record, a
 * malformed document fails with its position, and a failed save leaves what was on disk.
 */
#include "core/documents/par_gen.hpp"

#include "doc_test_support.hpp"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

using kt::ParGen_Parameters;
using kt::test::Doc_Folder;

namespace {

// Wraps the children in the root, followed by the trailing comment that a saved file ends with.
QByteArray Document_Of(const QByteArray& children) {
    return "<Par_Gen>" + children + "</Par_Gen><!--SW_VERSION = 1.202-->";
}

// Unwraps a load that must succeed; on failure the test fails and the default record is returned.
ParGen_Parameters Load_ParGen(const QString& path) {
    return kt::test::Loaded(kt::Load_ParGen(path));
}

}  // namespace

// The default record is written byte for byte: no declaration, no white space between elements,
// and flags and Can_Baud written as numbers.
TEST(ParGen, SavingTheDefaultRecordGivesTheExactDocument) {
    Doc_Folder dir;
    ASSERT_TRUE(kt::Save_ParGen(dir.Path("ParGen.xml"), ParGen_Parameters{}).ok());
    EXPECT_EQ(dir.Read("ParGen.xml"),
              QByteArray("<Par_Gen><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3>"
                         "<Eth_IP4>5</Eth_IP4><Eth_SM1>255</Eth_SM1><Eth_SM2>255</Eth_SM2>"
                         "<Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4><Eth_GAT1>192</Eth_GAT1>"
                         "<Eth_GAT2>168</Eth_GAT2><Eth_GAT3>0</Eth_GAT3><Eth_GAT4>1</Eth_GAT4>"
                         "<Eth_EN_GAT>0</Eth_EN_GAT><Eth_PORT>44818</Eth_PORT>"
                         "<Eth_NumByte_IN>496</Eth_NumByte_IN><Eth_NumByte_OUT>496</Eth_NumByte_OUT>"
                         "<Can_Baud>5</Can_Baud><Can_TimeOut>0</Can_TimeOut><Can_Peer>0</Can_Peer>"
                         "<J1939_ID>0</J1939_ID></Par_Gen><!--SW_VERSION = 1.202-->"));
}

// Invalid values, XML special characters and a Can_Baud outside 0..8 must all survive a save and
// load unchanged, so saving neither checks nor normalises, and -1 is written as a number. The loop
// then checks that each baud index from 0 to 8 comes back as written.
TEST(ParGen, RecordSurvivesSaveAndLoadAsTyped) {
    ParGen_Parameters p;
    p.Eth_IP1 = "007";
    p.Eth_IP2 = " 7";
    p.Eth_IP3 = "$FF";
    p.Eth_IP4 = "";
    p.Eth_SM1 = "a&b<c\"d>";
    p.Eth_GAT4 = "999";
    p.Eth_EN_GAT = true;
    p.Eth_PORT = "044818";
    p.Can_Baud = -1;
    p.Can_Peer = true;
    p.J1939_ID = "x1F";
    Doc_Folder dir;
    const QString path = dir.Path("ParGen.xml");
    ASSERT_TRUE(kt::Save_ParGen(path, p).ok());
    EXPECT_EQ(Load_ParGen(path), p);
    EXPECT_TRUE(dir.Read("ParGen.xml").contains("<Can_Baud>-1</Can_Baud>"));

    for (int baud = 0; baud <= 8; ++baud) {
        p.Can_Baud = baud;
        ASSERT_TRUE(kt::Save_ParGen(path, p).ok());
        EXPECT_EQ(Load_ParGen(path).Can_Baud, baud);
    }
}

// Loading does not create the file it failed to find.
TEST(ParGen, MissingFileGivesDefaultsAndCreatesNothing) {
    Doc_Folder dir;
    EXPECT_EQ(Load_ParGen(dir.Path("ParGen.xml")), ParGen_Parameters{});
    EXPECT_FALSE(QFileInfo::exists(dir.Path("ParGen.xml")));
}

// Anything before the root, a declaration or a comment, makes the loader read nothing. Text is
// taken without trimming, and an element holding a child or more than one piece of text keeps the
// default. Can_Baud keeps its default for text that is not a number, but becomes -1 for a number
// outside 0..8, as 9 and -3 show; $8 reads as 8.
TEST(ParGen, LoaderReadsEachKeyOnItsOwn) {
    using Expect = std::function<void(ParGen_Parameters&)>;
    const struct {
        const char* name;
        QByteArray file;
        Expect expect;  // turns the default record into the expected one
    } cases[] = {
        {"declaration first", "<?xml version=\"1.0\"?><Par_Gen><Eth_IP1>10</Eth_IP1></Par_Gen>",
         [](ParGen_Parameters&) {}},
        {"comment first", "<!--x--><Par_Gen><Eth_IP1>10</Eth_IP1><Can_Peer>1</Can_Peer></Par_Gen>",
         [](ParGen_Parameters&) {}},
        {"root of another name", "<Other><Eth_IP1>10</Eth_IP1></Other>",
         [](ParGen_Parameters& p) { p.Eth_IP1 = "10"; }},
        {"partial keys", Document_Of("<Eth_SM4>128</Eth_SM4><Can_TimeOut>12</Can_TimeOut>"),
         [](ParGen_Parameters& p) {
             p.Eth_SM4 = "128";
             p.Can_TimeOut = "12";
         }},
        {"first of two elements", Document_Of("<Eth_IP1>1</Eth_IP1><Eth_IP1>2</Eth_IP1>"),
         [](ParGen_Parameters& p) { p.Eth_IP1 = "1"; }},
        {"key names are case-sensitive", Document_Of("<eth_ip1>1</eth_ip1>"), [](ParGen_Parameters&) {}},
        {"empty element is empty text", Document_Of("<Eth_IP1/><Eth_IP2></Eth_IP2>"),
         [](ParGen_Parameters& p) {
             p.Eth_IP1 = "";
             p.Eth_IP2 = "";
         }},
        {"text kept unchanged", Document_Of("<Eth_IP1> 007 </Eth_IP1>"),
         [](ParGen_Parameters& p) { p.Eth_IP1 = " 007 "; }},
        {"content not one piece of text",
         Document_Of("<Eth_IP1><a>1</a></Eth_IP1><Eth_IP2>1<!--c-->2</Eth_IP2>"
                     "<Eth_IP3><!--c--></Eth_IP3>"),
         [](ParGen_Parameters&) {}},
        {"flags only from exactly 1", Document_Of("<Eth_EN_GAT>true</Eth_EN_GAT><Can_Peer> 1</Can_Peer>"),
         [](ParGen_Parameters&) {}},
        {"flags set", Document_Of("<Eth_EN_GAT>1</Eth_EN_GAT><Can_Peer>1</Can_Peer>"),
         [](ParGen_Parameters& p) {
             p.Eth_EN_GAT = true;
             p.Can_Peer = true;
         }},
        {"baud not a number", Document_Of("<Can_Baud>abc</Can_Baud>"), [](ParGen_Parameters&) {}},
        {"baud empty", Document_Of("<Can_Baud/>"), [](ParGen_Parameters&) {}},
        {"baud 8 in hex", Document_Of("<Can_Baud>$8</Can_Baud>"), [](ParGen_Parameters& p) { p.Can_Baud = 8; }},
        {"baud 0", Document_Of("<Can_Baud>0</Can_Baud>"), [](ParGen_Parameters& p) { p.Can_Baud = 0; }},
        {"baud 9", Document_Of("<Can_Baud>9</Can_Baud>"), [](ParGen_Parameters& p) { p.Can_Baud = -1; }},
        {"baud negative", Document_Of("<Can_Baud>-3</Can_Baud>"), [](ParGen_Parameters& p) { p.Can_Baud = -1; }},
        {"keys of other buses ignored", Document_Of("<Modbus_Baud>3</Modbus_Baud><J1939_ID>9</J1939_ID>"),
         [](ParGen_Parameters& p) { p.J1939_ID = "9"; }},
        {"escaped text and CDATA", Document_Of("<Eth_IP1>a&amp;b</Eth_IP1><Eth_IP2><![CDATA[<1>]]></Eth_IP2>"),
         [](ParGen_Parameters& p) {
             p.Eth_IP1 = "a&b";
             p.Eth_IP2 = "<1>";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc_Folder dir;
        ParGen_Parameters expected;
        c.expect(expected);
        EXPECT_EQ(Load_ParGen(dir.Write("ParGen.xml", c.file)), expected);
    }
}

// Saving a loaded document drops keys the record lacks, such as Modbus_Baud, and the second
// Eth_IP1 that the loader skipped. Keys the file never set, such as Eth_IP2, are filled from the
// defaults.
TEST(ParGen, SaveKeepsOnlyTheTwentyKeys) {
    Doc_Folder dir;
    const QString path = dir.Write(
        "ParGen.xml", Document_Of("<Modbus_Baud>3</Modbus_Baud><Eth_IP1>1</Eth_IP1><Eth_IP1>2</Eth_IP1>"));
    ASSERT_TRUE(kt::Save_ParGen(path, Load_ParGen(path)).ok());
    const QByteArray saved = dir.Read("ParGen.xml");
    EXPECT_FALSE(saved.contains("Modbus"));
    EXPECT_EQ(saved.count("<Eth_IP1>"), 1);
    EXPECT_TRUE(saved.startsWith("<Par_Gen><Eth_IP1>1</Eth_IP1><Eth_IP2>168</Eth_IP2>"));
}

TEST(ParGen, MalformedDocumentFailsWithPosition) {
    Doc_Folder dir;
    // The end tag names Eth_IP2 while Eth_IP1 is open, so the document is not well formed; the
    // error must name the file and an offset.
    const auto loaded = kt::Load_ParGen(dir.Write("ParGen.xml", "<Par_Gen><Eth_IP1>1</Eth_IP2></Par_Gen>"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().message.contains("ParGen.xml"));
    EXPECT_TRUE(loaded.error().message.contains(QRegularExpression("offset \\d+")))
        << loaded.error().message.toStdString();
    EXPECT_EQ(loaded.error().kind, kt::Error_Kind::Not_Well_Formed);
}

TEST(ParGen, FailedSaveReportsAndKeepsTheEarlierFile) {
    Doc_Folder dir;
    // A path inside a folder that does not exist cannot be written.
    EXPECT_FALSE(kt::Save_ParGen(dir.Path("missing/ParGen.xml"), ParGen_Parameters{}).ok());
    // A folder standing where the file should go cannot be replaced.
    ASSERT_TRUE(QDir(dir.Path("")).mkdir("ParGen.xml"));
    EXPECT_FALSE(kt::Save_ParGen(dir.Path("ParGen.xml"), ParGen_Parameters{}).ok());
    // The failed save must leave the folder in place.
    EXPECT_TRUE(QFileInfo(dir.Path("ParGen.xml")).isDir());
}
