#pragma once

#include "core/online/http_client.hpp"
#include "core/online/version_check.hpp"
#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>
#include <QUrl>

#include <array>
#include <functional>

namespace kt {

class Text_Table;
class Workspace;

// Software Options: the user-interface language (chosen from the language
// files, switched at once), internet use and update checks with a check on
// demand, and two behaviours of the table grids. The settings record
// changes only on OK; the caller then saves it and sets its update timer.
class Options_Window : public Modal_Dialog {
    Q_OBJECT
public:
    // `change_language` runs after a confirmed language choice, before every
    // window made so far takes the new texts (Announce_Language_Change).
    Options_Window(Workspace& workspace, Text_Table& texts, Dialogs& dialogs, Url_Opener& url_opener,
                   Http_Client& http, std::function<void()> change_language, QWidget* parent = nullptr);

    void Apply_Texts() override;
    bool Load_For_Opening() override {
        Reset_For_Opening();
        return true;
    }

    // Where the on-demand check asks; the maker's version service unless
    // changed.
    void Set_Version_Url(const QUrl& url) { version_url_ = url; }

    // Handlers.
    void Reset_For_Opening();
    void Fill_Language_List();
    void Show_Language_Page(int page);
    void Turn_Language_Page(QAbstractButton* sender);
    void Choose_Language(int slot);  // slot 1..6 of the page shown
    void Internet_Use_Toggled();
    void Enable_Update_Boxes();
    void Check_For_Update();
    void Open_Check_Update_Link(const QString& link);
    void Accept();
    // Cancel, Escape and the close box: a language switched to and not
    // confirmed is switched back.
    void reject() override;
    bool Version_Check_Running() const { return version_check_.Is_Running(); }

    int Page_Count() const;

    const QStringList& Language_Files() const { return language_files_; }  // file names, sorted
    int Language_Page() const { return language_page_; }
    const QString& Language_In_Use() const { return language_in_use_; }

protected:
    bool event(QEvent* event) override;

private:
    // Controls.
    Title_Area* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    std::array<Clickable_Label*, 6> I_L{};  // slot pictures I_L1..I_L6
    std::array<Clickable_Label*, 6> L_L{};  // slot names L_L1..L_L6
    Image_Button* Btn_Prev;
    QLabel* L_Page_Lang;
    Image_Button* Btn_Next;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    Image_Button* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    QWidget* P_Button;
    Image_Button* Btn_OK;
    Image_Button* Btn_Cancel;

    void Write_Language_Labels();
    void Show_Slot(int slot, const QString& file_name);
    void Draw_Flag(int slot);
    void Show_Check_Result(bool newer);

    std::array<QImage, 6> flags_;  // the flags of the slots shown, as read

    QStringList language_files_;
    int language_page_ = 1;
    QString language_in_use_;

    Workspace& workspace_;
    Text_Table& texts_;
    Dialogs& dialogs_;
    Url_Opener& url_opener_;
    Http_Client& http_;
    std::function<void()> change_language_;
    QUrl version_url_;
    Background_Version_Check version_check_;
};

}  // namespace kt
