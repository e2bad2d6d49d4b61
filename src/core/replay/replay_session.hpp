#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"
#include "core/replay/trace_timeline.hpp"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kt::replay {

// One trace replayed through a configuration, without any window: compiles
// the configuration in memory, loads the trace in steps, keeps the
// playback position, speed and clock, plays it on as the clock moves, and
// knows which receive rows flash (changed while playing) and how brightly.
// A window drives it with its own timers (Load_Step, Advance) and only
// shows what it says.
class Replay_Session {
public:
    // Milliseconds of a monotonic wall clock. Tests give one they move by
    // hand.
    using Clock = std::function<std::int64_t()>;

    // How long a changed row flashes, in milliseconds of the wall clock.
    static constexpr int Flash_ms = 600;

    // Playing speeds, slowest first, and the index of 1x.
    static constexpr double Speeds[] = {0.1, 0.25, 0.5, 1, 2, 5, 10, 50, 100};
    static constexpr int Normal_Speed = 3;

    // Why a load did not start or ended early.
    enum class Failure {
        Configuration,  // the configuration does not compile
        Trace,          // the trace cannot be opened or read
    };
    struct Problem {
        Failure failure;
        QString message;
    };

    enum class Step { More, Done, Failed };

    // `clock` nullptr: the steady clock of the system.
    explicit Replay_Session(Clock clock = {});
    ~Replay_Session();
    Replay_Session(const Replay_Session&) = delete;
    Replay_Session& operator=(const Replay_Session&) = delete;

    // Compiles the configuration of `paths` and opens the trace at `path`;
    // the trace is then read by Load_Step. Any earlier trace is dropped
    // first. A problem leaves no trace loaded (Trace_Path() keeps `path`
    // when the configuration was at fault, so that it can be loaded again
    // once the configuration compiles).
    std::optional<Problem> Start(const Configuration_Paths& paths, const QString& path);
    // Reads frames, `frames_per_step` between two looks at the clock, for
    // at most `budget_ms` (at least one step). Done once the whole trace is
    // read (the position is then its end); Failed with Last_Problem() set.
    Step Load_Step(int frames_per_step, int budget_ms);
    // Drops the trace, loaded or loading, and forgets its path.
    void Clear();
    // Drops the trace but keeps `path` as the one to load once the
    // configuration can be replayed (its documents pass their checks).
    void Keep_Path(const QString& path);

    bool Loading() const { return timeline_ != nullptr && !timeline_->Loaded(); }
    bool Loaded() const { return timeline_ != nullptr && timeline_->Loaded(); }
    // How far the load has come (0..1) and how long it has taken so far.
    double Load_Fraction() const { return timeline_ ? timeline_->Load_Fraction() : 0.0; }
    std::int64_t Load_Ms() const { return clock_() - load_started_; }
    const QString& Trace_Path() const { return trace_path_; }
    const Trace_Timeline* Timeline() const { return timeline_.get(); }
    const std::optional<Problem>& Last_Problem() const { return problem_; }

    // True when `paths` compiles to the very images the trace was loaded
    // with, so the loaded trace still shows this configuration.
    bool Compiled_From(const Configuration_Paths& paths) const;

    // The trace's length and the moment shown, from its first frame (0
    // until loaded).
    std::int64_t Span_Us() const;
    std::int64_t Position_Us() const;
    // Shows the moment `offset_us` after the first frame, without flashes.
    // A trace that can no longer be read as it was pauses the session, with
    // Last_Problem() saying why.
    Status Go_To(std::int64_t offset_us);

    bool Playing() const { return playing_; }
    // Plays from the position; from the end it starts again at the start
    // (a failure of that Go_To is its Error; playing starts all the same,
    // as the panel always has).
    Status Play();
    void Pause();
    // Index into Speeds (clamped).
    void Set_Speed(int index);
    double Speed() const { return Speeds[speed_]; }

    // Moves on by the clock time since the last Advance (or Play) times the
    // speed, at least 1 µs; pauses at the end. Each receive row that
    // changes starts to flash. Does nothing while paused.
    Status Advance();

    // Per receive row (row n at index n-1): its state at the position, and
    // how brightly it flashes now (1 just changed, fading to 0 in
    // Flash_ms).
    int Row_Count() const { return static_cast<int>(flash_start_.size()); }
    Rule_State Row_State(int row_index) const;
    double Flash_Level(int row_index) const;
    bool Flashing() const;

private:
    void Fail(const Error& error);

    Clock clock_;
    QString trace_path_;
    QByteArray images_;  // digest of the compiled configuration the trace was loaded with
    std::unique_ptr<Trace_Timeline> timeline_;
    std::optional<Problem> problem_;
    std::int64_t load_started_ = 0;

    bool playing_ = false;
    int speed_ = Normal_Speed;
    std::int64_t last_advance_ = 0;

    std::vector<std::int64_t> flash_start_;  // per receive row: clock time of its last change, or -1
    std::vector<int> rule_of_row_;           // per receive row: its rule, or -1
};

}  // namespace kt::replay
