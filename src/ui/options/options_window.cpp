#include "ui/options/options_window.hpp"
#include "ui/base/dialog_layout.hpp"
#include "ui/base/window_look.hpp"

#include "core/texts/text_slots.hpp"
#include "core/online/version_check.hpp"
#include "core/texts/language_list.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/language_change.hpp"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QFocusEvent>
#include <QPixmap>

namespace kt {

namespace options_slot = text_slot::options;
namespace {

// The box of a language's flag; a larger picture is drawn smaller to fit.
constexpr int Flag_Size = 48;
// Room for a language's name beside its flag (with the name's frame): the
// slots of the right column start 230 px right of those of the left one.
constexpr int Language_Name_Width = 170;
constexpr int Flag_Spacing = 6;  // between a flag and its name's frame
constexpr QSize Check_Update_Size{204, 28};

// A flag bitmap with its see-through colour (the colour of its bottom-left
// pixel) made transparent. A null image when the file can't be read as a
// picture.
QImage Load_Flag(const QString& path) {
    QImage image(path);
    if (image.isNull()) return {};
    const QRgb see_through = image.pixel(0, image.height() - 1) & RGB_MASK;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == see_through) line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

// The flag as shown on a screen of `ratio` device pixels per window pixel:
// one picture pixel per window pixel (at most the flag box), smoothly
// scaled to the device pixels so that it is sharp at any ratio.
QPixmap Flag_Pixmap(const QImage& flag, qreal ratio) {
    QSize shown = flag.size();
    if (shown.width() > Flag_Size || shown.height() > Flag_Size)
        shown.scale(Flag_Size, Flag_Size, Qt::KeepAspectRatio);
    const QSize device = (QSizeF(shown) * ratio).toSize();
    QPixmap pixmap = QPixmap::fromImage(
        device == flag.size() ? flag
                              : flag.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// A label whose link Tab reaches: arriving by Tab (or Shift+Tab) selects
// the link at once, so the focus shows and Enter opens it.
class Keyboard_Link_Label final : public QLabel {
public:
    explicit Keyboard_Link_Label(QWidget* parent) : QLabel(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
};

}  // namespace

Options_Window::Options_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, Url_Opener& url_opener,
                               Http_Client& http, std::function<void()> change_language, QWidget* parent)
    : Modal_Dialog(parent),
      workspace_(workspace),
      texts_(texts),
      dialogs_(dialogs),
      url_opener_(url_opener),
      http_(http),
      change_language_(std::move(change_language)),
      version_url_(Version_Request_Url()) {
    Apply_Window_Look(this);

    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    TS_Language = new QWidget;
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    for (QWidget* page : {TS_Language, TS_Con_Options, TS_Soft_Settings}) {
        page->setAutoFillBackground(true);
        PC_Options->addTab(page, QString());
    }

    // Language page: the language in use, the six slots of the page shown
    // in two columns of three (flag and name), the page turners below.
    L_Sel_Lang = new QLabel(TS_Language);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    auto* languages = new QGridLayout;
    languages->setContentsMargins(12, 0, 11, 0);
    languages->setHorizontalSpacing(Flag_Spacing);
    languages->setVerticalSpacing(6);
    for (int k = 0; k < Languages_Per_Page; ++k) {
        const int row = k % 3;
        const int column = k / 3 * 2;
        auto* picture = new Clickable_Label(TS_Language);
        picture->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        picture->setFixedSize(Flag_Size, Flag_Size);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* name = new Keyboard_Clickable_Label(TS_Language);
        name->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        // An empty slot or a missing flag leaves the others where they are.
        for (QWidget* part : {static_cast<QWidget*>(picture), static_cast<QWidget*>(name)}) {
            QSizePolicy policy = part->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            part->setSizePolicy(policy);
        }
        languages->addWidget(picture, row, column);
        languages->addWidget(name, row, column + 1, Qt::AlignLeft | Qt::AlignVCenter);
        const int slot = k + 1;
        connect(picture, &Clickable_Label::clicked, this, [this, slot] { Choose_Language(slot); });
        connect(name, &Clickable_Label::clicked, this, [this, slot] { Choose_Language(slot); });
        I_L[static_cast<std::size_t>(k)] = picture;
        L_L[static_cast<std::size_t>(k)] = name;
    }
    for (int column : {1, 3}) languages->setColumnMinimumWidth(column, Language_Name_Width);
    Btn_Prev = new Image_Button(TS_Language, QStringLiteral("previous"));
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    L_Page_Lang = new QLabel(TS_Language);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    Btn_Next = new Image_Button(TS_Language, QStringLiteral("next"));
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setLayoutDirection(Qt::RightToLeft);  // picture right of the caption
    // A turner hidden on the first or last page keeps its place, so the page
    // number stays in the middle.
    for (QWidget* turner : {Btn_Prev, Btn_Next}) {
        QSizePolicy policy = turner->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        turner->setSizePolicy(policy);
    }
    auto* turners = new QHBoxLayout;
    turners->setSpacing(0);
    turners->addWidget(Btn_Prev);
    turners->addStretch(1);
    turners->addWidget(L_Page_Lang);
    turners->addStretch(1);
    turners->addWidget(Btn_Next);
    auto* language_page = new QVBoxLayout(TS_Language);
    language_page->setContentsMargins(12, 11, 16, 3);
    language_page->setSpacing(0);
    language_page->addWidget(L_Sel_Lang);
    language_page->addSpacing(16);
    language_page->addLayout(languages);
    language_page->addSpacing(8);
    language_page->addLayout(turners);
    language_page->addStretch(1);
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Turn_Language_Page(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Turn_Language_Page(Btn_Next); });

    // Connection page: internet use, and below it, indented, the update
    // options that depend on it.
    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_Update = new QCheckBox(TS_Con_Options);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    Btn_Check_Update = new Image_Button(TS_Con_Options, QStringLiteral("check_update"));
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    LL_Check_Update = new Keyboard_Link_Label(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->setContentsMargins(4, 0, 0, 0);
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->hide();
    auto* update_options = new QVBoxLayout;
    update_options->setContentsMargins(24, 0, 0, 0);
    update_options->setSpacing(12);
    update_options->addWidget(CB_Update, 0, Qt::AlignLeft);
    update_options->addWidget(Btn_Check_Update, 0, Qt::AlignLeft);
    update_options->addSpacing(2);
    update_options->addWidget(LL_Check_Update, 0, Qt::AlignLeft);
    auto* connection_page = new QVBoxLayout(TS_Con_Options);
    connection_page->setContentsMargins(12, 16, 16, 5);
    connection_page->setSpacing(12);
    connection_page->addWidget(CB_En_Con, 0, Qt::AlignLeft);
    connection_page->addLayout(update_options);
    connection_page->addStretch(1);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &Options_Window::Check_For_Update);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &Options_Window::Open_Check_Update_Link);

