#include "ui/tables/frame_panel_button.hpp"

#include "ui/base/window_look.hpp"

namespace kt {

Image_Button* Add_Panel_Button(QWidget& panel, const char* name, const char* icon, const QRect& place,
                               Image_Button::Kind kind) {
    auto* button = new Image_Button(&panel, QString::fromLatin1(icon), kind);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(Window_Font(11));
    Place(button, place.left(), place.top(), place.width(), place.height());
    return button;
}

void Set_Panel_Button_Texts(Image_Button& button, const QString& text, const QString& hint) {
    button.setText(text);
    button.setAccessibleDescription(hint);
    button.Set_Hint(hint);
}

}  // namespace kt
