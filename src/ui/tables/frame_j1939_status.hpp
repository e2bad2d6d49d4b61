#pragma once

#include "core/j1939/data_map.hpp"
#include "ui/tables/frame_table_kind.hpp"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QDialog;
class QGridLayout;
class QLabel;
class QTimer;
class QWidget;

namespace kt {

class Data_Map_Window;
class File_Chooser;
class Frame_Table_Editor;
class Image_Button;
class Text_Table;
class Workspace;
namespace dbc {
struct Database;
}
namespace sig {
struct Signal_File;
struct Signal_Map;
}  // namespace sig

// What a frame window shows of the J1939 meaning of the rows being edited:
// the array bytes each row fills (the offset column and the bytes-used line,
// counted against the array's size), the names of the current row's PGN,
// source address and signals, the signals of the configuration's DBC files
// in the offset column's tool tips, and the Data Map drawn live from the
// rows. It follows the editor's rows and current cell by itself.
class Frame_J1939_Status final : public QObject {
    Q_OBJECT
public:
    // Its lines go into the first line of `status_lines`, the Data Map
    // button onto `panel`.
    Frame_J1939_Status(const Frame_Table_Kind& kind, Workspace& workspace, const Text_Table& texts,
                       File_Chooser& files, Frame_Table_Editor& editor, QDialog& window, QWidget& panel,
                       QGridLayout& status_lines);
    ~Frame_J1939_Status() override;

    void Apply_Texts();

    // The size of the EtherNet/IP array the rows fill (the configuration's
    // byte limit), read at each opening.
    void Set_Byte_Limit(int bytes);
    int Byte_Limit() const { return byte_limit_; }

    // The DBC file imported last (nullptr: none) names its messages' PGNs
    // beside the catalogue's in the tool tips, the status line and the map.
    void Set_Dbc_Names(std::shared_ptr<const dbc::Database> database);
    // Reads the configuration's signals folder again and places its signals.
    void Reload_Signals();
    // The signals placed through the rows as typed (nullptr before loading).
    const sig::Signal_Map* Placed_Signals() const { return signal_map_.get(); }
    // The names of the current row in the status line.
    void Update_Row_Names();

    void Open_Data_Map();
    // The Data Map opened from the window (nullptr until first opened).
    Data_Map_Window* Data_Map() const { return map_window_; }

private:
    // The rows changed: offsets, bytes used, signals, names and the map.
    void Update();
    void Update_Bytes_Used(const std::vector<j1939::Row_Place>& places);
    void Update_Signals();
    QString Signals_Status(int row) const;
    j1939::Pgn_Names Dbc_Pgn_Names() const;

    const Frame_Table_Kind& kind_;
    Workspace& workspace_;
    const Text_Table& texts_;
    File_Chooser& files_;
    Frame_Table_Editor& editor_;
    QDialog& window_;
    QLabel* L_Bytes_Used = nullptr;
    QLabel* L_Row_Names = nullptr;  // PGN and SA names of the current row
    Image_Button* Btn_DataMap = nullptr;
    int byte_limit_ = 0;
    QString bytes_used_caption_;
    // What follows the count: the rows counted, the row that ends the table.
    struct Bytes_Used_Texts {
        QString counted, counted_to_end, first_row_ends;
    } bytes_used_texts_;
    Data_Map_Window* map_window_ = nullptr;
    QTimer* map_redraw_ = nullptr;
    std::shared_ptr<const dbc::Database> dbc_names_;
    std::shared_ptr<const std::vector<sig::Signal_File>> signal_files_;
    std::shared_ptr<const sig::Signal_Map> signal_map_;
};

}  // namespace kt
