#pragma once

#include "ui/base/ports.hpp"

#include <functional>

namespace kt::test {

// A countdown that never runs down by itself: it records its state and how
// often it was started, and Fire() calls the handler as an expiry would.
class Fake_Countdown final : public Countdown {
public:
    void Set_Handler(std::function<void()> h) override { handler = std::move(h); }
    void Set_Interval(int ms) override { interval = ms; }
    int Interval() const override { return interval; }
    void Start() override {
        running = true;
        ++starts;
    }
    void Stop() override { running = false; }
    bool Is_Running() const override { return running; }

    void Fire() { handler(); }

    std::function<void()> handler;
    int interval = 0;
    bool running = false;
    int starts = 0;
};

}  // namespace kt::test
