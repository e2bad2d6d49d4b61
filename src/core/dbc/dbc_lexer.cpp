/*
 * Turns the raw bytes of a DBC file into tokens on demand, and decodes only the tokens a caller
 * asks for. The lexer always holds one scanned token ahead: the constructor scans the first, Peek
 * returns it, and Next hands it over while scanning the next one. Scanning works on bytes and
 * records each token's line, offset and line start. Text later decodes a token's bytes in the
 * encoding chosen for the whole file, and Column counts its column in UTF-16 units from those
 * offsets.
 */
#include "core/dbc/dbc_lexer.hpp"

#include "core/common/text_codec.hpp"

#include <algorithm>

namespace kt::dbc::detail {

namespace {

bool Is_Ascii_Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

bool Is_Punct(char c) {
    switch (c) {
        case ':':
        case ';':
        case '|':
        case '@':
        case '(':
        case ')':
        case '[':
        case ']':
        case ',':
        case '+':
        case '-':
            return true;
        default:
            return false;
    }
}

bool Is_Ascii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Bytes of the UTF-8 sequence a lead byte begins (the input is valid UTF-8).
qsizetype Utf8_Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Pure ASCII is the same in both encodings, so it takes the Latin-1 path without consulting the
// encoding.
QString Decode(std::string_view bytes, Text_Encoding encoding) {
    if (Is_Ascii(bytes)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding == Text_Encoding::Windows_1252) {
        return Decode_Windows_1252(view);
    }
    // Only the file's own mark is left out, and that was skipped before the
    // first token.
    return Decode_Utf8_Piece(view);
}

}  // namespace

Lexer::Lexer(std::string_view bytes, qsizetype start, Text_Encoding encoding)
    : bytes_(bytes),
      size_(static_cast<qsizetype>(bytes.size())),
      encoding_(encoding),
      pos_(start),
      line_start_(start) {
    // Scanning here means Peek is valid as soon as the lexer exists, before any call to Next.
    current_ = Scan();
}

Token Lexer::Next() {
    const Token taken = current_;
    current_ = Scan();
    return taken;
}

std::string Lexer::Unescaped(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\\' && i + 1 < content.size() && (content[i + 1] == '"' || content[i + 1] == '\\')) {
            ++i;
        }
        out += content[i];
    }
    return out;
}

QString Lexer::Text(const Token& t) const {
    switch (t.kind) {
        case Token_Kind::String:
            // Only content that holds a backslash is copied for unescaping; the rest is decoded
            // straight from the file's bytes.
            if (t.text.find('\\') != std::string_view::npos) {
                return Decode(Unescaped(t.text), encoding_);
            }
            return Decode(t.text, encoding_);
        case Token_Kind::Bad_Char:
            // In UTF-8 a Bad_Char's text is a whole sequence, which may decode to two UTF-16
            // units; left(1) keeps the first.
            return Decode(t.text, encoding_).left(1);
        default:
            return Decode(t.text, encoding_);
    }
}

// Counts from the start of the token's line to its first byte. Windows-1252 maps one byte to one
// unit. In UTF-8, each byte that is not a continuation byte (10xxxxxx) starts a character.
// Example: "é" (two bytes) before the token gives column 2.
int Lexer::Column(const Token& t) const {
    const std::string_view before =
        bytes_.substr(static_cast<std::size_t>(t.line_start), static_cast<std::size_t>(t.offset - t.line_start));
    if (encoding_ == Text_Encoding::Windows_1252) {
        return static_cast<int>(before.size()) + 1;
    }
    int units = 1;
    for (char c : before) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) {
            units += b >= 0xF0 ? 2 : 1;  // four bytes: a surrogate pair
        }
    }
    return units;
}

