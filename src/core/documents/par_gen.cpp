#include "core/documents/par_gen.hpp"

#include "core/common/int_text.hpp"
#include "core/common/product.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/row_document.hpp"

namespace kt {

namespace {

// One entry per element of the document, in document order. Text fields
// point at their member; the flags and the baud rate are handled by kind.
enum class Kind { Text, Flag, Baud };

struct Field {
    const char* name;
    Kind kind;
    QString ParGen_Parameters::*text = nullptr;
    bool ParGen_Parameters::*flag = nullptr;
};

using P = ParGen_Parameters;

const Field Fields[] = {
    {keys::Eth_IP1, Kind::Text, &P::Eth_IP1},
    {keys::Eth_IP2, Kind::Text, &P::Eth_IP2},
    {keys::Eth_IP3, Kind::Text, &P::Eth_IP3},
    {keys::Eth_IP4, Kind::Text, &P::Eth_IP4},
    {keys::Eth_SM1, Kind::Text, &P::Eth_SM1},
    {keys::Eth_SM2, Kind::Text, &P::Eth_SM2},
    {keys::Eth_SM3, Kind::Text, &P::Eth_SM3},
    {keys::Eth_SM4, Kind::Text, &P::Eth_SM4},
    {keys::Eth_GAT1, Kind::Text, &P::Eth_GAT1},
    {keys::Eth_GAT2, Kind::Text, &P::Eth_GAT2},
    {keys::Eth_GAT3, Kind::Text, &P::Eth_GAT3},
    {keys::Eth_GAT4, Kind::Text, &P::Eth_GAT4},
    {keys::Eth_EN_GAT, Kind::Flag, nullptr, &P::Eth_EN_GAT},
    {keys::Eth_PORT, Kind::Text, &P::Eth_PORT},
    {keys::Eth_NumByte_IN, Kind::Text, &P::Eth_NumByte_IN},
    {keys::Eth_NumByte_OUT, Kind::Text, &P::Eth_NumByte_OUT},
    {keys::Can_Baud, Kind::Baud},
    {keys::Can_TimeOut, Kind::Text, &P::Can_TimeOut},
    {keys::Can_Peer, Kind::Flag, nullptr, &P::Can_Peer},
    {keys::J1939_ID, Kind::Text, &P::J1939_ID},
};

// A document without a usable Can_Baud index reads as 250K, the rate a new
// document holds.
constexpr int Baud_Default = 5;

}  // namespace

QStringList Baud_Rate_Labels() {
    return {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"};
}

ParGen_Parameters ParGen_From(const pugi::xml_document& doc) {
    ParGen_Parameters p;
    // The first node is the root whatever it is: a declaration or comment
    // placed first has no element children, so every key keeps its default.
    // Every key is found in one pass over the root's children.
    const xml::Key_Elements keys(xml::First_Node(doc), Fields, [](const Field& f) { return f.name; });
    const int baud_count = static_cast<int>(Baud_Rate_Labels().size());
    for (const Field& f : Fields) {
        const std::optional<QString> text = xml::Single_Text(keys[f.name]);
        switch (f.kind) {
            case Kind::Text:
                if (text) {
                    p.*f.text = *text;
                }
                break;
            case Kind::Flag:
                p.*f.flag = text && *text == QLatin1String("1");
                break;
            case Kind::Baud: {
                const int index = text ? Str_To_Int(*text, Baud_Default) : Baud_Default;
                p.Can_Baud = (index >= 0 && index < baud_count) ? index : -1;
                break;
            }
        }
    }
    return p;
}

Result<ParGen_Parameters> Load_ParGen(const QString& path) {
    const Result<std::optional<xml::Document>> doc = Read_Document_If_Exists(path);
    if (!doc) {
        return doc.error();
    }
    return *doc ? ParGen_From(***doc) : ParGen_Parameters{};
}

Status Save_ParGen(const QString& path, const ParGen_Parameters& p) {
    const xml::Document doc = xml::New_Document(keys::ParGen_Root, product::Version_Comment);
    const pugi::xml_node root = xml::First_Node(*doc);
    for (const Field& f : Fields) {
        QString text;
        switch (f.kind) {
            case Kind::Text:
                text = p.*f.text;
                break;
            case Kind::Flag:
                text = (p.*f.flag) ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case Kind::Baud:
                text = QString::number(p.Can_Baud);
                break;
        }
        xml::Add_Text_Element(root, f.name, text);
    }
    return xml::Write_File(path, *doc);
}

}  // namespace kt
