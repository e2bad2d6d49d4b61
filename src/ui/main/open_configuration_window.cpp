/*
 * Shows the folders found in the projects directory as a single-choice list and keeps the
 * highlighted name in Chosen_Name, which is the dialog's result. Each opening goes through
 * Reset_For_Opening: it reloads Configuration_Names from disk, refills the list with its signals
 * blocked, then selects the active configuration or else the first entry. After that, every change
 * of the current row is copied into Chosen_Name by Choose_Listed_Configuration. OK, Enter or a
 * double click accept the dialog with that name.
 */
#include "ui/main/open_configuration_window.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/control_texts.hpp"

#include <QDir>
#include <QSignalBlocker>

namespace kt {

namespace open_slot = text_slot::open_configuration;
namespace {

constexpr int Open_Configuration_Client_Width = 377;
constexpr int Open_Configuration_Client_Height = 351;

// Only the code points of 'A' to 'Z' are shifted down to lower case, so 'Q' (0x51) becomes 0x51 -
// 0x41 + 0x61 = 0x71, 'q'. Accented and other letters are returned unchanged.
QChar Fold_Ascii(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u - u'A' + u'a')) : c;
}

}  // namespace

bool Equal_Ignoring_Ascii_Case(const QString& a, const QString& b) {
    // Names of different lengths can never match, so the loop only runs over equal-length pairs.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Fold_Ascii(a[i]) != Fold_Ascii(b[i])) return false;
    return true;
}

Open_Configuration_Window::Open_Configuration_Window(Workspace& workspace, Text_Table& texts, QWidget* parent)
    : Modal_Dialog(parent), workspace_(workspace), texts_(texts) {
    Apply_Window_Look(this);
    Set_Resizable_Client_Size(this, Open_Configuration_Client_Width, Open_Configuration_Client_Height);
    setMinimumSize(260, 200);

    P_Title = new Title_Area(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;
    L_Choose = new QLabel(this);
    L_Choose->setObjectName(QStringLiteral("L_Choose"));
    L_Choose->setFixedHeight(24);
    L_Choose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LB_Configurations = new QListWidget(this);
    LB_Configurations->setObjectName(QStringLiteral("LB_Configurations"));
    LB_Configurations->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_Configurations->setSortingEnabled(false);
    connect(LB_Configurations, &QListWidget::currentRowChanged, this,
            &Open_Configuration_Window::Choose_Listed_Configuration);

    std::tie(P_Button, Btn_OK, Btn_Cancel) = Make_OK_Cancel_Row(this);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the list, or a double click on a configuration, opens the
    // highlighted one; Escape cancels.
    Set_Dialog_Buttons(Btn_OK, Btn_Cancel);
    // The clicked item is made current first, so Chosen_Name holds that item before OK accepts the
    // dialog.
    connect(LB_Configurations, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        LB_Configurations->setCurrentItem(item);
        Btn_OK->click();
    });

    // The list takes the room the window is given; the buttons stay at the
    // right end of their panel.
    auto* content = new QVBoxLayout;
    content->setSpacing(0);
    content->addWidget(L_Choose);
    content->addWidget(LB_Configurations, 1);
    Lay_Out_Dialog(this, P_Title, content, P_Button);
    // This sets the starting size only; the layout then stretches the list when the window is
    // resized.
    resize(Open_Configuration_Client_Width, Open_Configuration_Client_Height);
    Apply_Texts();
}

void Open_Configuration_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(open_slot::Title));
    Set_Texts(texts_, {{P_Title, open_slot::Description},
                       {L_Choose, open_slot::List_Label},
                       {Btn_OK, open_slot::OK},
                       {Btn_Cancel, open_slot::Cancel}});
    Set_Hints(texts_, {{LB_Configurations, open_slot::List_Hint},
                       {Btn_OK, open_slot::OK_Hint},
                       {Btn_Cancel, open_slot::Cancel_Hint}});
}

void Open_Configuration_Window::Load_Existing_Configuration() {
    Configuration_Names.clear();
    // Without a projects directory the list stays empty.
    if (workspace_.Projects_Dir().isEmpty()) return;
    // Every folder is listed, those whose names start with "." included:
    // New accepts such names, so each configuration it makes can be chosen
    // again here. Files are left out; a folder counts whatever it holds.
    Configuration_Names =
        QDir(workspace_.Projects_Dir())
            .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

int Open_Configuration_Window::Find_Configuration_Index(const QString& name) const {
    for (qsizetype i = 0; i < Configuration_Names.size(); ++i)
        if (Equal_Ignoring_Ascii_Case(Configuration_Names[i], name)) return static_cast<int>(i);
    return -1;
}

void Open_Configuration_Window::Reset_For_Opening() {
    Load_Existing_Configuration();
    {
        // The blocker keeps clear() and addItems() from reaching Choose_Listed_Configuration while
        // the list is half built. Its scope ends before setCurrentRow, so the final selection does
        // reach the handler.
        const QSignalBlocker block(LB_Configurations);
        LB_Configurations->clear();
        LB_Configurations->addItems(Configuration_Names);
    }

    QString active;
    if (workspace_.Has_Active_Configuration()) active = workspace_.Active_Conf_Name();

    // With the names {"Alpha", "beta"} and the active name "BETA", the row is 1. With the active
    // name "gamma" there is no match, so the row falls back to 0.
    int row = Find_Configuration_Index(active);
    if (row < 0 && !Configuration_Names.isEmpty()) row = 0;
    if (row >= 0) {
        LB_Configurations->setCurrentRow(row);
        Chosen_Name = Configuration_Names[row];
    }
    // With an empty list Chosen_Name keeps the name chosen the last time.
}

void Open_Configuration_Window::Choose_Listed_Configuration() {
    // With no current item, for example in an empty list, Chosen_Name is left unchanged.
    if (QListWidgetItem* item = LB_Configurations->currentItem()) Chosen_Name = item->text();
}

}  // namespace kt
