#pragma once

#include "core/common/folder_lock.hpp"
#include "core/documents/check_outcome.hpp"
#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/row_window.hpp"
#include "ui/base/widget_helpers.hpp"
#include "ui/tables/frame_table_kind.hpp"

#include <QDialog>

class QKeyEvent;

namespace kt {

class Copy_Buffer;
class Dialogs;
class Frame_J1939_Status;
class Frame_Table_Editor;
class Frame_Table_Exchange;
class Text_Table;
class Workspace;

// The window that edits one J1939 frame table: the grid with the status
// lines under it, the row and exchange buttons, OK (check and save) and
// Cancel. The receive and the transmit window are this class with their own
// Frame_Table_Kind. The window loads and saves the document and lays out
// its three parts: the editor (the grid and every change of its rows), the
// J1939 status (offsets, bytes used, the current row's names, the Data Map)
// and the exchange with files (CSV, DBC, the survey, the signals folder).
class Frame_Table_Window : public Modal_Dialog, public Row_Window {
    Q_OBJECT
public:
    // `files` asks for the files of the exchange buttons and of the Data
    // Map's replay.
    Frame_Table_Window(const Frame_Table_Kind& kind, Workspace& workspace, const Text_Table& texts,
                       Copy_Buffer& copy_buffer, Dialogs& dialogs, File_Chooser& files,
                       QWidget* parent = nullptr);
    ~Frame_Table_Window() override;

    void Apply_Texts() override;
    // Loads limit and table at each opening. A table document that can't be
    // read is reported and the window stays closed (Rejected).
    bool Load_For_Opening() override { return Reset_For_Opening(); }

    // Handlers, public so the window can be driven without a modal loop.
    bool Reset_For_Opening();  // false when the table document could not be read
    void Accept();
    void Cancel();
    // Cancel, the close box: asks first when the table differs from the
    // document it was loaded from.
    void reject() override;
    bool Table_Changed() const;
    Check_Outcome Check_Table() const;
    // The table rows as typed.
    Grid_Rows Rows() const;
    // The size of the array the rows fill, read at the last opening.
    int Byte_Limit() const;
    void Set_Row_On_Show(int row) override { row_on_show_ = row; }

    Frame_Table_Editor& Editor() { return *editor_; }
    Frame_J1939_Status& J1939_Status() { return *status_; }
    Frame_Table_Exchange& Exchange() { return *exchange_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Frame_Table_Kind& kind_;
    Workspace& workspace_;
    const Text_Table& texts_;
    Dialogs& dialogs_;
    Title_Area* P_Title = nullptr;
    QWidget* P_Button = nullptr;
    Image_Button* Btn_OK = nullptr;
    Image_Button* Btn_Cancel = nullptr;
    Frame_Table_Editor* editor_ = nullptr;
    Frame_J1939_Status* status_ = nullptr;
    Frame_Table_Exchange* exchange_ = nullptr;
    // The document as the window read it: OK saves only over that.
    File_Stamp document_read_;
    int row_on_show_ = 0;
    // The rows as loaded at the last showing, and from which configuration.
    Grid_Rows loaded_rows_;
    QString shown_folder_;
};

}  // namespace kt
