#include "core/replay/replay_session.hpp"

#include "core/compiler/compile.hpp"
#include "core/replay/device_model.hpp"

#include <QCryptographicHash>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace kt::replay {

namespace {

// A digest of both images: enough to tell whether a configuration still
// compiles to the same, without keeping the 34 KB of images.
QByteArray Images_Digest(const Compiled_Images& images) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(images.bank1);
    hash.addData(images.bank2);
    return hash.result();
}

Replay_Session::Clock Steady_Clock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<std::int64_t>(timer->elapsed()); };
}

}  // namespace

Replay_Session::Replay_Session(Clock clock) : clock_(clock ? std::move(clock) : Steady_Clock()) {}

Replay_Session::~Replay_Session() = default;

std::optional<Replay_Session::Problem> Replay_Session::Start(const Configuration_Paths& paths,
                                                             const QString& path) {
    playing_ = false;
    timeline_.reset();
    flash_start_.clear();
    rule_of_row_.clear();
    problem_.reset();
    trace_path_ = path;
    const Result<Compiled_Images> images = Compile_Configuration(paths);
    if (!images) {
        problem_ = Problem{Failure::Configuration, images.error().message};
        return problem_;
    }
    const Result<Device_Model> model = Model_From_Images(*images);
    if (!model) {
        problem_ = Problem{Failure::Configuration, model.error().message};
        return problem_;
    }
    images_ = Images_Digest(*images);
    timeline_ = std::make_unique<Trace_Timeline>(*model, path);
    if (timeline_->Failed()) {
        problem_ = Problem{Failure::Trace, timeline_->error().message};
        timeline_.reset();
        trace_path_.clear();
        return problem_;
    }
    load_started_ = clock_();
    return std::nullopt;
}

Replay_Session::Step Replay_Session::Load_Step(int frames_per_step, int budget_ms) {
    if (!timeline_) return Step::Failed;
    if (timeline_->Loaded()) return Step::Done;
    const std::int64_t began = clock_();
    Trace_Timeline::Load result;
    do {
        result = timeline_->Load_Some(frames_per_step);
    } while (result == Trace_Timeline::Load::More && clock_() - began < budget_ms);
    if (result == Trace_Timeline::Load::Failed) {
        problem_ = Problem{Failure::Trace, timeline_->error().message};
        timeline_.reset();
        trace_path_.clear();
        return Step::Failed;
    }
    if (result == Trace_Timeline::Load::More) return Step::More;
    // Row n of the receive table is index n-1; a row several rules share
    // shows the last of them, as the picture always has.
    const auto& rules = timeline_->Replay().Model().receive;
    int rows = 0;
    for (const Receive_Rule& r : rules) rows = std::max(rows, r.row);
    flash_start_.assign(static_cast<std::size_t>(rows), -1);
    rule_of_row_.assign(static_cast<std::size_t>(rows), -1);
    for (std::size_t k = 0; k < rules.size(); ++k) {
        if (rules[k].row >= 1) rule_of_row_[static_cast<std::size_t>(rules[k].row - 1)] = static_cast<int>(k);
    }
    return Step::Done;
}

void Replay_Session::Clear() {
    playing_ = false;
    timeline_.reset();
    flash_start_.clear();
    rule_of_row_.clear();
    problem_.reset();
    trace_path_.clear();
    images_.clear();
}

void Replay_Session::Keep_Path(const QString& path) {
    Clear();
    trace_path_ = path;
}

bool Replay_Session::Compiled_From(const Configuration_Paths& paths) const {
    if (!timeline_) return false;
    const Result<Compiled_Images> images = Compile_Configuration(paths);
    return images && Images_Digest(*images) == images_;
}

std::int64_t Replay_Session::Span_Us() const {
    return Loaded() ? timeline_->End_Us() - timeline_->Start_Us() : 0;
}

std::int64_t Replay_Session::Position_Us() const {
    return Loaded() ? timeline_->Now_Us() - timeline_->Start_Us() : 0;
}

void Replay_Session::Fail(const Error& error) {
    playing_ = false;
    problem_ = Problem{Failure::Trace, error.message};
}

Status Replay_Session::Go_To(std::int64_t offset_us) {
    if (!Loaded()) return Status::success();
    const Status moved = timeline_->Go_To(timeline_->Start_Us() + offset_us, [](const Input_Change&) {});
    std::fill(flash_start_.begin(), flash_start_.end(), -1);
    if (!moved) Fail(moved.error());
    return moved;
}

Status Replay_Session::Play() {
    if (!Loaded() || playing_) return Status::success();
    Status moved = Status::success();
    if (timeline_->Now_Us() >= timeline_->End_Us()) moved = Go_To(0);
    playing_ = true;
    last_advance_ = clock_();
    return moved;
}

void Replay_Session::Pause() {
    playing_ = false;
}

void Replay_Session::Set_Speed(int index) {
    speed_ = std::clamp(index, 0, static_cast<int>(std::size(Speeds)) - 1);
}

Status Replay_Session::Advance() {
    const std::int64_t now = clock_();
    const std::int64_t elapsed_ms = now - last_advance_;
    last_advance_ = now;
    if (!playing_ || !Loaded()) return Status::success();
    const auto step = static_cast<std::int64_t>(std::llround(static_cast<double>(elapsed_ms) * 1000.0 * Speed()));
    std::int64_t target = timeline_->Now_Us() + std::max<std::int64_t>(step, 1);
    if (target >= timeline_->End_Us()) {
        target = timeline_->End_Us();
        playing_ = false;  // pauses at the end
    }
    const auto& rules = timeline_->Replay().Model().receive;
    const Status moved = timeline_->Play_To(target, [&](const Input_Change& change) {
        const auto row = static_cast<std::size_t>(rules[static_cast<std::size_t>(change.rule)].row - 1);
        if (row < flash_start_.size()) flash_start_[row] = now;
    });
    if (!moved) Fail(moved.error());
    return moved;
}

Rule_State Replay_Session::Row_State(int row_index) const {
    const auto row = static_cast<std::size_t>(row_index);
    if (!Loaded() || row >= rule_of_row_.size() || rule_of_row_[row] < 0) return Rule_State::Waiting;
    return timeline_->Replay().State(rule_of_row_[row]);
}

double Replay_Session::Flash_Level(int row_index) const {
    const auto row = static_cast<std::size_t>(row_index);
    if (row >= flash_start_.size() || flash_start_[row] < 0) return 0.0;
    const double age = static_cast<double>(clock_() - flash_start_[row]);
    return std::clamp(1.0 - age / Flash_ms, 0.0, 1.0);
}

bool Replay_Session::Flashing() const {
    for (int row = 0; row < Row_Count(); ++row) {
        if (Flash_Level(row) > 0) return true;
    }
    return false;
}

}  // namespace kt::replay
