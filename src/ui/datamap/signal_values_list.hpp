#pragma once

#include <QTreeWidget>

#include <memory>
#include <vector>

namespace kt {

class Text_Table;
struct Input_Replay_Look;
namespace sig {
struct Placed_Signal;
struct Signal_Map;
}  // namespace sig

// The side list of the Data Map window: each captured receive signal of the
// configuration (MESSAGE.SIGNAL) with its value in the replayed or live input
// array, as the signal's hover text shows it.
class Signal_Values_List : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int Width = 236;

    Signal_Values_List(const Text_Table& texts, QWidget* parent = nullptr);

    void Apply_Texts();
    // The signals listed: the captured input signals of `signal_map`.
    void Set_Signals(std::shared_ptr<const sig::Signal_Map> signal_map);
    // Shows the values in `look` (nullptr: no values yet).
    void Show_Values(const Input_Replay_Look* look);
    // True when there is a signal to list.
    bool Has_Signals() const { return !shown_.empty(); }

private:
    const Text_Table& texts_;
    std::shared_ptr<const sig::Signal_Map> signal_map_;
    std::vector<const sig::Placed_Signal*> shown_;
};

}  // namespace kt
