#include "ui/main/main_window.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/product.hpp"
#include "core/compiler/checked_compile.hpp"
#include "core/online/version_check.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/busy_cursor.hpp"
#include "ui/base/control_texts.hpp"
#include "ui/base/language_change.hpp"
#include "ui/base/write_refusal.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/main/open_configuration_window.hpp"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kt {

namespace main_slot = text_slot::main_window;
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

Main_Window::Main_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, Url_Opener& url_opener,
                         QWidget* parent)
    : QWidget(parent), workspace_(workspace), texts_(texts), dialogs_(dialogs), url_opener_(url_opener) {
    Apply_Window_Look(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;

    L_Begin = Make_Label(this, 16, 84, {}, true, true);
    L_Begin->setObjectName(QStringLiteral("L_Begin"));
    Title_Rule = Make_Outline(this, QRect(80, 70, 348, 36), QColor(192, 192, 192));
    L_Name_Conf = Make_Label(this, 87, 75, {}, true);
    L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    L_Name_Conf_L2 = Make_Label(this, 87, 88, {}, true);
    L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    Place(LL_Update, 208, 19, 294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &Main_Window::Open_Update_Link);

    Btn_Info = Make_Icon_Button(this, "info", 516);
    Btn_Info->setObjectName(QStringLiteral("Btn_Info"));
    Btn_Options = Make_Icon_Button(this, "options", 574);
    Btn_Options->setObjectName(QStringLiteral("Btn_Options"));
    Btn_Close = Make_Icon_Button(this, "close", 632);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));

    L_Step_1 = Make_Label(this, 16, 128, {}, true, true);
    Btn_New = Make_Step_Button(this, "new", 80, 112);
    Btn_New->setObjectName(QStringLiteral("Btn_New"));
    Btn_Open = Make_Step_Button(this, "open", 258, 112);
    Btn_Open->setObjectName(QStringLiteral("Btn_Open"));
    L_Step_2 = Make_Label(this, 16, 172, {}, true, true);
    Btn_Prm_Gen = Make_Step_Button(this, "parameters", 80, 156);
    Btn_Prm_Gen->setObjectName(QStringLiteral("Btn_Prm_Gen"));
    L_Step_3 = Make_Label(this, 16, 216, {}, true, true);
    Btn_J1939_Rec_Frame = Make_Step_Button(this, "receive", 80, 200);
    Btn_J1939_Rec_Frame->setObjectName(QStringLiteral("Btn_J1939_Rec_Frame"));
    L_Step_4 = Make_Label(this, 16, 260, {}, true, true);
    Btn_J1939_Send_Frame = Make_Step_Button(this, "send", 80, 244);
    Btn_J1939_Send_Frame->setObjectName(QStringLiteral("Btn_J1939_Send_Frame"));
    L_Step_5 = Make_Label(this, 16, 304, {}, true, true);
    Btn_Update_Device = Make_Step_Button(this, "update", 80, 288);
    Btn_Update_Device->setObjectName(QStringLiteral("Btn_Update_Device"));

    L_Norvane = new Clickable_Label(this, QString::fromLatin1(product::Maker_Domain));
    L_Norvane->setObjectName(QStringLiteral("L_Norvane"));
    L_Norvane->setFont(Window_Font(11, true));
    QPalette grey = L_Norvane->palette();
    grey.setColor(QPalette::WindowText, Title_Grey());
    L_Norvane->setPalette(grey);
    Place(L_Norvane, 565, L_Step_5->y());
    // Keep the whole address inside the window when it is wider than the
    // space to the right edge.
    if (L_Norvane->geometry().right() > Client_Width - 8)
        L_Norvane->move(Client_Width - 8 - L_Norvane->width(), L_Norvane->y());
    connect(L_Norvane, &Clickable_Label::clicked, this, &Main_Window::Open_Maker_Site);

    const int bottom_button_top = Btn_Update_Device->y();
    Data_Map_Rule = Make_Filled_Rect(this, QRect(10, bottom_button_top + 51, 674, 1), QColor(192, 192, 192));
    Data_Map_Rule->setObjectName(QStringLiteral("Data_Map_Rule"));
    Btn_Data_Map = Make_Step_Button(this, "datamap", 80, bottom_button_top + 68);
    Btn_Data_Map->setObjectName(QStringLiteral("Btn_Data_Map"));

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(Btn_New), static_cast<QAbstractButton*>(Btn_Open),
          static_cast<QAbstractButton*>(Btn_Close), static_cast<QAbstractButton*>(Btn_Info),
          static_cast<QAbstractButton*>(Btn_Options), static_cast<QAbstractButton*>(Btn_Prm_Gen),
          static_cast<QAbstractButton*>(Btn_J1939_Rec_Frame), static_cast<QAbstractButton*>(Btn_J1939_Send_Frame),
          static_cast<QAbstractButton*>(Btn_Update_Device), static_cast<QAbstractButton*>(Btn_Data_Map)}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { Run_Step(button); });
    }

    version_url_ = Version_Request_Url();
    Timer_Update->Set_Interval(Update_Check_First_Interval_Ms);
    Timer_Update->Set_Handler([this] { Start_Version_Check(); });
    Set_Update_Timer();

    setWindowTitle(QString::fromLatin1(product::Main_Caption));
    P_Title->Set_Description(QString::fromLatin1(product::SW_Desc));
    setFixedSize(Client_Width, bottom_button_top + 152);
    Apply_Texts();
    Center_On_Screen(this);
}

