#include "ui/wizard/update_wizard.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/product.hpp"
#include "core/texts/text_table.hpp"
#include "core/update/echo_client.hpp"
#include "core/update/update_job.hpp"
#include "core/update/updater_runner.hpp"
#include "core/update/valid_ip.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/control_texts.hpp"
#include "ui/base/octet_keys.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/dialog_layout.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace kt {

namespace update_slot = text_slot::update_wizard;
namespace {

// The updater's result has room for two lines of this width.
constexpr QSize Update_Result_Size{318, 40};
constexpr int Octet_Width = 41;
constexpr int Dot_Width = 15;  // between two octet edits
// Execute stands where Cancel and Next stand on the address page.
constexpr QSize Update_Button_Size{2 * Panel_Button_Size.width() + 8, Panel_Button_Size.height()};

const QColor Success_Colour(0, 128, 0);
const QColor Failure_Colour(255, 0, 0);

// The octets start at "0", not at the default device address: each opening
// fills them from the stored address, and where none is stored (or it is not
// valid) the user sees 0.0.0.0 and types the device's address.
QLineEdit* Make_Octet_Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(Octet_Width);
    return edit;
}

QLabel* Make_Dot(QWidget* parent) {
    auto* dot = new QLabel(QStringLiteral("."), parent);
    dot->setFixedWidth(Dot_Width);
    dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return dot;
}

// A control with `indent` px before it, on a line of its own.
QHBoxLayout* Indented(int indent, QWidget* control) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(indent, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(control);
    line->addStretch(1);
    return line;
}

}  // namespace

