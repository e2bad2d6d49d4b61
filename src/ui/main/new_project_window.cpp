#include "ui/main/new_project_window.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/path_name.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/control_texts.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt {

namespace new_slot = text_slot::new_project;
namespace {

constexpr int New_Project_Client_Width = 331;
constexpr int New_Project_Client_Height = 162;

enum class Existing { None, Folder, Other };

// What already stands in `projects_dir` under `name`, comparing names
// without regard to letter case: configurations were made on a file system
// that ignores case, so Plant and plant can't both exist.
Existing Find_Existing(const QString& projects_dir, const QString& name) {
    const QFileInfoList entries =
        QDir(projects_dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    Existing found = Existing::None;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) != 0) continue;
        if (entry.isDir()) return Existing::Folder;
        found = Existing::Other;
    }
    return found;
}

}  // namespace

New_Project_Window::New_Project_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, QWidget* parent)
    : Modal_Dialog(parent), workspace_(workspace), texts_(texts), dialogs_(dialogs) {
    Apply_Window_Look(this);
    Set_Fixed_Client_Size(this, New_Project_Client_Width, New_Project_Client_Height);

    P_Title = new Title_Area(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;
    L_Name = new QLabel(this);
    L_Name->setObjectName(QStringLiteral("L_Name"));
    // The caption's line is 24 px, its text at the top, as in every window.
    L_Name->setFixedHeight(24);
    L_Name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setFixedHeight(21);

    std::tie(P_Button, Btn_OK, Btn_Cancel) = Make_OK_Cancel_Row(this);
    connect(Btn_OK, &QPushButton::clicked, this, &New_Project_Window::Accept);
    // Enter in the name (or on OK) accepts it; Escape cancels.
    Set_Dialog_Buttons(Btn_OK, Btn_Cancel);

    auto* content = new QVBoxLayout;
    content->setSpacing(0);
    content->addWidget(L_Name);
    content->addWidget(E_New_Proj);
    content->addStretch(1);
    Lay_Out_Dialog(this, P_Title, content, P_Button);
    Apply_Texts();
}

void New_Project_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(new_slot::Title));
    Set_Texts(texts_, {{P_Title, new_slot::Description},
                       {L_Name, new_slot::Name_Label},
                       {Btn_OK, new_slot::OK},
                       {Btn_Cancel, new_slot::Cancel}});
    Set_Hints(
        texts_,
        {{E_New_Proj, new_slot::Name_Hint}, {Btn_OK, new_slot::OK_Hint}, {Btn_Cancel, new_slot::Cancel_Hint}});
}

void New_Project_Window::Reset_For_Opening() {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void New_Project_Window::Accept() {
    // The name is taken as typed: a name of blanks is a name.
    const QString name = E_New_Proj->text();
    if (name.isEmpty()) {
        dialogs_.Error(this, texts_.Text(new_slot::Name_Empty));
        return;
    }
    // A control character (a pasted line break, a tab) would not read back
    // from the settings and the update job as it was written.
    if (Has_Control_Character(name)) {
        dialogs_.Error(this, texts_.Text(new_slot::Control_Characters));
        return;
    }
    // Only one plain folder name is accepted, so the new folder can only be
    // made directly inside PROJECTS.
    if (!Is_Plain_Component(name)) {
        dialogs_.Error(this, texts_.Text(new_slot::Name_Not_Valid));
        return;
    }
    switch (Find_Existing(workspace_.Projects_Dir(), name)) {
        case Existing::Folder:
            dialogs_.Error(this, texts_.Text(new_slot::Folder_Exists));
            return;
        case Existing::Other:
            dialogs_.Error(this, texts_.Text(new_slot::Name_Not_Valid));
            return;
        case Existing::None:
            break;
    }
    QDir projects(workspace_.Projects_Dir());
    if (workspace_.Projects_Dir().isEmpty() || !projects.exists() || !projects.mkdir(name)) {
        dialogs_.Error(this, texts_.Text(new_slot::Name_Not_Valid));
        return;
    }
    workspace_.Set_Active_Configuration(name);
    // The compiler writes its images here; a failure shows up there.
    (void)QDir().mkdir(workspace_.Active_Configuration().Bin);
    accept();
}

}  // namespace kt
