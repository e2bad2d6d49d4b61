#include "ui/main/main_window.hpp"

#include "core/common/product.hpp"
#include "core/compiler/compile.hpp"
#include "core/online/version_check.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/busy_cursor.hpp"
#include "ui/base/control_texts.hpp"
#include "ui/base/write_refusal.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/main/open_conf.hpp"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kt {
namespace {

// With update checks on, the first version check runs a minute after
// start-up, so the main window is up first, then one every two hours.
constexpr int Update_Check_First_Interval_Ms = 60000;
constexpr int Update_Check_Interval_Ms = 7200000;

Image_Button* Make_Step_Button(QWidget* parent, const char* icon, int left, int top) {
    auto* button = new Image_Button(parent, QString::fromLatin1(icon), Image_Button::Kind::Caption_Left, 24);
    Place(button, left, top, 170, 36);
    return button;
}

Image_Button* Make_Icon_Button(QWidget* parent, const char* icon, int left) {
    auto* button = new Image_Button(parent, QString::fromLatin1(icon), Image_Button::Kind::Picture_Only, 40);
    Place(button, left, 8, 50, 50);
    return button;
}

}  // namespace

TFZelkoreFirmWare::TFZelkoreFirmWare(Workspace& workspace, Text_Table& texts, Dialogs& dialogs,
                                     Url_Opener& url_opener, QWidget* parent)
    : QWidget(parent), workspace_(workspace), texts_(texts), dialogs_(dialogs), url_opener_(url_opener) {
    Apply_Window_Look(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;

    L_Begin = Make_Label(this, 16, 84, {}, true, true);
    Shape2 = Make_Outline(this, QRect(80, 70, 348, 36), QColor(192, 192, 192));
    L_Name_Conf = Make_Label(this, 87, 75, {}, true);
    L_Name_Conf_L2 = Make_Label(this, 87, 88, {}, true);

    LL_Update = new QLabel(this);
    Place(LL_Update, 208, 19, 294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFZelkoreFirmWare::LL_UpdateLinkClick);

    Btn_Info = Make_Icon_Button(this, "info", 516);
    Btn_Opz = Make_Icon_Button(this, "options", 574);
    Btn_Close = Make_Icon_Button(this, "close", 632);

    L_Step_1 = Make_Label(this, 16, 128, {}, true, true);
    Btn_New = Make_Step_Button(this, "new", 80, 112);
    Btn_Open = Make_Step_Button(this, "open", 258, 112);
    L_Step_2 = Make_Label(this, 16, 172, {}, true, true);
    Btn_Prm_Gen = Make_Step_Button(this, "parameters", 80, 156);
    L_Step_3 = Make_Label(this, 16, 216, {}, true, true);
    Btn_J1939_Rec_Frame = Make_Step_Button(this, "receive", 80, 200);
    L_Step_4 = Make_Label(this, 16, 260, {}, true, true);
    Btn_J1939_Send_Frame = Make_Step_Button(this, "send", 80, 244);
    L_Step_5 = Make_Label(this, 16, 304, {}, true, true);
    Btn_CreateBin = Make_Step_Button(this, "update", 80, 288);

    L_Norvane = new Clickable_Label(this, QString::fromLatin1(product::Maker_Domain));
    L_Norvane->setFont(Window_Font(11, true));
    QPalette grey = L_Norvane->palette();
    grey.setColor(QPalette::WindowText, Title_Grey());
    L_Norvane->setPalette(grey);
    Place(L_Norvane, 565, L_Step_5->y());
    // Keep the whole address inside the window when it is wider than the
    // space to the right edge.
    if (L_Norvane->geometry().right() > Client_Width - 8)
        L_Norvane->move(Client_Width - 8 - L_Norvane->width(), L_Norvane->y());
    connect(L_Norvane, &Clickable_Label::clicked, this, &TFZelkoreFirmWare::L_NorvaneClick);

    const int bottom_button_top = Btn_CreateBin->y();
    Shape1 = Make_Filled_Rect(this, QRect(10, bottom_button_top + 51, 674, 1), QColor(192, 192, 192));
    Btn_Data_Map = Make_Step_Button(this, "datamap", 80, bottom_button_top + 68);

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(Btn_New), static_cast<QAbstractButton*>(Btn_Open),
          static_cast<QAbstractButton*>(Btn_Close), static_cast<QAbstractButton*>(Btn_Info),
          static_cast<QAbstractButton*>(Btn_Opz), static_cast<QAbstractButton*>(Btn_Prm_Gen),
          static_cast<QAbstractButton*>(Btn_J1939_Rec_Frame), static_cast<QAbstractButton*>(Btn_J1939_Send_Frame),
          static_cast<QAbstractButton*>(Btn_CreateBin), static_cast<QAbstractButton*>(Btn_Data_Map)}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { Btn_Click(button); });
    }

    version_url_ = Version_Request_Url();
    Timer_Update->Set_Interval(Update_Check_First_Interval_Ms);
    Timer_Update->Set_Handler([this] { Timer_UpdateTimer(); });
    Set_Update_Timer();

    setWindowTitle(QString::fromLatin1(product::Main_Caption));
    P_Title->Set_Description(QString::fromLatin1(product::SW_Desc));
    setFixedSize(Client_Width, bottom_button_top + 152);
    Set_Lang();
    Center_On_Screen(this);
}

