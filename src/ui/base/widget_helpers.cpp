#include "ui/base/widget_helpers.hpp"

#include "core/common/product.hpp"
#include "ui/base/pictures.hpp"
#include "ui/base/window_look.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace kt {

void Place(QWidget* widget, int left, int top) {
    widget->adjustSize();
    widget->move(left, top);
}

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
}

QLabel* Make_Label(QWidget* parent, int left, int top, const QString& text, bool grey, bool bold) {
    auto* label = new QLabel(text, parent);
    if (grey) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Title_Grey());
        label->setPalette(palette);
    }
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    Place(label, left, top);
    return label;
}

void Set_Label_Text(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

QCheckBox* Make_Check_Box(QWidget* parent, int left, int top, bool checked) {
    auto* box = new QCheckBox(parent);
    box->move(left, top);
    box->setChecked(checked);
    return box;
}

void Set_Check_Box_Text(QCheckBox* box, const QString& text) {
    box->setText(text);
    box->adjustSize();
}

QFrame* Make_Outline(QWidget* parent, const QRect& geometry, const QColor& colour) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, colour);
    frame->setPalette(palette);
    frame->setGeometry(geometry);
    return frame;
}

QFrame* Make_Filled_Rect(QWidget* parent, const QRect& geometry, const QColor& colour) {
    auto* frame = new QFrame(parent);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    frame->setGeometry(geometry);
    return frame;
}

namespace {

// The panel along the bottom of a dialog: a shade darker than the window,
// with a line along its top edge.
class Button_Panel final : public QWidget {
public:
    explicit Button_Panel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(240, 238, 224));
        painter.fillRect(QRect(0, 0, width(), 1), QColor(214, 211, 196));
    }
};

}  // namespace

QWidget* Make_Button_Panel(QWidget* dialog) {
    auto* panel = new Button_Panel(dialog);
    panel->setObjectName(QStringLiteral("P_Button"));
    panel->setGeometry(0, dialog->height() - Button_Panel_Height, dialog->width(), Button_Panel_Height);
    panel->setFixedHeight(Button_Panel_Height);
    return panel;
}

Panel_Group_Box::Panel_Group_Box(QWidget* parent) : QGroupBox(parent) {}

void Panel_Group_Box::paintEvent(QPaintEvent* /*event*/) {
    constexpr int Outline_Top = 6;    // the outline's top edge
    constexpr int Title_Left = 8;     // the title's box, from the left edge
    constexpr int Title_Padding = 2;  // left and right of the title text
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QString caption = title();
    const int text_width = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const QRect title_box(Title_Left, 0, text_width + 2 * Title_Padding, metrics.height());

    // The outline, left open where the title sits on it.
    painter.save();
    if (!caption.isEmpty()) {
        QRegion around(rect());
        around -= title_box;
        painter.setClipRegion(around);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(200, 198, 185), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0.5, Outline_Top + 0.5, width() - 1.0, height() - Outline_Top - 1.0), 3, 3);
    painter.restore();

    if (!caption.isEmpty()) {
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(title_box.adjusted(Title_Padding, 0, -Title_Padding, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
    }
}

Title_Area::Title_Area(QWidget* parent) : QWidget(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Title_Grey());

    L_SW_Code = new QLabel(QString::fromLatin1(product::SW_Code), this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    L_SW_Code->setFont(Window_Font(32));
    L_SW_Code->setPalette(palette);
    Place(L_SW_Code, 16, 8);

    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    L_SW_Desc->setFont(Window_Font(11, true));
    L_SW_Desc->setPalette(palette);
    Place(L_SW_Desc, 16, 42);

    setGeometry(0, 0, parent->width(), Height);
    setFixedHeight(Height);
    parent->installEventFilter(this);
    lower();
}

void Title_Area::Set_Description(const QString& text) {
    Set_Label_Text(L_SW_Desc, text);
}

bool Title_Area::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        resize(parentWidget()->width(), Height);
    }
    return QWidget::eventFilter(watched, event);
}

Clickable_Label::Clickable_Label(QWidget* parent, const QString& text) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void Clickable_Label::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

Keyboard_Clickable_Label::Keyboard_Clickable_Label(QWidget* parent, const QString& text)
    : Clickable_Label(parent, text) {
    setFocusPolicy(Qt::StrongFocus);
    // Room for the focus frame around the text.
    setContentsMargins(2, 1, 2, 1);
}

void Keyboard_Clickable_Label::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) emit clicked();
        event->accept();
        return;
    }
    Clickable_Label::keyPressEvent(event);
}

