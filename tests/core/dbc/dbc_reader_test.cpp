// The DBC reader: fixtures we wrote, tables of identifiers, byte ranges and
// malformed input, encodings and the guards on what is opened.
#include "core/dbc/dbc_reader.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fifo_swap.hpp"
#include "support/print_qstring.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>

namespace kt::dbc {
namespace {

// Joins the compile-time fixture root with the dbc subfolder and the given file name, so each test
// names a fixture by its bare file name.
QString Fixture(const char* name) {
    return QStringLiteral(KT_FIXTURES_DIR "/dbc/") + QString::fromUtf8(name);
}

// A failed read records a non-fatal failure quoting the reader's message and returns an empty
// Database, so the test goes on and fails again at its own size checks rather than stopping here.
// The ternary keeps error() from being called on a result that succeeded.
Database Read_Fixture(const char* name) {
    Result<Database> db = Read_Dbc_File(Fixture(name));
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message.toStdString());
    return db.ok() ? *db : Database{};
}

// A linear search that returns the first message with the given name. When no message matches, it
// records a failure and returns a function-local static default Message, so the reference stays
// valid and the caller's checks fail instead of reading through a dangling reference.
const Message& Named(const Database& db, const char* name) {
    for (const Message& m : db.messages) {
        if (m.name == QLatin1String(name)) {
            return m;
        }
    }
    ADD_FAILURE() << "no message " << name;
    static const Message none;
    return none;
}

// Signal_Index returns a negative value for an unknown name. That case returns a static default
// Signal, in the same way as the message lookup above.
const Signal& Named(const Message& m, const char* name) {
    const int i = m.Signal_Index(QString::fromUtf8(name));
    if (i < 0) {
        ADD_FAILURE() << "no signal " << name;
        static const Signal none;
        return none;
    }
    return m.signal_list[static_cast<std::size_t>(i)];
}

TEST(Dbc_Reader, Reads_The_J1939_Sample) {
    const Database db = Read_Fixture("j1939_sample.dbc");
    EXPECT_EQ(db.version, "sample 1.0");
    EXPECT_EQ(db.nodes, QStringList({"Engine", "Brake", "Cab", "Gateway"}));
    EXPECT_EQ(db.encoding, "UTF-8");
    ASSERT_EQ(db.messages.size(), 8u);

    const Message& eec1 = Named(db, "EEC1");
    // written_id keeps the identifier exactly as the file writes it, with bit 31 marking it as
    // extended. id masks it to 29 bits: 0x8CF00400 & 0x1FFFFFFF = 0x0CF00400.
    EXPECT_EQ(eec1.written_id, 0x8CF00400u);
    EXPECT_EQ(eec1.id, 0x0CF00400u);
    EXPECT_TRUE(eec1.extended);
    EXPECT_TRUE(eec1.Is_J1939());
    // 61444 is 0xF004. PF 0xF0 is at least 0xF0, so this is PDU2 and PS 0x04 stays in the PGN.
    // Priority 3 comes from bits 26 to 28 of 0x0CF00400.
    EXPECT_EQ(eec1.pgn, 61444u);
    EXPECT_EQ(eec1.priority, 3);
    EXPECT_EQ(eec1.source_address, 0);
    EXPECT_EQ(eec1.dlc, 8);
    EXPECT_EQ(eec1.transmitter, "Engine");
    EXPECT_EQ(eec1.comment, "Electronic Engine Controller 1");
    EXPECT_EQ(eec1.frame_format, "J1939PG");  // the default
    EXPECT_EQ(eec1.cycle_time, 20);
    // line is the line in the fixture that the reader records for this message.
    EXPECT_EQ(eec1.line, 39);

    const Signal& speed = Named(eec1, "EngSpeed");
    EXPECT_EQ(speed.start_bit, 24);
    EXPECT_EQ(speed.length, 16);
    EXPECT_EQ(speed.order, Byte_Order::Intel);
    EXPECT_FALSE(speed.is_signed);
    EXPECT_DOUBLE_EQ(speed.factor, 0.125);
    EXPECT_DOUBLE_EQ(speed.offset, 0);
    EXPECT_DOUBLE_EQ(speed.maximum, 8031.875);
    EXPECT_EQ(speed.unit, "rpm");
    EXPECT_EQ(speed.receivers, QStringList({"Gateway", "Cab"}));
    EXPECT_EQ(speed.spn, 190);
    EXPECT_EQ(speed.comment, "Actual engine speed");
    EXPECT_EQ(Named(eec1, "EngTorqueMode").spn, 0);  // BA_DEF_DEF_
    ASSERT_EQ(Named(eec1, "EngStarterMode").values.size(), 4u);
    EXPECT_EQ(Named(eec1, "EngStarterMode").values[3], (Value_Text{15, "not available"}));

    const Message& dm1 = Named(db, "DM1");
    // A DLC of 14 is read as it stands and is not refused on import, even though it is longer than
    // 8 bytes.
    EXPECT_EQ(dm1.dlc, 14);
    EXPECT_EQ(dm1.pgn, 65226u);
    EXPECT_EQ(dm1.Import_Refusal(), Message::Refusal::None);

    const Message& tsc1 = Named(db, "TSC1");
    // In PDU1 the PS byte is a destination address and is left out of the PGN, so TSC1's PGN is 0.
    EXPECT_TRUE(tsc1.Is_Pdu1());
    EXPECT_EQ(tsc1.pgn, 0u);
    EXPECT_EQ(tsc1.source_address, 3);

    const Signal& temp = Named(Named(db, "PropB_Cab"), "CabTempRaw");
    EXPECT_EQ(temp.order, Byte_Order::Motorola);
    EXPECT_TRUE(temp.is_signed);
    EXPECT_DOUBLE_EQ(temp.offset, -20);

    // An 11-bit identifier (1280 is 0x500) with the StandardCAN frame format is not J1939. Its
    // refusal reason comes with a readable text.
    const Message& diag = Named(db, "DiagStd");
    EXPECT_FALSE(diag.extended);
    EXPECT_EQ(diag.id, 1280u);
    EXPECT_EQ(diag.frame_format, "StandardCAN");
    EXPECT_FALSE(diag.Is_J1939());
    EXPECT_EQ(diag.Import_Refusal(), Message::Refusal::Not_J1939);
    EXPECT_FALSE(Refusal_Text(diag.Import_Refusal()).isEmpty());
}

TEST(Dbc_Reader, Reads_Comments_And_Every_Kind_Of_Attribute) {
    const Database db = Read_Fixture("comments_and_attributes.dbc");
    EXPECT_EQ(db.version, "attributes 2.3");
    ASSERT_EQ(db.messages.size(), 2u);
    const Message& status = Named(db, "Aux_Status");
    EXPECT_EQ(status.comment, "Auxiliary status, multiplexed");
    EXPECT_EQ(status.frame_format, "J1939PG");  // enumeration index 3
    EXPECT_EQ(status.cycle_time, 250);          // the default
    EXPECT_EQ(status.source_address, 255);
    // "M" marks the multiplexer switch, and "m1" marks a signal that is present when the switch
    // reads 1.
    EXPECT_EQ(Named(status, "Mux").multiplexer, "M");
    const Signal& temp = Named(status, "AuxTemp");
    EXPECT_EQ(temp.multiplexer, "m1");
    EXPECT_TRUE(temp.is_signed);
    // Escaped quotes inside a comment string come back as plain quote characters.
    EXPECT_EQ(temp.comment, "Temperature with a \"quoted\" word");
    EXPECT_EQ(temp.spn, 520200);
    const Signal& ratio = Named(status, "AuxRatio");
    EXPECT_DOUBLE_EQ(ratio.factor, 0.001);
    EXPECT_DOUBLE_EQ(ratio.offset, -15);
    // Receivers keep the order they are written in; Ecu_B before Ecu_A shows the list is not
    // sorted.
    EXPECT_EQ(Named(status, "AuxFlags").receivers, QStringList({"Ecu_B", "Ecu_A"}));
    EXPECT_EQ(Named(status, "Mux").values.size(), 2u);
    EXPECT_EQ(Named(db, "Aux_Command").cycle_time, 50);
}

TEST(Dbc_Reader, Windows_1252_And_Utf8_Give_The_Same_Texts) {
    const Database cp1252 = Read_Fixture("windows_1252.dbc");
    EXPECT_EQ(cp1252.encoding, "Windows-1252");
    const Message& temp = Named(cp1252, "Motortemperatur");
    // The fixture's Windows-1252 bytes are decoded to Unicode, so the same comparison holds
    // against a UTF-8 literal.
    EXPECT_EQ(temp.comment, QString::fromUtf8("Temperaturen: K\u00fchlmittel, \u00d6l"));
    EXPECT_EQ(Named(temp, "Kuehlmitteltemperatur").unit, QString::fromUtf8("\u00b0C"));
    EXPECT_EQ(Named(temp, "Kuehlmitteltemperatur").spn, 110);
    EXPECT_EQ(Named(Named(cp1252, "Drehzahl"), "Drehmoment").values.back().text,
              QString::fromUtf8("nicht verf\u00fcgbar"));

    // The same file saved as UTF-8 with a byte-order mark.
    QFile file(Fixture("windows_1252.dbc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Maps each byte to the code point of the same value. This matches Windows-1252 everywhere
    // except 0x80..0x9F, so the one such byte in the file, 0x96, is mapped to U+2013 by hand.
    QString text;
    for (char c : file.readAll()) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b == 0x96 ? QChar(0x2013) : QChar(b));  // the file's only byte in 0x80..0x9F
    }
    // The three bytes prepended are the UTF-8 byte-order mark. The reader should report UTF-8 and
    // produce the same texts as the Windows-1252 reading.
    const Result<Database> utf8 = Parse_Dbc("\xEF\xBB\xBF" + text.toUtf8());
    ASSERT_TRUE(utf8.ok()) << utf8.error().message.toStdString();
    EXPECT_EQ(utf8->encoding, "UTF-8");
    ASSERT_EQ(utf8->messages.size(), 2u);
    EXPECT_EQ(utf8->messages[0].comment, temp.comment);
    EXPECT_EQ(utf8->messages[0].signal_list[0].unit, temp.signal_list[0].unit);
}

TEST(Dbc_Reader, A_Sequence_Cut_Off_At_The_End_Is_Not_Dropped) {
    // A UTF-8 sequence cut off by the end of the file makes the file
    // Windows-1252 as any other invalid sequence does, so the stray byte is
    // a character the reader reports where it stands, never dropped unseen.
    const QByteArray whole =
        "VERSION \"\"\nBO_ 2566844672 Msg: 8 Ecu\n SG_ Sig : 0|8@1+ (1,0) [0|255] \"\xC2\xB0"
        "C\" Ecu\n";
    // The unit bytes 0xC2 0xB0 form a valid two-byte UTF-8 sequence, so the whole text decodes as
    // UTF-8.
    const Result<Database> utf8 = Parse_Dbc(whole);
    ASSERT_TRUE(utf8.ok()) << utf8.error().message.toStdString();
    EXPECT_EQ(utf8->encoding, "UTF-8");
    EXPECT_EQ(Named(Named(*utf8, "Msg"), "Sig").unit, QString::fromUtf8("\u00b0C"));
    const Result<Database> cut = Parse_Dbc(whole + "\xC2");
    ASSERT_FALSE(cut.ok());
    EXPECT_TRUE(cut.error().message.startsWith("line 4, column 1:")) << cut.error().message.toStdString();
    EXPECT_TRUE(cut.error().message.contains(QChar(0x00C2))) << cut.error().message.toStdString();
}

TEST(Dbc_Reader, Splits_J1939_Identifiers) {
    const struct {
        std::uint32_t written;
        int priority, data_page, pf, ps, sa;
        std::uint32_t pgn;
    } cases[] = {
        {0x8CF00400u, 3, 0, 0xF0, 0x04, 0x00, 61444},          // PDU2: PS is part of the PGN
        {0x98EA17F9u, 6, 0, 0xEA, 0x17, 0xF9, 59904},          // PDU1: PS is a destination
        {0x99FEF100u, 6, 1, 0xFE, 0xF1, 0x00, 65536 + 65265},  // data page 1
        {0x9AFEF1FEu, 6, 0, 0xFE, 0xF1, 0xFE, 65265},          // bit 25 is not the data page
        {0x9FFFFFFFu, 7, 1, 0xFF, 0xFF, 0xFF, 131071},        {0x80000000u, 0, 0, 0x00, 0x00, 0x00, 0},
        {0x80EFFF00u, 0, 0, 0xEF, 0xFF, 0x00, 0xEF00},  // last PDU1 format
    };
    for (const auto& c : cases) {
        // Builds a one-line BO_ statement with the identifier in decimal, as DBC files write it.
        const QByteArray text = "BO_ " + QByteArray::number(c.written) + " M: 8 N\n";
        const Result<Database> db = Parse_Dbc(text);
        ASSERT_TRUE(db.ok()) << db.error().message.toStdString();
        const Message& m = db->messages.at(0);
        // Names the case's identifier in any failure reported below it.
        SCOPED_TRACE(std::to_string(c.written));
        EXPECT_EQ(m.id, c.written & 0x1FFFFFFFu);
        EXPECT_EQ(m.priority, c.priority);
        EXPECT_EQ(m.data_page, c.data_page);
        EXPECT_EQ(m.pdu_format, c.pf);
        EXPECT_EQ(m.pdu_specific, c.ps);
        EXPECT_EQ(m.source_address, c.sa);
        EXPECT_EQ(m.pgn, c.pgn);
    }
}

TEST(Dbc_Reader, Frame_Format_Decides_For_An_Identifier_Without_Bit_31) {
    // None of these identifiers has bit 31 set, so only VFrameFormat can make them J1939. Plain
    // takes the StandardCAN default, Named is set by the enumeration text, and Indexed by index 3,
    // which is the fourth entry, J1939PG.
    const QByteArray head =
        "BO_ 1234 Plain: 8 N\nBO_ 1235 Named: 8 N\nBO_ 1236 Indexed: 8 N\n"
        "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\",\"reserved\",\"J1939PG\";\n"
        "BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n"
        "BA_ \"VFrameFormat\" BO_ 1235 \"J1939PG\";\nBA_ \"VFrameFormat\" BO_ 1236 3;\n";
    const Result<Database> db = Parse_Dbc(head);
    ASSERT_TRUE(db.ok()) << db.error().message.toStdString();
    EXPECT_FALSE(db->messages[0].Is_J1939());
    EXPECT_TRUE(db->messages[1].Is_J1939());
    EXPECT_TRUE(db->messages[2].Is_J1939());
    // The source address is the low byte of the identifier: 1236 & 0xFF = 212.
    EXPECT_EQ(db->messages[2].source_address, 1236 & 0xFF);
}

TEST(Dbc_Reader, Byte_Ranges_Of_Signals) {
    const struct {
        Byte_Order order;
        int start, length;
        Byte_Range bytes;
    } cases[] = {
        {Byte_Order::Intel, 0, 8, {0, 1}},      {Byte_Order::Intel, 24, 16, {3, 2}},
        {Byte_Order::Intel, 35, 5, {4, 1}},     {Byte_Order::Intel, 16, 19, {2, 3}},
        {Byte_Order::Intel, 63, 1, {7, 1}},     {Byte_Order::Intel, 0, 64, {0, 8}},
        {Byte_Order::Motorola, 7, 16, {0, 2}},  {Byte_Order::Motorola, 23, 4, {2, 1}},
        {Byte_Order::Motorola, 19, 12, {2, 2}}, {Byte_Order::Motorola, 0, 1, {0, 1}},
        {Byte_Order::Motorola, 0, 2, {0, 2}},   {Byte_Order::Motorola, 7, 64, {0, 8}},
        {Byte_Order::Motorola, 60, 5, {7, 1}},  {Byte_Order::Motorola, 3, 13, {0, 3}},
    };
    for (const auto& c : cases) {
        Signal s;
        s.order = c.order;
        s.start_bit = c.start;
        s.length = c.length;
        EXPECT_EQ(s.Bytes(), c.bytes) << c.start << "|" << c.length
                                      << (c.order == Byte_Order::Intel ? "@1" : "@0");
    }

    const Database db = Read_Fixture("j1939_sample.dbc");
    const Message& eec1 = Named(db, "EEC1");
    const int speed = eec1.Signal_Index("EngSpeed");
    const int mode = eec1.Signal_Index("EngTorqueMode");
    const int starter = eec1.Signal_Index("EngStarterMode");
    EXPECT_EQ(Covered_Bytes(eec1, {speed}), (Byte_Range{3, 2}));
    // Starter and torque mode together span bytes 0 to 6. An empty selection covers the whole
    // 8-byte message.
    EXPECT_EQ(Covered_Bytes(eec1, {starter, mode}), (Byte_Range{0, 7}));
    EXPECT_EQ(Covered_Bytes(eec1, {}), (Byte_Range{0, 8}));
    const Message& dm1 = Named(db, "DM1");
    // DM1's DLC of 14 lets a range reach byte 13, beyond the first 8 bytes.
    EXPECT_EQ(Covered_Bytes(dm1, {dm1.Signal_Index("DTC3_OccurrenceCount")}), (Byte_Range{13, 1}));
}

TEST(Dbc_Reader, Malformed_Files_Name_Line_And_Column) {
    const struct {
        const char* file;
        const char* where;
        const char* what;
    } cases[] = {
        {"missing_colon.dbc", "line 5, column 21:", "expected ':' after the message name, found '8'"},
        {"bad_byte_order.dbc", "line 4, column 23:", "byte order 0 (Motorola) or 1 (Intel)"},
        {"unclosed_string.dbc", "line 6, column 20:", "never closed"},
        {"signal_past_message.dbc", "line 5, column 19:", "past the 2 bytes of message ET1"},
        {"not_a_dbc.dbc", "line 1, column 1:", "not a DBC file"},
        {"signal_outside_message.dbc", "line 4, column 2:", "SG_ outside a message"},
        {"zero_length.dbc", "line 4, column 25:", "outside 1 to 64 bits"},
        {"duplicate_identifier.dbc", "line 5, column 5:", "defined twice"},
        {"duplicate_signal.dbc", "line 5, column 6:", "signal EngCoolantTemp is defined twice in message ET1"},
        {"stray_character.dbc", "line 4, column 42:", "expected '|' between minimum and maximum, found '#'"},
        {"missing_semicolon.dbc", "line 6, column 1:", "expected ';' after the comment, found 'BA_'"},
        {"identifier_too_large.dbc", "line 3, column 5:", "found '4294967296'"},
        {"standard_identifier_over_11_bits.dbc", "line 4, column 5:", "above 0x7FF"},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral(KT_FIXTURES_DIR "/dbc/malformed/") + QString::fromUtf8(c.file);
        const Result<Database> db = Read_Dbc_File(path);
        ASSERT_FALSE(db.ok()) << c.file;
        const QString message = db.error().message;
        // Errors from a file start with the path, then a 1-based line and column, then the
        // message.
        EXPECT_TRUE(message.startsWith(path + QStringLiteral(": ") + QString::fromUtf8(c.where)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.what))) << message.toStdString();
    }
}

