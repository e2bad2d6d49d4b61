#include "core/plc/plc_names.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kt::plc {

namespace {

// Keywords, data types and standard functions of IEC 61131-3 structured
// text, and the words the Logix dialect adds, in upper case.
constexpr std::string_view Reserved_Words[] = {
    "ABS",
    "ACTION",
    "AND",
    "ANY",
    "ARRAY",
    "AT",
    "BOOL",
    "BY",
    "BYTE",
    "CASE",
    "CHAR",
    "CONFIGURATION",
    "CONSTANT",
    "CONTINUE",
    "COS",
    "DATE",
    "DATE_AND_TIME",
    "DINT",
    "DO",
    "DT",
    "DWORD",
    "ELSE",
    "ELSIF",
    "END_ACTION",
    "END_CASE",
    "END_CONFIGURATION",
    "END_FOR",
    "END_FUNCTION",
    "END_FUNCTION_BLOCK",
    "END_IF",
    "END_INTERFACE",
    "END_METHOD",
    "END_NAMESPACE",
    "END_PROGRAM",
    "END_PROPERTY",
    "END_REPEAT",
    "END_RESOURCE",
    "END_STEP",
    "END_STRUCT",
    "END_TRANSITION",
    "END_TYPE",
    "END_UNION",
    "END_VAR",
    "END_WHILE",
    "EN",
    "ENO",
    "EXIT",
    "EXP",
    "EXTENDS",
    "FALSE",
    "FINAL",
    "FOR",
    "FROM",
    "FUNCTION",
    "FUNCTION_BLOCK",
    "F_EDGE",
    "GOTO",
    "IF",
    "IMPLEMENTS",
    "INITIAL_STEP",
    "INT",
    "INTERFACE",
    "INTERNAL",
    "INTERVAL",
    "JMP",
    "LDATE",
    "LDT",
    "LINT",
    "LN",
    "LOG",
    "LREAL",
    "LTIME",
    "LWORD",
    "METHOD",
    "MOD",
    "NAMESPACE",
    "NON_RETAIN",
    "NOT",
    "NULL",
    "OF",
    "ON",
    "OR",
    "OVERLAP",
    "OVERRIDE",
    "POINTER",
    "PRIORITY",
    "PRIVATE",
    "PROGRAM",
    "PROPERTY",
    "PROTECTED",
    "PUBLIC",
    "READ_ONLY",
    "READ_WRITE",
    "REAL",
    "REF",
    "REFERENCE",
    "REF_TO",
    "REPEAT",
    "RESOURCE",
    "RETAIN",
    "RETURN",
    "R_EDGE",
    "SINGLE",
    "SINT",
    "SIN",
    "SQRT",
    "STEP",
    "STRING",
    "STRUCT",
    "SUPER",
    "TAN",
    "TASK",
    "THEN",
    "THIS",
    "TIME",
    "TIME_OF_DAY",
    "TO",
    "TOD",
    "TRANSITION",
    "TRUE",
    "TYPE",
    "UDINT",
    "UINT",
    "ULINT",
    "UNION",
    "UNTIL",
    "USINT",
    "USING",
    "VAR",
    "VAR_ACCESS",
    "VAR_CONFIG",
    "VAR_EXTERNAL",
    "VAR_GLOBAL",
    "VAR_INPUT",
    "VAR_IN_OUT",
    "VAR_OUTPUT",
    "VAR_TEMP",
    "WCHAR",
    "WHILE",
    "WITH",
    "WORD",
    "WSTRING",
    "XOR",
    "BIT",
    "COUNTER",
    "TIMER",
    "CONTROL",
    "MESSAGE",
};

bool Is_Ascii_Letter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool Is_Ascii_Digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

bool Is_Reserved_Word(const QString& name) {
    const QByteArray upper = name.toUpper().toLatin1();
    const std::string_view word(upper.constData(), static_cast<std::size_t>(upper.size()));
    return std::find(std::begin(Reserved_Words), std::end(Reserved_Words), word) != std::end(Reserved_Words);
}

bool Is_Valid_Name(const QString& name) {
    if (name.isEmpty() || name.size() > Max_Name_Length || !Is_Ascii_Letter(name.front()) ||
        name.back() == QLatin1Char('_') || name.contains(QLatin1String("__"))) {
        return false;
    }
    for (QChar c : name) {
        if (!Is_Ascii_Letter(c) && !Is_Ascii_Digit(c) && c != QLatin1Char('_')) {
            return false;
        }
    }
    return !Is_Reserved_Word(name);
}

QString Clean_Name(const QString& text, int max_length) {
    QString name;
    for (QChar c : text) {
        if (Is_Ascii_Letter(c) || Is_Ascii_Digit(c)) {
            name += c;
        } else if (!name.isEmpty() && name.back() != QLatin1Char('_')) {
            name += QLatin1Char('_');
        }
    }
    name.truncate(max_length);
    while (name.endsWith(QLatin1Char('_'))) {
        name.chop(1);
    }
    if (name.isEmpty() || !Is_Ascii_Letter(name.front())) {
        return {};
    }
    return name;
}

QString Name_Pool::Take_With(const QString& wanted, const QString& fallback, const QString& companion) {
    const QString base = wanted.isEmpty() ? fallback : wanted;
    const int room = max_length_ - static_cast<int>(companion.size());
    QString name = base.left(room);
    while (name.endsWith(QLatin1Char('_'))) {
        name.chop(1);
    }
    const auto free = [&](const QString& n) {
        return Is_Valid_Name(n) && !taken_.contains(n.toUpper()) &&
               (companion.isEmpty() ||
                (Is_Valid_Name(n + companion) && !taken_.contains((n + companion).toUpper())));
    };
    for (int n = 2; !free(name); ++n) {
        const QString suffix = QStringLiteral("_%1").arg(n);
        name = base.left(room - static_cast<int>(suffix.size()));
        while (name.endsWith(QLatin1Char('_'))) {
            name.chop(1);
        }
        name += suffix;
    }
    taken_.insert(name.toUpper());
    if (!companion.isEmpty()) {
        taken_.insert((name + companion).toUpper());
    }
    return name;
}

}  // namespace kt::plc
