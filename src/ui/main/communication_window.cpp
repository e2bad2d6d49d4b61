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

#include <QBoxLayout>
#include <QScrollBar>

#include <algorithm>
#include <tuple>

namespace kt {

namespace common_slot = text_slot::common;
namespace comm_slot = text_slot::communication;
namespace {

// The inner margins of a group box: its contents start 16 px in and 24 px
// down (below the caption on the outline) and stay 22 px from its right
// edge, where the collapse button sits.
constexpr int Group_Left = 16;
constexpr int Group_Right = 22;
constexpr int Edit_Height = 21;
// Width of the edits beside a caption: the wide ones and the number ones.
constexpr int Wide_Edit_Width = 192;
constexpr int Number_Edit_Width = 126;

// A caption above its control, its text at the top of a line `height` high.
QLabel* Caption_Line(QLabel* label, int height) {
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A caption with its edit at the right end of the line.
QHBoxLayout* Caption_And_Edit(QLabel* label, QWidget* edit, int edit_width) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(label);
    row->addStretch(1);
    edit->setFixedSize(edit_width, edit->height());
    row->addWidget(edit);
    return row;
}

}  // namespace

QLineEdit* Communication_Window::Make_Edit(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedHeight(Edit_Height);
    connect(edit, &QLineEdit::textChanged, this, &Communication_Window::Mark_Edited);
    return edit;
}

Image_Button* Communication_Window::Make_Group_Button(QGroupBox* group, const char* name, const char* icon) {
    // On the group's outline, at its top right: a painted part of the
    // group, not of its layout.
    auto* button = new Image_Button(group, QString::fromLatin1(icon), Image_Button::Kind::Picture_Bare, 11);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(280, 10, 11, 11);
    return button;
}

QHBoxLayout* Communication_Window::Octet_Row(QWidget* parent, const char* name,
                                             const std::array<QLineEdit**, 4>& edits,
                                             const std::array<const char*, 4>& initial) {
    // Four edits 60 px wide with a dot in each 6 px gap.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* dot = new QLabel(QStringLiteral("."), parent);
            dot->setFixedWidth(6);
            dot->setContentsMargins(1, 3, 0, 0);
            dot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            row->addWidget(dot);
        }
        const QByteArray object_name = QByteArray(name) + QByteArray::number(i + 1);
        *edits[i] = Make_Edit(parent, object_name.constData(), QString::fromLatin1(initial[i]));
        (*edits[i])->setFixedWidth(60);
        row->addWidget(*edits[i]);
    }
    row->addStretch(1);
    return row;
}