TEST(Dbc_Reader, Refuses_What_Is_Not_A_Dbc) {
    const struct {
        QByteArray bytes;
        const char* what;
    } cases[] = {
        {"", "holds no DBC statement"},
        {"  \r\n\t\n", "holds no DBC statement"},
        {QByteArray("VERSION \"\"\0\n", 12), "binary data"},
        {"[Section]\nkey=value\n", "not a DBC file"},
        {"Hello world\n", "not a DBC file"},
        {"\"VERSION\"\n", "not a DBC file"},
    };
    for (const auto& c : cases) {
        const Result<Database> db = Parse_Dbc(c.bytes);
        ASSERT_FALSE(db.ok()) << c.bytes.toStdString();
        EXPECT_TRUE(db.error().message.contains(QString::fromUtf8(c.what))) << db.error().message.toStdString();
    }
}

TEST(Dbc_Reader, Skips_Unknown_Sections_And_Keeps_Reading) {
    // The unknown statements run until a semicolon, even across a line break. The semicolon inside
    // "a ; b" does not end its statement, and the last statement ends at end of file without one.
    // The counts below show that SGTYPE_ and SIG_GROUP_ add no message or signal.
    const QByteArray text =
        "VERSION \"\"\n"
        "NS_ :\n\tCM_\n\tBA_DEF_\n\tNEW_THING_\n"
        "BS_:\n"
        "NEW_SECTION_ 1 2 \"a ; b\" x y\n"
        "  continued on a second line ;\n"
        "SGTYPE_ t : 8@1+ (1,0) [0|1] \"\" 0, table;\n"
        "ENVVAR_DATA_ E: 4;\n"
        "BO_ 2566843904 ET1: 8 Engine\n"
        " SG_ T : 0|8@1+ (1,-40) [-40|210] \"degC\" Vector__XXX\n"
        "SIG_GROUP_ 2566843904 G 1 : T;\n"
        "LAST_ONE_ without a semicolon\n";
    const Result<Database> db = Parse_Dbc(text);
    ASSERT_TRUE(db.ok()) << db.error().message.toStdString();
    ASSERT_EQ(db->messages.size(), 1u);
    EXPECT_EQ(db->messages[0].signal_list.size(), 1u);
}

