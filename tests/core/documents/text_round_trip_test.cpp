// Every text field of the documents the program writes reads back exactly as
// it was written, blank-only text included, and a second write gives the
// same bytes.
#include "core/documents/par_gen.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/workspace/workspace.hpp"
#include "doc_test_support.hpp"

#include <QFile>

#include <functional>
#include <vector>

namespace {

using kt::test::Doc_Folder;

// Empty text, blank-only text of one and of three spaces, a leading and a trailing blank, and the
// characters an XML attribute must escape (&, <, double and single quote); a reader or writer that
// trimmed or mis-escaped would change one of them.
const char* const Values[] = {"", " ", "   ", " a", "a ", "a&<b\"'"};

// A file that cannot be opened reads as an empty array, so two missing files would compare equal;
// the ASSERTs on each save run first, so that case never reaches the byte comparison.
QByteArray Read_Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `written`, reads it back, writes what was read; the value read and
// the bytes of both writes must agree.
template <typename Doc, typename Save, typename Load>
void Round_Trip(const Doc& written, Save save, Load load, const std::string& what) {
    Doc_Folder dir;
    const QString first = dir.Path("first.xml");
    const QString second = dir.Path("second.xml");
    // ASSERT_* in this void helper returns from Round_Trip only, so the calling loop goes on with
    // the next field and value.
    ASSERT_TRUE(save(first, written).ok()) << what;
    const auto back = load(first);
    ASSERT_TRUE(back.ok()) << what;
    EXPECT_TRUE(*back == written) << what;
    // The second save writes what was read rather than `written`, so equal bytes show that a load
    // followed by a save changes nothing.
    ASSERT_TRUE(save(second, *back).ok()) << what;
    EXPECT_EQ(Read_Bytes(second), Read_Bytes(first)) << what;
}

TEST(Text_Round_Trip, Parameter_Document) {
    // Each pair names a member for the failure label; one member at a time gets a test value while
    // the others keep their default-constructed text.
    const std::vector<std::pair<const char*, QString kt::ParGen_Parameters::*>> fields = {
        {"Eth_IP1", &kt::ParGen_Parameters::Eth_IP1},
        {"Eth_IP2", &kt::ParGen_Parameters::Eth_IP2},
        {"Eth_IP3", &kt::ParGen_Parameters::Eth_IP3},
        {"Eth_IP4", &kt::ParGen_Parameters::Eth_IP4},
        {"Eth_SM1", &kt::ParGen_Parameters::Eth_SM1},
        {"Eth_SM2", &kt::ParGen_Parameters::Eth_SM2},
        {"Eth_SM3", &kt::ParGen_Parameters::Eth_SM3},
        {"Eth_SM4", &kt::ParGen_Parameters::Eth_SM4},
        {"Eth_GAT1", &kt::ParGen_Parameters::Eth_GAT1},
        {"Eth_GAT2", &kt::ParGen_Parameters::Eth_GAT2},
        {"Eth_GAT3", &kt::ParGen_Parameters::Eth_GAT3},
        {"Eth_GAT4", &kt::ParGen_Parameters::Eth_GAT4},
        {"Eth_PORT", &kt::ParGen_Parameters::Eth_PORT},
        {"Eth_NumByte_IN", &kt::ParGen_Parameters::Eth_NumByte_IN},
        {"Eth_NumByte_OUT", &kt::ParGen_Parameters::Eth_NumByte_OUT},
        {"Can_TimeOut", &kt::ParGen_Parameters::Can_TimeOut},
        {"J1939_ID", &kt::ParGen_Parameters::J1939_ID},
    };
    for (const auto& [name, field] : fields) {
        for (const char* value : Values) {
            kt::ParGen_Parameters p;
            p.*field = QString::fromUtf8(value);
            // The label puts the value in brackets, e.g. `Eth_PORT = [ a]`, so leading and
            // trailing blanks show in a failure message.
            Round_Trip(p, kt::Save_ParGen, kt::Load_ParGen, std::string(name) + " = [" + value + "]");
        }
    }
}

TEST(Text_Round_Trip, Settings_File) {
    const std::vector<std::pair<const char*, QString kt::Settings::*>> fields = {
        {"projectname", &kt::Settings::project_name},
        {"ipaddress", &kt::Settings::ip_address},
        {"language", &kt::Settings::language},
    };
    // Wraps what Read_Settings returns in a kt::Result, giving it the ok() and * that Round_Trip
    // calls on the loaded value.
    const auto load = [](const QString& path) { return kt::Result<kt::Settings>(kt::Read_Settings(path)); };
    for (const auto& [name, field] : fields) {
        for (const char* value : Values) {
            kt::Settings s;
            s.*field = QString::fromUtf8(value);
            Round_Trip(s, kt::Write_Settings, load, std::string(name) + " = [" + value + "]");
        }
    }
}

// Each field of a row in turn holds each value, the other fields "1". A row
// whose key field is empty ends the saved table, so it round-trips as no
// rows. `reads_empty_as` is a field whose empty text reads back otherwise.
template <typename Row, std::size_t N>
void Frame_Rows(QString Row::*const (&fields)[N], QString Row::*key, QString Row::*reads_empty_as,
                const std::function<kt::Status(const QString&, const std::vector<Row>&)>& save,
                const std::function<kt::Result<std::vector<Row>>(const QString&)>& load) {
    for (QString Row::*field : fields) {
        for (const char* value : Values) {
            // Only the field passed as reads_empty_as skips the empty value; with nullptr no
            // member pointer matches, so every field takes all six values.
            if (field == reads_empty_as && *value == '\0') continue;
            Row row{};
            // Every field first gets "1", so the field under test is the only one that differs
            // from case to case.
            for (QString Row::*f : fields) row.*f = QStringLiteral("1");
            row.*field = QString::fromUtf8(value);
            std::vector<Row> rows{row, row};
            // When the key field was the one emptied, the expected load is no rows, e.g. Priority
            // = "" in a transmit row; a key of " " is not empty, so such a row stays.
            if ((row.*key).isEmpty()) rows.clear();
            Round_Trip(rows, save, load, "[" + std::string(value) + "]");
        }
    }
}

TEST(Text_Round_Trip, Receive_Document) {
    static QString kt::Receive_Row::*const fields[] = {
        &kt::Receive_Row::DataPage, &kt::Receive_Row::PGN,      &kt::Receive_Row::SA,
        &kt::Receive_Row::TP,       &kt::Receive_Row::TP_Start, &kt::Receive_Row::TP_NByte,
        &kt::Receive_Row::Delete,   &kt::Receive_Row::Mnemonic,
    };
    // PGN is the key here, and nullptr lets all 8 fields take all 6 values: 48 round trips.
    Frame_Rows<kt::Receive_Row>(fields, &kt::Receive_Row::PGN, nullptr, kt::Save_Receive_Table,
                                kt::Load_Receive_Table);
}

// Priority is the key: 10 fields by 6 values, less the skipped empty TP_NumByte, make 59 round
// trips.
TEST(Text_Round_Trip, Transmit_Document) {
    static QString kt::Transmit_Row::*const fields[] = {
        &kt::Transmit_Row::Priority,
        &kt::Transmit_Row::DataPage,
        &kt::Transmit_Row::PGN,
        &kt::Transmit_Row::SA,
        &kt::Transmit_Row::TP_NumByte,
        &kt::Transmit_Row::On_Request,
        &kt::Transmit_Row::On_Data_Change,
        &kt::Transmit_Row::On_Timer,
        &kt::Transmit_Row::Send_Timer,
        &kt::Transmit_Row::Mnemonic,
    };
    // An empty TP_NumByte reads as "8", one 8-byte frame.
    Frame_Rows<kt::Transmit_Row>(fields, &kt::Transmit_Row::Priority, &kt::Transmit_Row::TP_NumByte,
                                 kt::Save_Transmit_Table, kt::Load_Transmit_Table);
}

}  // namespace