void Main_Window::Set_Configuration_Labels() {
    if (workspace_.Has_Active_Configuration()) {
        Set_Label_Text(L_Name_Conf, texts_.Text(main_slot::Configuration_Opened));
        Set_Label_Text(L_Name_Conf_L2, workspace_.Active_Conf_Name());
    } else {
        Set_Label_Text(L_Name_Conf, texts_.Text(main_slot::No_Configuration));
        Set_Label_Text(L_Name_Conf_L2, texts_.Text(main_slot::No_Configuration_Help));
    }
}

void Main_Window::Apply_Texts() {
    Set_Texts(texts_, {{L_Begin, main_slot::Begin},
                       {L_Step_1, main_slot::Step_1},
                       {L_Step_2, main_slot::Step_2},
                       {L_Step_3, main_slot::Step_3},
                       {L_Step_4, main_slot::Step_4},
                       {L_Step_5, main_slot::Step_5},
                       {Btn_New, main_slot::New_Configuration},
                       {Btn_Open, main_slot::Open_Configuration},
                       {Btn_Prm_Gen, main_slot::Set_Communication},
                       {Btn_J1939_Rec_Frame, main_slot::Receive_Frames},
                       {Btn_J1939_Send_Frame, main_slot::Transmit_Frames},
                       {Btn_Update_Device, main_slot::Update_Device},
                       {Btn_Data_Map, main_slot::Data_Map}});
    Set_Hints(texts_, {{Btn_Info, main_slot::Information_Hint},
                       {Btn_Options, main_slot::Options_Hint},
                       {Btn_Close, main_slot::Close_Hint},
                       {Btn_New, main_slot::New_Configuration_Hint},
                       {Btn_Open, main_slot::Open_Configuration_Hint},
                       {Btn_Prm_Gen, main_slot::Set_Communication_Hint},
                       {Btn_J1939_Rec_Frame, main_slot::Receive_Frames_Hint},
                       {Btn_J1939_Send_Frame, main_slot::Transmit_Frames_Hint},
                       {Btn_Update_Device, main_slot::Update_Device_Hint},
                       {Btn_Data_Map, main_slot::Data_Map_Hint}});
    Set_Configuration_Labels();
}

void Main_Window::changeEvent(QEvent* event) {
    if (Is_Language_Change(event)) Apply_Texts();
    QWidget::changeEvent(event);
}

void Main_Window::Set_Links(const Main_Window_Links& links) {
    links_ = links;
    // A double-clicked block opens its table's window with its row current.
    links_.Data_Map.On_Made([this](Data_Map_Window& map) {
        map.Open_Row = [this](j1939::Table table, int row) {
            const bool receive = table == j1939::Table::Receive;
            if (Row_Window* rows = (receive ? links_.Receive_Rows : links_.Transmit_Rows).Get())
                rows->Set_Row_On_Show(row);
            Show_Link(receive ? links_.Receive.Get() : links_.Transmit.Get());
        };
    });
}

void Main_Window::Show_Link(Modal_Window* window) {
    if (window != nullptr) window->Show_Modal();
}

void Main_Window::Tell_Start_Up_Problems() {
    const std::optional<Damaged_Settings> damaged = workspace_.Take_Damaged_Settings();
    if (!damaged) return;
    const QString file = QDir::toNativeSeparators(damaged->path);
    if (!damaged->kept_as.isEmpty()) {
        dialogs_.Error(this, texts_.Text(main_slot::Settings_Kept_Aside)
                                 .arg(file, damaged->reason, QDir::toNativeSeparators(damaged->kept_as)));
    } else {
        dialogs_.Error(
            this, texts_.Text(main_slot::Settings_Left_In_Place).arg(file, damaged->reason, damaged->keep_error));
    }
}

void Main_Window::Run_Step(QAbstractButton* button) {
    if (button == Btn_New) {
        Create_New_Project();
    } else if (button == Btn_Open) {
        Open_Project();
    } else if (button == Btn_Close) {
        close();
    } else if (button == Btn_Info) {
        Show_Link(links_.About.Get());
    } else if (button == Btn_Options) {
        Open_Options();
    } else if (!workspace_.Has_Active_Configuration()) {
        dialogs_.Error(this, texts_.Text(main_slot::Project_Not_Valid));
    } else if (button == Btn_Prm_Gen) {
        Show_Link(links_.Communication.Get());
    } else if (button == Btn_J1939_Rec_Frame) {
        Show_Link(links_.Receive.Get());
    } else if (button == Btn_J1939_Send_Frame) {
        Show_Link(links_.Transmit.Get());
    } else if (button == Btn_Update_Device) {
        Update_Device();
    } else if (button == Btn_Data_Map) {
        Show_Link(links_.Data_Map.Get());
    }
}