TEST(Dbc_Reader, Holder_Of_Independent_Signals_Is_Not_A_Message) {
    // The holder of independent signals is dropped together with its signal, so only ET1 remains.
    const Result<Database> db = Parse_Dbc(
        "BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX\n"
        " SG_ Loose : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\n"
        "BO_ 2566843904 ET1: 8 Engine\n");
    ASSERT_TRUE(db.ok()) << db.error().message.toStdString();
    ASSERT_EQ(db->messages.size(), 1u);
    EXPECT_EQ(db->messages[0].name, "ET1");
}

TEST(Dbc_Reader, Very_Long_Names_And_Lines_Are_Safe) {
    // The name is 1 << 20 = 1,048,576 bytes long.
    const QByteArray name(1 << 20, 'N');
    const Result<Database> db = Parse_Dbc("BO_ 2566843904 " + name + ": 8 Engine\n");
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db->messages[0].name.size(), name.size());

    // An error quotes only the start of a long token.
    const Result<Database> bad = Parse_Dbc("BO_ 2566843904 ET1 " + name + "\n");
    ASSERT_FALSE(bad.ok());
    EXPECT_LT(bad.error().message.size(), 200);
    EXPECT_TRUE(bad.error().message.startsWith("line 1, column 20:"));
}

// Skipping the descriptions leaves out comments and value texts and nothing
// else; their syntax is still checked.
TEST(Dbc_Reader, Skipping_Descriptions_Keeps_Everything_Else) {
    for (const char* name : {"j1939_sample.dbc", "comments_and_attributes.dbc", "windows_1252.dbc"}) {
        SCOPED_TRACE(name);
        const Result<Database> kept = Read_Dbc_File(Fixture(name));
        const Result<Database> skipped = Read_Dbc_File(Fixture(name), Descriptions::Skip);
        ASSERT_TRUE(kept.ok() && skipped.ok());
        EXPECT_EQ(skipped->nodes, kept->nodes);
        EXPECT_EQ(skipped->encoding, kept->encoding);
        ASSERT_EQ(skipped->messages.size(), kept->messages.size());
        // Becomes true once a fixture shows a comment or a value table, so the emptiness checks
        // cannot pass on a fixture that has nothing to skip.
        bool described = false;
        for (std::size_t i = 0; i < kept->messages.size(); ++i) {
            const Message& k = kept->messages[i];
            const Message& s = skipped->messages[i];
            EXPECT_EQ(s.name, k.name);
            EXPECT_EQ(s.pgn, k.pgn);
            EXPECT_EQ(s.frame_format, k.frame_format);
            EXPECT_EQ(s.cycle_time, k.cycle_time);
            EXPECT_EQ(s.transmitter, k.transmitter);
            EXPECT_TRUE(s.comment.isEmpty());
            described = described || !k.comment.isEmpty();
            ASSERT_EQ(s.signal_list.size(), k.signal_list.size());
            for (std::size_t j = 0; j < k.signal_list.size(); ++j) {
                const Signal& ks = k.signal_list[j];
                const Signal& ss = s.signal_list[j];
                EXPECT_EQ(ss.name, ks.name);
                EXPECT_EQ(ss.Bytes(), ks.Bytes());
                EXPECT_EQ(ss.spn, ks.spn);
                EXPECT_EQ(ss.unit, ks.unit);
                EXPECT_EQ(ss.receivers, ks.receivers);
                EXPECT_TRUE(ss.comment.isEmpty());
                EXPECT_TRUE(ss.values.empty());
                described = described || !ks.comment.isEmpty() || !ks.values.empty();
            }
        }
        EXPECT_TRUE(described);  // the fixture has descriptions to leave out
    }
    // One text has a CM_ string that is never closed, and the other has a VAL_ value with no text.
    // Skip mode must fail with exactly the same message.
    for (const char* text : {"BO_ 2566843904 A: 8 X\nCM_ SG_ 2566843904 S \"open;\n",
                             "BO_ 2566843904 A: 8 X\nVAL_ 2566843904 S 1 \"one\" 2;\n"}) {
        const Result<Database> kept = Parse_Dbc(text);
        const Result<Database> skipped = Parse_Dbc(text, Descriptions::Skip);
        ASSERT_FALSE(kept.ok());
        ASSERT_FALSE(skipped.ok());
        EXPECT_EQ(skipped.error().message, kept.error().message);
    }
}

