/*
 * Shows a fixed-width, two-column list of the captured input signals and their current values.
 * Set_Signals builds one row per captured signal from a shared signal map, and Show_Values fills
 * in the value column from a replay look, or clears it when there is no look.
 */
#include "ui/datamap/signal_values_list.hpp"

#include "core/signals/placed_signals.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "render/map_picture.hpp"
#include "ui/base/window_look.hpp"

#include <QHeaderView>

namespace kt {

// Column titles, shared with the signal's hover text.
namespace hover_slot = text_slot::map_signals;

Signal_Values_List::Signal_Values_List(const Text_Table& texts, QWidget* parent)
    : QTreeWidget(parent), texts_(texts) {
    setObjectName(QStringLiteral("LV_Signals"));
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFont(Window_Font(10));
    setFixedWidth(Width);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setColumnWidth(0, 120);
    Apply_Texts();
}

void Signal_Values_List::Apply_Texts() {
    setHeaderLabels({texts_.Text(hover_slot::Signal), texts_.Text(hover_slot::Value)});
}

void Signal_Values_List::Set_Signals(std::shared_ptr<const sig::Signal_Map> signal_map) {
    // Holding the shared map keeps the signals that shown_ points to alive.
    signal_map_ = std::move(signal_map);
    shown_.clear();
    clear();
    if (signal_map_ == nullptr) return;
    for (const sig::Placed_Signal& s : signal_map_->input) {
        // Only captured signals get a row, so row i always shows shown_[i].
        if (s.capture != sig::Capture::Captured) continue;
        shown_.push_back(&s);
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, s.message + QLatin1Char('.') + s.name);
        // The name tooltip puts the signal's row before its message.name text.
        item->setToolTip(0, QStringLiteral("%1 %2").arg(s.row).arg(item->text(0)));
    }
}

void Signal_Values_List::Show_Values(const Input_Replay_Look* look) {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        QTreeWidgetItem* item = topLevelItem(static_cast<int>(i));
        // With no look, every value is cleared.
        const QString value = look != nullptr ? Signal_Value_Text(*shown_[i], *look, texts_) : QString();
        // A cell is rewritten only when its text has changed, so unchanged rows are not touched on
        // each refresh.
        if (item->text(1) != value) {
            item->setText(1, value);
            item->setToolTip(1, value);
        }
    }
}

}  // namespace kt
