/*
 * Builds the main window's fixed layout of title, configuration box, five numbered step rows and
 * Data Map button, and sends the clicks of all ten buttons through Run_Step. Run_Step opens a
 * window from the links given by Set_Links, runs an operation of this class, or shows an error
 * when a configuration is needed and none is active. A countdown drives the background version
 * check, whose answer shows or hides the update link and re-arms the countdown. Texts are
 * reapplied on each language change, and closing saves the settings at most once.
 */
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
#include <QKeyEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kt {

namespace main_slot = text_slot::main_window;
namespace {

// With update checks on, the first version check runs a minute after
// start-up, so the main window is up first, then one every two hours.
constexpr int Update_Check_First_Interval_Ms = 60000;
// 7,200,000 ms is 120 minutes; it replaces the first interval once any check has answered.
constexpr int Update_Check_Interval_Ms = 7200000;

// Step buttons are fixed at 170 x 36 px, so every step row lines up whatever the length of its
// caption.
Image_Button* Make_Step_Button(QWidget* parent, const char* name, const char* icon) {
    auto* button = new Image_Button(parent, QString::fromLatin1(icon), Image_Button::Kind::Caption_Left, 24);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(170, 36);
    return button;
}

// The three icon buttons of the top row, fixed at 50 x 50 px; Apply_Texts gives them hints but no
// caption.
Image_Button* Make_Icon_Button(QWidget* parent, const char* name, const char* icon) {
    auto* button = new Image_Button(parent, QString::fromLatin1(icon), Image_Button::Kind::Picture_Only, 40);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(50, 50);
    return button;
}

// A grey bold label whose text starts `top` px down a line 36 px high, the
// height of the step buttons beside it.
QLabel* Make_Step_Label(QWidget* parent, int top) {
    // Fixed at 64 px wide, so each step button starts 16 + 64 = 80 px from the left, the same x as
    // the configuration box and the Data Map button.
    QLabel* label = Make_Label(parent, 0, 0, {}, true, true);
    label->setFixedSize(64, 36);
    // The top margin pushes the text down: 14 px for L_Begin, 16 px for the step labels.
    label->setContentsMargins(0, top, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

Main_Window::Main_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, Url_Opener& url_opener,
                         QWidget* parent)
    : QWidget(parent), workspace_(workspace), texts_(texts), dialogs_(dialogs), url_opener_(url_opener) {
    Apply_Window_Look(this);
    // Only a title and a close button, with no minimise or maximise; the size is fixed near the
    // end of the constructor.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // L_SW_Code and L_SW_Desc point at the title area's own labels.
    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;

    L_Begin = Make_Step_Label(this, 14);
    L_Begin->setObjectName(QStringLiteral("L_Begin"));
    // The active configuration, in two grey lines inside a thin box.
    Title_Rule = Make_Outline(this, QRect(80, 70, 348, 36), QColor(192, 192, 192));
    Title_Rule->setFixedSize(348, 36);
    L_Name_Conf = Make_Label(Title_Rule, 0, 0, {}, true);
    L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    // The first line is held at 13 px so the second sits just below it; the stretch keeps both at
    // the top of the 36 px box.
    L_Name_Conf->setFixedHeight(13);
    L_Name_Conf_L2 = Make_Label(Title_Rule, 0, 0, {}, true);
    L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    auto* names = new QVBoxLayout(Title_Rule);
    names->setContentsMargins(6, 4, 4, 0);
    names->setSpacing(0);
    names->addWidget(L_Name_Conf);
    names->addWidget(L_Name_Conf_L2);
    names->addStretch(1);

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setFixedSize(294, 28);
    LL_Update->setContentsMargins(0, 11, 0, 0);
    LL_Update->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label does not open links itself; linkActivated passes them to Open_Update_Link and on
    // to url_opener_.
    LL_Update->setOpenExternalLinks(false);
    // Hidden until an update is found, it keeps its place.
    QSizePolicy keep = LL_Update->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    LL_Update->setSizePolicy(keep);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &Main_Window::Open_Update_Link);

    Btn_Info = Make_Icon_Button(this, "Btn_Info", "info");
    Btn_Options = Make_Icon_Button(this, "Btn_Options", "options");
    Btn_Close = Make_Icon_Button(this, "Btn_Close", "close");

    L_Step_1 = Make_Step_Label(this, 16);
    Btn_New = Make_Step_Button(this, "Btn_New", "new");
    Btn_Open = Make_Step_Button(this, "Btn_Open", "open");
    L_Step_2 = Make_Step_Label(this, 16);
    Btn_Prm_Gen = Make_Step_Button(this, "Btn_Prm_Gen", "parameters");
    L_Step_3 = Make_Step_Label(this, 16);
    Btn_J1939_Rec_Frame = Make_Step_Button(this, "Btn_J1939_Rec_Frame", "receive");
    L_Step_4 = Make_Step_Label(this, 16);
    Btn_J1939_Send_Frame = Make_Step_Button(this, "Btn_J1939_Send_Frame", "send");
    L_Step_5 = Make_Step_Label(this, 16);
    Btn_Update_Device = Make_Step_Button(this, "Btn_Update_Device", "update");

    // Shows the maker's domain; a click opens Maker_Home_Url through Open_Maker_Site.
    L_Norvane = new Clickable_Label(this, QString::fromLatin1(product::Maker_Domain));
    L_Norvane->setObjectName(QStringLiteral("L_Norvane"));
    L_Norvane->setFont(Window_Font(11, true));
    QPalette grey = L_Norvane->palette();
    grey.setColor(QPalette::WindowText, Title_Grey());
    L_Norvane->setPalette(grey);
    L_Norvane->setFixedHeight(36);
    L_Norvane->setContentsMargins(0, 16, 0, 0);
    L_Norvane->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(L_Norvane, &Clickable_Label::clicked, this, &Main_Window::Open_Maker_Site);

    Data_Map_Rule = Make_Filled_Rect(this, QRect(10, 339, 674, 1), QColor(192, 192, 192));
    Data_Map_Rule->setObjectName(QStringLiteral("Data_Map_Rule"));
    // Held at 1 px high so the layout keeps it a thin rule.
    Data_Map_Rule->setFixedHeight(1);
    Btn_Data_Map = Make_Step_Button(this, "Btn_Data_Map", "datamap");

    // From the top: the update link and the three icon buttons over the
    // title area, the configuration, the five steps (the maker's address
    // beside the last), a rule and the Data Map.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    // The update link starts 208 px in; the stretch pushes Info, Options and Close, 8 px apart, to
    // within 12 px of the right edge.
    top->setContentsMargins(208, 0, 12, 0);
    top->setSpacing(8);
    top->addWidget(LL_Update, 0, Qt::AlignTop);
    top->addStretch(1);
    top->addSpacing(6);
    for (QWidget* button : {Btn_Info, Btn_Options, Btn_Close}) top->addWidget(button);
    layout->addLayout(top);
    layout->addSpacing(12);
    auto* configuration = new QHBoxLayout;
    configuration->setContentsMargins(16, 0, 16, 0);
    configuration->setSpacing(0);
    configuration->addWidget(L_Begin);
    configuration->addWidget(Title_Rule);
    configuration->addStretch(1);
    layout->addLayout(configuration);
    const struct {
        QLabel* label;
        std::vector<QWidget*> buttons;
    } steps[] = {{L_Step_1, {Btn_New, Btn_Open}},
                 {L_Step_2, {Btn_Prm_Gen}},
                 {L_Step_3, {Btn_J1939_Rec_Frame}},
                 {L_Step_4, {Btn_J1939_Send_Frame}},
                 {L_Step_5, {Btn_Update_Device}}};
    for (const auto& step : steps) {
        // Step 1 sits 6 px below the configuration box, and each later step 8 px below the one
        // before.
        layout->addSpacing(step.label == L_Step_1 ? 6 : 8);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 8, 0);
        row->setSpacing(0);
        row->addWidget(step.label);
        for (QWidget* button : step.buttons) {
            // Buttons in one row are 8 px apart, with no gap before the first: step 1 lays out
            // New, 8 px, Open.
            if (button != step.buttons.front()) row->addSpacing(8);
            row->addWidget(button);
        }
        if (step.label == L_Step_5) {
            // The maker's address at 565 px, closer in when it is wider
            // than the room left there.
            row->addSpacerItem(new QSpacerItem(315, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
            row->addWidget(L_Norvane);
        }
        // The trailing stretch keeps each row packed against its left margin.
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addSpacing(15);
    auto* rule = new QHBoxLayout;
    rule->setContentsMargins(10, 0, 10, 0);
    rule->addWidget(Data_Map_Rule);
    layout->addLayout(rule);
    layout->addSpacing(16);
    auto* data_map = new QHBoxLayout;
    data_map->setContentsMargins(80, 0, 0, 0);
    data_map->addWidget(Btn_Data_Map);
    data_map->addStretch(1);
    layout->addLayout(data_map);
    // Any height beyond the content collects at the bottom, so the rows stay put in a window held
    // at 440 px or more.
    layout->addStretch(1);

    // All ten buttons share one handler. Run_Step tells them apart by pointer, so a button added
    // here also needs a branch there.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(Btn_New), static_cast<QAbstractButton*>(Btn_Open),
          static_cast<QAbstractButton*>(Btn_Close), static_cast<QAbstractButton*>(Btn_Info),
          static_cast<QAbstractButton*>(Btn_Options), static_cast<QAbstractButton*>(Btn_Prm_Gen),
          static_cast<QAbstractButton*>(Btn_J1939_Rec_Frame), static_cast<QAbstractButton*>(Btn_J1939_Send_Frame),
          static_cast<QAbstractButton*>(Btn_Update_Device), static_cast<QAbstractButton*>(Btn_Data_Map)}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { Run_Step(button); });
    }