Communication_Window::Communication_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs,
                                           QWidget* parent)
    : Modal_Dialog(parent), workspace_(workspace), texts_(texts), dialogs_(dialogs) {
    Apply_Window_Look(this);
    Set_Fixed_Client_Size(this, Client_Width, 581);

    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;

    // The groups scroll where the screen is too low for them; the title
    // and OK and Cancel stay in sight.
    SA_Groups = new QScrollArea(this);
    SA_Groups->setObjectName(QStringLiteral("SA_Groups"));
    SA_Groups->setFrameShape(QFrame::NoFrame);
    SA_Groups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SA_Groups->setWidgetResizable(true);
    // Its height is the window's to give (Place_Group_Boxes), down to the
    // two collapsed groups.
    SA_Groups->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* groups = new QWidget;
    groups->setObjectName(QStringLiteral("P_Groups"));
    groups->setAutoFillBackground(false);
    SA_Groups->viewport()->setAutoFillBackground(false);

    // EtherNet/IP group.
    GB_EtherNetIP = new Panel_Group_Box(groups);
    GB_EtherNetIP->setObjectName(QStringLiteral("GB_EtherNetIP"));
    P_EtherNetIP = new QWidget(GB_EtherNetIP);
    P_EtherNetIP->setObjectName(QStringLiteral("P_EtherNetIP"));
    QWidget* e = P_EtherNetIP;
    L_EtherNetIP_IP = new QLabel(e);
    L_EtherNetIP_IP->setObjectName(QStringLiteral("L_EtherNetIP_IP"));
    L_EtherNetIP_SM = new QLabel(e);
    CB_EN_GAT = new QCheckBox(e);
    CB_EN_GAT->setObjectName(QStringLiteral("CB_EN_GAT"));
    CB_EN_GAT->setFixedHeight(17);
    connect(CB_EN_GAT, &QCheckBox::toggled, this, &Communication_Window::Mark_Edited);
    L_EtherNetIP_Port = new QLabel(e);
    L_EtherNetIP_NumIn = new QLabel(e);
    L_EtherNetIP_NumOut = new QLabel(e);
    auto* ethernetip = new QVBoxLayout(e);
    ethernetip->setContentsMargins(0, 0, 0, 0);
    ethernetip->setSpacing(0);
    ethernetip->addWidget(Caption_Line(L_EtherNetIP_IP, 19));
    ethernetip->addLayout(Octet_Row(e, "E_IP", {&E_IP1, &E_IP2, &E_IP3, &E_IP4}, {"192", "168", "0", "5"}));
    ethernetip->addSpacing(15);
    ethernetip->addWidget(Caption_Line(L_EtherNetIP_SM, 19));
    ethernetip->addLayout(Octet_Row(e, "E_SM", {&E_SM1, &E_SM2, &E_SM3, &E_SM4}, {"255", "255", "255", "0"}));
    ethernetip->addSpacing(15);
    ethernetip->addWidget(CB_EN_GAT);
    ethernetip->addSpacing(3);
    ethernetip->addLayout(Octet_Row(e, "E_GAT", {&E_GAT1, &E_GAT2, &E_GAT3, &E_GAT4}, {"192", "168", "0", "1"}));
    // The port and byte-count edits start with the window's own texts (34964,
    // 500), not the document defaults (44818, 496). No one sees them: every
    // opening first writes the loaded document into the controls (its
    // defaults when the file is missing), and a document that cannot be read
    // keeps the window closed.
    E_PORT = Make_Edit(e, "E_PORT", QStringLiteral("34964"));
    E_NB_Input = Make_Edit(e, "E_NB_Input", QStringLiteral("500"));
    E_NB_Output = Make_Edit(e, "E_NB_Output", QStringLiteral("500"));
    ethernetip->addSpacing(13);
    ethernetip->addLayout(Caption_And_Edit(L_EtherNetIP_Port, E_PORT, Wide_Edit_Width));
    ethernetip->addSpacing(13);
    ethernetip->addLayout(Caption_And_Edit(L_EtherNetIP_NumIn, E_NB_Input, Number_Edit_Width));
    ethernetip->addSpacing(13);
    ethernetip->addLayout(Caption_And_Edit(L_EtherNetIP_NumOut, E_NB_Output, Number_Edit_Width));
    ethernetip->addStretch(1);
    // The three addresses are typed as one run of octets, IP to mask to gateway.
    const std::array<QLineEdit*, 12> chain = Octet_Chain();
    new Octet_Dot_Keys(std::vector<QLineEdit*>(chain.begin(), chain.end()), this);
    Btn_EtherNetIP_Collapse = Make_Group_Button(GB_EtherNetIP, "Btn_EtherNetIP_Collapse", "collapse");
    Btn_EtherNetIP_Expande = Make_Group_Button(GB_EtherNetIP, "Btn_EtherNetIP_Expande", "expand");

    // J1939 group.
    GB_J1939 = new Panel_Group_Box(groups);
    GB_J1939->setObjectName(QStringLiteral("GB_J1939"));
    P_J1939 = new QWidget(GB_J1939);
    P_J1939->setObjectName(QStringLiteral("P_J1939"));
    QWidget* j = P_J1939;
    L_J1939_Baud = new QLabel(j);
    L_J1939_Baud->setContentsMargins(2, 0, 0, 0);
    CB_Baud_J1939 = new QComboBox(j);
    CB_Baud_J1939->setObjectName(QStringLiteral("CB_Baud_J1939"));
    CB_Baud_J1939->setEditable(false);
    CB_Baud_J1939->addItems(Baud_Rate_Labels());
    CB_Baud_J1939->setCurrentIndex(5);
    CB_Baud_J1939->setFixedHeight(22);
    connect(CB_Baud_J1939, &QComboBox::currentIndexChanged, this, &Communication_Window::Mark_Edited);
    L_J1939_TimeOut = new QLabel(j);
    E_TO_J1939 = Make_Edit(j, "E_TO_J1939", QStringLiteral("0"));
    CB_En_Peer_J1939 = new QCheckBox(j);
    CB_En_Peer_J1939->setObjectName(QStringLiteral("CB_En_Peer_J1939"));
    CB_En_Peer_J1939->setFixedHeight(17);
    connect(CB_En_Peer_J1939, &QCheckBox::toggled, this, &Communication_Window::Mark_Edited);
    L_J1939_DeviceID = new QLabel(j);
    E_J1939_DeviceID = Make_Edit(j, "E_J1939_DeviceID", QStringLiteral("0"));
    auto* j1939 = new QVBoxLayout(j);
    j1939->setContentsMargins(0, 0, 0, 0);
    j1939->setSpacing(0);
    j1939->addLayout(Caption_And_Edit(L_J1939_Baud, CB_Baud_J1939, Wide_Edit_Width));
    j1939->addSpacing(12);
    j1939->addLayout(Caption_And_Edit(L_J1939_TimeOut, E_TO_J1939, Number_Edit_Width));
    j1939->addSpacing(16);
    j1939->addWidget(CB_En_Peer_J1939);
    j1939->addSpacing(14);
    j1939->addLayout(Caption_And_Edit(L_J1939_DeviceID, E_J1939_DeviceID, Number_Edit_Width));
    j1939->addStretch(1);
    Btn_J1939_Collapse = Make_Group_Button(GB_J1939, "Btn_J1939_Collapse", "collapse");
    Btn_J1939_Expande = Make_Group_Button(GB_J1939, "Btn_J1939_Expande", "expand");

    // Each group's contents fill it inside its margins (the outline and its
    // caption are painted); the J1939 group's first line sits higher, level
    // with the caption bar.
    for (auto [box, body, top, height] : {std::tuple{GB_EtherNetIP, P_EtherNetIP, 24, EtherNetIP_Group_Height},
                                          std::tuple{GB_J1939, P_J1939, 21, J1939_Group_Height}}) {
        box->setFixedWidth(Client_Width - 16);
        body->setGeometry(Group_Left, top, box->width() - Group_Left - Group_Right, height - top - 15);
    }

    for (Image_Button* button : {Btn_EtherNetIP_Collapse, Btn_J1939_Collapse})
        connect(button, &QPushButton::clicked, this, [this, button] { Collapse_Group(button); });
    for (Image_Button* button : {Btn_EtherNetIP_Expande, Btn_J1939_Expande})
        connect(button, &QPushButton::clicked, this, [this, button] { Expand_Group(button); });

    auto* group_column = new QVBoxLayout(groups);
    group_column->setContentsMargins(8, 1, 8, 0);
    group_column->setSpacing(6);
    group_column->addWidget(GB_EtherNetIP);
    group_column->addWidget(GB_J1939);
    group_column->addStretch(1);
    SA_Groups->setWidget(groups);

    Btn_OK = new Image_Button(this, QStringLiteral("ok"));
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new Image_Button(this, QStringLiteral("cancel"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_OK, &QPushButton::clicked, this, &Communication_Window::Accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &Communication_Window::Cancel);
    // Enter saves as OK does; Escape is Cancel (which asks before dropping
    // changes).
    Set_Dialog_Buttons(Btn_OK, Btn_Cancel);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 13, 8, 13);
    buttons->setSpacing(9);
    buttons->addStretch(1);
    for (Image_Button* button : {Btn_OK, Btn_Cancel}) {
        button->setFixedSize(112, 28);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(SA_Groups, 1);
    layout->addLayout(buttons);

    // Tab order in reading order: each group from its collapse button on
    // the caption bar down, then OK and Cancel. (The port is not editable
    // and takes no stop.)
    QWidget* const order[] = {Btn_EtherNetIP_Collapse,
                              Btn_EtherNetIP_Expande,
                              E_IP1,
                              E_IP2,
                              E_IP3,
                              E_IP4,
                              E_SM1,
                              E_SM2,
                              E_SM3,
                              E_SM4,
                              CB_EN_GAT,
                              E_GAT1,
                              E_GAT2,
                              E_GAT3,
                              E_GAT4,
                              E_NB_Input,
                              E_NB_Output,
                              Btn_J1939_Collapse,
                              Btn_J1939_Expande,
                              CB_Baud_J1939,
                              E_TO_J1939,
                              CB_En_Peer_J1939,
                              E_J1939_DeviceID,
                              Btn_OK,
                              Btn_Cancel};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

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
    // The keys start in the first field, not on a group's collapse button.
    E_IP1->setFocus();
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
    // Each group: its two buttons, its contents (hidden while it is
    // collapsed to its caption bar) and its state.
    struct Group {
        QWidget* collapse;
        QWidget* expand;
        QWidget* contents;
        bool Communication_Window::*open;
    };
    const Group groups[] = {
        {Btn_EtherNetIP_Collapse, Btn_EtherNetIP_Expande, P_EtherNetIP, &Communication_Window::ethernetip_open_},
        {Btn_J1939_Collapse, Btn_J1939_Expande, P_J1939, &Communication_Window::j1939_open_},
    };
    for (const Group& group : groups) {
        if (button != (open ? group.expand : group.collapse)) continue;
        group.contents->setVisible(open);
        group.collapse->setVisible(open);
        group.expand->setVisible(!open);
        // The key focus stays on the group's button that is shown now.
        (open ? group.collapse : group.expand)->setFocus();
        this->*group.open = open;
    }
    Place_Group_Boxes();
}

void Communication_Window::Place_Group_Boxes() {
    GB_EtherNetIP->setFixedHeight(ethernetip_open_ ? EtherNetIP_Group_Height : Collapsed_Group_Height);
    GB_J1939->setFixedHeight(j1939_open_ ? J1939_Group_Height : Collapsed_Group_Height);
    // The window is as tall as its groups, and no taller than its screen:
    // the groups then scroll.
    const int groups_height = 1 + GB_EtherNetIP->height() + 6 + GB_J1939->height();
    const int natural = Title_Area::Height + groups_height + 54;
    const int room = Available_Client_Height(this);
    const int height = room > 0 ? std::min(natural, room) : natural;
    const int scroll_bar = height < natural ? SA_Groups->verticalScrollBar()->sizeHint().width() : 0;
    setFixedSize(Client_Width + scroll_bar, height);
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

}  // namespace kt
