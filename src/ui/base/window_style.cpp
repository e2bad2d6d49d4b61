#include "ui/base/window_style.hpp"

#include "core/common/product.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

#include <algorithm>

// Registers the icons compiled into this library; must sit outside any
// namespace.
static void Register_Icons()
{
    Q_INIT_RESOURCE(icons);
}

namespace kt {

QColor Background_Color() { return QColor(248, 247, 237); }
QColor Title_Grey() { return QColor(128, 128, 128); }
QColor Text_Dark_Grey() { return QColor(51, 51, 51); }

QFont Window_Font(int pixel_size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Bitstream Vera Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

void Apply_Window_Look(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background_Color());
    palette.setColor(QPalette::WindowText, Text_Dark_Grey());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(Window_Font());
}

void Set_Fixed_Client_Size(QWidget* window, int width, int height)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(width, height);
}

void Set_Resizable_Client_Size(QWidget* window, int width, int height)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->resize(width, height);
}

void Center_On_Screen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    int left = area.left() + (area.width() - frame.width()) / 2;
    int top = area.top() + (area.height() - frame.height()) / 2;
    if (top < area.top()) top = area.top();
    if (left < area.left()) left = area.left();
    window->move(left, top);
}

void Place(QWidget* widget, int left, int top)
{
    widget->adjustSize();
    widget->move(left, top);
}

void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
}

QLabel* Make_Label(QWidget* parent, int left, int top, const QString& text, bool grey, bool bold)
{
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

void Set_Label_Text(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

QIcon Svg_Icon(const QString& name)
{
    static const bool registered = (Register_Icons(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QPixmap Svg_Pixmap(const QString& name, const QSize& size)
{
    return Svg_Icon(name).pixmap(size);
}

QWidget* Make_Button_Panel(QWidget* dialog)
{
    auto* panel = new QWidget(dialog);
    panel->setObjectName(QStringLiteral("P_Button"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral(
        "QWidget#P_Button { background: rgb(240, 238, 224); border-top: 1px solid rgb(214, 211, 196); }"));
    panel->setGeometry(0, dialog->height() - Button_Panel_Height, dialog->width(), Button_Panel_Height);
    return panel;
}

Title_Area::Title_Area(QWidget* parent) : QWidget(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Title_Grey());

    L_SW_Code = new QLabel(QString::fromLatin1(product::SW_Code), this);
    L_SW_Code->setFont(Window_Font(32));
    L_SW_Code->setPalette(palette);
    Place(L_SW_Code, 16, 8);

    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setFont(Window_Font(11, true));
    L_SW_Desc->setPalette(palette);
    Place(L_SW_Desc, 16, 42);

    setGeometry(0, 0, parent->width(), Height);
    parent->installEventFilter(this);
    lower();
}

void Title_Area::Set_Description(const QString& text)
{
    Set_Label_Text(L_SW_Desc, text);
}

bool Title_Area::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        resize(parentWidget()->width(), Height);
    }
    return QWidget::eventFilter(watched, event);
}

Clickable_Label::Clickable_Label(QWidget* parent, const QString& text) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void Clickable_Label::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

namespace {

QString Button_Style(Image_Button::Kind kind)
{
    const bool picture_only = kind == Image_Button::Kind::Picture_Only;
    const QString align = kind == Image_Button::Kind::Caption_Left ? QStringLiteral("left")
                                                                   : QStringLiteral("center");
    const QString border = QStringLiteral("%1px solid ").arg(Image_Button::Border) +
                           (picture_only ? QStringLiteral("transparent")
                                         : QStringLiteral("rgb(206, 203, 186)"));
    const QString background = picture_only ? QStringLiteral("transparent")
                                            : QStringLiteral("rgb(253, 252, 246)");
    return QStringLiteral(
               "QPushButton { border: %1; border-radius: 3px; background: %2;"
               " color: rgb(51, 51, 51); padding: 2px %4px; text-align: %3; }"
               "QPushButton:hover { background: rgb(255, 255, 160); border: 1px solid rgb(222, 196, 90); }"
               "QPushButton:pressed { background: rgb(255, 128, 0); border: 1px solid rgb(204, 102, 0);"
               " color: white; }"
               "QPushButton:disabled { color: rgb(160, 160, 160); }")
        .arg(border, background, align)
        .arg(Image_Button::Padding);
}

}  // namespace

Image_Button::Image_Button(QWidget* parent, const QString& icon_name, Kind kind, int icon_size)
    : QPushButton(parent)
{
    setFlat(true);
    setAutoDefault(false);
    setDefault(false);
    setCursor(Qt::PointingHandCursor);
    if (!icon_name.isEmpty()) {
        setIcon(Svg_Icon(icon_name));
        setIconSize(QSize(icon_size, icon_size));
    }
    setStyleSheet(Button_Style(kind));
}

int Image_Button::Caption_Room() const
{
    const int picture = icon().isNull() ? 0 : iconSize().width() + Icon_Spacing;
    return width() - 2 * (Border + Padding) - picture;
}

namespace {

class Enter_Presses final : public QObject {
public:
    explicit Enter_Presses(QPushButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (!key->isAutoRepeat() && button_->isEnabled()) button_->click();
                return true;
            }
        }
        return false;
    }

private:
    QPushButton* button_;
};

}  // namespace

void Press_On_Enter(QPushButton* button)
{
    button->installEventFilter(new Enter_Presses(button));
}

void Keep_On_Screen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // The frame as it will be at the window's current size: a size set just
    // now may not have reached the frame geometry yet.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frame_width = window->width() + (frame.width() - client.width());
    const int frame_height = window->height() + (frame.height() - client.height());
    int left = frame.left();
    int top = frame.top();
    if (left + frame_width > area.right() + 1) left = area.right() + 1 - frame_width;
    if (top + frame_height > area.bottom() + 1) top = area.bottom() + 1 - frame_height;
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    if (left != frame.left() || top != frame.top()) window->move(left, top);
}

}  // namespace kt