Update_Wizard::Update_Wizard(Workspace& workspace, const Text_Table& texts, Dialogs& dialogs, Echo_Client& echo,
                             Updater_Runner& runner, QWidget* parent)
    : Modal_Dialog(parent),
      workspace_(workspace),
      texts_(texts),
      dialogs_(dialogs),
      echo_(echo),
      runner_(runner) {
    Apply_Window_Look(this);

    Title = new Title_Area(this);
    // The two pages take turns in the same place; the window has the size
    // of the larger one.
    auto* address_page = new QWidget(this);
    address_page->setObjectName(QStringLiteral("W_Address_Page"));
    auto* options_page = new QWidget(this);
    options_page->setObjectName(QStringLiteral("W_Options_Page"));

    // Address page.
    L_IP_Address = new QLabel(address_page);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    E_IP1 = Make_Octet_Edit(address_page, "E_IP1");
    L_Dot_1 = Make_Dot(address_page);
    E_IP2 = Make_Octet_Edit(address_page, "E_IP2");
    L_Dot_2 = Make_Dot(address_page);
    E_IP3 = Make_Octet_Edit(address_page, "E_IP3");
    L_Dot_3 = Make_Dot(address_page);
    E_IP4 = Make_Octet_Edit(address_page, "E_IP4");
    L_Ping_Caption = new QLabel(address_page);
    L_Ping_Caption->setObjectName(QStringLiteral("L_Ping_Caption"));
    Btn_Ping = new Image_Button(address_page, QStringLiteral("ping"));
    Btn_Ping->setObjectName(QStringLiteral("Btn_Ping"));
    L_Ping_Result = new QLabel(address_page);
    L_Ping_Result->setObjectName(QStringLiteral("L_Ping_Result"));
    auto* octets = new QHBoxLayout;
    octets->setContentsMargins(19, 0, 0, 0);
    octets->setSpacing(0);
    for (QWidget* part : std::initializer_list<QWidget*>{E_IP1, L_Dot_1, E_IP2, L_Dot_2, E_IP3, L_Dot_3, E_IP4})
        octets->addWidget(part);
    octets->addStretch(1);
    auto* ping = new QHBoxLayout;
    ping->setContentsMargins(19, 0, 0, 0);
    ping->setSpacing(6);
    ping->addWidget(Btn_Ping);
    ping->addWidget(L_Ping_Result, 1);
    auto* address = new QVBoxLayout(address_page);
    address->setContentsMargins(16, 6, 16, 0);
    address->setSpacing(0);
    address->addWidget(L_IP_Address);
    address->addSpacing(9);
    address->addLayout(octets);
    address->addSpacing(18);
    address->addWidget(L_Ping_Caption);
    address->addSpacing(6);
    address->addLayout(ping);
    address->addStretch(1);

    // Options page.
    L_Options = new QLabel(options_page);
    L_Options->setObjectName(QStringLiteral("L_Options"));
    CB_Firmware = new QCheckBox(options_page);
    CB_Firmware->setObjectName(QStringLiteral("CB_Firmware"));
    CB_Read_Firm = new QCheckBox(options_page);
    CB_Read_Firm->setObjectName(QStringLiteral("CB_Read_Firm"));
    CB_Conf = new QCheckBox(options_page);
    CB_Conf->setObjectName(QStringLiteral("CB_Conf"));
    CB_Read_Conf = new QCheckBox(options_page);
    CB_Read_Conf->setObjectName(QStringLiteral("CB_Read_Conf"));
    for (QCheckBox* box : {CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf}) box->setChecked(true);
    L_Update = new QLabel(options_page);
    L_Update->setObjectName(QStringLiteral("L_Update"));
    L_Update->setWordWrap(true);
    L_Update->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Update->setMinimumSize(Update_Result_Size);
    auto* options = new QVBoxLayout(options_page);
    options->setContentsMargins(16, 6, 16, 3);
    options->setSpacing(4);
    options->addWidget(L_Options);
    options->addSpacing(4);
    options->addLayout(Indented(20, CB_Firmware));
    options->addLayout(Indented(40, CB_Read_Firm));
    options->addLayout(Indented(20, CB_Conf));
    options->addLayout(Indented(40, CB_Read_Conf));
    options->addSpacing(2);
    options->addWidget(L_Update, 1);

    // A page's controls are shown and hidden one by one; each keeps its
    // page's size while hidden.
    for (QWidget* page : {address_page, options_page})
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QSizePolicy policy = control->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            control->setSizePolicy(policy);
        }
    // Both pages are laid out all the time, one above the other; the page
    // made current is raised to the top, where it takes the mouse.
    pages_ = new QStackedLayout;
    pages_->setStackingMode(QStackedLayout::StackAll);
    pages_->addWidget(address_page);
    pages_->addWidget(options_page);

    // Button panel along the bottom, shared by both pages: Cancel and Next
    // on the address page, Execute in their place on the options page.
    P_Buttons = Make_Button_Panel(this);
    Btn_Cancel = new Image_Button(P_Buttons, QStringLiteral("cancel"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Next = new Image_Button(P_Buttons, QStringLiteral("next"));
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setLayoutDirection(Qt::RightToLeft);  // picture at the right of the caption
    Btn_Update = new Image_Button(P_Buttons, QStringLiteral("update"));
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Lay_Out_Button_Panel(P_Buttons, {Btn_Cancel, Btn_Next, Btn_Update});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title);
    layout->addLayout(pages_, 1);
    layout->addWidget(P_Buttons);
    Fix_Size_To_Layout(this);

    // "." moves on to the next octet edit, and is dropped in the last one.
    new Octet_Dot_Keys({E_IP1, E_IP2, E_IP3, E_IP4}, this);

    connect(Btn_Ping, &QPushButton::clicked, this, &Update_Wizard::Ping_Device);
    connect(Btn_Next, &QPushButton::clicked, this, &Update_Wizard::Next_Page);
    connect(Btn_Update, &QPushButton::clicked, this, &Update_Wizard::Run_Update);
    connect(Btn_Cancel, &QPushButton::clicked, this, &Update_Wizard::reject);

    Show_Options_Page(false);
    Apply_Texts();
}

void Update_Wizard::Apply_Texts() {
    setWindowTitle(texts_.Text(update_slot::Title));
    Set_Texts(texts_, {{Title, update_slot::Title},
                       {L_Ping_Caption, update_slot::Check_Connection},
                       {Btn_Ping, update_slot::Ping},
                       {Btn_Cancel, update_slot::Cancel},
                       {Btn_Next, update_slot::Next},
                       {L_Options, update_slot::Options},
                       {CB_Firmware, update_slot::Firmware},
                       {CB_Read_Firm, update_slot::Read_Firmware},
                       {CB_Conf, update_slot::Configuration},
                       {CB_Read_Conf, update_slot::Read_Configuration},
                       {Btn_Update, update_slot::Run_Update}});
    Fit_Title_Area(Title);
    for (Image_Button* button : {Btn_Ping, Btn_Cancel, Btn_Next}) Fit_Caption(button, Panel_Button_Size);
    Fit_Caption(Btn_Update, Update_Button_Size);
    // Room for the longest result of a check, so that the window keeps its
    // size when one shows.
    int result_width = 0;
    for (int result : {update_slot::Device_Found, update_slot::Device_Not_Found, update_slot::Check_Address})
        result_width =
            std::max(result_width, L_Ping_Result->fontMetrics().horizontalAdvance(texts_.Text(result)));
    L_Ping_Result->setMinimumWidth(result_width);
}

