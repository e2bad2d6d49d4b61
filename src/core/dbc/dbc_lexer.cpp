#include "core/dbc/dbc_lexer.hpp"

namespace kt::dbc::detail {

namespace {

bool Is_Ascii_Letter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool Is_Digit(QChar c) {
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9';
}

bool Is_Punct(QChar c) {
    switch (c.unicode()) {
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

}  // namespace

Lexer::Lexer(const QString& text) : text_(text) {
    current_ = Scan();
}

Token Lexer::Next() {
    Token taken = std::move(current_);
    current_ = Scan();
    return taken;
}

void Lexer::Advance() {
    if (text_[pos_] == QLatin1Char('\n')) {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
    ++pos_;
}

void Lexer::Skip_Space() {
    while (pos_ < text_.size()) {
        const QChar c = text_[pos_];
        if (c == QLatin1Char('/') && At(pos_ + 1) == QLatin1Char('/')) {
            while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\n')) {
                Advance();
            }
        } else if (c.unicode() <= 0x20) {
            Advance();
        } else {
            return;
        }
    }
}

Token Lexer::Scan() {
    Skip_Space();
    Token t;
    t.line = line_;
    t.column = column_;
    if (pos_ >= text_.size()) {
        return t;
    }
    const qsizetype begin = pos_;
    const QChar c = text_[pos_];
    if (Is_Ascii_Letter(c)) {
        while (pos_ < text_.size() && (Is_Ascii_Letter(text_[pos_]) || Is_Digit(text_[pos_]))) {
            Advance();
        }
        t.kind = Token_Kind::Identifier;
        t.text = text_.mid(begin, pos_ - begin);
        return t;
    }
    const bool signed_number =
        (c == QLatin1Char('+') || c == QLatin1Char('-')) &&
        (Is_Digit(At(pos_ + 1)) || (At(pos_ + 1) == QLatin1Char('.') && Is_Digit(At(pos_ + 2))));
    if (Is_Digit(c) || signed_number || (c == QLatin1Char('.') && Is_Digit(At(pos_ + 1)))) {
        if (signed_number) {
            Advance();
        }
        while (Is_Digit(At(pos_))) {
            Advance();
        }
        if (At(pos_) == QLatin1Char('.')) {
            Advance();
            while (Is_Digit(At(pos_))) {
                Advance();
            }
        }
        const QChar e = At(pos_);
        if (e == QLatin1Char('e') || e == QLatin1Char('E')) {
            const QChar s = At(pos_ + 1);
            const qsizetype digits = (s == QLatin1Char('+') || s == QLatin1Char('-')) ? pos_ + 2 : pos_ + 1;
            if (Is_Digit(At(digits))) {
                while (pos_ < digits) {
                    Advance();
                }
                while (Is_Digit(At(pos_))) {
                    Advance();
                }
            }
        }
        t.kind = Token_Kind::Number;
        t.text = text_.mid(begin, pos_ - begin);
        return t;
    }
    if (c == QLatin1Char('"')) {
        Advance();
        QString content;
        while (pos_ < text_.size()) {
            const QChar d = text_[pos_];
            if (d == QLatin1Char('"')) {
                Advance();
                t.kind = Token_Kind::String;
                t.text = std::move(content);
                return t;
            }
            if (d == QLatin1Char('\\') &&
                (At(pos_ + 1) == QLatin1Char('"') || At(pos_ + 1) == QLatin1Char('\\'))) {
                Advance();
            }
            content.append(text_[pos_]);
            Advance();
        }
        t.kind = Token_Kind::Open_String;
        return t;
    }
    Advance();
    t.kind = Is_Punct(c) ? Token_Kind::Punct : Token_Kind::Bad_Char;
    t.text = QString(c);
    return t;
}

}  // namespace kt::dbc::detail
