#pragma once

#include "core/common/folder_lock.hpp"
#include "core/documents/par_gen.hpp"
#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>

#include <array>

namespace kt {

class Text_Table;
class Workspace;

// Set Communication: edits the EtherNet/IP and J1939 parameters of the
// active configuration (ParGen.xml). Both groups can be collapsed to their
// caption bar; the collapse state lasts until the program ends.
class Communication_Window : public Modal_Dialog {
    Q_OBJECT
public:
    static constexpr int Client_Width = 312;
    static constexpr int Collapsed_Group_Height = 26;
    static constexpr int EtherNetIP_Group_Height = 292;
    static constexpr int J1939_Group_Height = 159;

    Communication_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, QWidget* parent = nullptr);

    void Apply_Texts() override;
    // Loads the document at each opening. A document that can't be read is
    // reported and the window is not opened (Rejected).
    bool Load_For_Opening() override;

    // Handlers.
    // Loads File_ParGen into the controls and clears the edited mark; on a read
    // error returns the error and leaves the controls as they were.
    Status Reset_For_Opening();
    void Mark_Edited() { edited_ = true; }
    void Collapse_Group(QAbstractButton* button);
    void Expand_Group(QAbstractButton* button);
    void Place_Group_Boxes();
    void Accept();
    void Cancel();

    // The record as the controls hold it, and back.
    ParGen_Parameters Read_Controls() const;
    void Write_Controls(const ParGen_Parameters& p);

    // A control was changed since the document was loaded.
    bool Is_Edited() const { return edited_; }
    bool EtherNetIP_Group_Open() const { return ethernetip_open_; }

    // The twelve octet edits in the order the "." key walks them.
    std::array<QLineEdit*, 12> Octet_Chain() const;

private:
    Title_Area* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;

    QScrollArea* SA_Groups;
    QGroupBox* GB_EtherNetIP;
    QWidget* P_EtherNetIP;  // the group's contents, hidden while it is collapsed
    QLabel* L_EtherNetIP_IP;
    QLineEdit* E_IP1;
    QLineEdit* E_IP2;
    QLineEdit* E_IP3;
    QLineEdit* E_IP4;
    QLabel* L_EtherNetIP_SM;
    QLineEdit* E_SM1;
    QLineEdit* E_SM2;
    QLineEdit* E_SM3;
    QLineEdit* E_SM4;
    QCheckBox* CB_EN_GAT;
    QLineEdit* E_GAT1;
    QLineEdit* E_GAT2;
    QLineEdit* E_GAT3;
    QLineEdit* E_GAT4;
    QLabel* L_EtherNetIP_Port;
    QLineEdit* E_PORT;
    QLabel* L_EtherNetIP_NumIn;
    QLineEdit* E_NB_Input;
    QLabel* L_EtherNetIP_NumOut;
    QLineEdit* E_NB_Output;
    Image_Button* Btn_EtherNetIP_Collapse;
    Image_Button* Btn_EtherNetIP_Expande;

    QGroupBox* GB_J1939;
    QWidget* P_J1939;
    QLabel* L_J1939_Baud;
    QComboBox* CB_Baud_J1939;
    QLabel* L_J1939_TimeOut;
    QLineEdit* E_TO_J1939;
    QCheckBox* CB_En_Peer_J1939;
    QLabel* L_J1939_DeviceID;
    QLineEdit* E_J1939_DeviceID;
    Image_Button* Btn_J1939_Collapse;
    Image_Button* Btn_J1939_Expande;

    Image_Button* Btn_OK;
    Image_Button* Btn_Cancel;

    // Collapses (open false) or expands the group whose button `button` is.
    void Set_Group_Open(QAbstractButton* button, bool open);
    QLineEdit* Make_Edit(QWidget* parent, const char* name, const QString& text);
    Image_Button* Make_Group_Button(QGroupBox* group, const char* name, const char* icon);
    // Four octet edits named `name` 1 to 4 (E_IP1 ...), laid out in a row.
    QHBoxLayout* Octet_Row(QWidget* parent, const char* name, const std::array<QLineEdit**, 4>& edits,
                           const std::array<const char*, 4>& initial);

    Workspace& workspace_;
    Text_Table& texts_;
    Dialogs& dialogs_;
    bool edited_ = false;
    bool ethernetip_open_ = true;
    bool j1939_open_ = true;
    // The document as the window read it: OK saves only over that.
    File_Stamp document_read_;
};

}  // namespace kt
