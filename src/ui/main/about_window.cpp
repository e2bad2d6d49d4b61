/*
 * Builds an About dialog whose position and size come from layouts rather than coordinates: the
 * logo over the OK button in a left column, and the product name, description, a caption and value
 * grid of codes and the maker link in a right column. Reset_For_Opening fills the four value
 * labels from the product constants, once from the constructor and again through Load_For_Opening.
 * The logo and the maker link both call Open_Maker_Site, which hands Maker_Home_Url to the
 * injected Url_Opener, while OK accepts the dialog.
 */
#include "ui/main/about_window.hpp"
#include "ui/base/pictures.hpp"
#include "ui/base/dialog_layout.hpp"
#include "ui/base/window_look.hpp"

#include "core/common/product.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace kt {
namespace {

// The logo is square at this size, and OK below it gets the same width, so the left column has one
// width.
constexpr int Logo_Size = 81;
constexpr QSize Close_Button_Size{Logo_Size, 22};
// The texts' column is at least this wide, so that the maker's address
// stands in the bottom right corner apart from the codes.
constexpr int Text_Column_Width = 270;

}  // namespace

About_Window::About_Window(Url_Opener& url_opener, QWidget* parent)
    : Modal_Dialog(parent), url_opener_(url_opener) {
    Apply_Window_Look(this);
    setWindowTitle(QStringLiteral("About..."));

    Img_Logo = new Clickable_Label(this);
    Img_Logo->setObjectName(QStringLiteral("Img_Logo"));
    Img_Logo->setFixedSize(Logo_Size, Logo_Size);
    Img_Logo->setScaledContents(true);
    Img_Logo->setPixmap(Svg_Pixmap(QStringLiteral("product"), QSize(Logo_Size, Logo_Size)));
    connect(Img_Logo, &Clickable_Label::clicked, this, &About_Window::Open_Maker_Site);

    Btn_Close = new Image_Button(this, QString());
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("OK"));
    Fit_Caption(Btn_Close, Close_Button_Size);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    // OK fills both roles, so Enter and Escape both end the dialog through accept.
    Set_Dialog_Buttons(Btn_Close, Btn_Close);

    L_Product = new QLabel(QStringLiteral("Software Zelkor "), this);
    L_Product->setObjectName(QStringLiteral("L_Product"));
    L_Product->setFont(Window_Font(13, true));
    L_Description = new QLabel(this);
    L_Description->setObjectName(QStringLiteral("L_Description"));
    L_Code_Caption = new QLabel(QStringLiteral("Software Code : "), this);
    L_Code_Caption->setObjectName(QStringLiteral("L_Code_Caption"));
    L_Code = new QLabel(this);
    L_Code->setObjectName(QStringLiteral("L_Code"));
    L_Version_Caption = new QLabel(QStringLiteral("Version :"), this);
    L_Version_Caption->setObjectName(QStringLiteral("L_Version_Caption"));
    L_Version = new QLabel(this);
    L_Version->setObjectName(QStringLiteral("L_Version"));
    L_Document_Caption = new QLabel(QStringLiteral("Document Code :"), this);
    L_Document_Caption->setObjectName(QStringLiteral("L_Document_Caption"));
    L_Document_Code = new QLabel(this);
    L_Document_Code->setObjectName(QStringLiteral("L_Document_Code"));

    // Connected through Clickable_Label::clicked and stored in a Clickable_Label field, so this
    // type has to derive from Clickable_Label.
    L_Maker_Link = new Keyboard_Clickable_Label(this, QString::fromLatin1(product::Maker_Domain));
    L_Maker_Link->setObjectName(QStringLiteral("L_Maker_Link"));
    QFont link_font = Window_Font();
    link_font.setUnderline(true);
    L_Maker_Link->setFont(link_font);
    QPalette blue = L_Maker_Link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    L_Maker_Link->setPalette(blue);
    connect(L_Maker_Link, &Clickable_Label::clicked, this, &About_Window::Open_Maker_Site);

    // The logo with OK below it at the left; the product, its codes and the
    // maker's address at the right.
    auto* logo = new QVBoxLayout;
    // Ten pixels between logo and OK, then 7 below OK on top of the outer bottom margin of 4.
    logo->setSpacing(10);
    logo->addWidget(Img_Logo);
    logo->addWidget(Btn_Close);
    logo->addSpacing(7);
    auto* codes = new QGridLayout;
    codes->setHorizontalSpacing(16);
    codes->setVerticalSpacing(2);
    // Each pair becomes one grid row, caption in column 0 and value in column 1, so a new code
    // line needs only a new pair here.
    const std::initializer_list<std::pair<QLabel*, QLabel*>> rows{
        {L_Code_Caption, L_Code}, {L_Version_Caption, L_Version}, {L_Document_Caption, L_Document_Code}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        codes->addWidget(caption, row, 0);
        codes->addWidget(value, row, 1);
        ++row;
    }
    // Only the value column stretches, so the captions keep their natural width and the values all
    // start at one x.
    codes->setColumnStretch(1, 1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStrut(Text_Column_Width);
    texts->addWidget(L_Product);
    texts->addWidget(L_Description);
    texts->addSpacing(9);
    texts->addLayout(codes);
    // The stretch takes any spare height, pushing the maker link to the bottom edge, where the
    // flag below keeps it at the right.
    texts->addStretch(1);
    texts->addWidget(L_Maker_Link, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    // Left 32 and top 24 put the logo's corner at (32, 24); the right margin of 8 keeps the link 8
    // px from the window's edge.
    layout->setContentsMargins(32, 24, 8, 4);
    layout->setSpacing(15);
    layout->addLayout(logo);
    // Stretch 1 gives any extra width to the text column, never to the logo column.
    layout->addLayout(texts, 1);
    // Comes after every widget and sublayout has been added, so the size it fixes takes all of
    // them into account.
    Fix_Size_To_Layout(this);

    Reset_For_Opening();
}

void About_Window::Apply_Texts() {}

void About_Window::Reset_For_Opening() {
    Set_Label_Text(L_Description, QString::fromLatin1(product::SW_Desc));
    Set_Label_Text(L_Code, QString::fromLatin1(product::SW_Code));
    Set_Label_Text(L_Version, QString::fromLatin1(product::SW_Version));
    Set_Label_Text(L_Document_Code, QString::fromLatin1(product::Document_Code));
}

void About_Window::Open_Maker_Site() {
    // Opens Maker_Home_Url, not the Maker_Domain text that the link shows.
    url_opener_.Open(QUrl(QString::fromLatin1(product::Maker_Home_Url)));
}

}  // namespace kt
