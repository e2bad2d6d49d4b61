#include "core/dbc/dbc_reader.hpp"

#include "core/common/file_guard.hpp"
#include "core/common/text_codec.hpp"
#include "core/dbc/dbc_lexer.hpp"
#include "core/j1939/identifier.hpp"

#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace kt::dbc {

namespace {

using detail::Lexer;
using detail::Token;
using detail::Token_Kind;

constexpr std::uint32_t Extended_Flag = 0x80000000u;
constexpr std::uint32_t Id29_Mask = 0x1FFFFFFFu;
// The identifier some tools give the holder of signals that belong to no
// message; it is not a frame.
constexpr std::uint32_t Independent_Signals_Id = 0xC0000000u;
constexpr int Max_Shown = 40;  // characters of a token quoted in an error

// Every keyword of the DBC format. A file must begin with one of them; the
// ones the reader does not use are skipped.
const QSet<QString>& Dbc_Keywords() {
    static const QSet<QString> words = {"VERSION",      "NS_",
                                        "NS_DESC_",     "CM_",
                                        "BA_DEF_",      "BA_",
                                        "VAL_",         "CAT_DEF_",
                                        "CAT_",         "FILTER",
                                        "BA_DEF_DEF_",  "EV_DATA_",
                                        "ENVVAR_DATA_", "SGTYPE_",
                                        "SGTYPE_VAL_",  "BA_DEF_SGTYPE_",
                                        "BA_SGTYPE_",   "SIG_TYPE_REF_",
                                        "VAL_TABLE_",   "SIG_GROUP_",
                                        "SIG_VALTYPE_", "SIGTYPE_VALTYPE_",
                                        "BO_TX_BU_",    "BA_DEF_REL_",
                                        "BA_REL_",      "BA_DEF_DEF_REL_",
                                        "BU_SG_REL_",   "BU_EV_REL_",
                                        "BU_BO_REL_",   "SG_MUL_VAL_",
                                        "BS_",          "BU_",
                                        "BO_",          "SG_",
                                        "EV_"};
    return words;
}

struct Parse_Failure {
    int line;
    int column;
    QString message;
};

QString Shown(const Token& t) {
    switch (t.kind) {
        case Token_Kind::End:
            return QStringLiteral("the end of the file");
        case Token_Kind::String:
            return QStringLiteral("a text in quotes");
        case Token_Kind::Open_String:
            return QStringLiteral("a text whose closing quote is missing");
        default: {
            QString text = t.text.left(Max_Shown);
            if (t.text.size() > Max_Shown) {
                text += QStringLiteral("...");
            }
            return QLatin1Char('\'') + text + QLatin1Char('\'');
        }
    }
}

// A value of an attribute: a number or a text in quotes.
struct Attribute_Value {
    Token token;
    bool Is_Text() const { return token.kind == Token_Kind::String; }
};

struct Attribute_Definition {
    QString type;  // INT, HEX, FLOAT, STRING, ENUM
    QStringList enum_values;
};

class Parser {
public:
    explicit Parser(const QString& text) : lexer_(text) {}

    Database Run();

private:
    [[noreturn]] void Fail(const Token& at, const QString& expected) {
        if (at.kind == Token_Kind::Open_String) {
            Fail_Message(at, QStringLiteral("a text in quotes begins here and is never closed"));
        }
        throw Parse_Failure{at.line, at.column, QStringLiteral("expected %1, found %2").arg(expected, Shown(at))};
    }
    [[noreturn]] void Fail_Message(const Token& at, const QString& message) {
        throw Parse_Failure{at.line, at.column, message};
    }

    Token Expect(Token_Kind kind, const QString& expected) {
        if (lexer_.Peek().kind != kind) {
            Fail(lexer_.Peek(), expected);
        }
        return lexer_.Next();
    }
    void Expect_Punct(char p, const QString& expected) {
        const Token& t = lexer_.Peek();
        if (t.kind != Token_Kind::Punct || t.text != QLatin1Char(p)) {
            Fail(t, expected);
        }
        lexer_.Next();
    }
    bool Take_Punct(char p) {
        const Token& t = lexer_.Peek();
        if (t.kind == Token_Kind::Punct && t.text == QLatin1Char(p)) {
            lexer_.Next();
            return true;
        }
        return false;
    }
    bool On_Line(int line) const { return lexer_.Peek().kind != Token_Kind::End && lexer_.Peek().line == line; }
    std::uint64_t Unsigned_Number(const QString& what, std::uint64_t max);
    double Real_Number(const QString& what);
    Attribute_Value Read_Attribute_Value();

