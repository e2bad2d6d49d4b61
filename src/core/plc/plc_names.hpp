#pragma once

#include <QSet>
#include <QString>

namespace kt::plc {

// The longest name any of the targets takes (Logix: 40 characters). Every
// name is kept to it, so one configuration gets the same names in all
// formats.
inline constexpr int Max_Name_Length = 40;

// True when `name` is a name every target takes: ASCII letters, digits and
// single underscores, starting with a letter, not ending in an underscore,
// at most Max_Name_Length characters and no reserved word.
bool Is_Valid_Name(const QString& name);

// True for the words of structured text (IEC 61131-3 and the Logix
// dialect), data type names included, compared without regard to case.
bool Is_Reserved_Word(const QString& name);

// `text` made into a valid name: every run of other characters becomes one
// underscore, underscores at either end go, it is cut to `max_length`;
// empty when nothing is left or it does not start with a letter.
QString Clean_Name(const QString& text, int max_length = Max_Name_Length);

// Hands out names unique within one scope (a structure, a function
// block), compared without regard to case as the PLC tools do. A taken or
// reserved name gets "_2", "_3", ... (shortened to keep the limit).
class Name_Pool {
public:
    explicit Name_Pool(int max_length = Max_Name_Length) : max_length_(max_length) {}
    // `wanted` must be a cleaned name (or empty, then `fallback` is used);
    // the result is valid and not handed out before.
    QString Take(const QString& wanted, const QString& fallback) { return Take_With(wanted, fallback, {}); }
    // The same for a name that also takes `name + companion` (a value and
    // its "_Valid" flag): both are free when it returns, and both taken.
    QString Take_With(const QString& wanted, const QString& fallback, const QString& companion);
    // Marks a name as taken without handing it out.
    void Reserve(const QString& name) { taken_.insert(name.toUpper()); }

private:
    int max_length_;
    QSet<QString> taken_;
};

}  // namespace kt::plc
