#pragma once

#include "core/common/result.hpp"
#include "core/online/http_module.hpp"
#include "core/online/version_check.hpp"
#include "ui/base/modal_window.hpp"
#include "ui/base/window_link.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/row_window.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QUrl>
#include <QWidget>

namespace kt {

class Text_Table;
class Workspace;
class Open_Configuration_Window;
class Data_Map_Window;

// The windows the main window opens, handed over with Set_Links: each one
// either made already or made the first time it is opened. A null link is a
// window this build does not have.
struct Main_Window_Links {
    Window_Link<Modal_Window> New_Project;
    Window_Link<Open_Configuration_Window> Open_Configuration;
    Window_Link<Modal_Window> About;
    Window_Link<Modal_Window> Communication;
    Window_Link<Modal_Window> Receive;
    Window_Link<Modal_Window> Transmit;
    Window_Link<Modal_Window> Wizard;
    Window_Link<Modal_Window> Options;
    Window_Link<Data_Map_Window> Data_Map;
    // The frame windows again, as windows that can open at a row: the Data
    // Map's double click opens them with the row current.
    Window_Link<Row_Window> Receive_Rows;
    Window_Link<Row_Window> Transmit_Rows;
};

// The main window: product identity, the active configuration and the five
// numbered steps. It edits nothing itself; every command opens another
// window modally or runs one operation. Closing it saves the settings.
class Main_Window : public QWidget {
    Q_OBJECT
public:
    static constexpr int Client_Width = 694;

    Main_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, Url_Opener& url_opener,
                QWidget* parent = nullptr);

    // Also lets the Data Map open the frame window of a double-clicked row.
    void Set_Links(const Main_Window_Links& links);
    const Main_Window_Links& Links() const { return links_; }

    // Handlers.
    void Run_Step(QAbstractButton* button);
    void Apply_Texts();
    void Open_Maker_Site();
    void Open_Update_Link(const QString& link);
    // Starts the version check; its answer shows or hides LL_Update later.
    void Start_Version_Check();
    bool Version_Check_Running() const { return version_check_.Is_Running(); }
    void Save_Settings_On_Close();

    // Tells the user, once, what start-up found: a damaged settings file,
    // kept aside (text 2260) or left in place (text 2261).
    void Tell_Start_Up_Problems();

    // Commands of steps 1 and 2.
    void Create_New_Project();
    void Open_Project();

    // Configuration labels: text 11 and the name when a configuration is
    // active, else texts 9 and 10.
    void Set_Configuration_Labels();

    // Update-check timer: runs only when internet use and update checks are
    // both enabled; first after 60 s, then every two hours. A timer of the
    // window's own unless another countdown is set.
    Countdown* Timer_Update = &own_timer_;
    // Hands the update check to `countdown`, with the interval and the
    // running state the current one has.
    void Set_Update_Countdown(Countdown& countdown);

    // Starts or stops Timer_Update by the settings. A running timer keeps
    // its countdown; a stopped one starts a full interval of its current
    // length.
    void Set_Update_Timer();

    // The HTTP client of the version check (HTTP1): a network client of the
    // window's own unless another one is set; the Options window's check on
    // demand uses the same.
    Http_Client& HTTP1() { return *http_; }
    void Set_Http_Client(Http_Client& http) { http_ = &http; }

    // Where the version check asks; the maker's version service unless
    // changed.
    void Set_Version_Url(const QUrl& url) { version_url_ = url; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A language switch (Announce_Language_Change) rewrites the texts.
    void changeEvent(QEvent* event) override;
    // Enter presses the step button that has the focus, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Image_Button* Btn_J1939_Rec_Frame;
    Title_Area* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Begin;
    QFrame* Title_Rule;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* LL_Update;
    Image_Button* Btn_Info;
    Image_Button* Btn_Options;
    Image_Button* Btn_Close;
    QLabel* L_Step_1;
    Image_Button* Btn_New;
    Image_Button* Btn_Open;
    QLabel* L_Step_2;
    Image_Button* Btn_Prm_Gen;
    QLabel* L_Step_3;
    QLabel* L_Step_4;
    Image_Button* Btn_J1939_Send_Frame;
    QLabel* L_Step_5;
    Image_Button* Btn_Update_Device;
    Clickable_Label* L_Norvane;
    QFrame* Data_Map_Rule;
    Image_Button* Btn_Data_Map;  // below the separator: the Data Map window

    void Open_Options();
    // Tells the user when the settings could not be saved, naming another
    // running copy when that one changed them.
    void Report_Settings_Save(const Status& saved);
    void Update_Device();
    void Show_Link(Modal_Window* window);

    Workspace& workspace_;
    Text_Table& texts_;
    Dialogs& dialogs_;
    Url_Opener& url_opener_;
    Main_Window_Links links_;
    bool closed_ = false;
    Timer_Countdown own_timer_;
    // Loads the network module on the first check.
    Module_Http_Client own_http_;
    Http_Client* http_ = &own_http_;
    QUrl version_url_;
    // Destroyed before the clients above: a running check is stopped first.
    Background_Version_Check version_check_;
};

}  // namespace kt
