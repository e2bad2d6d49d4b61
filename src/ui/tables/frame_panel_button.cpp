#include "ui/tables/frame_panel_button.hpp"

#include "ui/base/window_look.hpp"

#include <QBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace kt {

namespace {

constexpr char Place_Property[] = "kt_panel_place";
constexpr int Panel_Margin = 16;

}  // namespace

Image_Button* Add_Panel_Button(QWidget& panel, const char* name, const char* icon, const QRect& place,
                               Image_Button::Kind kind) {
    auto* button = new Image_Button(&panel, QString::fromLatin1(icon), kind);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(Window_Font(11));
    button->setFixedSize(place.size());
    button->setProperty(Place_Property, place);
    return button;
}

void Lay_Out_Panel_Buttons(QWidget& panel) {
    // Rows by their top, each from left to right; the right-end buttons last.
    std::map<int, std::vector<std::pair<QRect, Image_Button*>>> rows;
    for (Image_Button* button : panel.findChildren<Image_Button*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = button->property(Place_Property).toRect();
        if (place.isValid()) rows[place.top()].emplace_back(place, button);
    }
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(Panel_Margin, 0, Panel_Margin, 0);
    layout->setSpacing(0);
    int bottom = 0;
    for (auto& [top, buttons] : rows) {
        std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) {
            const bool a_right = a.first.left() < 0;
            const bool b_right = b.first.left() < 0;
            if (a_right != b_right) return b_right;
            return a.first.left() < b.first.left();
        });
        layout->addSpacing(top - bottom);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        int right = Panel_Margin;
        bool right_end = false;
        for (const auto& [place, button] : buttons) {
            if (place.left() < 0 && !right_end) {
                row->addStretch(1);
                row->addSpacing(8);
                right_end = true;
            } else if (!right_end) {
                row->addSpacing(place.left() - right);
            } else {
                row->addSpacing(8);
            }
            row->addWidget(button);
            right = place.left() + place.width();
        }
        if (!right_end) row->addStretch(1);
        layout->addLayout(row);
        bottom = top + buttons.front().first.height();
    }
    layout->addStretch(1);
}

void Set_Panel_Button_Texts(Image_Button& button, const QString& text, const QString& hint) {
    button.setText(text);
    button.setAccessibleDescription(hint);
    button.Set_Hint(hint);
}

}  // namespace kt
