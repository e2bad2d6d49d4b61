#include "ui/main/communication_window.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/texts/text_slots.hpp"
#include "core/documents/par_rules.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/busy_cursor.hpp"
#include "ui/base/octet_keys.hpp"
#include "ui/base/write_refusal.hpp"

#include <QKeyEvent>
#include <QScreen>

namespace kt {

namespace common_slot = text_slot::common;
namespace comm_slot = text_slot::communication;
namespace {

constexpr int Octet_Left[4] = {16, 82, 148, 214};

}  // namespace

QLineEdit* Communication_Window::Make_Edit(QWidget* parent, int left, int top, int width, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    Place(edit, left, top, width, 21);
    connect(edit, &QLineEdit::textChanged, this, &Communication_Window::Mark_Edited);
    return edit;
}

Image_Button* Communication_Window::Make_Group_Button(QGroupBox* group, const char* icon) {
    auto* button = new Image_Button(group, QString::fromLatin1(icon), Image_Button::Kind::Picture_Bare, 11);
    Place(button, 280, 10, 11, 11);
    return button;
}

void Communication_Window::Place_Octet_Row(QGroupBox* group, int top, const char* name,
                                           const std::array<QLineEdit**, 4>& edits,
                                           const std::array<const char*, 4>& initial) {
    for (int i = 0; i < 4; ++i) {
        *edits[i] = Make_Edit(group, Octet_Left[i], top, 60, QString::fromLatin1(initial[i]));
        (*edits[i])->setObjectName(QString::fromLatin1(name) + QString::number(i + 1));
        if (i > 0) Make_Label(group, Octet_Left[i] - 5, top + 3, QStringLiteral("."));
    }
}

Communication_Window::Communication_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs,
                                           QWidget* parent)
    : Modal_Dialog(parent), workspace_(workspace), texts_(texts), dialogs_(dialogs) {
    Apply_Window_Look(this);
    Set_Fixed_Client_Size(this, Client_Width, 581);

    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;

    // EtherNet/IP group.
    GB_EtherNetIP = new Panel_Group_Box(this);
    GB_EtherNetIP->setObjectName(QStringLiteral("GB_EtherNetIP"));
    Place(GB_EtherNetIP, 8, 70, 296, EtherNetIP_Group_Height);
    L_EtherNetIP_IP = Make_Label(GB_EtherNetIP, 16, 24);
    L_EtherNetIP_IP->setObjectName(QStringLiteral("L_EtherNetIP_IP"));
    Place_Octet_Row(GB_EtherNetIP, 43, "E_IP", {&E_IP1, &E_IP2, &E_IP3, &E_IP4}, {"192", "168", "0", "5"});
    L_EtherNetIP_SM = Make_Label(GB_EtherNetIP, 16, 79);
    Place_Octet_Row(GB_EtherNetIP, 98, "E_SM", {&E_SM1, &E_SM2, &E_SM3, &E_SM4}, {"255", "255", "255", "0"});
    CB_EN_GAT = new QCheckBox(GB_EtherNetIP);
    CB_EN_GAT->setObjectName(QStringLiteral("CB_EN_GAT"));
    Place(CB_EN_GAT, 16, 134, 258, 17);
    connect(CB_EN_GAT, &QCheckBox::toggled, this, &Communication_Window::Mark_Edited);
    Place_Octet_Row(GB_EtherNetIP, 154, "E_GAT", {&E_GAT1, &E_GAT2, &E_GAT3, &E_GAT4}, {"192", "168", "0", "1"});
    // The port and byte-count edits start with the window's own texts (34964,
    // 500), not the document defaults (44818, 496). No one sees them: every
    // opening first writes the loaded document into the controls (its
    // defaults when the file is missing), and a document that cannot be read
    // keeps the window closed.
    // The three addresses are typed as one run of octets, IP to mask to gateway.
    const std::array<QLineEdit*, 12> chain = Octet_Chain();
    new Octet_Dot_Keys(std::vector<QLineEdit*>(chain.begin(), chain.end()), this);
    L_EtherNetIP_Port = Make_Label(GB_EtherNetIP, 16, 191);
    E_PORT = Make_Edit(GB_EtherNetIP, 82, 188, 192, QStringLiteral("34964"));
    E_PORT->setObjectName(QStringLiteral("E_PORT"));
    L_EtherNetIP_NumIn = Make_Label(GB_EtherNetIP, 16, 225);
    E_NB_Input = Make_Edit(GB_EtherNetIP, 148, 222, 126, QStringLiteral("500"));
    E_NB_Input->setObjectName(QStringLiteral("E_NB_Input"));
    L_EtherNetIP_NumOut = Make_Label(GB_EtherNetIP, 16, 259);
    E_NB_Output = Make_Edit(GB_EtherNetIP, 148, 256, 126, QStringLiteral("500"));
    E_NB_Output->setObjectName(QStringLiteral("E_NB_Output"));
    Btn_EtherNetIP_Collapse = Make_Group_Button(GB_EtherNetIP, "collapse");
    Btn_EtherNetIP_Collapse->setObjectName(QStringLiteral("Btn_EtherNetIP_Collapse"));
    Btn_EtherNetIP_Expande = Make_Group_Button(GB_EtherNetIP, "expand");
    Btn_EtherNetIP_Expande->setObjectName(QStringLiteral("Btn_EtherNetIP_Expande"));

    // J1939 group; kept out of sight until the layout below has placed it.
    GB_J1939 = new Panel_Group_Box(this);
    GB_J1939->setObjectName(QStringLiteral("GB_J1939"));
    GB_J1939->hide();
    Place(GB_J1939, 8, 368, 296, J1939_Group_Height);
    L_J1939_Baud = Make_Label(GB_J1939, 18, 24);
    CB_Baud_J1939 = new QComboBox(GB_J1939);
    CB_Baud_J1939->setObjectName(QStringLiteral("CB_Baud_J1939"));
    CB_Baud_J1939->setEditable(false);
    CB_Baud_J1939->addItems(Baud_Rate_Labels());
    CB_Baud_J1939->setCurrentIndex(5);
    Place(CB_Baud_J1939, 82, 21, 192, 22);
    connect(CB_Baud_J1939, &QComboBox::currentIndexChanged, this, &Communication_Window::Mark_Edited);
    L_J1939_TimeOut = Make_Label(GB_J1939, 16, 58);
    E_TO_J1939 = Make_Edit(GB_J1939, 148, 55, 126, QStringLiteral("0"));
    E_TO_J1939->setObjectName(QStringLiteral("E_TO_J1939"));
    CB_En_Peer_J1939 = new QCheckBox(GB_J1939);
    CB_En_Peer_J1939->setObjectName(QStringLiteral("CB_En_Peer_J1939"));
    Place(CB_En_Peer_J1939, 16, 92, 257, 17);
    connect(CB_En_Peer_J1939, &QCheckBox::toggled, this, &Communication_Window::Mark_Edited);
    L_J1939_DeviceID = Make_Label(GB_J1939, 16, 126);
    E_J1939_DeviceID = Make_Edit(GB_J1939, 148, 123, 126, QStringLiteral("0"));
    E_J1939_DeviceID->setObjectName(QStringLiteral("E_J1939_DeviceID"));
    Btn_J1939_Collapse = Make_Group_Button(GB_J1939, "collapse");
    Btn_J1939_Collapse->setObjectName(QStringLiteral("Btn_J1939_Collapse"));
    Btn_J1939_Expande = Make_Group_Button(GB_J1939, "expand");
    Btn_J1939_Expande->setObjectName(QStringLiteral("Btn_J1939_Expande"));

    for (Image_Button* button : {Btn_EtherNetIP_Collapse, Btn_J1939_Collapse})
        connect(button, &QPushButton::clicked, this, [this, button] { Collapse_Group(button); });
    for (Image_Button* button : {Btn_EtherNetIP_Expande, Btn_J1939_Expande})
        connect(button, &QPushButton::clicked, this, [this, button] { Expand_Group(button); });

    Btn_OK = new Image_Button(this, QStringLiteral("ok"));
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new Image_Button(this, QStringLiteral("cancel"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Place(Btn_OK, 71, 540, 112, 28);
    Place(Btn_Cancel, 192, 540, 112, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &Communication_Window::Accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &Communication_Window::Cancel);

    // Both groups start expanded.
    Btn_EtherNetIP_Expande->hide();
    Btn_J1939_Expande->hide();
    ethernetip_open_ = true;
    j1939_open_ = true;

    // The port is shown but not editable.
    E_PORT->setEnabled(false);

    Place_Group_Boxes();
    Apply_Texts();
    edited_ = false;
}

std::array<QLineEdit*, 12> Communication_Window::Octet_Chain() const {
    return {E_IP1, E_IP2, E_IP3, E_IP4, E_SM1, E_SM2, E_SM3, E_SM4, E_GAT1, E_GAT2, E_GAT3, E_GAT4};
}

void Communication_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(comm_slot::Title));
    P_Title->Set_Description(texts_.Text(comm_slot::Description));
    Btn_OK->setText(texts_.Text(comm_slot::OK));
    Btn_Cancel->setText(texts_.Text(comm_slot::Cancel));

    GB_EtherNetIP->setTitle(texts_.Text(comm_slot::EtherNetIP_Group));
    Set_Label_Text(L_EtherNetIP_IP, texts_.Text(comm_slot::IP_Address));
    Set_Label_Text(L_EtherNetIP_SM, texts_.Text(comm_slot::Subnet_Mask));
    CB_EN_GAT->setText(texts_.Text(comm_slot::Gateway));
    Set_Label_Text(L_EtherNetIP_Port, texts_.Text(comm_slot::Port));
    Set_Label_Text(L_EtherNetIP_NumIn, texts_.Text(comm_slot::Bytes_In));
    Set_Label_Text(L_EtherNetIP_NumOut, texts_.Text(comm_slot::Bytes_Out));

    GB_J1939->setTitle(texts_.Text(comm_slot::J1939_Group));
    Set_Label_Text(L_J1939_Baud, texts_.Text(comm_slot::Baud_Rate));
    Set_Label_Text(L_J1939_TimeOut, texts_.Text(comm_slot::Time_Out));
    CB_En_Peer_J1939->setText(texts_.Text(comm_slot::Peer_To_Peer));
    Set_Label_Text(L_J1939_DeviceID, texts_.Text(comm_slot::Device_Id));

    for (Image_Button* button : {Btn_EtherNetIP_Collapse, Btn_J1939_Collapse})
        button->Set_Hint(texts_.Text(comm_slot::Collapse_Hint));
    for (Image_Button* button : {Btn_EtherNetIP_Expande, Btn_J1939_Expande})
        button->Set_Hint(texts_.Text(comm_slot::Expand_Hint));
}

