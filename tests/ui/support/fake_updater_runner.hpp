#pragma once

#include "core/update/updater_runner.hpp"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kt::test {

// Records every start of the updater. The run ends at once with `answer`
// when one is set (by default a successful end); with `answer` reset it
// stays running until the test calls Finish.
class Fake_Updater_Runner final : public Updater_Runner {
public:
    struct Call {
        QString program;
        QString working_dir;
        int limit_ms;
    };

    void Start(const QString& program, const QString& working_dir, int limit_ms, Done done) override {
        calls.push_back({program, working_dir, limit_ms});
        if (on_run) on_run();
        pending = std::move(done);
        if (answer) Finish(*answer);
    }

    // Ends the running start with `outcome`.
    void Finish(const Result<Updater_Outcome>& outcome) {
        const Done done = std::move(pending);
        pending = nullptr;
        if (done) done(outcome);
    }
    bool Running() const { return static_cast<bool>(pending); }

    std::vector<Call> calls;
    std::optional<Result<Updater_Outcome>> answer = Result<Updater_Outcome>(Updater_Outcome{});
    std::function<void()> on_run;
    Done pending;
};

}  // namespace kt::test
