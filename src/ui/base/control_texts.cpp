#include "ui/base/control_texts.hpp"

#include "core/texts/text_table.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

namespace kt {

Control_Text::Control_Text(QLabel* label, int slot)
    : control_(label),
      slot_(slot),
      set_([](QWidget* control, const QString& text) { Set_Label_Text(static_cast<QLabel*>(control), text); }) {}

Control_Text::Control_Text(QCheckBox* box, int slot)
    : control_(box), slot_(slot), set_([](QWidget* control, const QString& text) {
          Set_Check_Box_Text(static_cast<QCheckBox*>(control), text);
      }) {}

Control_Text::Control_Text(QAbstractButton* button, int slot)
    : control_(button),
      slot_(slot),
      set_([](QWidget* control, const QString& text) { static_cast<QAbstractButton*>(control)->setText(text); }) {
}

Control_Text::Control_Text(Title_Area* title, int slot)
    : control_(title), slot_(slot), set_([](QWidget* control, const QString& text) {
          static_cast<Title_Area*>(control)->Set_Description(text);
      }) {}

void Control_Text::Apply(const Text_Table& texts) const {
    set_(control_, texts.Text(slot_));
}

void Set_Texts(const Text_Table& texts, std::initializer_list<Control_Text> controls) {
    for (const Control_Text& control : controls) control.Apply(texts);
}

void Set_Hints(const Text_Table& texts, std::initializer_list<Control_Hint> controls) {
    for (const Control_Hint& control : controls) control.control->setToolTip(texts.Text(control.slot));
}

}  // namespace kt