ParGen_Parameters Communication_Window::Read_Controls() const {
    ParGen_Parameters p;
    p.Eth_IP1 = E_IP1->text();
    p.Eth_IP2 = E_IP2->text();
    p.Eth_IP3 = E_IP3->text();
    p.Eth_IP4 = E_IP4->text();
    p.Eth_SM1 = E_SM1->text();
    p.Eth_SM2 = E_SM2->text();
    p.Eth_SM3 = E_SM3->text();
    p.Eth_SM4 = E_SM4->text();
    p.Eth_GAT1 = E_GAT1->text();
    p.Eth_GAT2 = E_GAT2->text();
    p.Eth_GAT3 = E_GAT3->text();
    p.Eth_GAT4 = E_GAT4->text();
    p.Eth_EN_GAT = CB_EN_GAT->isChecked();
    p.Eth_PORT = E_PORT->text();
    p.Eth_NumByte_IN = E_NB_Input->text();
    p.Eth_NumByte_OUT = E_NB_Output->text();
    p.Can_Baud = CB_Baud_J1939->currentIndex();
    p.Can_TimeOut = E_TO_J1939->text();
    p.Can_Peer = CB_En_Peer_J1939->isChecked();
    p.J1939_ID = E_J1939_DeviceID->text();
    return p;
}

