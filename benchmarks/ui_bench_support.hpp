#pragma once
// What the window benchmarks share: the process's CPU clock, a pass over
// the events a change posted, medians, and dialogs that answer by
// themselves.
#include "ui/base/ports.hpp"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace kt::bench {

inline double Cpu_Ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Whatever the change posted: the view's layout and its repaint.
inline void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

inline double Timed(const std::function<void()>& action) {
    const double start = Cpu_Ms();
    action();
    Settle();
    return Cpu_Ms() - start;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Says yes to every question; an error box is printed, as no benchmark
// expects one.
class Yes_Dialogs final : public Dialogs {
public:
    void Error(QWidget* /*parent*/, const QString& text) override {
        std::fprintf(stderr, "unexpected error box: %s\n", qPrintable(text));
    }
    bool Ask_Yes_No(QWidget* /*parent*/, const QString& /*text*/) override { return true; }
};

}  // namespace kt::bench
