#pragma once

#include "core/common/result.hpp"

#include <QString>

namespace kt {

class Text_Table;

// Text slots of the messages a window shows when a save is refused because
// another writer is at work.
enum Write_Refusal_Text : int {
    Text_Folder_Busy = 2280,         // another program holds the folder's writer lock; %1 the folder
    Text_Changed_Since_Read = 2281,  // the document changed after the window read it; %1 the file
    Text_Settings_Changed = 2282,    // another running copy wrote the settings file; %1 the file
    Text_Import_Empties = 2283,      // a CSV import without rows; %1 the file
};

// What a window says when writing `path` (in `folder`) failed with `error`:
// its own translated text for a writer lock that could not be had
// (Error_Kind::Busy) and for a document changed since the window read it
// (Error_Kind::Changed), the error's own message otherwise.
QString Write_Refusal_Message(const Error& error, const QString& folder, const QString& path,
                              const Text_Table& texts);

}  // namespace kt
