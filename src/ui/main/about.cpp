/*
 * Builds a fixed-size About dialog by placing each label and the OK button at absolute coordinates
 * inside a 406 by 148 client area. The constructor creates the widgets and calls FormShow, which
 * fills the description, code, version and document-code labels from the product constants;
 * Load_For_Opening calls FormShow again at each opening.
 */
#include "ui/main/about.hpp"

#include "core/common/product.hpp"

#include <QUrl>

namespace kt {
namespace {

// Client area in pixels; the link's edge check and both size calls in this file use these two
// values.
constexpr int Client_Width = 406;
constexpr int Client_Height = 148;

}  // namespace

TFAbout::TFAbout(Url_Opener& url_opener, QWidget* parent) : Modal_Dialog(parent), url_opener_(url_opener) {
    Apply_Window_Look(this);
    Set_Fixed_Client_Size(this, Client_Width, Client_Height);
    setWindowTitle(QStringLiteral("About..."));

    Image2 = new Clickable_Label(this);
    Place(Image2, 32, 24, 81, 81);
    Image2->setScaledContents(true);
    Image2->setPixmap(Svg_Pixmap(QStringLiteral("product"), QSize(81, 81)));
    // The logo and the maker link both run Label4Click, so either one opens the same page.
    connect(Image2, &Clickable_Label::clicked, this, &TFAbout::Label4Click);

    Label1 = Make_Label(this, 128, 24);
    Label1->setFont(Window_Font(13, true));
    Set_Label_Text(Label1, QStringLiteral("Software Zelkor "));
    Label2 = Make_Label(this, 128, 39);
    Label6 = Make_Label(this, 128, 62, QStringLiteral("Software Code : "));
    Label9 = Make_Label(this, 240, 62);
    Label3 = Make_Label(this, 128, 77, QStringLiteral("Version :"));
    Label10 = Make_Label(this, 240, 77);
    Label8 = Make_Label(this, 128, 93, QStringLiteral("Document Code :"));
    Label12 = Make_Label(this, 240, 93);

    Label4 = new Clickable_Label(this, QString::fromLatin1(product::Maker_Domain));
    QFont link_font = Window_Font();
    link_font.setUnderline(true);
    Label4->setFont(link_font);
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label4->setPalette(blue);
    // Placed at x 297 first; if its text makes it 150 px wide, right() is 446, past 398, and the
    // check below moves it to x 248.
    Place(Label4, 297, 131);
    // The whole address stays inside the window, however long it is.
    if (Label4->geometry().right() > Client_Width - 8)
        Label4->move(Client_Width - 8 - Label4->width(), Label4->y());
    connect(Label4, &Clickable_Label::clicked, this, &TFAbout::Label4Click);

    LbButton1 = new Image_Button(this, QString());
    LbButton1->setText(QStringLiteral("OK"));
    Place(LbButton1, 32, 115, 81, 22);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    FormShow();
}

void TFAbout::Set_Lang() {}

void TFAbout::FormShow() {
    Set_Label_Text(Label2, QString::fromLatin1(product::SW_Desc));
    Set_Label_Text(Label9, QString::fromLatin1(product::SW_Code));
    Set_Label_Text(Label10, QString::fromLatin1(product::SW_Version));
    Set_Label_Text(Label12, QString::fromLatin1(product::Document_Code));
    // Fixes the size again at every opening, to the same 406 by 148 the constructor set.
    setFixedSize(Client_Width, Client_Height);
}

void TFAbout::Label4Click() {
    // The link shows Maker_Domain, but the click opens Maker_Home_Url, a separate constant.
    url_opener_.Open(QUrl(QString::fromLatin1(product::Maker_Home_Url)));
}

}  // namespace kt
