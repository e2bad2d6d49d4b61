#pragma once

#include "ui/base/modal_dialog.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QDialog>
#include <QListWidget>
#include <QStringList>

namespace kt {

class Text_Table;
class Workspace;

// Open Configuration: lists the configuration folders of PROJECTS; the name
// chosen is left in Chosen_Name for the main window to make active.
class Open_Configuration_Window : public Modal_Dialog {
    Q_OBJECT
public:
    Open_Configuration_Window(Workspace& workspace, Text_Table& texts, QWidget* parent = nullptr);

    void Apply_Texts() override;
    bool Load_For_Opening() override {
        Reset_For_Opening();
        return true;
    }

    // Handlers.
    void Reset_For_Opening();
    void Choose_Listed_Configuration();
    void Load_Existing_Configuration();

    // Index in Configuration_Names of the first name equal to `name` when the letters a-z and
    // A-Z are taken as equal (every other character must match exactly);
    // -1 when there is none.
    int Find_Configuration_Index(const QString& name) const;

    QStringList Configuration_Names;  // configuration folders found at the last opening
    QString Chosen_Name;              // the name chosen; the dialog's result

private:
    Title_Area* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Choose;
    QListWidget* LB_Configurations;
    QWidget* P_Button;
    Image_Button* Btn_OK;
    Image_Button* Btn_Cancel;

    Workspace& workspace_;
    Text_Table& texts_;
};

// Equality of two names with only the ASCII letters folded to one case.
bool Equal_Ignoring_Ascii_Case(const QString& a, const QString& b);

}  // namespace kt
