#include "support/fake_dialogs.hpp"

namespace kt::test {

void Fake_Dialogs::Error(QWidget*, const QString& text) {
    shown.push_back({Kind::Error, text});
}

bool Fake_Dialogs::Ask_Yes_No(QWidget*, const QString& text) {
    shown.push_back({Kind::Question, text});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList Fake_Dialogs::Texts() const {
    QStringList texts;
    for (const Shown& s : shown) texts.append(s.text);
    return texts;
}

QStringList Fake_Dialogs::Errors() const {
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == Kind::Error) texts.append(s.text);
    return texts;
}

QStringList Fake_Dialogs::Questions() const {
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == Kind::Question) texts.append(s.text);
    return texts;
}

}  // namespace kt::test
