// The parameter image (bank1) and the pipeline as a whole.
#include "config_dir.hpp"

namespace kt::test {
namespace {

// The whole expected image: zeros except the listed runs of bytes.
QByteArray Expected_Bank1(const std::vector<std::pair<int, QByteArray>>& runs) {
    QByteArray image(Parameter_Image_Size, '\0');
    for (const auto& [offset, bytes] : runs) {
        image.replace(offset, bytes.size(), bytes);
    }
    return image;
}

TEST(Parameter_Image, Window_Defaults_Byte_For_Byte) {
    Config_Dir conf;
    conf.Write("ParGen.xml", ParGen_Text(Window_Defaults()));
    const std::vector<std::pair<int, QByteArray>> common = {
        {0, Bytes({0x90, 0xD0, 0x03, 0x00})},  // 250000 bit/s
        {16, Bytes({8})},
        {20, Bytes({1})},
        {40, Bytes({0xC0, 0xA8, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0x00})},
        {52, Bytes({0x10, 0x27, 0x12, 0xAF, 0x12, 0xAF})},
        {64, Bytes({8})},
        {68, Bytes({1})},
        {96, Bytes({0x80, 0, 0, 0x10})},
        {116, Bytes({0xF0, 0x01, 0, 0, 0xF0, 0x01, 0, 0})},
    };
    auto gateway_off = common;
    gateway_off.push_back({48, Bytes({0xFF, 0xFF, 0xFF, 0xFF})});
    gateway_off.push_back({2044, Bytes({0x06, 0x0E, 0x00, 0x00})});  // 3590
    EXPECT_EQ(conf.Compile().bank1, Expected_Bank1(gateway_off));

    ParGen_Keys keys = Window_Defaults();
    keys["Eth_EN_GAT"] = "1";
    conf.Write("ParGen.xml", ParGen_Text(keys));
    auto gateway_on = common;
    gateway_on.push_back({48, Bytes({0xC0, 0xA8, 0x00, 0x01})});
    gateway_on.push_back({2044, Bytes({0x73, 0x0B, 0x00, 0x00})});  // 2931
    EXPECT_EQ(conf.Compile().bank1, Expected_Bank1(gateway_on));
}

// One key changed from the window defaults, and the bytes it must give.
struct Key_Case {
    const char* key;
    std::optional<std::string> text;  // nullopt: the element is left out
    int offset;
    QByteArray bytes;
};

TEST(Parameter_Image, Each_Key_With_Its_Own_Fallback) {
    const QByteArray ff4 = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
    const std::vector<Key_Case> cases = {
        {"Can_Baud", "-1", 0, Bytes({0x90, 0xD0, 0x03, 0x00})},
        {"Can_Baud", "9", 0, Bytes({0x90, 0xD0, 0x03, 0x00})},
        {"Can_Baud", "abc", 0, Bytes({0x90, 0xD0, 0x03, 0x00})},
        {"Can_Baud", "0", 0, Bytes({0x10, 0x27, 0x00, 0x00})},
        {"Can_Baud", "$8", 0, Bytes({0x40, 0x42, 0x0F, 0x00})},
        {"Can_Peer", "1", 152, Bytes({1, 0, 0, 0})},
        {"Can_Peer", "Y", 152, Bytes({0, 0, 0, 0})},
        {"Can_Peer", "true", 152, Bytes({0, 0, 0, 0})},
        {"Can_Peer", std::nullopt, 152, Bytes({0, 0, 0, 0})},
        {"Eth_EN_GAT", "Y", 48, ff4},
        {"Eth_EN_GAT", " 1", 48, ff4},
        {"Eth_EN_GAT", std::nullopt, 48, ff4},
        {"Eth_IP1", "300", 40, Bytes({44})},
        {"Eth_IP1", "-1", 40, Bytes({0xFF})},
        {"Eth_IP4", "0x0A", 43, Bytes({10})},
        {"Eth_IP2", "", 41, Bytes({168})},
        {"Eth_IP3", "1 ", 42, Bytes({0})},
        {"Eth_SM4", std::nullopt, 47, Bytes({0})},
        {"J1939_ID", "300", 28, Bytes({0x2C, 0x01, 0, 0})},
        {"J1939_ID", "-2", 28, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {"J1939_ID", "", 28, Bytes({5, 0, 0, 0})},
        {"Eth_NumByte_IN", "", 116, Bytes({0xF4, 0x01, 0, 0})},
        {"Eth_NumByte_OUT", std::nullopt, 120, Bytes({0xF4, 0x01, 0, 0})},
        {"Eth_PORT", "80", 54, Bytes({0x12, 0xAF, 0x12, 0xAF})},
    };
    Config_Dir conf;
    for (const Key_Case& c : cases) {
        ParGen_Keys keys = Window_Defaults();
        keys[c.key] = c.text;
        conf.Write("ParGen.xml", ParGen_Text(keys));
        const QByteArray bank1 = conf.Compile().bank1;
        EXPECT_EQ(bank1.mid(c.offset, c.bytes.size()).toHex(' '), c.bytes.toHex(' '))
            << c.key << " = " << (c.text ? "\"" + *c.text + "\"" : "(missing)");
        std::uint32_t sum = 0;
        for (int i = 0; i < 2044; ++i) {
            sum += static_cast<std::uint8_t>(bank1[i]);
        }
        EXPECT_EQ(U32_At(bank1, 2044), sum) << c.key;
    }
}

// A key element that holds more than one piece of text is unreadable.
TEST(Parameter_Image, Key_With_Markup_Inside_Falls_Back) {
    Config_Dir conf;
    ParGen_Keys keys = Window_Defaults();
    keys["Eth_IP1"] = "1<!--x-->0";
    keys["J1939_ID"] = "<v>7</v>";
    conf.Write("ParGen.xml", ParGen_Text(keys));
    const QByteArray bank1 = conf.Compile().bank1;
    EXPECT_EQ(static_cast<std::uint8_t>(bank1[40]), 192);
    EXPECT_EQ(U32_At(bank1, 28), 5u);
}

// The receive time-out travels from Can_TimeOut into Cancel_Time.
std::uint32_t Cancel_Time_Of_First_Receive_Row(Config_Dir& conf) {
    conf.Write("Receive_Frame.xml", Rows_Text({R"(DataPage="0" PGN="1" SA="2" TP="N" Delete="Y")"}));
    return U32_At(conf.Compile().bank2, 8);
}

TEST(Parameter_Image, Missing_Document_Versus_Unusable_Root) {
    Config_Dir conf;
    // No ParGen.xml: the zero defaults with the fixed fields.
    const QByteArray missing = conf.Compile().bank1;
    EXPECT_EQ(missing.left(4), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(missing.mid(28, 4), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(missing.mid(40, 12), QByteArray(12, '\0'));
    EXPECT_EQ(missing.mid(52, 8), Bytes({0x10, 0x27, 0x12, 0xAF, 0x12, 0xAF, 0, 0}));
    EXPECT_EQ(missing.mid(96, 4), Bytes({0x80, 0, 0, 0x10}));
    EXPECT_EQ(missing.mid(116, 8), QByteArray(8, '\0'));
    EXPECT_EQ(missing.mid(132, 4), QByteArray(4, '\0'));
    EXPECT_EQ(Cancel_Time_Of_First_Receive_Row(conf), 0u);

    // A comment or a declaration first: the root is that node, every key
    // takes the compiler's fallback.
    for (const QByteArray& before : {QByteArray("<!--first-->"), QByteArray("<?xml version=\"1.0\"?>")}) {
        conf.Write("ParGen.xml", ParGen_Text(Window_Defaults(), before));
        const QByteArray bank1 = conf.Compile().bank1;
        EXPECT_EQ(U32_At(bank1, 0), 250000u) << before.constData();
        EXPECT_EQ(U32_At(bank1, 28), 5u);
        EXPECT_EQ(bank1.mid(40, 12), Bytes({192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}));
        EXPECT_EQ(U32_At(bank1, 116), 500u);
        EXPECT_EQ(U32_At(bank1, 120), 500u);
        EXPECT_EQ(Cancel_Time_Of_First_Receive_Row(conf), 5000u);
    }
}

TEST(Parameter_Image, Time_Out_In_Milliseconds) {
    Config_Dir conf;
    for (const auto& [text, ms] :
         std::vector<std::pair<std::string, std::uint32_t>>{{"2", 2000u},
                                                            {"", 5000u},
                                                            {"0", 0u},
                                                            {"x", 5000u},
                                                            {"-1", 0xFFFFFC18u},
                                                            {"2147483647", 0xFFFFFC18u}}) {
        ParGen_Keys keys = Window_Defaults();
        keys["Can_TimeOut"] = text;
        conf.Write("ParGen.xml", ParGen_Text(keys));
        EXPECT_EQ(Cancel_Time_Of_First_Receive_Row(conf), ms) << "Can_TimeOut \"" << text << "\"";
    }
}

TEST(Compile, Twice_Gives_Identical_Images_And_Nothing_Carries_Over) {
    Config_Dir conf;
    ParGen_Keys keys = Window_Defaults();
    keys["Can_TimeOut"] = "7";
    keys["Can_Peer"] = "1";
    conf.Write("ParGen.xml", ParGen_Text(keys));
    conf.Write("Receive_Frame.xml", Rows_Text({R"(DataPage="0" PGN="0xFEF1" SA="3" TP="N" Delete="Y")"}));
    conf.Write("Send_Frame.xml",
               Rows_Text({R"(Priority="6" DataPage="0" PGN="65280" SA="128" On_Timer="Y" Send_Timer="100")"}));
    const Compiled_Images first = conf.Compile();
    const Compiled_Images second = conf.Compile();
    EXPECT_EQ(first.bank1, second.bank1);
    EXPECT_EQ(first.bank2, second.bank2);

    // A second configuration without ParGen.xml compiles as if it ran first.
    Config_Dir other;
    other.Write("Receive_Frame.xml", Rows_Text({R"(DataPage="0" PGN="0xFEF1" SA="3" TP="N" Delete="Y")"}));
    const Compiled_Images fresh = other.Compile();
    EXPECT_EQ(U32_At(fresh.bank2, 8), 0u);           // no time-out from the earlier run
    EXPECT_EQ(U32_At(fresh.bank2, 0), 0x00FEF103u);  // SA kept: peer-to-peer off
    EXPECT_EQ(U32_At(fresh.bank1, 148), 0u);
}

// Every failure names the document; nothing comes back to be written.
struct Failure_Case {
    const char* name;
    const char* file;
    QByteArray text;
    const char* expected_in_message;
    Error_Kind kind;
};

QByteArray Many_Rows(int n, const QByteArray& row) {
    return Rows_Text(std::vector<QByteArray>(static_cast<std::size_t>(n), row));
}

TEST(Compile, Failures_Name_The_Document_And_Row) {
    const QByteArray send_ok = R"(Priority="6" DataPage="0" PGN="65280" SA="128")";
    const std::vector<Failure_Case> cases = {
        {"malformed ParGen", "ParGen.xml", "<Par_Gen><Can_Baud>5</Par_Gen>", "ParGen.xml",
         Error_Kind::Not_Well_Formed},
        {"empty ParGen", "ParGen.xml", "", "ParGen.xml", Error_Kind::Not_Well_Formed},
        {"malformed receive", "Receive_Frame.xml", "<Receive_J1939><row PGN=\"1\"", "Receive_Frame.xml",
         Error_Kind::Not_Well_Formed},
        {"malformed send", "Send_Frame.xml", "<a></b>", "Send_Frame.xml", Error_Kind::Not_Well_Formed},
        {"empty PGN", "Send_Frame.xml", Rows_Text({send_ok, R"(Priority="6" DataPage="0" PGN="" SA="1")"}),
         "row 2: PGN \"\"", Error_Kind::Not_A_Number},
        {"missing SA", "Send_Frame.xml", Rows_Text({R"(Priority="6" DataPage="0" PGN="1")"}),
         "row 1: SA (missing)", Error_Kind::Not_A_Number},
        {"text priority", "Send_Frame.xml", Rows_Text({R"(Priority="high" DataPage="0" PGN="1" SA="1")"}),
         "row 1: Priority \"high\"", Error_Kind::Not_A_Number},
        {"data page 1.0", "Send_Frame.xml", Rows_Text({R"(Priority="1" DataPage="1.0" PGN="1" SA="1")"}),
         "row 1: DataPage \"1.0\"", Error_Kind::Not_A_Number},
        {"comment as a transmit row", "Send_Frame.xml",
         "<Receive_J1939><row Priority=\"1\" DataPage=\"0\" PGN=\"1\" SA=\"1\"/><!--note--></Receive_J1939>",
         "row 2: Priority (missing)", Error_Kind::Not_A_Number},
        {"513 receive rows", "Receive_Frame.xml", Many_Rows(513, R"(PGN="1")"),
         "Receive_Frame.xml holds 513 rows", Error_Kind::Out_Of_Range},
        {"513 transmit rows", "Send_Frame.xml", Many_Rows(513, send_ok), "Send_Frame.xml holds 513 rows",
         Error_Kind::Out_Of_Range},
    };
    for (const Failure_Case& c : cases) {
        Config_Dir conf;
        conf.Write(c.file, c.text);
        const Result<Compiled_Images> images = Compile_Configuration(conf.Paths());
        ASSERT_FALSE(images.ok()) << c.name;
        EXPECT_TRUE(images.error().message.contains(QLatin1String(c.expected_in_message)))
            << c.name << ": " << images.error().message.toStdString();
        EXPECT_EQ(images.error().kind, c.kind) << c.name;
    }
}

TEST(Compile, Exactly_512_Rows_Fill_Both_Halves) {
    Config_Dir conf;
    conf.Write("Receive_Frame.xml", Many_Rows(512, R"(DataPage="0" PGN="1" SA="2")"));
    conf.Write("Send_Frame.xml", Many_Rows(512, R"(Priority="0" DataPage="0" PGN="1" SA="2" TP_NumByte="1")"));
    const Compiled_Images images = conf.Compile();
    EXPECT_EQ(U32_At(images.bank1, 144), 512u);
    EXPECT_EQ(U32_At(images.bank1, 148), 512u);
    EXPECT_EQ(U32_At(images.bank2, 511 * 32), 0x102u);               // last receive record
    EXPECT_EQ(U32_At(images.bank2, 512 * 32), 0x102u);               // first transmit record
    EXPECT_EQ(U32_At(images.bank2, 1023 * 32 + 12) & 0xFFFF, 511u);  // its own running offset
}

}  // namespace
}  // namespace kt::test
