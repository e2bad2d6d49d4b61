#pragma once

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <tuple>

namespace kt {

// Helpers that make and place the widgets of the program's windows, and the
// widgets every window shares.

// Absolute geometry: left/top in the parent's client pixels. The first form
// sizes the widget to its content.
void Place(QWidget* widget, int left, int top);
void Place(QWidget* widget, int left, int top, int width, int height);

// A label at (left, top) sized to its text; grey and/or bold on request.
QLabel* Make_Label(QWidget* parent, int left, int top, const QString& text = {}, bool grey = false,
                   bool bold = false);

// Sets a label's text and sizes the label to it (keeps left/top).
void Set_Label_Text(QLabel* label, const QString& text);

// A check box at (left, top), ticked or not; its text is set later with
// Set_Check_Box_Text.
QCheckBox* Make_Check_Box(QWidget* parent, int left, int top, bool checked = false);
// Sets a check box's text and sizes the box to it (keeps left/top).
void Set_Check_Box_Text(QCheckBox* box, const QString& text);

// A rectangle outlined by a one-pixel line of `colour`, inside clear.
QFrame* Make_Outline(QWidget* parent, const QRect& geometry, const QColor& colour);
// A filled rectangle, for example a one-pixel line across a window.
QFrame* Make_Filled_Rect(QWidget* parent, const QRect& geometry, const QColor& colour);

// The button panel along the bottom of a dialog: full width, 40 px high,
// a shade darker than the window with a line on top.
inline constexpr int Button_Panel_Height = 40;
QWidget* Make_Button_Panel(QWidget* dialog);

// A group box with a thin rounded outline and its title on the outline's
// top edge, at the left.
class Panel_Group_Box : public QGroupBox {
    Q_OBJECT
public:
    explicit Panel_Group_Box(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The panel along the top of every window (69 px high, full width): the
// software code in grey Verdana 32 px at (16, 8) and a bold grey
// description at (16, 42). It follows the width of its parent.
class Title_Area : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 69;

    explicit Title_Area(QWidget* parent);

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;

    void Set_Description(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A label (text or picture) that reports a left click, with a hand cursor.
class Clickable_Label : public QLabel {
    Q_OBJECT
public:
    explicit Clickable_Label(QWidget* parent, const QString& text = {});

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A clickable label that the keyboard reaches too: Tab stops on it, a
// frame shows the focus, and Space or Enter click it.
class Keyboard_Clickable_Label final : public Clickable_Label {
public:
    explicit Keyboard_Clickable_Label(QWidget* parent, const QString& text = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Flat push button with a small picture beside its caption (or a picture
// alone), the hint as tool tip, a yellow highlight under the mouse and
// orange while pressed. Enter and Escape never press it by themselves.
class Image_Button : public QPushButton {
    Q_OBJECT
public:
    // Picture_Bare: a picture with no border or padding at all, whose whole
    // face lights up under the mouse.
    enum class Kind { Caption_Left, Caption_Centre, Picture_Only, Picture_Bare };

    Image_Button(QWidget* parent, const QString& icon_name, Kind kind = Kind::Caption_Centre, int icon_size = 16);

    void Set_Hint(const QString& hint) { setToolTip(hint); }

    // The width left for the caption: the button's width less its border,
    // padding and picture.
    int Caption_Room() const;

    static constexpr int Border = 1;
    static constexpr int Padding = 8;       // left and right of the content
    static constexpr int Icon_Spacing = 4;  // between picture and caption

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

// The button panel of `dialog` (Make_Button_Panel) with an OK and a Cancel
// button, not laid out yet; Cancel rejects the dialog. Returns the panel,
// OK and Cancel.
std::tuple<QWidget*, Image_Button*, Image_Button*> Make_OK_Cancel_Panel(QDialog* dialog);

// The same, with OK and Cancel (110 x 28, 8 px apart) laid out at the
// panel's right end.
std::tuple<QWidget*, Image_Button*, Image_Button*> Make_OK_Cancel_Row(QDialog* dialog);

// Lays a dialog out from top to bottom: the title area, `content` within the
// windows' margins (16 px at the sides, 1 px under the title, 6 px above
// the panel) taking the room that is left, and the button panel. Content
// and panel may be null.
QVBoxLayout* Lay_Out_Dialog(QWidget* dialog, QWidget* title, QLayout* content, QWidget* panel);

}  // namespace kt