// Lines naming a signal find it in a message of a few signals and in one of
// many; a BA_ before the signal's own line still counts, a later one wins.
TEST(Dbc_Reader, Finds_Signals_By_Name_In_Small_And_Large_Messages) {
    // The two BA_ lines come before the message and its signals exist, yet they still apply.
    QByteArray text =
        "BA_DEF_ SG_ \"SPN\" INT 0 524287;\nBA_DEF_DEF_ \"SPN\" 9;\n"
        "BA_ \"SPN\" SG_ 2566843904 S39 1;\nBA_ \"SPN\" SG_ 2566843904 S38 5;\n"
        "BO_ 2566843904 Big: 8 Engine\n";
    // Big gets 40 one-bit signals S0 to S39 at bits 0 to 39, against Small's two signals.
    for (int k = 0; k < 40; ++k)
        text +=
            " SG_ S" + QByteArray::number(k) + " : " + QByteArray::number(k) + "|1@1+ (1,0) [0|1] \"\" Engine\n";
    text +=
        "BO_ 2566844160 Small: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|1] \"\" Engine\n"
        " SG_ B : 8|8@1+ (1,0) [0|1] \"\" Engine\n"
        "CM_ SG_ 2566843904 S0 \"first\";\nCM_ SG_ 2566843904 S16 \"seventeenth\";\n"
        "CM_ SG_ 2566844160 B \"small\";\nCM_ SG_ 2566844160 S16 \"not in Small\";\n"
        "BA_ \"SPN\" SG_ 2566843904 S39 2;\nBA_ \"SPN\" SG_ 2566843904 S20 3;\n"
        "VAL_ 2566843904 S17 1 \"on\";\n";
    const Result<Database> db = Parse_Dbc(text);
    ASSERT_TRUE(db.ok()) << db.error().message.toStdString();
    const Message& big = Named(*db, "Big");
    const Message& small = Named(*db, "Small");
    EXPECT_EQ(Named(big, "S0").comment, "first");
    EXPECT_EQ(Named(big, "S16").comment, "seventeenth");
    EXPECT_EQ(Named(small, "B").comment, "small");
    EXPECT_EQ(Named(small, "A").comment, "");
    // S39 is set to 1 before its message and to 2 after it; the later value wins. S1 has no BA_ of
    // its own and takes the default 9.
    EXPECT_EQ(Named(big, "S39").spn, std::optional<std::int64_t>(2));
    EXPECT_EQ(Named(big, "S20").spn, std::optional<std::int64_t>(3));
    EXPECT_EQ(Named(big, "S1").spn, std::optional<std::int64_t>(9));
    EXPECT_EQ(Named(big, "S38").spn, std::optional<std::int64_t>(5));
    // A default given after a signal's own value leaves that value.
    const Result<Database> late = Parse_Dbc(
        "BO_ 2566843904 One: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|1] \"\" Engine\n"
        " SG_ B : 8|8@1+ (1,0) [0|1] \"\" Engine\n"
        "BA_DEF_ SG_ \"SPN\" INT 0 524287;\nBA_ \"SPN\" SG_ 2566843904 B 7;\nBA_DEF_DEF_ \"SPN\" 9;\n");
    ASSERT_TRUE(late.ok()) << late.error().message.toStdString();
    EXPECT_EQ(Named(Named(*late, "One"), "A").spn, std::optional<std::int64_t>(9));
    EXPECT_EQ(Named(Named(*late, "One"), "B").spn, std::optional<std::int64_t>(7));
    EXPECT_EQ(Named(big, "S17").values, (std::vector<Value_Text>{{1, "on"}}));

    // A name given twice is found in either kind of message.
    for (const int at : {3, 30}) {
        QByteArray twice = "BO_ 2566843904 Big: 8 Engine\n";
        for (int k = 0; k < at; ++k)
            twice += " SG_ S" + QByteArray::number(k) + " : 0|1@1+ (1,0) [0|1] \"\" Engine\n";
        twice += " SG_ S2 : 0|1@1+ (1,0) [0|1] \"\" Engine\n";
        const Result<Database> bad = Parse_Dbc(twice);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error().message,
                  QStringLiteral("line %1, column 6: signal S2 is defined twice in message Big").arg(at + 2));
    }
}

