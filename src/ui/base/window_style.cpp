/*
 * Implements the shared window look, placement helpers and custom widgets that the dialogs are
 * built from: colours and font, window flags and centring, labels and check boxes at fixed
 * positions, outlines and filled rectangles, the bottom button panel, the group box, the title
 * strip, clickable labels and picture buttons. Icons flow through one path: Svg_Icon(name, size)
 * first asks Built_Picture for a PNG drawn at build time, falls back to rendering the SVG, and
 * keeps the result in a process-wide hash keyed by name, size and pixel ratio. Register_Icons runs
 * once, through a function-local static, before the first resource lookup. Widgets are sized once
 * when made, so text set later must go through Set_Label_Text or Set_Check_Box_Text to be resized.
 */
#include "ui/base/window_style.hpp"

#include "core/common/product.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QResource>
#include <QSysInfo>
#include <QScreen>

#include <algorithm>
#include <cstddef>

#include <png.h>

// Registers the icons compiled into this library; must sit outside any
// namespace.
static void Register_Icons() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(start_pictures);
    Q_INIT_RESOURCE(button_pictures);
}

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

// Qt uses the first installed family in the list; the SansSerif hint covers systems with none of
// them. The size is in pixels, not points.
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

// autoFillBackground makes the widget paint its palette's Window role itself, so the background
// shows; the font set here propagates to children that set none of their own.
void Apply_Window_Look(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background_Color());
    palette.setColor(QPalette::WindowText, Text_Dark_Grey());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(Window_Font());
}

// CustomizeWindowHint drops the default title-bar buttons so only those listed appear;
// setFixedSize makes the minimum and maximum size equal, so the user cannot resize.
void Set_Fixed_Client_Size(QWidget* window, int width, int height) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(width, height);
}

// resize rather than setFixedSize leaves the size free for the user to drag; the title bar gets
// only the buttons whose hints are listed.
void Set_Resizable_Client_Size(QWidget* window, int width, int height) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->resize(width, height);
}