void TFZelkoreFirmWare::Set_Configuration_Labels() {
    if (workspace_.Has_Active_Configuration()) {
        Set_Label_Text(L_Name_Conf, texts_.text(11));
        Set_Label_Text(L_Name_Conf_L2, workspace_.Active_Conf_Name());
    } else {
        Set_Label_Text(L_Name_Conf, texts_.text(9));
        Set_Label_Text(L_Name_Conf_L2, texts_.text(10));
    }
}

void TFZelkoreFirmWare::Set_Lang() {
    Set_Texts(texts_, {{L_Begin, 0},
                       {L_Step_1, 1},
                       {L_Step_2, 2},
                       {L_Step_3, 3},
                       {L_Step_4, 4},
                       {L_Step_5, 5},
                       {Btn_New, 15},
                       {Btn_Open, 16},
                       {Btn_Prm_Gen, 20},
                       {Btn_J1939_Rec_Frame, 44},
                       {Btn_J1939_Send_Frame, 45},
                       {Btn_CreateBin, 17},
                       {Btn_Data_Map, 48}});
    Set_Hints(texts_, {{Btn_Info, 12},
                       {Btn_Opz, 13},
                       {Btn_Close, 14},
                       {Btn_New, 30},
                       {Btn_Open, 31},
                       {Btn_Prm_Gen, 32},
                       {Btn_J1939_Rec_Frame, 46},
                       {Btn_J1939_Send_Frame, 47},
                       {Btn_CreateBin, 33},
                       {Btn_Data_Map, 49}});
    Set_Configuration_Labels();
}

void TFZelkoreFirmWare::Change_Language() {
    Set_Lang();
    // Only the windows made so far; one made later writes the texts of the
    // language in use then.
    for (Modal_Window* window :
         {links_.Wizard.Made(), links_.New_Project.Made(), static_cast<Modal_Window*>(links_.Open_Conf.Made()),
          links_.ParGen.Made(), links_.Options.Made(), static_cast<Modal_Window*>(links_.Data_Map.Made()),
          links_.Receive.Made(), links_.Transmit.Made()}) {
        if (window != nullptr) window->Set_Lang();
    }
}

void TFZelkoreFirmWare::Set_Links(const Main_Window_Links& links) {
    links_ = links;
    // A double-clicked block opens its table's window with its row current.
    links_.Data_Map.On_Made([this](TFDataMap& map) {
        map.Open_Row = [this](j1939::Table table, int row) {
            const bool receive = table == j1939::Table::Receive;
            if (Row_Window* rows = (receive ? links_.Receive_Rows : links_.Transmit_Rows).Get())
                rows->Set_Row_On_Show(row);
            Show_Link(receive ? links_.Receive.Get() : links_.Transmit.Get());
        };
    });
}

void TFZelkoreFirmWare::Show_Link(Modal_Window* window) {
    if (window != nullptr) window->Show_Modal();
}

void TFZelkoreFirmWare::Btn_Click(QAbstractButton* button) {
    if (button == Btn_New) {
        Create_New_Project();
    } else if (button == Btn_Open) {
        Open_Project();
    } else if (button == Btn_Close) {
        close();
    } else if (button == Btn_Info) {
        Show_Link(links_.About.Get());
    } else if (button == Btn_Opz) {
        Open_Options();
    } else if (!workspace_.Has_Active_Configuration()) {
        dialogs_.Error(this, texts_.text(18));
    } else if (button == Btn_Prm_Gen) {
        Show_Link(links_.ParGen.Get());
    } else if (button == Btn_J1939_Rec_Frame) {
        Show_Link(links_.Receive.Get());
    } else if (button == Btn_J1939_Send_Frame) {
        Show_Link(links_.Transmit.Get());
    } else if (button == Btn_CreateBin) {
        Update_Device();
    } else if (button == Btn_Data_Map) {
        Show_Link(links_.Data_Map.Get());
    }
}

