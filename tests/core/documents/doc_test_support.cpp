/*
 * Shared helpers for the document tests: one English text table, assembly of row messages, and a
 * temporary folder to write files in and read them back from.
 */
#include "doc_test_support.hpp"

#include <QFile>

namespace kt::test {

const Text_Table& English() {
    // The lambda fills the table on the first call, and every later call shares it.
    static const Text_Table table = [] {
        Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    return table;
}

QString Row_Message(int prefix, int row, int text) {
    return English().Text(prefix) + QString::number(row) + English().Text(text);
}

Doc_Folder::Doc_Folder() {
    EXPECT_TRUE(dir_.isValid());
}

QString Doc_Folder::Path(const QString& name) const {
    return dir_.filePath(name);
}

QString Doc_Folder::Write(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    // A failed open is reported, yet the path is still returned.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return Path(name);
}

QByteArray Doc_Folder::Read(const QString& name) const {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

}  // namespace kt::test
