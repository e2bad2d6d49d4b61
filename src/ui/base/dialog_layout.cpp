#include "ui/base/dialog_layout.hpp"

#include "ui/base/widget_helpers.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QRegularExpression>

#include <algorithm>

namespace kt {

void Fix_Size_To_Layout(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (QLayout* layout = dialog->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Fit_Title_Area(Title_Area* title) {
    const int description_right = title->L_SW_Desc->x() + title->L_SW_Desc->sizeHint().width();
    const int code_right = title->L_SW_Code->x() + title->L_SW_Code->sizeHint().width();
    title->setMinimumWidth(std::max(description_right, code_right) + title->L_SW_Desc->x());
}

void Fit_Caption(Image_Button* button, QSize least) {
    QString caption = button->text();
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // The room a caption has is the button's width less what Caption_Room
    // takes off for border, padding and picture.
    const int around = button->width() - button->Caption_Room();
    const int needed = button->fontMetrics().horizontalAdvance(caption) + around;
    button->setMinimumWidth(std::max(least.width(), needed));
    button->setFixedHeight(least.height());
}

void Lay_Out_Button_Panel(QWidget* panel, std::initializer_list<Image_Button*> buttons) {
    constexpr int Left = 16;
    constexpr int Spacing = 8;
    const int top = (Button_Panel_Height - Panel_Button_Size.height()) / 2;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(Left, top, Left, top);
    row->setSpacing(Spacing);
    for (Image_Button* button : buttons) row->addWidget(button);
    row->addStretch(1);
}

}  // namespace kt