// Columns count characters as the text holds them (a character beyond
// U+FFFF takes two), not bytes.
TEST(Dbc_Reader, Columns_Count_Characters_Not_Bytes) {
    // The unit holds a four-byte UTF-8 sequence, which decodes to two UTF-16 units, and a two-byte
    // sequence, which decodes to one. The stray # is therefore at column 42; counted in bytes it
    // would be 45.
    const Result<Database> bad = Parse_Dbc(
        "BO_ 2566843904 ET1: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|1] \"\xF0\x9F\x98\x80\xC3\xA9\" Engine #\n");
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().message.startsWith("line 2, column 42:")) << bad.error().message.toStdString();
}

TEST(Dbc_Reader, Opens_Only_Regular_Files_Within_The_Size_Limit) {
    QTemporaryDir dir;
    const QString link = dir.filePath("link.dbc");
    // A symbolic link to a regular file is followed and read.
    ASSERT_TRUE(QFile::link(Fixture("j1939_sample.dbc"), link));
    EXPECT_TRUE(Read_Dbc_File(link).ok());

    const Result<Database> folder = Read_Dbc_File(dir.path());
    ASSERT_FALSE(folder.ok());
    EXPECT_TRUE(folder.error().message.contains("not a regular file"));

    const QString fifo = dir.filePath("pipe.dbc");
    // mkfifo returns 0 on success. The FIFO is refused as not a regular file instead of being
    // opened for reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Result<Database> pipe = Read_Dbc_File(fifo);
    ASSERT_FALSE(pipe.ok());
    EXPECT_TRUE(pipe.error().message.contains("not a regular file"));

    EXPECT_TRUE(Read_Dbc_File(dir.filePath("missing.dbc")).error().message.contains("no such file"));

    const QString big = dir.filePath("big.dbc");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("VERSION \"\"\n");
        // resize extends the file past Max_File_Bytes. The reader must refuse it by its size, with
        // "too large".
        ASSERT_TRUE(file.resize(Max_File_Bytes + 1));  // sparse: costs no disk
    }
    const Result<Database> too_big = Read_Dbc_File(big);
    ASSERT_FALSE(too_big.ok());
    EXPECT_TRUE(too_big.error().message.contains("too large"));

    const QString empty = dir.filePath("empty.dbc");
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(Read_Dbc_File(empty).error().message.contains("empty"));
}