    // Start_Version_Check reads version_url_ on every check, so a later Set_Version_Url still
    // applies.
    version_url_ = Version_Request_Url();
    // The first start uses the one-minute interval; Set_Update_Timer starts the countdown only
    // when the settings allow update checks.
    Timer_Update->Set_Interval(Update_Check_First_Interval_Ms);
    Timer_Update->Set_Handler([this] { Start_Version_Check(); });
    Set_Update_Timer();

    setWindowTitle(QString::fromLatin1(product::Main_Caption));
    P_Title->Set_Description(QString::fromLatin1(product::SW_Desc));
    // Texts go in before the size is fixed, so the size hint reflects the captions of the current
    // language.
    Apply_Texts();
    // At least 694 x 440; a wider hint, say 720 px, wins. Apply_Texts never changes the size, so a
    // later language change keeps this one.
    setFixedSize(std::max(Client_Width, minimumSizeHint().width()), std::max(440, minimumSizeHint().height()));
    // Positions the children now, so the window has its final geometry before it is centred.
    layout->activate();
    Center_On_Screen(this);
}

// Two lines: a heading and the active configuration's name, or a no-configuration message and its
// help text.
void Main_Window::Set_Configuration_Labels() {
    if (workspace_.Has_Active_Configuration()) {
        Set_Label_Text(L_Name_Conf, texts_.Text(main_slot::Configuration_Opened));
        Set_Label_Text(L_Name_Conf_L2, workspace_.Active_Conf_Name());
    } else {
        Set_Label_Text(L_Name_Conf, texts_.Text(main_slot::No_Configuration));
        Set_Label_Text(L_Name_Conf_L2, texts_.Text(main_slot::No_Configuration_Help));
    }
}