void Communication_Window::Write_Controls(const ParGen_Parameters& p) {
    E_IP1->setText(p.Eth_IP1);
    E_IP2->setText(p.Eth_IP2);
    E_IP3->setText(p.Eth_IP3);
    E_IP4->setText(p.Eth_IP4);
    E_SM1->setText(p.Eth_SM1);
    E_SM2->setText(p.Eth_SM2);
    E_SM3->setText(p.Eth_SM3);
    E_SM4->setText(p.Eth_SM4);
    E_GAT1->setText(p.Eth_GAT1);
    E_GAT2->setText(p.Eth_GAT2);
    E_GAT3->setText(p.Eth_GAT3);
    E_GAT4->setText(p.Eth_GAT4);
    CB_EN_GAT->setChecked(p.Eth_EN_GAT);
    E_PORT->setText(p.Eth_PORT);
    E_NB_Input->setText(p.Eth_NumByte_IN);
    E_NB_Output->setText(p.Eth_NumByte_OUT);
    const bool known_rate = p.Can_Baud >= 0 && p.Can_Baud < CB_Baud_J1939->count();
    CB_Baud_J1939->setCurrentIndex(known_rate ? p.Can_Baud : -1);
    E_TO_J1939->setText(p.Can_TimeOut);
    CB_En_Peer_J1939->setChecked(p.Can_Peer);
    E_J1939_DeviceID->setText(p.J1939_ID);
}

Status Communication_Window::Reset_For_Opening() {
    const auto loaded = Load_Stamped(workspace_.Active_Configuration().ParGen, &Load_ParGen);
    if (!loaded) return loaded.error();
    document_read_ = loaded->stamp;
    Write_Controls(loaded->value);
    edited_ = false;
    return Status::success();
}

