#pragma once

#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QDialog>
#include <QLineEdit>

namespace kt {

class Text_Table;
class Workspace;

// Create New Configuration: makes the folder PROJECTS/<name> with an empty
// "bin" folder and makes it the active configuration.
class New_Project_Window : public Modal_Dialog {
    Q_OBJECT
public:
    New_Project_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, QWidget* parent = nullptr);

    void Apply_Texts() override;
    bool Load_For_Opening() override {
        Reset_For_Opening();
        return true;
    }

    // Handlers.
    void Reset_For_Opening();
    void Accept();

private:
    Title_Area* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Name;
    QLineEdit* E_New_Proj;
    QWidget* P_Button;
    Image_Button* Btn_OK;
    Image_Button* Btn_Cancel;

    Workspace& workspace_;
    Text_Table& texts_;
    Dialogs& dialogs_;
};

}  // namespace kt