void TFZelkoreFirmWare::Create_New_Project() {
    if (links_.New_Project == nullptr) return;
    // On OK the dialog has already made the new configuration active.
    if (links_.New_Project->Show_Modal() == QDialog::Accepted) Set_Configuration_Labels();
}

void TFZelkoreFirmWare::Open_Project() {
    if (links_.Open_Conf == nullptr) return;
    if (links_.Open_Conf->Show_Modal() != QDialog::Accepted) return;
    // The folder is not checked again: the dialog listed what was there.
    workspace_.Set_Active_Configuration(links_.Open_Conf->Name_Conf);
    Set_Configuration_Labels();
}

void TFZelkoreFirmWare::Open_Options() {
    if (links_.Options == nullptr) return;
    if (links_.Options->Show_Modal() != QDialog::Accepted) return;
    Report_Settings_Save(workspace_.Save_Setting());
    Set_Update_Timer();
}

void TFZelkoreFirmWare::Set_Update_Countdown(Countdown& countdown) {
    const bool running = Timer_Update->Is_Running();
    countdown.Set_Interval(Timer_Update->Interval());
    Timer_Update->Stop();
    Timer_Update = &countdown;
    Timer_Update->Set_Handler([this] { Timer_UpdateTimer(); });
    if (running) Timer_Update->Start();
}

void TFZelkoreFirmWare::Set_Update_Timer() {
    if (!workspace_.Update_Timer_Enabled())
        Timer_Update->Stop();
    else if (!Timer_Update->Is_Running())
        Timer_Update->Start();
}

void TFZelkoreFirmWare::Timer_UpdateTimer() {
    // Stopped while the request runs, so a slow answer never lets a second
    // check start; re-armed for two hours whatever the answer.
    Timer_Update->Stop();
    if (Check_Version(*http_, version_url_)) {
        LL_Update->setText(Download_Link_Html(texts_.text(19)));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    Timer_Update->Set_Interval(Update_Check_Interval_Ms);
    Timer_Update->Start();
}

void TFZelkoreFirmWare::Update_Device() {
    // Compile the active configuration and write bank1.bin and bank2.bin;
    // the wizard opens only when both images are on disk.
    Busy_Cursor busy;
    const Configuration_Paths& paths = workspace_.Active_Configuration();
    Status written = Status::success();
    {
        // No other writer of the configuration runs from reading the
        // documents to renaming the images into place.
        const Result<Folder_Lock> lock = Folder_Lock::Take(paths.Folder);
        const Result<Compiled_Images> images =
            lock ? Compile_Configuration(paths) : Result<Compiled_Images>(lock.error());
        written = images ? Write_Images(paths.Folder, *images) : Status(images.error());
    }
    busy.Release();
    if (!written) {
        dialogs_.Error(this, Write_Refusal_Message(written.error(), paths.Folder, paths.Folder, texts_));
        return;
    }
    Show_Link(links_.Wizard.Get());
}

void TFZelkoreFirmWare::L_NorvaneClick() {
    url_opener_.Open(QUrl(QString::fromLatin1(product::Maker_Home_Url)));
}

void TFZelkoreFirmWare::LL_UpdateLinkClick(const QString& link) {
    url_opener_.Open(QUrl(link));
}

void TFZelkoreFirmWare::FormClose() {
    if (closed_) return;
    closed_ = true;
    // A settings file that can't be written is reported, but never keeps the
    // program from ending.
    Report_Settings_Save(workspace_.Save_Setting());
}

void TFZelkoreFirmWare::Report_Settings_Save(const Status& saved) {
    if (saved) return;
    const QString path = workspace_.Settings_Path();
    dialogs_.Error(this,
                   saved.error().kind == Error_Kind::Changed
                       ? texts_.text(Text_Settings_Changed).arg(QDir::toNativeSeparators(path))
                       : Write_Refusal_Message(saved.error(), QFileInfo(path).absolutePath(), path, texts_));
}

void TFZelkoreFirmWare::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

}  // namespace kt
