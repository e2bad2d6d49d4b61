#pragma once

#include "ui/base/ports.hpp"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kt {

class Text_Table;

// Copies the DBC file at `path` into the signals folder of the
// configuration folder `folder`, asking before it replaces a file of the
// same name with other content. Errors are shown. True when the folder now
// holds the file.
bool Keep_Dbc_In_Signals(const QString& folder, const QString& path, const Text_Table& texts, Dialogs& dialogs,
                         QWidget* parent);

// The DBC files of a configuration's signals folder with their message
// and signal counts, and the buttons that add and remove them.
class Signals_Dialog final : public QDialog {
    Q_OBJECT
public:
    Signals_Dialog(const QString& folder, const Text_Table& texts, Dialogs& dialogs, File_Chooser& files,
                   QWidget* parent);

    // Handlers, public so the dialog can be driven without a modal loop.
    void Add_Signal();
    void Remove_Signal();
    // Reads the folder again and fills the list.
    void Reload();
    // True once a file was added, replaced or removed.
    bool Changed() const { return changed_; }

private:
    QLabel* L_Description = nullptr;
    QTableWidget* Lst_Files = nullptr;
    QPushButton* Btn_Add = nullptr;
    QPushButton* Btn_Remove = nullptr;
    QPushButton* Btn_Close = nullptr;
    QString folder_;
    const Text_Table& texts_;
    Dialogs& dialogs_;
    File_Chooser& files_;
    bool changed_ = false;
};

}  // namespace kt
