#include "ui/main/about_window.hpp"
#include "ui/base/pictures.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/common/product.hpp"

#include <QUrl>

namespace kt {
namespace {

constexpr int About_Client_Width = 406;
constexpr int About_Client_Height = 148;

}  // namespace

About_Window::About_Window(Url_Opener& url_opener, QWidget* parent)
    : Modal_Dialog(parent), url_opener_(url_opener) {
    Apply_Window_Look(this);
    Set_Fixed_Client_Size(this, About_Client_Width, About_Client_Height);
    setWindowTitle(QStringLiteral("About..."));

    Img_Logo = new Clickable_Label(this);
    Img_Logo->setObjectName(QStringLiteral("Img_Logo"));
    Place(Img_Logo, 32, 24, 81, 81);
    Img_Logo->setScaledContents(true);
    Img_Logo->setPixmap(Svg_Pixmap(QStringLiteral("product"), QSize(81, 81)));
    connect(Img_Logo, &Clickable_Label::clicked, this, &About_Window::Open_Maker_Site);

    L_Product = Make_Label(this, 128, 24);
    L_Product->setObjectName(QStringLiteral("L_Product"));
    L_Product->setFont(Window_Font(13, true));
    Set_Label_Text(L_Product, QStringLiteral("Software Zelkor "));
    L_Description = Make_Label(this, 128, 39);
    L_Description->setObjectName(QStringLiteral("L_Description"));
    L_Code_Caption = Make_Label(this, 128, 62, QStringLiteral("Software Code : "));
    L_Code_Caption->setObjectName(QStringLiteral("L_Code_Caption"));
    L_Code = Make_Label(this, 240, 62);
    L_Code->setObjectName(QStringLiteral("L_Code"));
    L_Version_Caption = Make_Label(this, 128, 77, QStringLiteral("Version :"));
    L_Version_Caption->setObjectName(QStringLiteral("L_Version_Caption"));
    L_Version = Make_Label(this, 240, 77);
    L_Version->setObjectName(QStringLiteral("L_Version"));
    L_Document_Caption = Make_Label(this, 128, 93, QStringLiteral("Document Code :"));
    L_Document_Caption->setObjectName(QStringLiteral("L_Document_Caption"));
    L_Document_Code = Make_Label(this, 240, 93);
    L_Document_Code->setObjectName(QStringLiteral("L_Document_Code"));

    L_Maker_Link = new Clickable_Label(this, QString::fromLatin1(product::Maker_Domain));
    L_Maker_Link->setObjectName(QStringLiteral("L_Maker_Link"));
    QFont link_font = Window_Font();
    link_font.setUnderline(true);
    L_Maker_Link->setFont(link_font);
    QPalette blue = L_Maker_Link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    L_Maker_Link->setPalette(blue);
    Place(L_Maker_Link, 297, 131);
    // The whole address stays inside the window, however long it is.
    if (L_Maker_Link->geometry().right() > About_Client_Width - 8)
        L_Maker_Link->move(About_Client_Width - 8 - L_Maker_Link->width(), L_Maker_Link->y());
    connect(L_Maker_Link, &Clickable_Label::clicked, this, &About_Window::Open_Maker_Site);

    Btn_Close = new Image_Button(this, QString());
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("OK"));
    Place(Btn_Close, 32, 115, 81, 22);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

    Reset_For_Opening();
}

void About_Window::Apply_Texts() {}

void About_Window::Reset_For_Opening() {
    Set_Label_Text(L_Description, QString::fromLatin1(product::SW_Desc));
    Set_Label_Text(L_Code, QString::fromLatin1(product::SW_Code));
    Set_Label_Text(L_Version, QString::fromLatin1(product::SW_Version));
    Set_Label_Text(L_Document_Code, QString::fromLatin1(product::Document_Code));
    setFixedSize(About_Client_Width, About_Client_Height);
}

void About_Window::Open_Maker_Site() {
    url_opener_.Open(QUrl(QString::fromLatin1(product::Maker_Home_Url)));
}

}  // namespace kt
