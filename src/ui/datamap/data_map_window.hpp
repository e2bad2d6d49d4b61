#pragma once

#include "core/j1939/data_map.hpp"
#include "ui/base/modal_dialog.hpp"
#include "render/map_picture.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QScrollArea;

namespace kt {

class File_Chooser;
class Live_Panel;
class Replay_Panel;
class Signal_Values_List;
class Dialogs;
class Text_Table;
class Workspace;
namespace sig {
struct Signal_Map;
}

// The painted map inside the window's scroll area: paints only what is
// exposed, shows a row's details as tool tip and reports a double click on
// a block.
class Data_Map_View : public QWidget {
    Q_OBJECT
public:
    explicit Data_Map_View(QWidget* parent = nullptr);

    // Takes a new picture (nullptr: nothing to show) and resizes to it.
    void Set_Picture(const Map_Picture* picture);
    const Map_Picture* Picture() const { return picture_; }

signals:
    void Row_Double_Clicked(int table, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const Map_Picture* picture_ = nullptr;
};

// Data Map: where the rows of both frame tables of the active configuration
// lie in the EtherNet/IP input and output arrays, with the J1939 hints. It
// reads the documents anew each time it is shown. Its replay panel plays a
// CAN trace through the compiled configuration into the input array; its
// live panel, in the replay panel's place after "Live…", shows what a CAN
// interface receives (listening only).
class Data_Map_Window : public Modal_Dialog {
    Q_OBJECT
public:
    static constexpr int Client_Width = 740;
    static constexpr int Client_Height = 640;

    Data_Map_Window(Workspace& workspace, const Text_Table& texts, File_Chooser& files,
                    QWidget* parent = nullptr);
    ~Data_Map_Window() override;

    void Apply_Texts() override;
    bool Load_For_Opening() override {
        Reset_For_Opening();
        return true;
    }

    // Reads the three documents of the active configuration (or Source)
    // and redraws.
    void Reset_For_Opening();
    // Handler of a double click on the block of `row` (1-based) of `table`:
    // asks the owner to open that table's window (Open_Row), then redraws
    // from the documents, which the frame window may have changed.
    void Block_Double_Clicked(j1939::Table table, int row);

    // Opens the frame window of `table` with `row` current; set by the main
    // window. Without it a double click does nothing.
    std::function<void(j1939::Table table, int row)> Open_Row;

    // Where the map comes from: the documents of the active configuration
    // unless set. A frame window sets it to its rows as typed and calls
    // Reset_For_Opening as they change.
    std::function<j1939::Data_Map()> Source;

    const j1939::Data_Map& Map() const { return map_; }

    // The file dialog and message boxes of the Report button, which shows
    // once they are set.
    void Set_Report_Ports(File_Chooser& files, Dialogs& dialogs);
    // Asks for a file and writes the mapping report of the active
    // configuration there, in the format its extension names.
    void Write_Report();
    // "Live…": the live panel in the replay panel's place, with the buses
    // Qt SerialBus reports.
    void Toggle_Live_View();
    // Back from the live panel to the replay panel.
    void Show_Replay();
    // Asks for a file and writes the PLC import files of the active
    // configuration there (structured text, PLCopen XML or L5X by its
    // extension).
    void Export_Plc();
    // The side list of signal values follows the map's replayed or live
    // values (shown while there are some and captured signals to list).
    void Show_Signal_Values();

private:
    Replay_Panel* P_Replay = nullptr;
    QScrollArea* SB_Map = nullptr;
    Signal_Values_List* LV_Signals = nullptr;  // beside the map during a replay or live
    Data_Map_View* I_Map = nullptr;
    Title_Area* P_Title = nullptr;
    Image_Button* Btn_Live = nullptr;  // in the replay panel's row, beside "Replay trace…"
    Live_Panel* P_Live = nullptr;      // hidden until "Live…"
    QLabel* L_Hints = nullptr;
    QListWidget* LB_Hints = nullptr;
    QLabel* L_Help = nullptr;
    QWidget* P_Button = nullptr;
    Image_Button* Btn_Close = nullptr;
    Image_Button* Btn_Report = nullptr;
    Image_Button* Btn_PlcExport = nullptr;

    void Fill_Hints();

    Workspace& workspace_;
    const Text_Table& texts_;
    j1939::Data_Map map_;
    std::unique_ptr<Map_Picture> picture_;
    std::shared_ptr<const sig::Signal_Map> signal_map_;  // the DBC signals placed on map_
    File_Chooser* files_ = nullptr;
    Dialogs* dialogs_ = nullptr;
};

}  // namespace kt