void Keyboard_Clickable_Label::paintEvent(QPaintEvent* event) {
    Clickable_Label::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

Image_Button::Image_Button(QWidget* parent, const QString& icon_name, Kind kind, int icon_size)
    : QPushButton(parent), kind_(kind) {
    setFlat(true);
    setAutoDefault(false);
    setDefault(false);
    setCursor(Qt::PointingHandCursor);
    // Repainted as the mouse comes and goes, for the highlight.
    setAttribute(Qt::WA_Hover, true);
    if (!icon_name.isEmpty()) {
        setIcon(Svg_Icon(icon_name, QSize(icon_size, icon_size)));
        setIconSize(QSize(icon_size, icon_size));
    }
}

int Image_Button::Caption_Room() const {
    const int picture = icon().isNull() ? 0 : iconSize().width() + Icon_Spacing;
    if (kind_ == Kind::Picture_Bare) return width() - picture;
    return width() - 2 * (Border + Padding) - picture;
}

void Image_Button::paintEvent(QPaintEvent* /*event*/) {
    const bool enabled = isEnabled();
    const bool pressed = enabled && isDown();
    const bool hover = enabled && !pressed && underMouse();
    const bool bare = kind_ == Kind::Picture_Bare;

    // Face and outline: light with a beige line at rest (clear for
    // pictures), yellow under the mouse, orange while pressed.
    QColor face = kind_ == Kind::Caption_Left || kind_ == Kind::Caption_Centre ? QColor(253, 252, 246)
                                                                               : QColor(Qt::transparent);
    QColor line = kind_ == Kind::Caption_Left || kind_ == Kind::Caption_Centre ? QColor(206, 203, 186)
                                                                               : QColor(Qt::transparent);
    QColor ink = Text_Dark_Grey();
    if (hover) {
        face = QColor(255, 255, 160);
        line = QColor(222, 196, 90);
    } else if (pressed) {
        face = QColor(255, 128, 0);
        line = QColor(204, 102, 0);
        ink = Qt::white;
    }
    if (!enabled) ink = QColor(160, 160, 160);

    QPainter painter(this);
    if (bare) {
        if (hover || pressed) painter.fillRect(rect(), face);
    } else {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath outer;
        outer.addRoundedRect(QRectF(rect()), 3, 3);
        painter.fillPath(outer, face);
        if (line.alpha() != 0) {
            painter.setPen(QPen(line, Border));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // Content: the picture and the caption side by side, at the left or in
    // the middle of the space inside the border and padding.
    const QRect content =
        bare ? rect() : rect().adjusted(Border + Padding, Border + 2, -(Border + Padding), -(Border + 2));
    const int flags = Qt::TextShowMnemonic | Qt::AlignVCenter | Qt::AlignLeft;
    QRect text_rect = content;
    if (!icon().isNull()) {
        const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatio(), mode, QIcon::Off);
        const int picture_width = qRound(pixmap.width() / pixmap.devicePixelRatio());
        const int picture_height = qRound(pixmap.height() / pixmap.devicePixelRatio());
        int label_width = picture_width;
        if (!text().isEmpty())
            label_width += fontMetrics().boundingRect(content, flags, text()).width() + Icon_Spacing;
        const int left =
            kind_ == Kind::Caption_Left ? content.x() : content.x() + (content.width() - label_width) / 2;
        const QRect picture(left, content.y() + (content.height() - picture_height) / 2, picture_width,
                            picture_height);
        painter.drawPixmap(picture, pixmap);
        text_rect.setLeft(picture.right() + 1 + Icon_Spacing);
    } else if (kind_ != Kind::Caption_Left) {
        text_rect = content;
    }
    if (!text().isEmpty()) {
        painter.setPen(ink);
        const int align = icon().isNull() && kind_ != Kind::Caption_Left ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(text_rect, Qt::TextShowMnemonic | Qt::AlignVCenter | align, text());
    }

    // The focus: a dotted frame inside the border (around the whole face of
    // a bare picture), so Space and Enter visibly go to this button.
    if (hasFocus()) {
        painter.setPen(QPen(Text_Dark_Grey(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bare ? rect().adjusted(0, 0, -1, -1) : rect().adjusted(3, 3, -4, -4));
    }
}

std::tuple<QWidget*, Image_Button*, Image_Button*> Make_OK_Cancel_Panel(QDialog* dialog) {
    QWidget* panel = Make_Button_Panel(dialog);
    auto* ok = new Image_Button(panel, QStringLiteral("ok"));
    ok->setObjectName(QStringLiteral("Btn_OK"));
    auto* cancel = new Image_Button(panel, QStringLiteral("cancel"));
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {panel, ok, cancel};
}

std::tuple<QWidget*, Image_Button*, Image_Button*> Make_OK_Cancel_Row(QDialog* dialog) {
    const auto made = Make_OK_Cancel_Panel(dialog);
    const auto [panel, ok, cancel] = made;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    row->addStretch(1);
    for (Image_Button* button : {ok, cancel}) {
        button->setFixedSize(110, 28);
        row->addWidget(button);
    }
    return made;
}

QVBoxLayout* Lay_Out_Dialog(QWidget* dialog, QWidget* title, QLayout* content, QWidget* panel) {
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    if (content != nullptr) {
        content->setContentsMargins(16, 1, 16, 6);
        layout->addLayout(content, 1);
    }
    if (panel != nullptr) layout->addWidget(panel);
    return layout;
}

}  // namespace kt
