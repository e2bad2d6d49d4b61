#include "ui/base/window_look.hpp"

#include <QPalette>

namespace kt {

QColor Background_Color() {
    return QColor(248, 247, 237);
}
QColor Title_Grey() {
    return QColor(128, 128, 128);
}
QColor Text_Dark_Grey() {
    return QColor(51, 51, 51);
}

QFont Window_Font(int pixel_size, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Bitstream Vera Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

void Apply_Window_Look(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background_Color());
    palette.setColor(QPalette::WindowText, Text_Dark_Grey());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(Window_Font());
}

}  // namespace kt
