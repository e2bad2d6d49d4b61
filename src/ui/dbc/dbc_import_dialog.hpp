#pragma once

#include "core/dbc/dbc_database.hpp"
#include "core/dbc/dbc_rows.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace kt {

class Dialogs;
class File_Chooser;
class Text_Table;

// Which table the import fills. A receive row can take a part of a message
// (the bytes of the ticked signals); a transmit row always sends the whole
// message, so its signals are listed without check boxes.
enum class Dbc_Import_Mode { Receive, Transmit };

// Name of a PGN (data page included) in the program's own catalogue, or the
// empty text when the catalogue has none.
using Pgn_Name_Lookup = std::function<QString(std::uint32_t pgn)>;

// What the user chose: the choices point into `database`, which stays alive
// as long as a copy of this pointer does.
struct Dbc_Import_Result {
    std::shared_ptr<const dbc::Database> database;
    std::vector<dbc::Import_Choice> choices;
    QString path;  // the DBC file the choices come from
};

// The "Import DBC" dialog: lists the messages of one DBC file (J1939
// messages to tick, the others greyed with the reason), a filter field over
// PGN, name and SA, the signals of each message, and for a message sent from
// "any" address (254 or 255) the source address its row gets.
class Dbc_Import_Dialog : public QDialog {
    Q_OBJECT
public:
    // The tree's columns.
    enum Column {
        Col_PGN,
        Col_Hex,
        Col_Acronym,
        Col_Name,
        Col_SA,
        Col_DLC,
        Col_Transmitter,
        Col_Bytes,
        Col_Note,
        Column_Count
    };

    Dbc_Import_Dialog(Dbc_Import_Mode mode, const Text_Table& texts, Dialogs& dialogs, QWidget* parent = nullptr);
    ~Dbc_Import_Dialog() override;

    // Names from the program's PGN catalogue, shown for a message without a
    // comment. Set it before Load_File.
    void Set_Catalogue_Names(Pgn_Name_Lookup lookup);

    // Whether the configuration receives with peer-to-peer on (every source
    // address matches). Off (the default), a receive row matches its source
    // address exactly and no node sends from 254 or 255: a message of the
    // file sent from "any" address then needs a real address (0..253) picked
    // for its row, and Import stays disabled until every ticked one has one.
    // Set it before Load_File.
    void Set_Peer_To_Peer(bool on) { peer_to_peer_ = on; }
    // Ticked messages from "any" address that still need an address.
    int Missing_Addresses() const;

    // Reads the file and fills the list. A file that can't be read is
    // reported through the dialogs port and false is returned (the list is
    // left empty).
    bool Load_File(const QString& path);

    void Apply_Texts();

    // Handlers, public so tests can drive the dialog without a modal loop.
    void Filter_Messages(const QString& text);
    void Import_Ticked();  // accepts when at least one message is ticked
    void Cancel();

    // The ticked messages in list order, each with its ticked signals and
    // the chosen source address for an "any" message.
    std::vector<dbc::Import_Choice> Choices() const;
    Dbc_Import_Result Import_Result() const { return {database_, Choices(), {}}; }
    const dbc::Database* Loaded_Database() const { return database_.get(); }
    Dbc_Import_Mode Mode() const { return mode_; }

    // The list item of message `index` (file order) and, for an "any"
    // message, its source address box (value -1: with peer-to-peer it shows
    // "any" and keeps the file's address; without, it shows that an address
    // is still to be chosen).
    QTreeWidgetItem* Message_Item(int index) const;
    QSpinBox* Any_SA_Box(int index) const;

protected:
    // Enter imports (or presses the button that has the focus), Escape
    // cancels.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Title_Area* P_Title = nullptr;
    QLabel* L_Filter = nullptr;
    QLineEdit* E_Filter = nullptr;
    QTreeWidget* tv_Messages = nullptr;
    QLabel* L_Status = nullptr;
    QWidget* P_Button = nullptr;
    Image_Button* Btn_Import = nullptr;
    Image_Button* Btn_Cancel = nullptr;

    void Fill_List();
    void Item_Changed(QTreeWidgetItem* item, int column);
    void Update_Status();
    int Ticked_Count() const;
    bool Needs_Address() const;

    Dbc_Import_Mode mode_;
    const Text_Table& texts_;
    Dialogs& dialogs_;
    Pgn_Name_Lookup catalogue_names_;
    std::shared_ptr<const dbc::Database> database_;
    bool filling_ = false;
    bool peer_to_peer_ = false;
};

// The whole import as a frame window runs it: asks `files` for a DBC file,
// reads it (errors go to `dialogs`), runs the dialog modally and returns
// what the user ticked; nothing when the user cancelled at any step or the
// file could not be read. `peer_to_peer` as for Set_Peer_To_Peer.
std::optional<Dbc_Import_Result> Run_Dbc_Import(Dbc_Import_Mode mode, File_Chooser& files, Dialogs& dialogs,
                                                const Text_Table& texts, QWidget* parent,
                                                const Pgn_Name_Lookup& catalogue_names = {},
                                                bool peer_to_peer = false);

}  // namespace kt