void Lexer::Skip_Space() {
    // Every byte up to 0x20 other than the newline counts as a blank, tabs and carriage returns
    // included. A "//" comment stops before its newline, so the next pass still counts the line.
    while (pos_ < size_) {
        const char c = bytes_[static_cast<std::size_t>(pos_)];
        if (c == '\n') {
            ++pos_;
            ++line_;
            line_start_ = pos_;
        } else if (c == '/' && At(pos_ + 1) == '/') {
            while (pos_ < size_ && bytes_[static_cast<std::size_t>(pos_)] != '\n') {
                ++pos_;
            }
        } else if (static_cast<unsigned char>(c) <= 0x20) {
            ++pos_;
        } else {
            return;
        }
    }
}

Token Lexer::Scan() {
    Skip_Space();
    Token t;
    t.line = line_;
    t.offset = pos_;
    t.line_start = line_start_;
    // At the end of input the token keeps the default End kind with an empty text, but still
    // records where the input ended.
    if (pos_ >= size_) {
        return t;
    }
    const qsizetype begin = pos_;
    const auto piece = [&](qsizetype from, qsizetype to) {
        return bytes_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };
    const char c = bytes_[static_cast<std::size_t>(pos_)];
    if (Is_Ascii_Letter(c)) {
        while (pos_ < size_ && (Is_Ascii_Letter(At(pos_)) || Is_Digit(At(pos_)))) {
            ++pos_;
        }
        t.kind = Token_Kind::Identifier;
        t.text = piece(begin, pos_);
        return t;
    }
    // A sign belongs to a number only when a digit, or a point and a digit, follows. Otherwise +
    // and - are punctuation, as after the byte order in "@1+ (".
    const bool signed_number =
        (c == '+' || c == '-') && (Is_Digit(At(pos_ + 1)) || (At(pos_ + 1) == '.' && Is_Digit(At(pos_ + 2))));
    if (Is_Digit(c) || signed_number || (c == '.' && Is_Digit(At(pos_ + 1)))) {
        if (signed_number) {
            ++pos_;
        }
        while (Is_Digit(At(pos_))) {
            ++pos_;
        }
        if (At(pos_) == '.') {
            ++pos_;
            while (Is_Digit(At(pos_))) {
                ++pos_;
            }
        }
        const char e = At(pos_);
        // The exponent is taken only when digits follow it. Example: "2E+5" is one number, while
        // "2E" is the number "2" followed by the identifier "E".
        if (e == 'e' || e == 'E') {
            const char s = At(pos_ + 1);
            const qsizetype digits = (s == '+' || s == '-') ? pos_ + 2 : pos_ + 1;
            if (Is_Digit(At(digits))) {
                pos_ = digits;
                while (Is_Digit(At(pos_))) {
                    ++pos_;
                }
            }
        }
        t.kind = Token_Kind::Number;
        t.text = piece(begin, pos_);
        return t;
    }
    if (c == '"') {
        ++pos_;
        const qsizetype content = pos_;
        while (pos_ < size_) {
            const char d = bytes_[static_cast<std::size_t>(pos_)];
            if (d == '"') {
                t.kind = Token_Kind::String;
                t.text = piece(content, pos_);
                ++pos_;
                return t;
            }
            // An escaped quote or backslash is stepped over as a pair, so \" does not close the
            // text. Newlines inside the text still advance the line, so later tokens report the
            // right line.
            if (d == '\\' && (At(pos_ + 1) == '"' || At(pos_ + 1) == '\\')) {
                ++pos_;
            } else if (d == '\n') {
                ++line_;
                line_start_ = pos_ + 1;
            }
            ++pos_;
        }
        // An unclosed text runs to the end of input; pos_ is left at size_, so the next Scan
        // returns End.
        t.kind = Token_Kind::Open_String;
        return t;
    }
    // One character: a whole UTF-8 sequence, or one byte of Windows-1252.
    pos_ += encoding_ == Text_Encoding::Utf8 ? Utf8_Length(static_cast<unsigned char>(c)) : 1;
    pos_ = std::min(pos_, size_);
    t.kind = Is_Punct(c) ? Token_Kind::Punct : Token_Kind::Bad_Char;
    t.text = piece(begin, pos_);
    return t;
}

}  // namespace kt::dbc::detail
