#include "ui/base/window_look.hpp"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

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

namespace {

// The platform's style, with the focus frame of check boxes, radio buttons
// and cells drawn whenever they have the focus: by default it shows only
// once the keyboard has moved the focus, so a user who clicked and then
// typed could not see where the keys went.
class Focus_Frame_Style final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect && option != nullptr && !(option->state & State_KeyboardFocusChange)) {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
                QStyleOptionFocusRect shown = *frame;
                shown.state |= State_KeyboardFocusChange;
                QProxyStyle::drawPrimitive(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

void Apply_Window_Look(QWidget* window) {
    // The program's style, set once with its first window.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        dynamic_cast<Focus_Frame_Style*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new Focus_Frame_Style(QApplication::style()->name()));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background_Color());
    palette.setColor(QPalette::WindowText, Text_Dark_Grey());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(Window_Font());
}

}  // namespace kt
