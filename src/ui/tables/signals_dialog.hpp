#pragma once

#include "ui/base/ports.hpp"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kt {

class Text_Table;

// The text slots of the signals layer in the windows.
namespace signal_texts {
inline constexpr int Status_Many = 2342;       // "%1 signals: %2"
inline constexpr int Status_One = 2343;        // "1 signal: %1"
inline constexpr int Tip_Placed = 2344;        // name, array bytes, bits, factor, offset, unit
inline constexpr int Tip_Partly = 2345;        // name, reason
inline constexpr int Tip_Not_Captured = 2346;  // name, reason
inline constexpr int Cut_Outside_Window = 2347;
inline constexpr int Cut_Past_Array_End = 2348;
inline constexpr int Cut_Longer_Than_Frame = 2349;
inline constexpr int Button = 2350;  // "Signals…"
inline constexpr int Button_Hint = 2351;
inline constexpr int Title = 2352;
inline constexpr int Description = 2353;
inline constexpr int Column_File = 2354;
inline constexpr int Column_Messages = 2355;
inline constexpr int Column_Signals = 2352;  // "Signals", the title's word
inline constexpr int Column_State = 2356;
inline constexpr int Add = 2357;
inline constexpr int Remove = 2358;
inline constexpr int Close = 2359;
inline constexpr int State_Read = 2360;
inline constexpr int State_Unreadable = 2361;  // "cannot be read: %1"
inline constexpr int Add_Caption = 2362;
inline constexpr int File_Filter = 2363;
inline constexpr int Replace_Question = 2364;  // "signals/%1 already holds other content. Replace it?"
inline constexpr int Copy_Failed = 2365;
inline constexpr int Remove_Question = 2366;
inline constexpr int Remove_Failed = 2367;
}  // namespace signal_texts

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

    QLabel* L_Description = nullptr;
    QTableWidget* Lst_Files = nullptr;
    QPushButton* Btn_Add = nullptr;
    QPushButton* Btn_Remove = nullptr;
    QPushButton* Btn_Close = nullptr;

private:
    QString folder_;
    const Text_Table& texts_;
    Dialogs& dialogs_;
    File_Chooser& files_;
    bool changed_ = false;
};

}  // namespace kt