    void Skip_Statement();
    void Read_Version();
    void Read_Nodes(const Token& keyword);
    void Read_Message(const Token& keyword);
    void Read_Signal(const Token& keyword);
    void Read_Comment();
    void Read_Attribute_Definition();
    void Read_Attribute_Default();
    void Read_Attribute();
    void Read_Values();
    void Apply_Attributes();

    Message* Message_By_Id(std::uint32_t written_id) {
        const auto it = message_index_.find(written_id);
        return it == message_index_.end() ? nullptr : &db_.messages[it->second];
    }
    Signal* Signal_Of(std::uint32_t written_id, const QString& name) {
        Message* m = Message_By_Id(written_id);
        if (m == nullptr) {
            return nullptr;
        }
        const auto& names = signal_names_[static_cast<std::size_t>(m - db_.messages.data())];
        const auto it = names.constFind(name);
        return it == names.constEnd() ? nullptr : &m->signal_list[static_cast<std::size_t>(*it)];
    }

    Lexer lexer_;
    Database db_;
    std::map<std::uint32_t, std::size_t> message_index_;
    // Signal indices by name, one table per message, so that files with very
    // many signals or comments take linear time.
    std::vector<QHash<QString, int>> signal_names_;
    Message* current_ = nullptr;   // the message SG_ lines belong to
    bool in_independent_ = false;  // SG_ lines of the independent-signals holder
    QHash<QString, Attribute_Definition> definitions_;
    QHash<QString, Attribute_Value> defaults_;
    // BA_ values by attribute name, for messages and signals.
    std::map<std::pair<QString, std::uint32_t>, Attribute_Value> message_values_;
    std::map<std::tuple<QString, std::uint32_t, QString>, Attribute_Value> signal_values_;
};

std::uint64_t Parser::Unsigned_Number(const QString& what, std::uint64_t max) {
    const Token& t = lexer_.Peek();
    bool ok = false;
    std::uint64_t value = 0;
    if (t.kind == Token_Kind::Number && !t.text.startsWith(QLatin1Char('-')) &&
        !t.text.startsWith(QLatin1Char('+')) && !t.text.contains(QLatin1Char('.')) &&
        !t.text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        value = t.text.toULongLong(&ok);
    }
    if (!ok || value > max) {
        Fail(t, what);
    }
    lexer_.Next();
    return value;
}

double Parser::Real_Number(const QString& what) {
    const Token& t = lexer_.Peek();
    bool ok = false;
    const double value = t.kind == Token_Kind::Number ? t.text.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value)) {
        Fail(t, what);
    }
    lexer_.Next();
    return value;
}

Attribute_Value Parser::Read_Attribute_Value() {
    const Token& t = lexer_.Peek();
    if (t.kind != Token_Kind::Number && t.kind != Token_Kind::String) {
        Fail(t, QStringLiteral("an attribute value (a number or a text in quotes)"));
    }
    return Attribute_Value{lexer_.Next()};
}

void Parser::Skip_Statement() {
    while (true) {
        const Token& t = lexer_.Peek();
        if (t.kind == Token_Kind::End || (t.kind == Token_Kind::Identifier && t.column == 1)) {
            return;
        }
        if (t.kind == Token_Kind::Open_String) {
            Fail(t, QString());
        }
        const bool end = t.kind == Token_Kind::Punct && t.text == QLatin1Char(';');
        lexer_.Next();
        if (end) {
            return;
        }
    }
}

void Parser::Read_Version() {
    db_.version = Expect(Token_Kind::String, QStringLiteral("the version in quotes after VERSION")).text;
}

void Parser::Read_Nodes(const Token& keyword) {
    Expect_Punct(':', QStringLiteral("':' after BU_"));
    while (On_Line(keyword.line) && lexer_.Peek().kind == Token_Kind::Identifier) {
        db_.nodes.append(lexer_.Next().text);
    }
    if (On_Line(keyword.line)) {
        Fail(lexer_.Peek(), QStringLiteral("a node name"));
    }
}

