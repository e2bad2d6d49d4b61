#pragma once

#include "ui/base/modal_dialog.hpp"
#include "ui/base/window_style.hpp"

#include <QDialog>
#include <QListWidget>
#include <QStringList>

namespace kt {

class Text_Table;
class Workspace;

// Open Configuration: lists the configuration folders of PROJECTS; the name
// chosen is left in Name_Conf for the main window to make active.
class TFOpenConf : public Modal_Dialog {
    Q_OBJECT
public:
    TFOpenConf(Workspace& workspace, Text_Table& texts, QWidget* parent = nullptr);

    void Set_Lang() override;
    bool Load_For_Opening() override {
        FormShow();
        return true;
    }

    // Handlers.
    void FormShow();
    void ListBox1Click();
    void Load_Existing_Configuration();

    // Index in SL of the first name equal to `name` when the letters a-z and
    // A-Z are taken as equal (every other character must match exactly);
    // -1 when there is none.
    int Search_Open_Conf(const QString& name) const;

    QStringList SL;     // configuration folders found at the last opening
    QString Name_Conf;  // the name chosen; the dialog's result

    Title_Area* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QWidget* P_Button;
    Image_Button* Btn_OK;
    Image_Button* Btn_Cancel;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Workspace& workspace_;
    Text_Table& texts_;
};

// Equality of two names with only the ASCII letters folded to one case.
bool Equal_Ignoring_Ascii_Case(const QString& a, const QString& b);

}  // namespace kt
