#pragma once

#include "core/update/updater_runner.hpp"

#include <QString>

#include <functional>
#include <vector>

namespace kt::test {

// Records every start of the updater and returns the status set in `result`.
class Fake_Updater_Runner final : public Updater_Runner {
public:
    struct Call {
        QString program;
        QString working_dir;
        int limit_ms;
    };

    Status Run(const QString& program, const QString& working_dir, int limit_ms) override {
        calls.push_back({program, working_dir, limit_ms});
        if (on_run) on_run();
        return result;
    }

    std::vector<Call> calls;
    Status result;
    std::function<void()> on_run;
};

}  // namespace kt::test