// Runs at start-up and on each language change. It ends with the configuration labels because
// their texts depend on the language too.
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
    // The new texts are set before the base class sees the event.
    if (Is_Language_Change(event)) Apply_Texts();
    QWidget::changeEvent(event);
}

void Main_Window::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a focused push button takes Enter; with the focus elsewhere the key goes to the base
    // class.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    // Keypad Enter carries KeypadModifier, so that modifier is masked out. Enter with Shift, Ctrl
    // or Alt falls through to the base class.
    if (enter && button != nullptr && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Auto-repeats from a held key are swallowed, so one press runs a step once. A press on a
        // disabled button is swallowed too.
        if (button->isEnabled() && !event->isAutoRepeat()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Main_Window::Set_Links(const Main_Window_Links& links) {
    // Replaces all the links together; the Data Map hook below is registered on the new copy.
    links_ = links;
    // A double-clicked block opens its table's window with its row current.
    links_.Data_Map.On_Made([this](Data_Map_Window& map) {
        // The lambda reads links_ when a row is opened, not now, so it uses whichever windows the
        // links hold at that moment.
        map.Open_Row = [this](j1939::Table table, int row) {
            // Any table other than Receive goes to the transmit side.
            const bool receive = table == j1939::Table::Receive;
            // The row is set before the window is shown, so the window opens with it current. With
            // a null row link the frame window still opens, but no row is set.
            if (Row_Window* rows = (receive ? links_.Receive_Rows : links_.Transmit_Rows).Get())
                rows->Set_Row_On_Show(row);
            Show_Link(receive ? links_.Receive.Get() : links_.Transmit.Get());
        };
    });
}

void Main_Window::Show_Link(Modal_Window* window) {
    // A null window is ignored, so a command whose window this build lacks does nothing.
    if (window != nullptr) window->Show_Modal();
}

void Main_Window::Tell_Start_Up_Problems() {
    const std::optional<Damaged_Settings> damaged = workspace_.Take_Damaged_Settings();
    if (!damaged) return;
    // Paths are shown with the platform's separators, such as backslashes on Windows.
    const QString file = QDir::toNativeSeparators(damaged->path);
    // A non-empty kept_as is where the damaged file was set aside. Otherwise the message gives
    // keep_error in place of that location.
    if (!damaged->kept_as.isEmpty()) {
        dialogs_.Error(this, texts_.Text(main_slot::Settings_Kept_Aside)
                                 .arg(file, damaged->reason, QDir::toNativeSeparators(damaged->kept_as)));
    } else {
        dialogs_.Error(
            this, texts_.Text(main_slot::Settings_Left_In_Place).arg(file, damaged->reason, damaged->keep_error));
    }
}

// The first five commands need no configuration. The check comes before the other five, so with
// none active each of them shows Project_Not_Valid instead. A button that matches no branch does
// nothing.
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
    // A cancelled dialog leaves the labels as they were.
    if (links_.New_Project == nullptr) return;
    // On OK the dialog has already made the new configuration active.
    if (links_.New_Project->Show_Modal() == QDialog::Accepted) Set_Configuration_Labels();
}

void Main_Window::Open_Project() {
    if (links_.Open_Configuration == nullptr) return;
    // A cancelled dialog changes nothing. On OK, Chosen_Name becomes the active configuration.
    if (links_.Open_Configuration->Show_Modal() != QDialog::Accepted) return;
    // The folder is not checked again: the dialog listed what was there.
    workspace_.Set_Active_Configuration(links_.Open_Configuration->Chosen_Name);
    Set_Configuration_Labels();
}

void Main_Window::Open_Options() {
    if (links_.Options == nullptr) return;
    if (links_.Options->Show_Modal() != QDialog::Accepted) return;
    // Settings are saved only on OK. The timer is then brought in line, so switching update checks
    // on or off takes effect at once.
    Report_Settings_Save(workspace_.Save_Setting());
    Set_Update_Timer();
}

void Main_Window::Set_Update_Countdown(Countdown& countdown) {
    // Read before the Stop below, so the new countdown starts only if the old one was running.
    const bool running = Timer_Update->Is_Running();
    countdown.Set_Interval(Timer_Update->Interval());
    // The old countdown is stopped so that only one of them can fire a check.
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
        // When the answer is true, the label shows the New_Version text as a download link. When
        // it is false, the label is hidden again.
        if (newer) {
            LL_Update->setText(Download_Link_Html(texts_.Text(main_slot::New_Version)));
            LL_Update->show();
        } else {
            LL_Update->hide();
        }
        // From here on the interval is two hours, whatever the first one was.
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
    // Run_Step calls this only while a configuration is active, so these paths are those of that
    // configuration.
    const Configuration_Paths& paths = workspace_.Active_Configuration();
    Checked_Compile done;
    {
        // No other writer of the configuration runs from reading the
        // documents to renaming the images into place.
        const Result<Folder_Lock> lock = Folder_Lock::Take(paths.Folder);
        // Taking the lock failed. The cursor is restored before the message, and nothing is
        // compiled or written.
        if (!lock) {
            busy.Release();
            dialogs_.Error(this, Write_Refusal_Message(lock.error(), paths.Folder, paths.Folder, texts_));
            return;
        }
        // The lock is released when this block ends, before any message is shown.
        done = Compile_And_Write(paths, texts_);
    }
    busy.Release();
    // Refusals come before any write error. Each refusal gets its own line, below the
    // Compile_Refused text and a blank line.
    if (!done.refused.isEmpty()) {
        dialogs_.Error(this, texts_.Text(main_slot::Compile_Refused) + QStringLiteral("\n\n") +
                                 done.refused.join(QLatin1Char('\n')));
        return;
    }
    // The configuration compiled but the images were not written; the error names the
    // configuration's folder.
    if (!done.written) {
        dialogs_.Error(this, Write_Refusal_Message(done.written.error(), paths.Folder, paths.Folder, texts_));
        return;
    }
    // Both images are written; the wizard opens if this build has one.
    Show_Link(links_.Wizard.Get());
}

void Main_Window::Open_Maker_Site() {
    url_opener_.Open(QUrl(QString::fromLatin1(product::Maker_Home_Url)));
}

// The link is opened exactly as the label's HTML gives it.
void Main_Window::Open_Update_Link(const QString& link) {
    url_opener_.Open(QUrl(link));
}

void Main_Window::Save_Settings_On_Close() {
    // closed_ turns any call after the first into a no-op, so the settings are saved only once.
    if (closed_) return;
    closed_ = true;
    // A settings file that can't be written is reported, but never keeps the
    // program from ending.
    Report_Settings_Save(workspace_.Save_Setting());
}

void Main_Window::Report_Settings_Save(const Status& saved) {
    // A successful save shows nothing.
    if (saved) return;
    const QString path = workspace_.Settings_Path();
    // Error_Kind::Changed gets its own text naming the settings file. Any other failure uses the
    // general refusal, with the file's folder and the file itself.
    dialogs_.Error(
        this, saved.error().kind == Error_Kind::Changed
                  ? texts_.Text(text_slot::write_refusal::Settings_Changed).arg(QDir::toNativeSeparators(path))
                  : Write_Refusal_Message(saved.error(), QFileInfo(path).absolutePath(), path, texts_));
}

void Main_Window::closeEvent(QCloseEvent* event) {
    Save_Settings_On_Close();
    // The close is always accepted, even after a failed save.
    event->accept();
}

}  // namespace kt