void Update_Wizard::Reset_For_Opening() {
    Show_Options_Page(false);
    Show_Address_Page(true);
    Set_Label_Text(L_Ping_Result, QString());
    L_Ping_Result->setToolTip(QString());

    if (const std::optional<IP_Parts> stored = Valid_IP(workspace_.Current_Settings().ip_address)) {
        E_IP1->setText((*stored)[0]);
        E_IP2->setText((*stored)[1]);
        E_IP3->setText((*stored)[2]);
        E_IP4->setText((*stored)[3]);
    }

    Set_Label_Text(L_IP_Address, texts_.Text(update_slot::Insert_Address) + QLatin1Char(' ') +
                                     QString::fromLatin1(product::Hardware_Code));
    Esegui_Ping = false;
    ping_ = 0;
    L_Update->clear();
    Check_Firmware_File();
}

void Update_Wizard::Check_Firmware_File() {
    // Without the firmware file the job could not send it: the box (and its
    // read-back) goes off and says why. A file that comes back makes the
    // box available again, for the user to tick.
    const QString firmware = QDir(workspace_.Master_Dir()).filePath(QStringLiteral("Sim40815.sim"));
    const bool present = QFileInfo(firmware).isFile();
    const QString reason =
        present ? QString() : texts_.Text(update_slot::Firmware_Missing).arg(QDir::toNativeSeparators(firmware));
    for (QCheckBox* box : {CB_Firmware, CB_Read_Firm}) {
        if (!present) box->setChecked(false);
        box->setEnabled(present && !update_running_);
        box->setToolTip(reason);
    }
}

QString Update_Wizard::Typed_Address() const {
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text() +
           QLatin1Char('.') + E_IP4->text();
}

bool Update_Wizard::On_Options_Page() const {
    return !Btn_Update->isHidden();
}

void Update_Wizard::Ping_Device() {
    if (check_running_) return;
    Esegui_Ping = false;
    Set_Check_Running(true);

    QElapsedTimer since_start;
    since_start.start();
    ping_ = 0;
    // The request goes to the address as Next stores it and the stored-
    // address check reads it: leading zeros and blanks around a part are
    // allowed. The data carries the text as typed.
    const QString address = Plain_IP(Typed_Address());
    const QByteArray data = Typed_Address().toUtf8();

    // Requests go out until two were answered or the check has run past its
    // limit; the verdict is the outcome of the last request, so a device
    // that stops answering before the end counts as not found.
    int successes = 0;
    do {
        const Result<int> reply = echo_.Echo(address, data, Reply_Timeout_Ms);
        if (!reply) {
            // An address the client cannot use, or no socket: the check ends
            // here. The client's reason goes into the tool tip.
            Set_Check_Running(false);
            Esegui_Ping = false;
            Show_Ping_Result(update_slot::Check_Address, QColor(255, 0, 0));
            L_Ping_Result->setToolTip(reply.error().message);
            return;
        }
        ping_ = *reply > 0 ? 1 : 2;
        // The client returns only after the reply or its time-out; the pause
        // keeps the window painting between requests.
        Pause_With_Messages();
        if (ping_ == 1) ++successes;
    } while (successes < 2 && since_start.elapsed() <= Check_Limit_Ms);

    Set_Check_Running(false);
    if (ping_ == 1) {
        Esegui_Ping = true;
        Show_Ping_Result(update_slot::Device_Found, QColor(0, 128, 0));
    } else {
        Esegui_Ping = false;
        Show_Ping_Result(update_slot::Device_Not_Found, QColor(255, 0, 0));
    }
}

void Update_Wizard::Next_Page() {
    if (!Esegui_Ping) {
        // Nothing pinged yet: say what to do rather than "not found".
        dialogs_.Error(this, texts_.Text(ping_ == 0 ? update_slot::Ping_First : update_slot::Not_In_Network));
        return;
    }
    Show_Address_Page(false);
    Show_Options_Page(true);
    workspace_.Set_Ip_Address(Typed_Address());
}

void Update_Wizard::Run_Update() {
    if (update_running_) return;
    // A missing updater is reported with the places it was looked for.
    Status status = Write_Update_Job();
    Result<QString> updater = Error{QString()};
    if (status) {
        updater = Locate_Updater(workspace_.Where());
        if (!updater) status = updater.error();
    }
    if (!status) {
        dialogs_.Error(this, status.error().message);
        return;
    }

    // The updater runs on its own while the window goes on painting; the
    // wizard waits for its end (at most the limit) with its buttons off.
    // It starts in the folder of its job: beside the executable in portable
    // use, the workspace in installed use.
    Set_Update_Running(true);
    const QPointer<Update_Wizard> self(this);
    runner_.Start(*updater, workspace_.Where().update_job_dir, Updater_Wait_Limit_Ms,
                  [self](const Result<Updater_Outcome>& outcome) {
                      if (self) self->Show_Update_Outcome(outcome);
                  });
}

