#pragma once

#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/window_style.hpp"

#include <QDialog>

namespace kt {

// About: product description, codes, version and the link to the maker's
// home page. Its texts are fixed English texts, not taken from the table.
class TFAbout : public Modal_Dialog {
    Q_OBJECT
public:
    explicit TFAbout(Url_Opener& url_opener, QWidget* parent = nullptr);

    void Set_Lang() override;  // nothing to do: the texts never change
    bool Load_For_Opening() override {
        FormShow();
        return true;
    }

    // Handlers.
    void FormShow();
    void Label4Click();

    Clickable_Label* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label3;
    QLabel* Label10;
    QLabel* Label8;
    QLabel* Label12;
    Clickable_Label* Label4;
    Image_Button* LbButton1;

private:
    Url_Opener& url_opener_;
};

}  // namespace kt
