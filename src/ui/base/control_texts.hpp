#pragma once

#include <QString>

#include <initializer_list>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QWidget;

namespace kt {

class Text_Table;
class Title_Area;

// A control and the slot of the text table that holds its caption. Labels
// and check boxes are sized to their caption (they keep their left/top),
// buttons keep their size, a title area shows it as its description.
class Control_Text {
public:
    Control_Text(QLabel* label, int slot);
    Control_Text(QCheckBox* box, int slot);
    Control_Text(QAbstractButton* button, int slot);
    Control_Text(Title_Area* title, int slot);

    void Apply(const Text_Table& texts) const;

private:
    using Setter = void (*)(QWidget* control, const QString& text);
    QWidget* control_;
    int slot_;
    Setter set_;
};

// Writes each control's caption from the text table.
void Set_Texts(const Text_Table& texts, std::initializer_list<Control_Text> controls);

// A control and the slot of the text table that holds its hint.
struct Control_Hint {
    QWidget* control;
    int slot;
};

// Writes each control's hint (the tool tip shown when the mouse rests on
// it) from the text table.
void Set_Hints(const Text_Table& texts, std::initializer_list<Control_Hint> controls);

}  // namespace kt
