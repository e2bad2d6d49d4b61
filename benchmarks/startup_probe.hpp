#pragma once
// Shared by the start-up benchmark's two child programs: notes when the
// watched window has painted for the first time and when the event loop
// first waits with nothing to do after that, prints both (CLOCK_MONOTONIC
// nanoseconds) with the peak resident memory in KiB, and ends the process.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace startup_probe {

inline long long Now_Ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class Probe final : public QObject {
public:
    explicit Probe(QWidget* window) : window_(window) {
        window->installEventFilter(this);
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                         [this] {
                             if (painted_ns_ == 0) return;
                             rusage usage{};
                             getrusage(RUSAGE_SELF, &usage);
                             std::printf("%lld %lld %ld\n", painted_ns_, Now_Ns(), usage.ru_maxrss);
                             std::fflush(stdout);
                             std::_Exit(0);
                         });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && painted_ns_ == 0) {
            // Painted first, then timed.
            window_->removeEventFilter(this);
            QCoreApplication::sendEvent(window_, event);
            painted_ns_ = Now_Ns();
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
    long long painted_ns_ = 0;
};

}  // namespace startup_probe