    // Software settings page.
    CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
    CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
    CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
    CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
    auto* settings_page = new QVBoxLayout(TS_Soft_Settings);
    settings_page->setContentsMargins(12, 16, 16, 5);
    settings_page->setSpacing(4);
    settings_page->addWidget(CB_Soft_Set_Jump_Table, 0, Qt::AlignLeft);
    settings_page->addWidget(CB_DoubleClick_Auto_Size, 0, Qt::AlignLeft);
    settings_page->addStretch(1);

    // Every check box change, also one made by the program, keeps the
    // enabling rule of the connection options.
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &Options_Window::Internet_Use_Toggled);

    std::tie(P_Button, Btn_OK, Btn_Cancel) = Make_OK_Cancel_Panel(this);
    Lay_Out_Button_Panel(P_Button, {Btn_OK, Btn_Cancel});
    connect(Btn_OK, &QPushButton::clicked, this, &Options_Window::Accept);
    Set_Dialog_Buttons(Btn_OK, Btn_Cancel);

    // Title along the top, the pages, the buttons along the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(PC_Options, 1);
    layout->addWidget(P_Button);
    Fix_Size_To_Layout(this);

    Enable_Update_Boxes();
    Apply_Texts();
}

void Options_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(options_slot::Title));
    P_Title->Set_Description(texts_.Text(options_slot::Description));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), texts_.Text(options_slot::Language_Tab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), texts_.Text(options_slot::Connection_Tab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), texts_.Text(options_slot::Settings_Tab));
    Write_Language_Labels();
    Btn_Prev->setText(texts_.Text(options_slot::Previous));
    Btn_Next->setText(texts_.Text(options_slot::Next));
    Set_Check_Box_Text(CB_En_Con, texts_.Text(options_slot::Enable_Internet));
    Set_Check_Box_Text(CB_Update, texts_.Text(options_slot::Check_Update_At_Start));
    Btn_Check_Update->setText(texts_.Text(options_slot::Check_Update));
    Btn_OK->setText(texts_.Text(options_slot::OK));
    Btn_Cancel->setText(texts_.Text(options_slot::Cancel));
    Set_Check_Box_Text(CB_Soft_Set_Jump_Table, texts_.Text(options_slot::Enter_Jumps));
    Set_Check_Box_Text(CB_DoubleClick_Auto_Size, texts_.Text(options_slot::Double_Click_Auto_Size));
    Fit_Title_Area(P_Title);
    for (Image_Button* button : {Btn_Prev, Btn_Next, Btn_OK, Btn_Cancel}) Fit_Caption(button, Panel_Button_Size);
    Fit_Caption(Btn_Check_Update, Check_Update_Size);
}

