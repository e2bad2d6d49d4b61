#pragma once

#include <QString>

class QWidget;

namespace kt {

// Asks the user for a file to read. Windows talk to this port only, so
// tests can answer from a script instead of a dialog.
class File_Chooser {
public:
    virtual ~File_Chooser() = default;

    // The path of an existing file, or an empty string when the user
    // cancels. `filter` is a file dialog filter ("Traces (*.log);;All (*)").
    virtual QString Open_File(QWidget* parent, const QString& caption, const QString& filter) = 0;
};

// QFileDialog.
class File_Dialog_Chooser final : public File_Chooser {
public:
    QString Open_File(QWidget* parent, const QString& caption, const QString& filter) override;
};

}  // namespace kt