void Parser::Read_Message(const Token& keyword) {
    const Token id_token = lexer_.Peek();
    const auto written = static_cast<std::uint32_t>(
        Unsigned_Number(QStringLiteral("a message identifier (0 to 4294967295) after BO_"), 0xFFFFFFFFu));
    const Token name = Expect(Token_Kind::Identifier, QStringLiteral("a message name"));
    Expect_Punct(':', QStringLiteral("':' after the message name"));
    const int dlc = static_cast<int>(Unsigned_Number(QStringLiteral("the message length in bytes"), 1u << 20));
    QString transmitter;
    if (On_Line(keyword.line)) {
        transmitter = Expect(Token_Kind::Identifier, QStringLiteral("the transmitting node's name")).text;
    }
    if (On_Line(keyword.line)) {
        Fail(lexer_.Peek(), QStringLiteral("the end of the BO_ line"));
    }
    current_ = nullptr;
    in_independent_ = written == Independent_Signals_Id;
    if (in_independent_) {
        return;
    }
    if (message_index_.count(written) != 0) {
        Fail_Message(id_token, QStringLiteral("message identifier %1 is defined twice").arg(written));
    }
    Message m;
    m.written_id = written;
    m.extended = (written & Extended_Flag) != 0;
    m.id = m.extended ? (written & Id29_Mask) : written;
    if (!m.extended && m.id > 0x7FF) {
        Fail_Message(
            id_token,
            QStringLiteral("identifier %1 is above 0x7FF without the extended flag (bit 31)").arg(written));
    }
    m.name = name.text;
    m.dlc = dlc;
    m.transmitter = transmitter;
    m.line = keyword.line;
    message_index_.emplace(written, db_.messages.size());
    db_.messages.push_back(std::move(m));
    signal_names_.emplace_back();
    current_ = &db_.messages.back();
}

void Parser::Read_Signal(const Token& keyword) {
    if (current_ == nullptr && !in_independent_) {
        Fail_Message(keyword, QStringLiteral("SG_ outside a message: a signal line must follow its BO_ line"));
    }
    Signal s;
    s.line = keyword.line;
    const Token name = Expect(Token_Kind::Identifier, QStringLiteral("a signal name"));
    s.name = name.text;
    if (lexer_.Peek().kind == Token_Kind::Identifier) {
        s.multiplexer = lexer_.Next().text;
    }
    Expect_Punct(':', QStringLiteral("':' after the signal name"));
    const Token start = lexer_.Peek();
    s.start_bit = static_cast<int>(Unsigned_Number(QStringLiteral("the start bit"), 1u << 24));
    Expect_Punct('|', QStringLiteral("'|' between start bit and length"));
    const Token length = lexer_.Peek();
    s.length = static_cast<int>(Unsigned_Number(QStringLiteral("the signal length in bits"), 1u << 24));
    if (s.length < 1 || s.length > 64) {
        Fail_Message(length, QStringLiteral("signal length %1 is outside 1 to 64 bits").arg(s.length));
    }
    Expect_Punct('@', QStringLiteral("'@' before the byte order"));
    const Token order = lexer_.Peek();
    if (order.kind != Token_Kind::Number ||
        (order.text != QLatin1String("0") && order.text != QLatin1String("1"))) {
        Fail(order, QStringLiteral("byte order 0 (Motorola) or 1 (Intel)"));
    }
    lexer_.Next();
    s.order = order.text == QLatin1String("1") ? Byte_Order::Intel : Byte_Order::Motorola;
    if (Take_Punct('-')) {
        s.is_signed = true;
    } else {
        Expect_Punct('+', QStringLiteral("'+' (unsigned) or '-' (signed) after the byte order"));
    }
    Expect_Punct('(', QStringLiteral("'(' before factor and offset"));
    s.factor = Real_Number(QStringLiteral("the factor"));
    Expect_Punct(',', QStringLiteral("',' between factor and offset"));
    s.offset = Real_Number(QStringLiteral("the offset"));
    Expect_Punct(')', QStringLiteral("')' after the offset"));
    Expect_Punct('[', QStringLiteral("'[' before minimum and maximum"));
    s.minimum = Real_Number(QStringLiteral("the minimum"));
    Expect_Punct('|', QStringLiteral("'|' between minimum and maximum"));
    s.maximum = Real_Number(QStringLiteral("the maximum"));
    Expect_Punct(']', QStringLiteral("']' after the maximum"));
    s.unit = Expect(Token_Kind::String, QStringLiteral("the unit in quotes")).text;
    if (On_Line(keyword.line)) {
        s.receivers.append(Expect(Token_Kind::Identifier, QStringLiteral("a receiving node's name")).text);
        while (Take_Punct(',')) {
            s.receivers.append(
                Expect(Token_Kind::Identifier, QStringLiteral("a receiving node's name after ','")).text);
        }
    }
    if (On_Line(keyword.line)) {
        Fail(lexer_.Peek(), QStringLiteral("the end of the SG_ line"));
    }
    if (in_independent_) {
        return;
    }
    const Byte_Range bytes = s.Bytes();
    if (static_cast<std::int64_t>(bytes.first) + bytes.count > current_->dlc) {
        Fail_Message(start, QStringLiteral("signal %1 reaches byte %2, past the %3 bytes of message %4")
                                .arg(s.name.left(Max_Shown))
                                .arg(bytes.Last())
                                .arg(current_->dlc)
                                .arg(current_->name.left(Max_Shown)));
    }
    QHash<QString, int>& names = signal_names_.back();
    if (names.contains(s.name)) {
        Fail_Message(name, QStringLiteral("signal %1 is defined twice in message %2")
                               .arg(s.name.left(Max_Shown), current_->name.left(Max_Shown)));
    }
    names.insert(s.name, static_cast<int>(current_->signal_list.size()));
    current_->signal_list.push_back(std::move(s));
}