// The selected language and the page label, always for the language chosen
// and the page shown, so a language switch never leaves a stale page count.
void Options_Window::Write_Language_Labels() {
    Set_Label_Text(L_Sel_Lang, texts_.Text(options_slot::Selected_Language) + language_in_use_);
    Set_Label_Text(L_Page_Lang, texts_.Text(options_slot::Page) + QString::number(language_page_) +
                                    texts_.Text(options_slot::Page_Of) + QString::number(Page_Count()));
}

void Options_Window::Reset_For_Opening() {
    language_in_use_ = workspace_.Current_Settings().language;
    Fill_Language_List();
    Enable_Update_Boxes();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(workspace_.Current_Settings().enable_internet);
    CB_Update->setChecked(workspace_.Current_Settings().enable_update);
    CB_Soft_Set_Jump_Table->setChecked(workspace_.Current_Settings().enable_jump_field_tables);
    CB_DoubleClick_Auto_Size->setChecked(workspace_.Current_Settings().double_click_auto_size);
    // A box already in the stored state sends no change: apply the rule once.
    Enable_Update_Boxes();
}

int Options_Window::Page_Count() const {
    return Language_Page_Count(language_files_.size());
}

void Options_Window::Fill_Language_List() {
    language_files_ = List_Language_Files(workspace_.Language_Dirs());
    language_page_ = 1;
    Show_Language_Page(1);
}

void Options_Window::Show_Language_Page(int page) {
    Write_Language_Labels();
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != Page_Count());

    const qsizetype first = static_cast<qsizetype>(page - 1) * Languages_Per_Page;
    for (int k = 1; k <= Languages_Per_Page; ++k) {
        const qsizetype entry = first + k - 1;
        if (entry >= 0 && entry < language_files_.size()) {
            Show_Slot(k, language_files_.at(entry));
        } else {
            I_L[static_cast<std::size_t>(k - 1)]->hide();
            L_L[static_cast<std::size_t>(k - 1)]->hide();
        }
    }
}

void Options_Window::Show_Slot(int slot, const QString& file_name) {
    Clickable_Label* name_label = L_L[static_cast<std::size_t>(slot - 1)];
    const QString name = Language_Name(file_name);
    Set_Label_Text(name_label, name);
    name_label->show();

    // A missing or unreadable picture leaves only the name.
    const QString flag = Language_Flag_Path(workspace_.Language_Dirs(), name);
    flags_[static_cast<std::size_t>(slot - 1)] = flag.isEmpty() ? QImage() : Load_Flag(flag);
    Draw_Flag(slot);
}

void Options_Window::Draw_Flag(int slot) {
    Clickable_Label* picture = I_L[static_cast<std::size_t>(slot - 1)];
    const QImage& image = flags_[static_cast<std::size_t>(slot - 1)];
    picture->setPixmap(image.isNull() ? QPixmap() : Flag_Pixmap(image, picture->devicePixelRatioF()));
    picture->setVisible(!image.isNull());
}

