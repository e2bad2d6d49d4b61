#pragma once

#include "ui/base/modal_window.hpp"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace kt::test {

// Stands in for a window the main window opens. Counts its calls, appends
// "<name>.Show_Modal" / "<name>.Apply_Texts" to a shared log when one is given
// (to check the order of calls across windows), runs `on_show` and returns
// the next queued result (Rejected once the queue is empty).
class Fake_Modal_Window final : public Modal_Window {
public:
    explicit Fake_Modal_Window(QString name = {}, QStringList* log = nullptr)
        : name_(std::move(name)), log_(log) {}

    int Show_Modal() override;
    void Apply_Texts() override;

    int show_count = 0;
    int set_lang_count = 0;
    std::deque<int> results;
    std::function<void()> on_show;

private:
    QString name_;
    QStringList* log_;
};

}  // namespace kt::test
