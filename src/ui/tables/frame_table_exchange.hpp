#pragma once

#include "ui/tables/frame_table_kind.hpp"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace kt {

class Column_Titles;
class Dialogs;
class File_Chooser;
class Frame_J1939_Status;
class Frame_Table_Editor;
class Image_Button;
class Survey_Window;
class Text_Table;
class Workspace;
namespace survey {
struct Survey_Group;
}

// The second row of a frame window's buttons: the table to and from files.
// Export writes the rows as CSV; Import replaces them with the rows of a CSV
// file that passes the table's check, after a question; Import DBC adds rows
// from the messages ticked in a DBC file and keeps the file in the
// configuration's signals folder; Signals… lists and changes the files of
// that folder; the receive window's Survey adds rows for the lines chosen
// in the survey of a CAN trace. Each import is one undo step of the editor,
// and nothing changes until the file has been read and accepted whole.
class Frame_Table_Exchange final : public QObject {
    Q_OBJECT
public:
    // The buttons go onto `panel`; `window` parents the dialogs.
    Frame_Table_Exchange(const Frame_Table_Kind& kind, Workspace& workspace, const Text_Table& texts,
                         Dialogs& dialogs, File_Chooser& files, Frame_Table_Editor& editor,
                         Frame_J1939_Status& status, QWidget& window, QWidget& panel);
    ~Frame_Table_Exchange() override;

    void Apply_Texts();

    void Export_Table();
    void Import_Table();
    void Import_Dbc();
    void Edit_Signals();
    // Asks for a CAN trace and surveys it in its own window, whose selected
    // lines become rows at the first free rows as one undo step; refused,
    // with the reason, when the table or the input array would overflow.
    void Survey_Trace();
    // Opens the survey window on a trace without asking for it (tests).
    Survey_Window* Open_Survey(const QString& trace_path);
    bool Add_Survey_Rows(const std::vector<const survey::Survey_Group*>& groups);

private:
    QString Csv_Filter() const;
    void Keep_Imported_Dbc(const QString& path);
    void Update_Survey_Rules();

    const Frame_Table_Kind& kind_;
    Workspace& workspace_;
    const Text_Table& texts_;
    Dialogs& dialogs_;
    File_Chooser& files_;
    Frame_Table_Editor& editor_;
    Frame_J1939_Status& status_;
    QWidget& window_;
    Image_Button* Btn_ImportDbc = nullptr;
    Image_Button* Btn_Import = nullptr;
    Image_Button* Btn_Export = nullptr;
    Image_Button* Btn_Signals = nullptr;
    Image_Button* Btn_Survey = nullptr;  // receive window only
    Survey_Window* survey_window_ = nullptr;
    // The column titles of the shipped languages, read at the first import.
    std::unique_ptr<const Column_Titles> shipped_titles_;
};

}  // namespace kt
