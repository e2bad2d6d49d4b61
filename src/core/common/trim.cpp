#include "core/common/trim.hpp"

namespace kt {

namespace {

bool Is_Trimmed(QChar c) {
    return c.unicode() <= 0x20;
}

}  // namespace

QString Trim_Controls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && Is_Trimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && Is_Trimmed(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool Is_Blank(const QString& text) {
    for (const QChar c : text) {
        if (!Is_Trimmed(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace kt
