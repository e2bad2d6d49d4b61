#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kt::dbc::detail {

enum class Token_Kind {
    End,         // no more input
    Identifier,  // [A-Za-z_][A-Za-z0-9_]*
    Number,      // optional sign, digits, optional fraction and exponent
    String,      // "..." with \" and \\ escapes; `text` is the content
    Punct,       // one of : ; | @ ( ) [ ] , + -
    Bad_Char,    // a character no DBC token begins with
    Open_String  // a quote never closed before the end of the input
};

// How the file's bytes become characters (chosen for the whole file before
// reading it).
enum class Text_Encoding { Utf8, Windows_1252 };

// A token as it stands in the file's bytes: nothing is copied or decoded
// until the reader keeps it (Lexer::Text).
struct Token {
    Token_Kind kind = Token_Kind::End;
    // The bytes of the token; of a String, its content between the quotes
    // with the escapes as written. Empty for End and Open_String.
    std::string_view text;
    int line = 1;
    qsizetype offset = 0;      // of the token's first byte
    qsizetype line_start = 0;  // of the first byte of its line

    bool Is_Punct(char p) const { return kind == Token_Kind::Punct && text.size() == 1 && text[0] == p; }
    bool Is_Word(std::string_view word) const { return kind == Token_Kind::Identifier && text == word; }
    bool Starts_Line() const { return offset == line_start; }
};

// Splits DBC bytes into tokens, one at a time, so input of any size and
// lines of any length take no more than the bytes themselves. "//" starts a
// comment to the end of the line. Every byte that DBC syntax looks at is
// ASCII, which both encodings keep as it is, so tokens are found on the
// bytes; only the texts the reader keeps are decoded.
class Lexer {
public:
    // `bytes` must outlive the lexer and its tokens; reading starts at
    // `start` (past a byte-order mark), which is column 1 of line 1.
    Lexer(std::string_view bytes, qsizetype start, Text_Encoding encoding);

    const Token& Peek() const { return current_; }
    Token Next();

    // The token's characters: a String's content with \" and \\ unescaped;
    // of a Bad_Char, its first UTF-16 code unit.
    QString Text(const Token& t) const;
    // The token's column, 1-based, in UTF-16 code units of its line.
    int Column(const Token& t) const;

    // A String's content with \" and \\ unescaped, still as bytes. Both
    // encodings give different characters for different bytes, so these
    // compare as the decoded texts would.
    static std::string Unescaped(std::string_view content);

private:
    Token Scan();
    void Skip_Space();
    char At(qsizetype i) const { return i < size_ ? bytes_[static_cast<std::size_t>(i)] : '\0'; }

    std::string_view bytes_;
    qsizetype size_ = 0;
    Text_Encoding encoding_;
    qsizetype pos_ = 0;
    int line_ = 1;
    qsizetype line_start_ = 0;
    Token current_;
};

}  // namespace kt::dbc::detail
