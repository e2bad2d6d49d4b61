#include "ui/base/status_label.hpp"

#include <QApplication>
#include <QPalette>

namespace kt {

Status_Label::Status_Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void Status_Label::Set_Status(const QString& text) {
    full_text_ = text;
    Elide();
}

void Status_Label::Elide() {
    const int room = contentsRect().width();
    setText(room > 0 ? fontMetrics().elidedText(full_text_, Qt::ElideRight, room) : full_text_);
}

void Status_Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void Status_Label::Show_As_Problem(bool problem) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     problem ? QColor(190, 30, 30) : QApplication::palette(this).color(QPalette::WindowText));
    setPalette(colours);
}

}  // namespace kt