bool Communication_Window::Load_For_Opening() {
    const Status shown = Reset_For_Opening();
    if (!shown) {
        // Opening on top of a document that can't be read would only offer
        // stale values to save over it; report and stay closed instead.
        dialogs_.Error(parentWidget() != nullptr ? parentWidget() : this, shown.error().message);
        return false;
    }
    return true;
}

void Communication_Window::Collapse_Group(QAbstractButton* button) {
    Set_Group_Open(button, false);
}

void Communication_Window::Expand_Group(QAbstractButton* button) {
    Set_Group_Open(button, true);
}

void Communication_Window::Set_Group_Open(QAbstractButton* button, bool open) {
    // Each group: its two buttons, its open height, the controls beside its
    // caption bar (hidden while it is collapsed) and its state.
    struct Group {
        QWidget* collapse;
        QWidget* expand;
        QWidget* box;
        int open_height;
        std::array<QWidget*, 2> caption_row;
        bool Communication_Window::*open;
    };
    const Group groups[] = {
        {Btn_EtherNetIP_Collapse,
         Btn_EtherNetIP_Expande,
         GB_EtherNetIP,
         EtherNetIP_Group_Height,
         {L_EtherNetIP_IP, nullptr},
         &Communication_Window::ethernetip_open_},
        {Btn_J1939_Collapse,
         Btn_J1939_Expande,
         GB_J1939,
         J1939_Group_Height,
         {L_J1939_Baud, CB_Baud_J1939},
         &Communication_Window::j1939_open_},
    };
    for (const Group& group : groups) {
        if (button != (open ? group.expand : group.collapse)) continue;
        group.box->resize(group.box->width(), open ? group.open_height : Collapsed_Group_Height);
        for (QWidget* control : group.caption_row) {
            if (control != nullptr) control->setVisible(open);
        }
        group.collapse->setVisible(open);
        group.expand->setVisible(!open);
        this->*group.open = open;
    }
    Place_Group_Boxes();
}

void Communication_Window::Place_Group_Boxes() {
    for (QWidget* w : {static_cast<QWidget*>(L_EtherNetIP_NumIn), static_cast<QWidget*>(L_EtherNetIP_NumOut),
                       static_cast<QWidget*>(E_NB_Input), static_cast<QWidget*>(E_NB_Output)})
        w->show();
    if (ethernetip_open_) GB_EtherNetIP->resize(GB_EtherNetIP->width(), EtherNetIP_Group_Height);
    GB_EtherNetIP->move(8, 70);
    GB_EtherNetIP->show();

    const int ethernet_bottom = GB_EtherNetIP->y() + GB_EtherNetIP->height();
    GB_J1939->move(8, ethernet_bottom + 6);
    GB_J1939->show();

    const int j1939_bottom = GB_J1939->y() + GB_J1939->height();
    Btn_OK->move(Btn_OK->x(), j1939_bottom + 13);
    Btn_Cancel->move(Btn_Cancel->x(), Btn_OK->y());
    setFixedSize(Client_Width, j1939_bottom + 54);
    // Growing downwards must not push OK and Cancel off the screen.
    if (isVisible()) Keep_On_Screen(this);
}

void Communication_Window::Accept() {
    const ParGen_Parameters p = Read_Controls();
    if (const Check_Outcome failed = First_Problem(p, texts_)) {
        dialogs_.Error(this, *failed);
        return;
    }
    // Saved under the configuration's writer lock, and only over the
    // document this window read: what another program wrote since stays.
    const Configuration_Paths& paths = workspace_.Active_Configuration();
    Busy_Cursor busy;
    const Result<Folder_Lock> lock = Folder_Lock::Take(paths.Folder);
    Status saved = lock ? Check_Unchanged(paths.ParGen, document_read_) : Status(lock.error());
    if (saved) saved = Save_ParGen(paths.ParGen, p);
    busy.Release();
    if (!saved) {
        // Nothing typed is lost: the window stays open as it is.
        dialogs_.Error(this, Write_Refusal_Message(saved.error(), paths.Folder, paths.ParGen, texts_));
        return;
    }
    accept();
}

void Communication_Window::Cancel() {
    if (!edited_ || dialogs_.Ask_Yes_No(this, texts_.Text(common_slot::Leave_Unsaved))) reject();
}

void Communication_Window::keyPressEvent(QKeyEvent* event) {
    // Neither Escape nor Enter closes this window; only its buttons do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Communication_Window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window taller than the screen keeps its title bar reachable.
    if (QScreen* screen = this->screen()) {
        const int screen_top = screen->availableGeometry().top();
        if (frameGeometry().top() < screen_top) move(x(), screen_top + (y() - frameGeometry().top()));
    }
}

}  // namespace kt
