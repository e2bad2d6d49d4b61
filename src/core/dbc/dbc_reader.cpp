/*
 * Reads a DBC file into a Database in a single pass over the lexer's tokens. Parse_Dbc picks the
 * encoding (strict UTF-8, else Windows-1252), skips byte-order marks and runs a Parser. Run
 * dispatches each statement by its leading keyword, and any error is thrown as Parse_Failure and
 * returned as a "line, column: message" error. A BO_ line opens a message, and the SG_ lines after
 * it collect in pending_ until the next other keyword moves them in. Comments and VAL_ texts are
 * attached at once, while frame format, cycle time and defaults wait for Apply_Attributes at the
 * end.
 */
#include "core/dbc/dbc_reader.hpp"

#include "core/common/file_guard.hpp"
#include "core/common/text_codec.hpp"
#include "core/dbc/dbc_lexer.hpp"
#include "core/j1939/identifier.hpp"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kt::dbc {

namespace {

using detail::Lexer;
using detail::Text_Encoding;
using detail::Token;
using detail::Token_Kind;

// Bit 31 of a written identifier marks it extended, and the mask keeps the low 29 bits. Example:
// 0x98FEF100 is extended with id 0x18FEF100.
constexpr std::uint32_t Extended_Flag = 0x80000000u;
constexpr std::uint32_t Id29_Mask = 0x1FFFFFFFu;
// The identifier some tools give the holder of signals that belong to no
// message; it is not a frame.
constexpr std::uint32_t Independent_Signals_Id = 0xC0000000u;
constexpr int Max_Shown = 40;  // characters of a token quoted in an error

// Every keyword of the DBC format. A file must begin with one of them; the
// ones the reader does not use are skipped.
constexpr std::string_view Dbc_Keywords[] = {"VERSION",      "NS_",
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

// A linear scan over the table; Run uses it only for the first token of the file.
bool Is_Dbc_Keyword(std::string_view word) {
    for (std::string_view k : Dbc_Keywords) {
        if (k == word) {
            return true;
        }
    }
    return false;
}

// The attributes the reader uses; the values of all others are skipped.
constexpr std::string_view Frame_Format = "VFrameFormat";
constexpr std::string_view Cycle_Time = "GenMsgCycleTime";
constexpr std::string_view Spn = "SPN";

// Wraps the bytes without copying them, for Qt's number parsing.
QByteArrayView View(std::string_view bytes) {
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// The lines that begin with "BO_ ": about the number of messages.
std::size_t Count_Message_Lines(std::string_view bytes) {
    constexpr std::string_view Keyword = "BO_ ";
    std::size_t count = 0;
    for (std::size_t at = bytes.find(Keyword); at != std::string_view::npos; at = bytes.find(Keyword, at + 1)) {
        // A "BO_ " in mid-line is not counted. One at the start of a line inside a multi-line
        // quoted text is counted, which is why the result is only an estimate.
        if (at == 0 || bytes[at - 1] == '\n') ++count;
    }
    return count;
}

// Thrown by Fail and Fail_Message and caught only in Parse_Dbc. The column is in UTF-16 units
// (Lexer::Column).
struct Parse_Failure {
    int line;
    int column;
    QString message;
};

// A value of an attribute: a number or a text in quotes.
struct Attribute_Value {
    std::string_view text;  // as the token's
    bool quoted = false;
    // The token carries no position, so it is fit for Lexer::Text (decoding and unescaping) but
    // not for Column.
    Token As_Token() const {
        Token t;
        t.kind = quoted ? Token_Kind::String : Token_Kind::Number;
        t.text = text;
        return t;
    }
};

// A BA_ value of a message or a signal, in file order.
struct Message_Value {
    std::uint32_t written_id;
    Attribute_Value value;
};
struct Signal_Value {
    std::uint32_t written_id;
    std::string_view signal;
    Attribute_Value value;
};

// type views the file's bytes; enum_values are already decoded, in the order written, so an index
// picks a name.
struct Attribute_Definition {
    std::string_view type;  // INT, HEX, FLOAT, STRING, ENUM
    QStringList enum_values;
};

// A signal of the message at an index, by name.
struct Signal_Key {
    // Keyed by the message's index rather than a pointer, because the messages vector may move
    // while it is filled.
    std::size_t message;
    std::string_view name;
    bool operator==(const Signal_Key&) const = default;
};

// Found by argument-dependent lookup for QHash<Signal_Key, int>; it hashes the same two fields
// that operator== compares.
size_t qHash(const Signal_Key& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.message,
                      QByteArrayView(key.name.data(), static_cast<qsizetype>(key.name.size())));
}

class Parser {
public:
    // The lexer member scans the first token while the parser is being built.
    Parser(std::string_view bytes, qsizetype start, Text_Encoding encoding, Descriptions descriptions)
        : lexer_(bytes, start, encoding), keep_descriptions_(descriptions == Descriptions::Keep) {
        // The lists of messages are made once at their size rather than
        // grown by copies; a count that is off only costs a copy.
        const std::size_t messages = Count_Message_Lines(bytes);
        db_.messages.reserve(messages);
        first_signal_.reserve(messages);
        message_index_.reserve(messages);
    }

    Database Run();

private:
    // An unclosed text has no bytes to quote, so it gets its own message. Both paths throw, so
    // callers never continue past a failure.
    [[noreturn]] void Fail(const Token& at, const QString& expected) {
        if (at.kind == Token_Kind::Open_String) {
            Fail_Message(at, QStringLiteral("a text in quotes begins here and is never closed"));
        }
        throw Parse_Failure{at.line, lexer_.Column(at),
                            QStringLiteral("expected %1, found %2").arg(expected, Shown(at))};
    }
    [[noreturn]] void Fail_Message(const Token& at, const QString& message) {
        throw Parse_Failure{at.line, lexer_.Column(at), message};
    }
    // Quoted texts are described rather than shown. Any other token is shown in quotes, cut to
    // Max_Shown characters with "..." appended.
    QString Shown(const Token& t) const {
        switch (t.kind) {
            case Token_Kind::End:
                return QStringLiteral("the end of the file");
            case Token_Kind::String:
                return QStringLiteral("a text in quotes");
            case Token_Kind::Open_String:
                return QStringLiteral("a text whose closing quote is missing");
            default: {
                const QString whole = lexer_.Text(t);
                QString text = whole.left(Max_Shown);
                if (whole.size() > Max_Shown) {
                    text += QStringLiteral("...");
                }
                return QLatin1Char('\'') + text + QLatin1Char('\'');
            }
        }
    }

    // The token is consumed only when it has the expected kind; on a mismatch the error points at
    // the peeked token.
    Token Expect(Token_Kind kind, const QString& expected) {
        if (lexer_.Peek().kind != kind) {
            Fail(lexer_.Peek(), expected);
        }
        return lexer_.Next();
    }
    QString Expect_Text(Token_Kind kind, const QString& expected) { return lexer_.Text(Expect(kind, expected)); }
    void Expect_Punct(char p, const QString& expected) {
        if (!lexer_.Peek().Is_Punct(p)) {
            Fail(lexer_.Peek(), expected);
        }
        lexer_.Next();
    }
    bool Take_Punct(char p) {
        if (lexer_.Peek().Is_Punct(p)) {
            lexer_.Next();
            return true;
        }
        return false;
    }
    // BU_, BO_ and SG_ lines have no ';', so the line number of the next token tells whether
    // optional parts are left. End never counts as on the line.
    bool On_Line(int line) const { return lexer_.Peek().kind != Token_Kind::End && lexer_.Peek().line == line; }
    std::uint64_t Unsigned_Number(const QString& what, std::uint64_t max);
    double Real_Number(const QString& what);
    Attribute_Value Read_Attribute_Value();
    // The text of a token that many lines repeat (node names, units, value
    // texts): decoded once, then shared.
    QString Shared_Text(const Token& t);

    void Skip_Statement();
    void Read_Version();
    void Read_Nodes(const Token& keyword);
    void Read_Message(const Token& keyword);
    void Read_Signal(const Token& keyword);
    void Read_Receivers(QStringList& receivers);
    void Read_Comment();
    void Read_Attribute_Definition();
    void Read_Attribute_Default();
    void Read_Attribute();
    void Read_Values();
    void End_Message();
    void Apply_Attributes();
    // An attribute value as a whole number (a number in quotes too).
    std::optional<std::int64_t> Integer_Of(const Attribute_Value& v) const;

    // Index of the message written with that identifier. Lines about one
    // message tend to follow each other, so the last one found is kept.
    std::optional<std::size_t> Message_Index(std::uint32_t written_id) {
        // Repeated lines for one identifier skip the hash lookup. An identifier never added is
        // looked up each time, because only hits are cached.
        if (last_found_ && last_found_->first == written_id) {
            return last_found_->second;
        }
        const auto it = message_index_.find(written_id);
        if (it == message_index_.end()) {
            return std::nullopt;
        }
        last_found_ = *it;
        return it->second;
    }
    Message* Message_By_Id(std::uint32_t written_id) {
        const std::optional<std::size_t> index = Message_Index(written_id);
        return index ? &db_.messages[*index] : nullptr;
    }
    Signal* Signal_Of(std::uint32_t written_id, std::string_view name) {
        const std::optional<std::size_t> m = Message_Index(written_id);
        if (!m) {
            return nullptr;
        }
        std::vector<Signal>& list = db_.messages[*m].signal_list;
        // Only signals already moved in by End_Message are found. Run calls End_Message before
        // every statement other than SG_, so CM_, BA_ and VAL_ see every signal read so far. Small
        // lists are scanned; names are ASCII identifiers, so a Latin-1 view compares correctly.
        if (list.size() <= Few_Signals) {
            const QLatin1StringView wanted(name.data(), static_cast<qsizetype>(name.size()));
            for (Signal& s : list) {
                if (s.name == wanted) return &s;
            }
            return nullptr;
        }
        // signal_index_ holds every message with more than Few_Signals signals (Read_Signal fills
        // it from the 17th on). The stored position in pending_ is the signal's index in
        // signal_list, because pending_ moves in once, in order, into an empty list.
        const auto it = signal_index_.constFind(Signal_Key{*m, name});
        return it == signal_index_.constEnd() ? nullptr : &list[static_cast<std::size_t>(*it)];
    }

    Lexer lexer_;
    bool keep_descriptions_ = true;
    Database db_;
    // Written identifier to index in db_.messages. The independent-signals holder is never
    // entered.
    std::unordered_map<std::uint32_t, std::size_t> message_index_;
    std::optional<std::pair<std::uint32_t, std::size_t>> last_found_;
    // Signal indices by message and name for the messages of more than
    // Few_Signals signals, so that files with very many signals or comments
    // take linear time; the signals of the others are looked through.
    // Names are identifiers, so their bytes are their text.
    static constexpr std::size_t Few_Signals = 16;
    QHash<Signal_Key, int> signal_index_;
    // Keyed by views of the file's bytes, which outlive the parser.
    std::unordered_map<std::string_view, QString> shared_texts_;
    // Keyed by the byte span from the first name to the last, so only receiver lists written
    // identically, spacing included, share one list.
    std::unordered_map<std::string_view, QStringList> shared_receivers_;
    std::vector<std::string_view> receivers_;  // names of one SG_ line
    // The message SG_ lines belong to, and its signals so far: they go into
    // the message in one allocation of the right size when it ends.
    Message* current_ = nullptr;
    std::vector<Signal> pending_;
    std::vector<std::string_view> pending_names_;
    // When true, SG_ lines are parsed for their syntax and then dropped.
    bool in_independent_ = false;  // SG_ lines of the independent-signals holder
    // By attribute name (unescaped bytes, see Lexer::Unescaped).
    std::unordered_map<std::string, Attribute_Definition> definitions_;
    std::unordered_map<std::string, Attribute_Value> defaults_;
    // BA_ values of the attributes used, in file order (the last one of a
    // message or signal counts).
    std::vector<Message_Value> frame_formats_;
    std::vector<Message_Value> cycle_times_;
    // SPN values of signals read before the signal itself (rare); the
    // others are set on the signal at once and marked in own_spn_, by the
    // signal's number in the file (first_signal_ per message, then its
    // index), so that the default is not put over them.
    std::vector<Signal_Value> spns_;
    // For each message, the number of signals in all earlier messages; pushed in Read_Message from
    // signal_count_.
    std::vector<std::uint32_t> first_signal_;
    std::uint32_t signal_count_ = 0;
    // One mark per signal in file order; End_Message grows it as signals arrive.
    std::vector<bool> own_spn_;
    // The own_spn_ mark of signal `s` of the message at index `m`.
    std::vector<bool>::reference Own_Spn(std::size_t m, const Signal* s) {
        // Example: a message whose first_signal_ is 30 and a signal at position 4 of its list use
        // mark 34.
        return own_spn_[first_signal_[m] + static_cast<std::size_t>(s - db_.messages[m].signal_list.data())];
    }
};

// Only plain digits are accepted, so "+5", "1.0" and "1e3" all fail. toULongLong reports overflow
// through ok, and the max bounds the range. On failure the token is not consumed.
std::uint64_t Parser::Unsigned_Number(const QString& what, std::uint64_t max) {
    const Token& t = lexer_.Peek();
    bool ok = false;
    std::uint64_t value = 0;
    if (t.kind == Token_Kind::Number &&
        std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        value = View(t.text).toULongLong(&ok);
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
    // Any number token is accepted. The isfinite check turns away an infinity the conversion may
    // produce.
    const double value = t.kind == Token_Kind::Number ? View(t.text).toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value)) {
        Fail(t, what);
    }
    lexer_.Next();
    return value;
}

// Only the raw bytes are kept; decoding waits until Apply_Attributes needs the value.
Attribute_Value Parser::Read_Attribute_Value() {
    const Token& t = lexer_.Peek();
    if (t.kind != Token_Kind::Number && t.kind != Token_Kind::String) {
        Fail(t, QStringLiteral("an attribute value (a number or a text in quotes)"));
    }
    const Token value = lexer_.Next();
    return Attribute_Value{value.text, value.kind == Token_Kind::String};
}

// The first occurrence of a byte sequence is decoded and stored. Later identical sequences get the
// stored QString instead of a new decode.
QString Parser::Shared_Text(const Token& t) {
    const auto [it, added] = shared_texts_.try_emplace(t.text);
    if (added) {
        it->second = lexer_.Text(t);
    }
    return it->second;
}

// Ends after a ';', which is consumed, or before an identifier that begins a line, which is not. A
// statement without ';' therefore ends at the next line's keyword.
void Parser::Skip_Statement() {
    while (true) {
        const Token& t = lexer_.Peek();
        if (t.kind == Token_Kind::End || (t.kind == Token_Kind::Identifier && t.Starts_Line())) {
            return;
        }
        if (t.kind == Token_Kind::Open_String) {
            // Fail words an unclosed text itself, so the empty expectation is never shown.
            Fail(t, QString());
        }
        const bool end = t.Is_Punct(';');
        lexer_.Next();
        if (end) {
            return;
        }
    }
}

void Parser::Read_Version() {
    db_.version = Expect_Text(Token_Kind::String, QStringLiteral("the version in quotes after VERSION"));
}

void Parser::Read_Nodes(const Token& keyword) {
    Expect_Punct(':', QStringLiteral("':' after BU_"));
    // Node names run to the end of the BU_ line. Anything else left on that line fails.
    while (On_Line(keyword.line) && lexer_.Peek().kind == Token_Kind::Identifier) {
        db_.nodes.append(Shared_Text(lexer_.Next()));
    }
    if (On_Line(keyword.line)) {
        Fail(lexer_.Peek(), QStringLiteral("a node name"));
    }
}

void Parser::Read_Message(const Token& keyword) {
    // The identifier token is kept so duplicate and range errors point at it.
    const Token id_token = lexer_.Peek();
    const auto written = static_cast<std::uint32_t>(
        Unsigned_Number(QStringLiteral("a message identifier (0 to 4294967295) after BO_"), 0xFFFFFFFFu));
    const Token name = Expect(Token_Kind::Identifier, QStringLiteral("a message name"));
    Expect_Punct(':', QStringLiteral("':' after the message name"));
    // The length is capped at 2^20 here. Import_Refusal judges later whether it can become a row.
    const int dlc = static_cast<int>(Unsigned_Number(QStringLiteral("the message length in bytes"), 1u << 20));
    QString transmitter;
    if (On_Line(keyword.line)) {
        transmitter = Shared_Text(Expect(Token_Kind::Identifier, QStringLiteral("the transmitting node's name")));
    }
    if (On_Line(keyword.line)) {
        Fail(lexer_.Peek(), QStringLiteral("the end of the BO_ line"));
    }
    current_ = nullptr;
    // The independent holder creates no message; current_ stays null and the SG_ lines after it
    // are dropped.
    in_independent_ = written == Independent_Signals_Id;
    if (in_independent_) {
        return;
    }
    // Checked before any message is built, so the earlier definition is the one kept.
    if (message_index_.count(written) != 0) {
        Fail_Message(id_token, QStringLiteral("message identifier %1 is defined twice").arg(written));
    }
    Message m;
    m.written_id = written;
    m.extended = (written & Extended_Flag) != 0;
    m.id = m.extended ? (written & Id29_Mask) : written;
    // A standard identifier must fit 11 bits. Example: 0x800 without bit 31 fails.
    if (!m.extended && m.id > 0x7FF) {
        Fail_Message(
            id_token,
            QStringLiteral("identifier %1 is above 0x7FF without the extended flag (bit 31)").arg(written));
    }
    m.name = lexer_.Text(name);
    m.dlc = dlc;
    m.transmitter = transmitter;
    m.line = keyword.line;
    message_index_.emplace(written, db_.messages.size());
    db_.messages.push_back(std::move(m));
    // Must come after End_Message has counted the previous message's signals; Run calls it before
    // Read_Message.
    first_signal_.push_back(signal_count_);
    current_ = &db_.messages.back();
}

void Parser::Read_Signal(const Token& keyword) {
    if (current_ == nullptr && !in_independent_) {
        Fail_Message(keyword, QStringLiteral("SG_ outside a message: a signal line must follow its BO_ line"));
    }
    Signal s;
    s.line = keyword.line;
    const Token name = Expect(Token_Kind::Identifier, QStringLiteral("a signal name"));
    // An identifier between the name and ':' is the multiplexer mark, kept as written (e.g. "M" or
    // "m3").
    if (lexer_.Peek().kind == Token_Kind::Identifier) {
        s.multiplexer = lexer_.Text(lexer_.Next());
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
    // The byte order must be exactly the token "0" or "1"; "01" fails.
    if (order.kind != Token_Kind::Number || (order.text != "0" && order.text != "1")) {
        Fail(order, QStringLiteral("byte order 0 (Motorola) or 1 (Intel)"));
    }
    lexer_.Next();
    s.order = order.text == "1" ? Byte_Order::Intel : Byte_Order::Motorola;
    // After "@1" the lexer reads + or - as punctuation, because a blank or '(' follows, not a
    // digit.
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
    s.unit = Shared_Text(Expect(Token_Kind::String, QStringLiteral("the unit in quotes")));
    if (On_Line(keyword.line)) {
        Read_Receivers(s.receivers);
    }
    if (On_Line(keyword.line)) {
        Fail(lexer_.Peek(), QStringLiteral("the end of the SG_ line"));
    }
    // Independent signals end here, after their syntax is checked, and are never checked against a
    // message length.
    if (in_independent_) {
        return;
    }
    s.name = lexer_.Text(name);
    const Byte_Range bytes = s.Bytes();
    // Example: Intel start 60, length 8 in an 8-byte message gives bytes {7, 2}. 7 + 2 > 8 fails,
    // reporting byte 8.
    if (static_cast<std::int64_t>(bytes.first) + bytes.count > current_->dlc) {
        Fail_Message(start, QStringLiteral("signal %1 reaches byte %2, past the %3 bytes of message %4")
                                .arg(s.name.left(Max_Shown))
                                .arg(bytes.Last())
                                .arg(current_->dlc)
                                .arg(current_->name.left(Max_Shown)));
    }
    const auto message = static_cast<std::size_t>(current_ - db_.messages.data());
    bool twice = false;
    // Duplicates are found by a linear scan over the first 16 pending names. When the 17th
    // arrives, those 16 are entered in signal_index_. From then on a duplicate shows as an emplace
    // that leaves the size unchanged.
    if (pending_names_.size() < Few_Signals) {
        twice = std::find(pending_names_.begin(), pending_names_.end(), name.text) != pending_names_.end();
    } else {
        if (pending_names_.size() == Few_Signals) {
            for (std::size_t i = 0; i < pending_names_.size(); ++i) {
                signal_index_.emplace(Signal_Key{message, pending_names_[i]}, static_cast<int>(i));
            }
        }
        const auto before = signal_index_.size();
        // pending_.size() is the position this signal will take in signal_list.
        signal_index_.emplace(Signal_Key{message, name.text}, static_cast<int>(pending_.size()));
        twice = signal_index_.size() == before;
    }
    if (twice) {
        Fail_Message(name, QStringLiteral("signal %1 is defined twice in message %2")
                               .arg(s.name.left(Max_Shown), current_->name.left(Max_Shown)));
    }
    pending_.push_back(std::move(s));
    pending_names_.push_back(name.text);
}

// Names are comma-separated identifiers on the SG_ line, and at least one is required.
void Parser::Read_Receivers(QStringList& receivers) {
    receivers_.clear();
    receivers_.push_back(Expect(Token_Kind::Identifier, QStringLiteral("a receiving node's name")).text);
    while (Take_Punct(',')) {
        receivers_.push_back(
            Expect(Token_Kind::Identifier, QStringLiteral("a receiving node's name after ','")).text);
    }
    // The same bytes from the first name to the last are the same list.
    const char* first = receivers_.front().data();
    // Receivers are only called when another token sits on the line, and the first Expect fails
    // otherwise, so front() and back() exist here.
    const std::string_view span(
        first, static_cast<std::size_t>(receivers_.back().data() + receivers_.back().size() - first));
    const auto [it, added] = shared_receivers_.try_emplace(span);
    if (added) {
        for (std::string_view name : receivers_) {
            Token t;
            t.kind = Token_Kind::Identifier;
            t.text = name;
            it->second.append(Shared_Text(t));
        }
    }
    receivers = it->second;
}

void Parser::Read_Comment() {
    const Token& t = lexer_.Peek();
    // A comment on the whole network, and the BU_ and EV_ comments, are checked and dropped. BO_
    // and SG_ comments are kept only under Descriptions::Keep and for a known target; others are
    // ignored without error.
    if (t.kind == Token_Kind::String) {
        lexer_.Next();
    } else if (t.Is_Word("BU_") || t.Is_Word("EV_")) {
        lexer_.Next();
        Expect(Token_Kind::Identifier, QStringLiteral("a name"));
        Expect(Token_Kind::String, QStringLiteral("the comment in quotes"));
    } else if (t.Is_Word("BO_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const Token text = Expect(Token_Kind::String, QStringLiteral("the comment in quotes"));
        if (Message* m = keep_descriptions_ ? Message_By_Id(id) : nullptr) {
            m->comment = lexer_.Text(text);
        }
    } else if (t.Is_Word("SG_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const Token name = Expect(Token_Kind::Identifier, QStringLiteral("a signal name"));
        const Token text = Expect(Token_Kind::String, QStringLiteral("the comment in quotes"));
        if (Signal* s = keep_descriptions_ ? Signal_Of(id, name.text) : nullptr) {
            s->comment = lexer_.Text(text);
        }
    } else {
        Fail(t, QStringLiteral("a comment in quotes, or BU_, BO_, SG_ or EV_"));
    }
    Expect_Punct(';', QStringLiteral("';' after the comment"));
}

void Parser::Read_Attribute_Definition() {
    const Token& kind = lexer_.Peek();
    if (kind.kind == Token_Kind::Identifier) {
        // The object kind is optional; without it the definition belongs to the whole network.
        if (!kind.Is_Word("BU_") && !kind.Is_Word("BO_") && !kind.Is_Word("SG_") && !kind.Is_Word("EV_")) {
            Fail(kind, QStringLiteral("BU_, BO_, SG_, EV_ or the attribute name in quotes"));
        }
        lexer_.Next();
    }
    const Token name = Expect(Token_Kind::String, QStringLiteral("the attribute name in quotes"));
    const Token type =
        Expect(Token_Kind::Identifier, QStringLiteral("the attribute type (INT, HEX, FLOAT, STRING or ENUM)"));
    Attribute_Definition def;
    def.type = type.text;
    // Numeric bounds are checked and dropped. ENUM keeps its names, possibly none, and STRING has
    // nothing more.
    if (type.text == "INT" || type.text == "HEX" || type.text == "FLOAT") {
        Real_Number(QStringLiteral("the attribute's minimum"));
        Real_Number(QStringLiteral("the attribute's maximum"));
    } else if (type.text == "ENUM") {
        if (lexer_.Peek().kind == Token_Kind::String) {
            def.enum_values.append(lexer_.Text(lexer_.Next()));
            while (Take_Punct(',')) {
                def.enum_values.append(
                    Expect_Text(Token_Kind::String, QStringLiteral("an enumeration value in quotes")));
            }
        }
    } else if (type.text != "STRING") {
        Fail(type, QStringLiteral("the attribute type (INT, HEX, FLOAT, STRING or ENUM)"));
    }
    Expect_Punct(';', QStringLiteral("';' after the attribute definition"));
    definitions_.insert_or_assign(Lexer::Unescaped(name.text), std::move(def));
}

void Parser::Read_Attribute_Default() {
    const Token name = Expect(Token_Kind::String, QStringLiteral("the attribute name in quotes"));
    const Attribute_Value value = Read_Attribute_Value();
    // Stored raw; Apply_Attributes converts it at the end, so the last default in the file wins.
    defaults_.insert_or_assign(Lexer::Unescaped(name.text), value);
    Expect_Punct(';', QStringLiteral("';' after the attribute default"));
}

void Parser::Read_Attribute() {
    const Token name_token = Expect(Token_Kind::String, QStringLiteral("the attribute name in quotes"));
    // Names with escapes are never one of the attributes used.
    const std::string_view name = name_token.text;
    const Token& t = lexer_.Peek();
    if (t.Is_Word("BO_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const Attribute_Value value = Read_Attribute_Value();
        // The name is compared as written, unescaped; other attributes are read only for their
        // syntax.
        if (name == Frame_Format) {
            frame_formats_.push_back({id, value});
        } else if (name == Cycle_Time) {
            cycle_times_.push_back({id, value});
        }
    } else if (t.Is_Word("SG_")) {
        lexer_.Next();
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const Token signal = Expect(Token_Kind::Identifier, QStringLiteral("a signal name"));
        const Attribute_Value value = Read_Attribute_Value();
        if (name == Spn) {
            // A signal's lines all follow its message's, so a later value
            // of the same signal is always set here and wins, as the last
            // one should.
            if (Signal* s = Signal_Of(id, signal.text)) {
                // A value that is not a finite whole number within range leaves the SPN empty.
                s->spn = Integer_Of(value);
                // Signal_Of just found the message, so Message_Index has a value here.
                Own_Spn(*Message_Index(id), s) = true;
            } else {
                // Kept for the end: the message or signal may come later in the file, or never, in
                // which case Apply_Attributes drops it.
                spns_.push_back({id, signal.text, value});
            }
        }
    } else if (t.Is_Word("BU_") || t.Is_Word("EV_")) {
        lexer_.Next();
        Expect(Token_Kind::Identifier, QStringLiteral("a name"));
        Read_Attribute_Value();
    } else {
        // Example: BA_ "BusType" "CAN"; only the value is read.
        Read_Attribute_Value();  // an attribute of the whole network
    }
    Expect_Punct(';', QStringLiteral("';' after the attribute value"));
}

void Parser::Read_Values() {
    const Token& t = lexer_.Peek();
    Signal* target = nullptr;
    // A number starts a signal's value table. An identifier names an environment variable, whose
    // table is read and dropped.
    if (t.kind == Token_Kind::Number) {
        const auto id =
            static_cast<std::uint32_t>(Unsigned_Number(QStringLiteral("a message identifier"), 0xFFFFFFFFu));
        const Token name = Expect(Token_Kind::Identifier, QStringLiteral("a signal name"));
        target = keep_descriptions_ ? Signal_Of(id, name.text) : nullptr;
    } else {
        Expect(Token_Kind::Identifier, QStringLiteral("a message identifier or an environment variable name"));
    }
    std::vector<Value_Text> values;
    // The pairs are always read so their syntax is checked, but they are kept only for a found
    // target. A new VAL_ replaces the signal's earlier table.
    while (lexer_.Peek().kind == Token_Kind::Number) {
        const double value = Real_Number(QStringLiteral("a value"));
        const Token text = Expect(Token_Kind::String, QStringLiteral("the value's text in quotes"));
        if (target != nullptr) {
            values.push_back(Value_Text{value, Shared_Text(text)});
        }
    }
    Expect_Punct(';', QStringLiteral("a value or ';' at the end of VAL_"));
    if (target != nullptr) {
        target->values = std::move(values);
    }
}

void Parser::End_Message() {
    // Runs before every statement other than SG_, and also with current_ null, so that dropped
    // independent signals are cleared. The list gets one reservation of the exact size, and
    // own_spn_ grows to cover the new signals.
    if (current_ != nullptr && !pending_.empty()) {
        current_->signal_list.reserve(pending_.size());
        std::move(pending_.begin(), pending_.end(), std::back_inserter(current_->signal_list));
        signal_count_ += static_cast<std::uint32_t>(pending_.size());
        own_spn_.resize(signal_count_);
    }
    pending_.clear();
    pending_names_.clear();
    current_ = nullptr;
}

// Attribute values as numbers; an enumeration's index becomes its name.
void Parser::Apply_Attributes() {
    // The definition is needed to turn an enumeration index into its name.
    const auto definition = definitions_.find(std::string(Frame_Format));
    const Attribute_Definition* frame_format_definition =
        definition == definitions_.end() ? nullptr : &definition->second;
    const auto default_of = [&](std::string_view name) -> const Attribute_Value* {
        const auto d = defaults_.find(std::string(name));
        return d == defaults_.end() ? nullptr : &d->second;
    };
    const Attribute_Value* frame_format_default = default_of(Frame_Format);
    const Attribute_Value* cycle_time_default = default_of(Cycle_Time);
    const Attribute_Value* spn_default = default_of(Spn);
    // Example: with ENUM "A","J1939PG" an unquoted 1 gives "J1939PG". A quoted value, an
    // out-of-range index or a type other than ENUM gives the text as written.
    const auto frame_format_of = [&](const Attribute_Value& v) -> QString {
        if (!v.quoted && frame_format_definition != nullptr && frame_format_definition->type == "ENUM") {
            bool ok = false;
            const int index = View(v.text).toInt(&ok);
            if (ok && index >= 0 && index < frame_format_definition->enum_values.size()) {
                return frame_format_definition->enum_values[index];
            }
        }
        return Shared_Text(v.As_Token());
    };
    // The defaults first, then each message's own values in file order.
    if (frame_format_default != nullptr || cycle_time_default != nullptr) {
        const QString frame_format = frame_format_default ? frame_format_of(*frame_format_default) : QString();
        const auto cycle_time = cycle_time_default ? Integer_Of(*cycle_time_default) : std::nullopt;
        for (Message& m : db_.messages) {
            if (frame_format_default != nullptr) m.frame_format = frame_format;
            if (cycle_time_default != nullptr) m.cycle_time = cycle_time;
        }
    }
    for (const Message_Value& own : frame_formats_) {
        if (Message* m = Message_By_Id(own.written_id)) m->frame_format = frame_format_of(own.value);
    }
    for (const Message_Value& own : cycle_times_) {
        if (Message* m = Message_By_Id(own.written_id)) m->cycle_time = Integer_Of(own.value);
    }
    const auto spn = spn_default ? Integer_Of(*spn_default) : std::nullopt;
    for (std::size_t i = 0; i < db_.messages.size(); ++i) {
        Message& m = db_.messages[i];
        // Is_J1939 reads frame_format, so this must follow the frame formats set above.
        if (m.Is_J1939()) {
            // A standard identifier marked J1939PG is at most 0x7FF, and its fields are decoded
            // from that value as it is.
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
        if (spn_default != nullptr) {
            for (std::size_t k = 0; k < m.signal_list.size(); ++k) {
                // The default goes only to signals without their own BA_ value.
                if (!own_spn_[first_signal_[i] + k]) m.signal_list[k].spn = spn;
            }
        }
    }
    // Values read before their signal came before every value set at once.
    for (const Signal_Value& own : spns_) {
        // These values came before their signal existed, so any value set directly is later in the
        // file and wins. Among these, a later one overwrites an earlier one.
        const std::optional<std::size_t> m = Message_Index(own.written_id);
        if (!m) continue;
        Signal* s = Signal_Of(own.written_id, own.signal);
        if (s != nullptr && !Own_Spn(*m, s)) {
            s->spn = Integer_Of(own.value);
        }
    }
}

std::optional<std::int64_t> Parser::Integer_Of(const Attribute_Value& v) const {
    bool ok = false;
    // A number in quotes is read as the text says, blanks around it too.
    const double d = v.quoted ? lexer_.Text(v.As_Token()).toDouble(&ok) : View(v.text).toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::llround(d));
}

Database Parser::Run() {
    bool first = true;
    while (lexer_.Peek().kind != Token_Kind::End) {
        const Token keyword = lexer_.Peek();
        if (keyword.kind == Token_Kind::Open_String) {
            Fail(keyword, QString());
        }
        // Only the first statement must be a known keyword; unknown keywords later are skipped by
        // Skip_Statement.
        if (first && (keyword.kind != Token_Kind::Identifier || !Is_Dbc_Keyword(keyword.text))) {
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
        const std::string_view k = keyword.text;
        // Any keyword other than SG_ ends the current message's signal list and the independent
        // holder.
        if (k != "SG_") {
            End_Message();
            in_independent_ = false;
        }
        if (k == "VERSION") {
            Read_Version();
        } else if (k == "BU_") {
            Read_Nodes(keyword);
        } else if (k == "BO_") {
            Read_Message(keyword);
        } else if (k == "SG_") {
            Read_Signal(keyword);
        } else if (k == "CM_") {
            Read_Comment();
        } else if (k == "BA_DEF_") {
            Read_Attribute_Definition();
        } else if (k == "BA_DEF_DEF_") {
            Read_Attribute_Default();
        } else if (k == "BA_") {
            Read_Attribute();
        } else if (k == "VAL_") {
            Read_Values();
        } else {
            Skip_Statement();
        }
    }
    if (first) {
        throw Parse_Failure{1, 1, QStringLiteral("not a DBC file: it holds no DBC statement")};
    }
    // The last message's signals are moved in before attributes are applied, since defaults and
    // deferred SPNs look them up.
    End_Message();
    Apply_Attributes();
    return std::move(db_);
}

}  // namespace

Result<Database> Parse_Dbc(QByteArrayView bytes, Descriptions descriptions) {
    // A NUL byte rejects the input as binary before any encoding is chosen.
    if (bytes.contains('\0')) {
        return Error{QStringLiteral("not a DBC file: it holds binary data")};
    }
    Text_Encoding encoding = Text_Encoding::Utf8;
    qsizetype start = 0;
    // Bytes that fail strict UTF-8 are read as Windows-1252, where each byte is one character.
    if (Is_Strict_Utf8(bytes)) {
        // Up to two marks: the decoder takes one as the mark, and a second
        // one would stand before the first keyword.
        for (int mark = 0; mark < 2 && bytes.sliced(start).startsWith("\xEF\xBB\xBF"); ++mark) {
            start += 3;
        }
    } else {
        encoding = Text_Encoding::Windows_1252;
    }
    try {
        Parser parser(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), start,
                      encoding, descriptions);
        Database db = parser.Run();
        db.encoding = encoding == Text_Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
        return db;
    } catch (const Parse_Failure& f) {
        return Error{QStringLiteral("line %1, column %2: %3").arg(f.line).arg(f.column).arg(f.message)};
    }
}

// Reads at most Max_File_Bytes. Not-found and too-large errors are reworded with the path, and
// other errors pass through unchanged.
Result<Database> Read_Dbc_File(const QString& path, Descriptions descriptions) {
    // Opened without blocking and checked on the open file (the shared
    // bounded reader), so a FIFO put in its place at any moment is refused
    // instead of waiting for a writer.
    const Result<File_Pages> read = Read_File_Into_Pages(path, Max_File_Bytes);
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
    // These bytes belong to read, which lives until this function returns. The parser's views into
    // them end with Parse_Dbc, and the Database holds its own QStrings and numbers.
    const std::string_view bytes = read->Bytes();
    // An empty file fails here with its own wording, before the parser would report that it holds
    // no statement.
    if (bytes.empty()) {
        return Error{QStringLiteral("%1: not a DBC file: it is empty").arg(path)};
    }
    Result<Database> db =
        Parse_Dbc(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), descriptions);
    // Parse errors are prefixed with the path, so the message reads "path: line L, column C: ...".
    if (!db) {
        return Error{QStringLiteral("%1: %2").arg(path, db.error().message)};
    }
    return db;
}

}  // namespace kt::dbc
