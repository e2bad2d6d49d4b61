#pragma once

#include <QString>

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

struct Token {
    Token_Kind kind = Token_Kind::End;
    QString text;
    int line = 1;
    int column = 1;  // 1-based, in characters
};

// Splits decoded DBC text into tokens, one at a time, so input of any size
// and lines of any length take no more than the text itself. "//" starts a
// comment to the end of the line.
class Lexer {
public:
    explicit Lexer(const QString& text);

    const Token& Peek() const { return current_; }
    Token Next();

private:
    Token Scan();
    void Skip_Space();
    QChar At(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }
    void Advance();  // one character, keeping line and column

    const QString& text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    Token current_;
};

}  // namespace kt::dbc::detail