namespace {

// The part of the window's screen (else the primary one) that windows may
// use; empty when there is no screen at all.
QRect Available_Area(const QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

// Example: an area of 1920x1040 at 0,0 and a 400x300 frame give left 760, top 370; a 1200-high
// frame gives top -80, clamped to 0 so the title bar stays reachable.
void Center_On_Screen(QWidget* window) {
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return;
    const QRect frame = window->frameGeometry();
    int left = area.left() + (area.width() - frame.width()) / 2;
    int top = area.top() + (area.height() - frame.height()) / 2;
    if (top < area.top()) top = area.top();
    if (left < area.left()) left = area.left();
    window->move(left, top);
}

// adjustSize first sizes the widget to its size hint, so a label fits its text; the five-argument
// overload below sets an exact geometry instead.
void Place(QWidget* widget, int left, int top) {
    widget->adjustSize();
    widget->move(left, top);
}

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
}

// Grey changes only WindowText, the role QLabel draws its text in; bold starts from the inherited
// font so family and size are kept.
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

// The label was sized to its old text; without adjustSize a longer text would be clipped.
void Set_Label_Text(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// Placed but not sized: it gets its size once Set_Check_Box_Text gives it a caption.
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

QIcon Svg_Icon(const QString& name) {
    // The static's initialiser calls Register_Icons exactly once, before the first lookup under
    // :/icons.
    static const bool registered = (Register_Icons(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QIcon Svg_Icon(const QString& name, const QSize& size) {
    // Made once per name, size and pixel ratio; the buttons of every
    // window share the result.
    static QHash<QString, QIcon> drawn;
    // The ratio is the application-wide one from qApp, not that of the screen a button is on; 1.0
    // before the application exists.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    // Example: "ok" at 24x24 and ratio 2 gives the key "ok/24x24@2". Entries are never removed,
    // and an empty icon is cached too, so a failed name is not retried.
    const QString key = QStringLiteral("%1/%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    const auto found = drawn.constFind(key);
    if (found != drawn.constEnd()) return *found;
    QIcon icon;
    // The sizes the buttons use are drawn at build time (at ratios 1 and
    // 2); only another size or ratio draws the SVG here.
    QPixmap pixmap;
    // Only square sizes at ratio 1 or 2 have prebuilt pictures; any other request renders the SVG
    // at size times ratio.
    if (size.width() == size.height() && (ratio == 1.0 || ratio == 2.0)) {
        const QImage built = Built_Picture(name, size.width(), ratio == 2.0);
        if (!built.isNull()) {
            pixmap = QPixmap::fromImage(built);
            pixmap.setDevicePixelRatio(ratio);
        }
    }
    if (pixmap.isNull()) pixmap = Svg_Icon(name).pixmap(size, ratio);
    // If both sources fail the icon stays empty; it is still cached below.
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
    drawn.insert(key, icon);
    return icon;
}

QImage Built_Picture(const QString& name, int size, bool doubled) {
    static const bool registered = (Register_Icons(), true);
    (void)registered;
    const QByteArray png = QResource(QStringLiteral(":/icons/png/%1-%2%3.png")
                                         .arg(name)
                                         .arg(size)
                                         .arg(doubled ? QStringLiteral("@2x") : QString()))
                               .uncompressedData();
    if (png.isEmpty()) return {};
    // Read with libpng's own reader: Qt's image reader first looks through
    // the folder of image-format plugins, which costs start-up time for
    // pictures that are always PNG.
    png_image picture{};
    picture.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&picture, png.constData(), static_cast<std::size_t>(png.size())) == 0)
        return {};
    // A doubled picture is twice the logical size, e.g. 24 becomes 48 pixels; a file of any other
    // size is rejected rather than drawn at the wrong scale, and the image begin_read set up is
    // freed first.
    const auto pixels = static_cast<png_uint_32>(doubled ? 2 * size : size);
    if (picture.width != pixels || picture.height != pixels) {
        png_image_free(&picture);
        return {};
    }
    // QImage::Format_ARGB32 keeps each pixel as one 0xAARRGGBB word.
    picture.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // Format_ARGB32 is not premultiplied, matching the 8-bit non-linear output libpng gives for
    // these formats; the row stride passed is the QImage's own.
    QImage image(static_cast<int>(pixels), static_cast<int>(pixels), QImage::Format_ARGB32);
    // Frees what begin_read allocated, whatever the outcome.
    if (png_image_finish_read(&picture, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()),
                              nullptr) == 0)
        return {};
    return image;
}

QPixmap Svg_Pixmap(const QString& name, const QSize& size) {
    // Goes through the cached icon, so it gets the same prebuilt or rendered picture as the
    // buttons.
    return Svg_Icon(name, size).pixmap(size);
}

QFrame* Make_Outline(QWidget* parent, const QRect& geometry, const QColor& colour) {
    auto* frame = new QFrame(parent);
    // A plain one-pixel box is drawn in the WindowText role, which is why the colour is set there.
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
    // Filled from the Window role with no frame, so the rectangle is one solid colour.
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
        // The fill, then a one-pixel line across the top row drawn over it.
        painter.fillRect(rect(), QColor(240, 238, 224));
        painter.fillRect(QRect(0, 0, width(), 1), QColor(214, 211, 196));
    }
};

}  // namespace

QWidget* Make_Button_Panel(QWidget* dialog) {
    auto* panel = new Button_Panel(dialog);
    panel->setObjectName(QStringLiteral("P_Button"));
    // Placed from the dialog's size at this moment and not moved on later resizes, so the dialog
    // must have its final size first.
    panel->setGeometry(0, dialog->height() - Button_Panel_Height, dialog->width(), Button_Panel_Height);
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
    // Example: a caption 60 pixels wide gives a title box 64 wide starting 8 from the left; with
    // the outline at 6, the text sits across the line.
    const QRect title_box(Title_Left, 0, text_width + 2 * Title_Padding, metrics.height());

    // The outline, left open where the title sits on it.
    painter.save();
    if (!caption.isEmpty()) {
        QRegion around(rect());
        around -= title_box;
        // Clipping out the title box leaves the gap in the outline behind the caption.
        painter.setClipRegion(around);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(200, 198, 185), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel offsets put the one-pixel pen on pixel centres, so the antialiased line stays
    // sharp.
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

    // Both labels share the grey palette; the code line shows the product constant as Latin-1
    // text.
    L_SW_Code = new QLabel(QString::fromLatin1(product::SW_Code), this);
    L_SW_Code->setFont(Window_Font(32));
    L_SW_Code->setPalette(palette);
    Place(L_SW_Code, 16, 8);

    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setFont(Window_Font(11, true));
    L_SW_Desc->setPalette(palette);
    Place(L_SW_Desc, 16, 42);

    // parent must not be null. The strip spans the parent's width; lower() puts it beneath its
    // siblings, so controls placed over it stay visible and clickable.
    setGeometry(0, 0, parent->width(), Height);
    parent->installEventFilter(this);
    lower();
}

void Title_Area::Set_Description(const QString& text) {
    Set_Label_Text(L_SW_Desc, text);
}

bool Title_Area::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the strip as wide as the parent after every resize; the height stays Height.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        resize(parentWidget()->width(), Height);
    }
    // The base filter returns false, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

Clickable_Label::Clickable_Label(QWidget* parent, const QString& text) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void Clickable_Label::mouseReleaseEvent(QMouseEvent* event) {
    // Emitted only when the left button is released inside the label, so moving off before release
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

Image_Button::Image_Button(QWidget* parent, const QString& icon_name, Kind kind, int icon_size)
    : QPushButton(parent), kind_(kind) {
    // Not auto-default, so Enter in a dialog does not press it by default; Press_On_Enter opts a
    // button in.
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
    // The width left for the caption after the picture and its spacing, and after border and
    // padding on both sides except for Picture_Bare, which has neither.
    const int picture = icon().isNull() ? 0 : iconSize().width() + Icon_Spacing;
    if (kind_ == Kind::Picture_Bare) return width() - picture;
    return width() - 2 * (Border + Padding) - picture;
}

void Image_Button::paintEvent(QPaintEvent* /*event*/) {
    const bool enabled = isEnabled();
    // Pressed outranks hover, and a disabled button shows neither state.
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
        // At rest the line is transparent for kinds other than the two caption kinds, so no
        // outline is drawn.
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
        // Pixmap sizes are in device pixels; dividing by the ratio gives logical ones, e.g. 48x48
        // at ratio 2 is 24x24.
        const int picture_width = qRound(pixmap.width() / pixmap.devicePixelRatio());
        const int picture_height = qRound(pixmap.height() / pixmap.devicePixelRatio());
        int label_width = picture_width;
        if (!text().isEmpty())
            label_width += fontMetrics().boundingRect(content, flags, text()).width() + Icon_Spacing;
        // Example: content 90 wide and picture plus caption 60 wide puts the picture 15 in from
        // the content's left.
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
        // Without a picture, kinds other than Caption_Left centre the caption; with one, the
        // caption starts just right of it.
        const int align = icon().isNull() && kind_ != Kind::Caption_Left ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(text_rect, Qt::TextShowMnemonic | Qt::AlignVCenter | align, text());
    }
}

namespace {

// Parented to its button, so it is deleted with it. Return or Enter with no modifier besides the
// keypad one is always eaten; only a non-repeat press on an enabled button clicks, so holding the
// key clicks once.
class Enter_Presses final : public QObject {
public:
    explicit Enter_Presses(QPushButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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

void Press_On_Enter(QPushButton* button) {
    // The filter owns no button and adds nothing else; the button owns the filter.
    button->installEventFilter(new Enter_Presses(button));
}

// Both buttons are 110x28 at y 6 in the panel. Only Cancel is connected, to reject; the caller
// connects OK.
std::tuple<QWidget*, Image_Button*, Image_Button*> Make_OK_Cancel_Panel(QDialog* dialog, int ok_left,
                                                                        int cancel_left) {
    QWidget* panel = Make_Button_Panel(dialog);
    auto* ok = new Image_Button(panel, QStringLiteral("ok"));
    Place(ok, ok_left, 6, 110, 28);
    auto* cancel = new Image_Button(panel, QStringLiteral("cancel"));
    Place(cancel, cancel_left, 6, 110, 28);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {panel, ok, cancel};
}

void Keep_On_Screen(QWidget* window) {
    // Example: area 0 to 1919 wide and a 400-wide frame at left 1700 overflows by 180, so left
    // becomes 1520; a frame wider than the area then gets left clamped to the area's left, keeping
    // its top-left corner visible.
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return;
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
