// The compile that writes images runs the checks first: a configuration
// they refuse, or one whose parameters were never saved, writes nothing and
// says which document, row and why.
#include "config_dir.hpp"

#include "core/compiler/checked_compile.hpp"
#include "core/texts/text_table.hpp"
#include "support/test_files.hpp"

#include <QFileInfo>

namespace kt::test {
namespace {

Text_Table English() {
    Text_Table t;
    t.Load_Default_Texts();
    return t;
}

QByteArray Parameters(const char* in_bytes = "496", const char* ip1 = "192") {
    ParGen_Keys keys = Window_Defaults();
    keys["Eth_NumByte_IN"] = in_bytes;
    keys["Eth_IP1"] = ip1;
    return ParGen_Text(keys);
}

const QByteArray Good_Row = R"(DataPage="0" PGN="61444" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="N")";

TEST(Checked_Compile, RefusedConfigurationWritesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::optional<QByteArray> par_gen;  // nullopt: never saved
        std::vector<QByteArray> receive;
        QByteArray transmit;
        QString line;  // the refusal's one line
    } cases[] = {
        {"parameters never saved",
         std::nullopt,
         {Good_Row},
         {},
         "ParGen.xml: The communication parameters were never saved: open Set Communication and save them "
         "first"},
        {"a parameter rule",
         Parameters("496", "300"),
         {Good_Row},
         {},
         "ParGen.xml: Error EtherNet/IP!! IP Address 1 must be between 0 and 255"},
        {"parameters not well-formed", QByteArray("<Par_Gen><Eth_IP1>"), {}, {}, "ParGen.xml: "},
        {"a receive row rule",
         Parameters(),
         {Good_Row, Good_Row, R"(DataPage="0" PGN="70000" SA="0")"},
         {},
         "Receive_Frame.xml, row 3: Error in row 3!! PGN must be between 0x0000 and 0xFFFF"},
        // A table saved before Eth_NumByte_IN was lowered.
        {"rows past the input array",
         Parameters("8"),
         {Good_Row, Good_Row},
         {},
         "Receive_Frame.xml, row 2: Error!! Too many bytes of data, the max number is 8"},
        {"rows after the end of the table",
         Parameters(),
         {Good_Row, R"(DataPage="0" PGN="" SA="0")", Good_Row},
         {},
         "Receive_Frame.xml, row 2: row 2 has no PGN and ends the table, but the document holds 3 rows; the "
         "compile would take row 2 onward unchecked"},
        {"a transmit row rule",
         Parameters(),
         {},
         R"(<Send_J1939><row Priority="9" DataPage="0" PGN="65280" SA="37" TP_NumByte="8"/></Send_J1939>)",
         "Send_Frame.xml, row 1: Error in row 1!! Priority must be between 0 and 7"},
    };
    const Text_Table texts = English();
    for (const Case& c : cases) {
        Config_Dir conf;
        if (c.par_gen) conf.Write("ParGen.xml", *c.par_gen);
        if (!c.receive.empty()) conf.Write("Receive_Frame.xml", Rows_Text(c.receive));
        if (!c.transmit.isEmpty()) conf.Write("Send_Frame.xml", c.transmit);
        // Images of an earlier compile, which must stay as they are.
        conf.Write("bin/bank1.bin", "earlier 1");
        conf.Write("bin/bank2.bin", "earlier 2");

        const Checked_Compile done = Compile_And_Write(conf.Paths(), texts);
        EXPECT_FALSE(done.ok()) << c.name;
        ASSERT_EQ(done.refused.size(), 1) << c.name << ": " << done.refused.join(" | ").toStdString();
        EXPECT_TRUE(done.refused.front().startsWith(c.line))
            << c.name << ": " << done.refused.front().toStdString();
        EXPECT_EQ(done.refused, Compile_Refusal(conf.Paths(), texts)) << c.name;
        EXPECT_EQ(Read_File(conf.Path() + "/bin/bank1.bin"), "earlier 1") << c.name;
        EXPECT_EQ(Read_File(conf.Path() + "/bin/bank2.bin"), "earlier 2") << c.name;
        EXPECT_EQ(QDir(conf.Path() + "/bin").entryList(QDir::Files).size(), 2) << c.name;
    }
}

TEST(Checked_Compile, EveryRefusedDocumentIsNamedInTheLanguageOfTheTexts) {
    Config_Dir conf;
    conf.Write("ParGen.xml", Parameters("496", "300"));
    conf.Write("Receive_Frame.xml", Rows_Text({R"(DataPage="0" PGN="70000" SA="0")"}));
    Text_Table texts = English();
    texts.Set_Text(2203, "%1, Zeile %2: %3");
    const QStringList lines = Compile_Refusal(conf.Paths(), texts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("ParGen.xml: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Receive_Frame.xml, Zeile 1: Error in row 1")) << lines[1].toStdString();
}

TEST(Checked_Compile, CheckedConfigurationIsWrittenAsCompiled) {
    Config_Dir conf;
    conf.Write("ParGen.xml", Parameters());
    conf.Write("Receive_Frame.xml", Rows_Text({Good_Row}));
    ASSERT_TRUE(QDir(conf.Path()).rmdir("bin"));  // made by the compile
    const Checked_Compile done = Compile_And_Write(conf.Paths(), English());
    ASSERT_TRUE(done.ok()) << done.refused.join(" | ").toStdString();
    const Compiled_Images images = conf.Compile();
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank1.bin"), images.bank1);
    EXPECT_EQ(Read_File(conf.Path() + "/bin/bank2.bin"), images.bank2);
}

}  // namespace
}  // namespace kt::test