void Update_Wizard::Show_Update_Outcome(const Result<Updater_Outcome>& outcome) {
    Set_Update_Running(false);
    if (!outcome) {
        Show_Update_Result(outcome.error().message, Failure_Colour);
        dialogs_.Error(this, outcome.error().message);
        return;
    }
    QString result;
    switch (outcome->end) {
        case Updater_Outcome::End::Exited:
            if (outcome->exit_code == 0) {
                Show_Update_Result(texts_.Text(update_slot::Updated), Success_Colour);
                return;
            }
            result = texts_.Text(update_slot::Exit_Code).arg(outcome->exit_code);
            break;
        case Updater_Outcome::End::Crashed:
            result = texts_.Text(update_slot::Crashed);
            break;
        case Updater_Outcome::End::Still_Running:
            // Not a failure: the device may still be written; the user sees
            // that the program stopped waiting.
            Show_Update_Result(texts_.Text(update_slot::Still_Running).arg(Updater_Wait_Limit_Ms / 1000),
                               palette().color(QPalette::WindowText));
            return;
    }
    Show_Update_Result(result, Failure_Colour);
    QString message = result;
    if (!outcome->last_lines.isEmpty()) {
        message += QStringLiteral("\n\n") + texts_.Text(update_slot::Last_Output) + QLatin1Char('\n') +
                   outcome->last_lines.join(QLatin1Char('\n'));
    }
    dialogs_.Error(this, message);
}

void Update_Wizard::Show_Update_Result(const QString& text, const QColor& colour) {
    QPalette palette = L_Update->palette();
    palette.setColor(QPalette::WindowText, colour);
    L_Update->setPalette(palette);
    L_Update->setText(text);
}

void Update_Wizard::Set_Update_Running(bool running) {
    update_running_ = running;
    Btn_Update->setEnabled(!running);
    for (QCheckBox* box : {CB_Conf, CB_Read_Conf}) box->setEnabled(!running);
    Check_Firmware_File();
    if (running) {
        setCursor(Qt::BusyCursor);
        Show_Update_Result(texts_.Text(update_slot::Updating), palette().color(QPalette::WindowText));
    } else {
        unsetCursor();
    }
}

Status Update_Wizard::Write_Update_Job() {
    Update_Job_Options options;
    options.address = Typed_Address();
    options.firmware = CB_Firmware->isChecked();
    options.read_firmware = CB_Read_Firm->isChecked();
    options.configuration = CB_Conf->isChecked();
    options.read_configuration = CB_Read_Conf->isChecked();
    return kt::Write_Update_Job(options, workspace_.Where().update_job_dir, workspace_.Master_Dir(),
                                workspace_.Active_Configuration());
}

void Update_Wizard::reject() {
    if (check_running_ || update_running_) return;
    QDialog::reject();
}

void Update_Wizard::Show_Address_Page(bool shown) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, L_Dot_1, L_Dot_2, L_Dot_3,
                                         L_Ping_Caption, Btn_Ping, L_Ping_Result, Btn_Cancel, Btn_Next})
        w->setVisible(shown);
    if (shown) {
        pages_->setCurrentIndex(0);
        // Enter goes on to the next page (which asks for a check first),
        // Escape cancels.
        Set_Dialog_Buttons(Btn_Next, Btn_Cancel);
    }
}

void Update_Wizard::Show_Options_Page(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf,
                                                      L_Update, Btn_Update})
        w->setVisible(shown);
    if (shown) {
        pages_->setCurrentIndex(1);
        // Enter never starts the update by itself: only on Execute with the
        // focus. Escape closes the wizard unless the updater runs.
        Set_Dialog_Buttons(nullptr, nullptr);
    }
}

void Update_Wizard::Show_Ping_Result(int text_number, const QColor& colour) {
    QPalette palette = L_Ping_Result->palette();
    palette.setColor(QPalette::WindowText, colour);
    L_Ping_Result->setPalette(palette);
    L_Ping_Result->setToolTip(QString());
    Set_Label_Text(L_Ping_Result, texts_.Text(text_number));
}

void Update_Wizard::Set_Check_Running(bool running) {
    check_running_ = running;
    Btn_Ping->setEnabled(!running);
    Btn_Next->setEnabled(!running);
    Btn_Cancel->setEnabled(!running);
}

void Update_Wizard::Pause_With_Messages() {
    QThread::msleep(static_cast<unsigned long>(Poll_Sleep_Ms));
    QCoreApplication::processEvents();
}

}  // namespace kt