void Main_Window::Create_New_Project() {
    if (links_.New_Project == nullptr) return;
    // On OK the dialog has already made the new configuration active.
    if (links_.New_Project->Show_Modal() == QDialog::Accepted) Set_Configuration_Labels();
}

void Main_Window::Open_Project() {
    if (links_.Open_Configuration == nullptr) return;
    if (links_.Open_Configuration->Show_Modal() != QDialog::Accepted) return;
    // The folder is not checked again: the dialog listed what was there.
    workspace_.Set_Active_Configuration(links_.Open_Configuration->Chosen_Name);
    Set_Configuration_Labels();
}

void Main_Window::Open_Options() {
    if (links_.Options == nullptr) return;
    if (links_.Options->Show_Modal() != QDialog::Accepted) return;
    Report_Settings_Save(workspace_.Save_Setting());
    Set_Update_Timer();
}

void Main_Window::Set_Update_Countdown(Countdown& countdown) {
    const bool running = Timer_Update->Is_Running();
    countdown.Set_Interval(Timer_Update->Interval());
    Timer_Update->Stop();
    Timer_Update = &countdown;
    Timer_Update->Set_Handler([this] { Start_Version_Check(); });
    if (running) Timer_Update->Start();
}

void Main_Window::Set_Update_Timer() {
    if (!workspace_.Update_Timer_Enabled())
        Timer_Update->Stop();
    else if (!Timer_Update->Is_Running())
        Timer_Update->Start();
}

void Main_Window::Start_Version_Check() {
    // Stopped while the request runs, so a slow answer never lets a second
    // check start; re-armed for two hours whatever the answer. The request
    // runs on a thread of its own: the windows go on meanwhile.
    Timer_Update->Stop();
    // A check still running re-arms the timer when it ends.
    version_check_.Start(*http_, version_url_, [this](bool newer) {
        if (newer) {
            LL_Update->setText(Download_Link_Html(texts_.Text(main_slot::New_Version)));
            LL_Update->show();
        } else {
            LL_Update->hide();
        }
        Timer_Update->Set_Interval(Update_Check_Interval_Ms);
        Timer_Update->Start();
    });
}

void Main_Window::Update_Device() {
    // Check and compile the active configuration and write bank1.bin and
    // bank2.bin; the wizard opens only when both images are on disk. A
    // configuration the checks refuse is not compiled: the earlier images
    // stay, and the message names each document, row and reason.
    Busy_Cursor busy;
    const Configuration_Paths& paths = workspace_.Active_Configuration();
    Checked_Compile done;
    {
        // No other writer of the configuration runs from reading the
        // documents to renaming the images into place.
        const Result<Folder_Lock> lock = Folder_Lock::Take(paths.Folder);
        if (!lock) {
            busy.Release();
            dialogs_.Error(this, Write_Refusal_Message(lock.error(), paths.Folder, paths.Folder, texts_));
            return;
        }
        done = Compile_And_Write(paths, texts_);
    }
    busy.Release();
    if (!done.refused.isEmpty()) {
        dialogs_.Error(this, texts_.Text(main_slot::Compile_Refused) + QStringLiteral("\n\n") +
                                 done.refused.join(QLatin1Char('\n')));
        return;
    }
    if (!done.written) {
        dialogs_.Error(this, Write_Refusal_Message(done.written.error(), paths.Folder, paths.Folder, texts_));
        return;
    }
    Show_Link(links_.Wizard.Get());
}

void Main_Window::Open_Maker_Site() {
    url_opener_.Open(QUrl(QString::fromLatin1(product::Maker_Home_Url)));
}

void Main_Window::Open_Update_Link(const QString& link) {
    url_opener_.Open(QUrl(link));
}

void Main_Window::Save_Settings_On_Close() {
    if (closed_) return;
    closed_ = true;
    // A settings file that can't be written is reported, but never keeps the
    // program from ending.
    Report_Settings_Save(workspace_.Save_Setting());
}

void Main_Window::Report_Settings_Save(const Status& saved) {
    if (saved) return;
    const QString path = workspace_.Settings_Path();
    dialogs_.Error(
        this, saved.error().kind == Error_Kind::Changed
                  ? texts_.Text(text_slot::write_refusal::Settings_Changed).arg(QDir::toNativeSeparators(path))
                  : Write_Refusal_Message(saved.error(), QFileInfo(path).absolutePath(), path, texts_));
}

void Main_Window::closeEvent(QCloseEvent* event) {
    Save_Settings_On_Close();
    event->accept();
}

}  // namespace kt
