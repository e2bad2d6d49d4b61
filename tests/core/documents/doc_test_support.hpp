#pragma once

#include "core/common/result.hpp"
#include "core/texts/text_table.hpp"
#include "support/print_qstring.hpp"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kt::test {

// The English text table, loaded once per call site.
const Text_Table& English();

// The English text of slot `n`.
inline QString T(int n) {
    return English().Text(n);
}

// The message of a broken row rule: the table's row prefix (text
// `prefix`), the 1-based row number, then the rule's text.
QString Row_Message(int prefix, int row, int text);

// The value of a load that must succeed; a failure is reported with its
// message and gives an empty value.
template <typename Value>
Value Loaded(const Result<Value>& loaded) {
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message.toStdString());
    return loaded.ok() ? *loaded : Value{};
}

// A temporary folder with helpers to write and read its files.
class Doc_Folder {
public:
    Doc_Folder();
    QString Path(const QString& name) const;
    QString Write(const QString& name, const QByteArray& bytes) const;  // returns the path
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace kt::test
