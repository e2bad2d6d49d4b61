/*
 * Turns a failed write into the text a window shows: for Busy and Changed, a translated text
 * naming the folder or the path with native separators; for any other kind, the error's own
 * message.
 */
#include "ui/base/write_refusal.hpp"

#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>

namespace kt {

namespace refusal_slot = text_slot::write_refusal;

QString Write_Refusal_Message(const Error& error, const QString& folder, const QString& path,
                              const Text_Table& texts) {
    switch (error.kind) {
        case Error_Kind::Busy:
            return texts.Text(refusal_slot::Folder_Busy).arg(QDir::toNativeSeparators(folder));
        case Error_Kind::Changed:
            return texts.Text(refusal_slot::Changed_Since_Read).arg(QDir::toNativeSeparators(path));
        default:
            return error.message;
    }
}

}  // namespace kt