// Checked on the open file: a FIFO put in the file's place between a check
// and the opening cannot hold the reader.
TEST(Dbc_Reader, A_Fifo_Swapped_In_Never_Blocks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("swapped.dbc");
    // The helper puts a FIFO in place of a file holding this text while the read runs.
    // EXPECT_FALSE requires that the read never blocks within the given limit.
    EXPECT_FALSE(kt::test::Blocks_On_Swapped_Fifo(
        path, "VERSION \"\"\nBO_ 2566843904 ET1: 8 Engine\n", [&] { (void)Read_Dbc_File(path); }, 30000));
}

TEST(Dbc_Reader, Finds_Messages_By_Name_Or_Pgn) {
    const Database db = Read_Fixture("j1939_sample.dbc");
    // Find matches a message name, or a PGN in decimal or in hex with 0x.
    EXPECT_EQ(db.Find("CCVS1").size(), 1u);
    // 61444 matches two messages, EEC1 sent from two source addresses.
    EXPECT_EQ(db.Find("61444").size(), 2u);  // EEC1 from two source addresses
    EXPECT_EQ(db.Find("0xFEF1").size(), 1u);
    EXPECT_EQ(db.Find("1280").size(), 0u);  // an 11-bit identifier has no PGN
    EXPECT_EQ(db.Find("Nothing").size(), 0u);
}

}  // namespace
}  // namespace kt::dbc
