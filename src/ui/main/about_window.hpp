#pragma once

#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QDialog>

namespace kt {

// About: product description, codes, version and the link to the maker's
// home page. Its texts are fixed English texts, not taken from the table.
class About_Window : public Modal_Dialog {
    Q_OBJECT
public:
    explicit About_Window(Url_Opener& url_opener, QWidget* parent = nullptr);

    void Apply_Texts() override;  // nothing to do: the texts never change
    bool Load_For_Opening() override {
        Reset_For_Opening();
        return true;
    }

    // Handlers.
    void Reset_For_Opening();
    void Open_Maker_Site();

private:
    Clickable_Label* Img_Logo;
    QLabel* L_Product;
    QLabel* L_Description;
    QLabel* L_Code_Caption;
    QLabel* L_Code;
    QLabel* L_Version_Caption;
    QLabel* L_Version;
    QLabel* L_Document_Caption;
    QLabel* L_Document_Code;
    Clickable_Label* L_Maker_Link;
    Image_Button* Btn_Close;

    Url_Opener& url_opener_;
};

}  // namespace kt