bool Options_Window::event(QEvent* event) {
    // The flags are drawn for the pixel ratio of the screen that shows the
    // window; it is known for sure once the window shows, and changes when
    // the window moves to another screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) {
        for (int slot = 1; slot <= Languages_Per_Page; ++slot)
            if (!L_L[static_cast<std::size_t>(slot - 1)]->isHidden()) Draw_Flag(slot);
    }
    return Modal_Dialog::event(event);
}

void Options_Window::Turn_Language_Page(QAbstractButton* sender) {
    if (sender == Btn_Next) {
        if (Page_Count() >= language_page_ + 1) ++language_page_;
    } else if (sender == Btn_Prev) {
        if (language_page_ >= 2) --language_page_;
    }
    Show_Language_Page(language_page_);
}

void Options_Window::Choose_Language(int slot) {
    if (slot < 1 || slot > Languages_Per_Page) return;
    const qsizetype entry = static_cast<qsizetype>(language_page_ - 1) * Languages_Per_Page + slot - 1;
    if (entry < 0 || entry >= language_files_.size()) return;  // an empty slot
    const QString chosen = Language_Name(language_files_.at(entry));

    const QString question = texts_.Text(options_slot::Change_Question_From) + language_in_use_ +
                             texts_.Text(options_slot::Change_Question_To) + chosen +
                             texts_.Text(options_slot::Change_Question_End);
    if (!dialogs_.Ask_Yes_No(this, question)) return;

    language_in_use_ = chosen;
    // The setting keeps its value until OK; the open windows take the new
    // texts now.
    Load_Language_Temporarily(texts_, workspace_.Current_Settings().language, chosen, workspace_.Language_Dirs());
    if (change_language_) change_language_();
    Announce_Language_Change();
    Write_Language_Labels();
}

void Options_Window::Internet_Use_Toggled() {
    Enable_Update_Boxes();
}

void Options_Window::Enable_Update_Boxes() {
    // A disabled box keeps its checked state; OK stores that state.
    const bool internet = CB_En_Con->isChecked();
    CB_Update->setEnabled(internet);
    Btn_Check_Update->setEnabled(internet && CB_Update->isChecked() && !version_check_.Is_Running());
}

void Options_Window::Check_For_Update() {
    // Only reachable through the button, which the rule above enables only
    // while both options are on; no request is sent otherwise.
    if (!(CB_En_Con->isChecked() && CB_Update->isChecked())) return;

    // The request runs on a thread of its own: the windows go on, the
    // button waits for the answer.
    if (!version_check_.Start(http_, version_url_, [this](bool newer) { Show_Check_Result(newer); })) return;
    Btn_Check_Update->setEnabled(false);
    setCursor(Qt::BusyCursor);
}

void Options_Window::Show_Check_Result(bool newer) {
    unsetCursor();
    Enable_Update_Boxes();
    // The link takes a click, or Tab and Enter; a plain result is no stop
    // of Tab.
    if (newer) {
        LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(Download_Link_Html(texts_.Text(options_slot::New_Version)));
    } else {
        LL_Check_Update->setTextInteractionFlags(Qt::NoTextInteraction);
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(texts_.Text(options_slot::No_Update));
    }
    LL_Check_Update->adjustSize();
    LL_Check_Update->show();
}

void Options_Window::Open_Check_Update_Link(const QString& link) {
    url_opener_.Open(QUrl(link));
}

void Options_Window::reject() {
    // A language tried on the screen and not confirmed goes back to the
    // stored one: screen and setting agree again.
    const QString stored = workspace_.Current_Settings().language;
    if (language_in_use_ != stored) {
        Load_Language_Temporarily(texts_, stored, stored, workspace_.Language_Dirs());
        language_in_use_ = stored;
        if (change_language_) change_language_();
        Announce_Language_Change();
        Write_Language_Labels();
    }
    Modal_Dialog::reject();
}

void Options_Window::Accept() {
    Settings settings = workspace_.Current_Settings();
    settings.language = language_in_use_;
    settings.enable_internet = CB_En_Con->isChecked();
    settings.enable_update = CB_Update->isChecked();
    settings.enable_jump_field_tables = CB_Soft_Set_Jump_Table->isChecked();
    settings.double_click_auto_size = CB_DoubleClick_Auto_Size->isChecked();
    workspace_.Set_Settings(settings);
    accept();
}

}  // namespace kt