void Parser::Read_Comment() {
    const Token& t = lexer_.Peek();
    if (t.kind == Token_Kind::String) {
        lexer_.Next();
    } else if (t.kind == Token_Kind::Identifier &&
               (t.text == QLatin1String("BU_") || t.text == QLatin1String("EV_"))) {
        lexer_.Next();
        Expect(Token_Kind::Identifier, QStringLiteral("a name"));
        Expect(Token_Kind::String, QStringLiteral("the comment in quotes"));
    } else if (t.kind == Token_Kind::Identifier && t.text == QLatin1String("BO_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const QString text = Expect(Token_Kind::String, QStringLiteral("the comment in quotes")).text;
        if (Message* m = Message_By_Id(id)) {
            m->comment = text;
        }
    } else if (t.kind == Token_Kind::Identifier && t.text == QLatin1String("SG_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const QString name = Expect(Token_Kind::Identifier, QStringLiteral("a signal name")).text;
        const QString text = Expect(Token_Kind::String, QStringLiteral("the comment in quotes")).text;
        if (Signal* s = Signal_Of(id, name)) {
            s->comment = text;
        }
    } else {
        Fail(t, QStringLiteral("a comment in quotes, or BU_, BO_, SG_ or EV_"));
    }
    Expect_Punct(';', QStringLiteral("';' after the comment"));
}

void Parser::Read_Attribute_Definition() {
    const Token& kind = lexer_.Peek();
    if (kind.kind == Token_Kind::Identifier) {
        static const QSet<QString> kinds = {"BU_", "BO_", "SG_", "EV_"};
        if (!kinds.contains(kind.text)) {
            Fail(kind, QStringLiteral("BU_, BO_, SG_, EV_ or the attribute name in quotes"));
        }
        lexer_.Next();
    }
    const QString name = Expect(Token_Kind::String, QStringLiteral("the attribute name in quotes")).text;
    const Token type =
        Expect(Token_Kind::Identifier, QStringLiteral("the attribute type (INT, HEX, FLOAT, STRING or ENUM)"));
    Attribute_Definition def;
    def.type = type.text;
    if (type.text == QLatin1String("INT") || type.text == QLatin1String("HEX") ||
        type.text == QLatin1String("FLOAT")) {
        Real_Number(QStringLiteral("the attribute's minimum"));
        Real_Number(QStringLiteral("the attribute's maximum"));
    } else if (type.text == QLatin1String("ENUM")) {
        if (lexer_.Peek().kind == Token_Kind::String) {
            def.enum_values.append(lexer_.Next().text);
            while (Take_Punct(',')) {
                def.enum_values.append(
                    Expect(Token_Kind::String, QStringLiteral("an enumeration value in quotes")).text);
            }
        }
    } else if (type.text != QLatin1String("STRING")) {
        Fail(type, QStringLiteral("the attribute type (INT, HEX, FLOAT, STRING or ENUM)"));
    }
    Expect_Punct(';', QStringLiteral("';' after the attribute definition"));
    definitions_.insert(name, def);
}

void Parser::Read_Attribute_Default() {
    const QString name = Expect(Token_Kind::String, QStringLiteral("the attribute name in quotes")).text;
    defaults_.insert(name, Read_Attribute_Value());
    Expect_Punct(';', QStringLiteral("';' after the attribute default"));
}

void Parser::Read_Attribute() {
    const QString name = Expect(Token_Kind::String, QStringLiteral("the attribute name in quotes")).text;
    const Token& t = lexer_.Peek();
    if (t.kind == Token_Kind::Identifier && t.text == QLatin1String("BO_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        message_values_[{name, id}] = Read_Attribute_Value();
    } else if (t.kind == Token_Kind::Identifier && t.text == QLatin1String("SG_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const QString signal = Expect(Token_Kind::Identifier, QStringLiteral("a signal name")).text;
        signal_values_[{name, id, signal}] = Read_Attribute_Value();
    } else if (t.kind == Token_Kind::Identifier &&
               (t.text == QLatin1String("BU_") || t.text == QLatin1String("EV_"))) {
        lexer_.Next();
        Expect(Token_Kind::Identifier, QStringLiteral("a name"));
        Read_Attribute_Value();
    } else {
        Read_Attribute_Value();  // an attribute of the whole network
    }
    Expect_Punct(';', QStringLiteral("';' after the attribute value"));
}

void Parser::Read_Values() {
    const Token& t = lexer_.Peek();
    Signal* target = nullptr;
    if (t.kind == Token_Kind::Number) {
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        target = Signal_Of(id, Expect(Token_Kind::Identifier, QStringLiteral("a signal name")).text);
    } else {
        Expect(Token_Kind::Identifier, QStringLiteral("a message identifier or an environment variable name"));
    }
    std::vector<Value_Text> values;
    while (lexer_.Peek().kind == Token_Kind::Number) {
        const double value = Real_Number(QStringLiteral("a value"));
        values.push_back(
            Value_Text{value, Expect(Token_Kind::String, QStringLiteral("the value's text in quotes")).text});
    }
    Expect_Punct(';', QStringLiteral("a value or ';' at the end of VAL_"));
    if (target != nullptr) {
        target->values = std::move(values);
    }
}

// Attribute values as numbers; an enumeration's index becomes its name.
void Parser::Apply_Attributes() {
    const auto text_of = [&](const QString& name, const Attribute_Value& v) -> QString {
        const auto def = definitions_.constFind(name);
        if (!v.Is_Text() && def != definitions_.constEnd() && def->type == QLatin1String("ENUM")) {
            bool ok = false;
            const int index = v.token.text.toInt(&ok);
            if (ok && index >= 0 && index < def->enum_values.size()) {
                return def->enum_values[index];
            }
        }
        return v.token.text;
    };
    const auto integer_of = [](const Attribute_Value& v) -> std::optional<std::int64_t> {
        bool ok = false;
        const double d = v.token.text.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e15) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(std::llround(d));
    };
    const auto value_for = [&](const QString& name, const Attribute_Value* own) -> const Attribute_Value* {
        if (own != nullptr) {
            return own;
        }
        const auto d = defaults_.constFind(name);
        return d == defaults_.constEnd() ? nullptr : &*d;
    };
    const QString frame_format = QStringLiteral("VFrameFormat");
    const QString cycle_time = QStringLiteral("GenMsgCycleTime");
    const QString spn = QStringLiteral("SPN");
    for (Message& m : db_.messages) {
        const auto own = [&](const QString& name) -> const Attribute_Value* {
            const auto it = message_values_.find({name, m.written_id});
            return it == message_values_.end() ? nullptr : &it->second;
        };
        if (const Attribute_Value* v = value_for(frame_format, own(frame_format))) {
            m.frame_format = text_of(frame_format, *v);
        }
        if (const Attribute_Value* v = value_for(cycle_time, own(cycle_time))) {
            m.cycle_time = integer_of(*v);
        }
        if (m.Is_J1939()) {
            const j1939::Identifier_Fields f = j1939::Decode_Identifier(m.id & Id29_Mask);
            m.priority = f.priority;
            m.data_page = f.dp;
            m.pdu_format = f.pf;
            m.pdu_specific = f.ps;
            m.source_address = f.sa;
            // A message's PGN is taken on the data page alone: the extended
            // data page bit has no column in the frame tables.
            m.pgn = f.Pgn() & 0x1FFFFu;
        }
        for (Signal& s : m.signal_list) {
            const auto it = signal_values_.find({spn, m.written_id, s.name});
            const Attribute_Value* v = value_for(spn, it == signal_values_.end() ? nullptr : &it->second);
            if (v != nullptr) {
                s.spn = integer_of(*v);
            }
        }
    }
}

Database Parser::Run() {
    bool first = true;
    while (lexer_.Peek().kind != Token_Kind::End) {
        const Token keyword = lexer_.Peek();
        if (keyword.kind == Token_Kind::Open_String) {
            Fail(keyword, QString());
        }
        if (first && (keyword.kind != Token_Kind::Identifier || !Dbc_Keywords().contains(keyword.text))) {
            Fail_Message(
                keyword,
                QStringLiteral(
                    "not a DBC file: it does not begin with a DBC keyword such as VERSION, NS_, BU_ or BO_"));
        }
        first = false;
        if (keyword.kind != Token_Kind::Identifier) {
            Fail(keyword, QStringLiteral("a keyword such as BO_, SG_, CM_ or BA_ at the start of a statement"));
        }
        lexer_.Next();
        const QString& k = keyword.text;
        if (k != QLatin1String("SG_")) {
            current_ = nullptr;
            in_independent_ = false;
        }
        if (k == QLatin1String("VERSION")) {
            Read_Version();
        } else if (k == QLatin1String("BU_")) {
            Read_Nodes(keyword);
        } else if (k == QLatin1String("BO_")) {
            Read_Message(keyword);
        } else if (k == QLatin1String("SG_")) {
            Read_Signal(keyword);
        } else if (k == QLatin1String("CM_")) {
            Read_Comment();
        } else if (k == QLatin1String("BA_DEF_")) {
            Read_Attribute_Definition();
        } else if (k == QLatin1String("BA_DEF_DEF_")) {
            Read_Attribute_Default();
        } else if (k == QLatin1String("BA_")) {
            Read_Attribute();
        } else if (k == QLatin1String("VAL_")) {
            Read_Values();
        } else {
            Skip_Statement();
        }
    }
    if (first) {
        throw Parse_Failure{1, 1, QStringLiteral("not a DBC file: it holds no DBC statement")};
    }
    Apply_Attributes();
    return std::move(db_);
}

}  // namespace

Result<Database> Parse_Dbc(const QByteArray& bytes) {
    if (bytes.contains('\0')) {
        return Error{QStringLiteral("not a DBC file: it holds binary data")};
    }
    QString text;
    QString encoding = QStringLiteral("UTF-8");
    if (std::optional<QString> utf8 = Decode_Strict(QStringConverter::Utf8, bytes)) {
        text = std::move(*utf8);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
    } else {
        text = Decode_Windows_1252(bytes);
        encoding = QStringLiteral("Windows-1252");
    }
    try {
        Parser parser(text);
        Database db = parser.Run();
        db.encoding = encoding;
        return db;
    } catch (const Parse_Failure& f) {
        return Error{QStringLiteral("line %1, column %2: %3").arg(f.line).arg(f.column).arg(f.message)};
    }
}

Result<Database> Read_Dbc_File(const QString& path) {
    // Opened without blocking and checked on the open file (the shared
    // bounded reader), so a FIFO put in its place at any moment is refused
    // instead of waiting for a writer.
    const Result<QByteArray> read = Read_File_Bounded(path, Max_File_Bytes);
    if (!read) {
        switch (read.error().kind) {
            case Error_Kind::Not_Found:
                return Error{QStringLiteral("%1: no such file").arg(path), Error_Kind::Not_Found};
            case Error_Kind::Too_Large:
                return Error{QStringLiteral("%1: larger than %2 MiB, too large for a DBC file")
                                 .arg(path)
                                 .arg(Max_File_Bytes / (qint64{1024} * 1024)),
                             Error_Kind::Too_Large};
            default:
                return read.error();
        }
    }
    const QByteArray& bytes = *read;
    if (bytes.isEmpty()) {
        return Error{QStringLiteral("%1: not a DBC file: it is empty").arg(path)};
    }
    Result<Database> db = Parse_Dbc(bytes);
    if (!db) {
        return Error{QStringLiteral("%1: %2").arg(path, db.error().message)};
    }
    return db;
}

}  // namespace kt::dbc
