#include "ui/datamap/replay_panel.hpp"

#include "core/common/product.hpp"
#include "core/replay/device_model.hpp"
#include "core/texts/text_table.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/pictures.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace kt {

namespace {

constexpr std::array<double, 9> Speeds = {0.1, 0.25, 0.5, 1, 2, 5, 10, 50, 100};
constexpr int Normal_Speed = 3;  // 1x

QString Seconds(std::int64_t us) {
    return QString::number(static_cast<double>(us) / 1e6, 'f', 3);
}

void Ignore(const replay::Input_Change&) {}

}  // namespace

Replay_Panel::Replay_Panel(const Text_Table& texts, File_Chooser& files, QWidget* parent)
    : QWidget(parent), texts_(texts), files_(files) {
    setObjectName(QStringLiteral("P_Replay"));
    setFixedHeight(Height);
    wall_.start();

    Btn_Replay = new Image_Button(this, QStringLiteral("open"));
    Btn_Replay->setObjectName(QStringLiteral("Btn_Replay"));
    Btn_Replay->setFont(Window_Font(11));
    Btn_Replay->setFixedSize(190, 28);
    connect(Btn_Replay, &QPushButton::clicked, this, &Replay_Panel::Choose_Trace);

    Btn_Play = new Image_Button(this, QStringLiteral("play"), Image_Button::Kind::Picture_Only);
    Btn_Play->setObjectName(QStringLiteral("Btn_Play"));
    Btn_Play->setFixedSize(28, 28);
    connect(Btn_Play, &QPushButton::clicked, this, &Replay_Panel::Play_Or_Pause);

    SL_Time = new QSlider(Qt::Horizontal, this);
    SL_Time->setObjectName(QStringLiteral("SL_Time"));
    SL_Time->setRange(0, 0);
    connect(SL_Time, &QSlider::valueChanged, this, [this](int value) {
        if (!moving_slider_) Go_To(std::int64_t{value} * unit_us_);
    });

    L_Time = new QLabel(this);
    L_Time->setObjectName(QStringLiteral("L_Time"));
    L_Time->setFont(Window_Font(11));
    L_Time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Time->setFixedWidth(150);

    L_Speed = new QLabel(this);
    L_Speed->setFont(Window_Font(11));
    CB_Speed = new QComboBox(this);
    CB_Speed->setObjectName(QStringLiteral("CB_Speed"));
    CB_Speed->setFont(Window_Font(11));
    for (const double speed : Speeds) CB_Speed->addItem(QString::number(speed) + QStringLiteral("\u00d7"));
    CB_Speed->setCurrentIndex(Normal_Speed);
    CB_Speed->setFixedWidth(72);

    L_Replay = new QLabel(this);
    L_Replay->setObjectName(QStringLiteral("L_Replay"));
    L_Replay->setFont(Window_Font(11));
    L_Replay->setTextFormat(Qt::PlainText);
    L_Replay->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PB_Load = new QProgressBar(this);
    PB_Load->setObjectName(QStringLiteral("PB_Load"));
    PB_Load->setRange(0, 1000);
    PB_Load->setFixedSize(220, 16);
    PB_Load->setTextVisible(false);
    PB_Load->hide();

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(Btn_Replay);
    controls->addWidget(Btn_Play);
    controls->addWidget(SL_Time, 1);
    controls->addWidget(L_Time);
    controls->addSpacing(4);
    controls->addWidget(L_Speed);
    controls->addWidget(CB_Speed);
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(L_Replay, 1);
    status->addWidget(PB_Load);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 4);
    layout->setSpacing(4);
    layout->addLayout(controls);
    layout->addLayout(status);

    load_timer_.setInterval(0);
    connect(&load_timer_, &QTimer::timeout, this, &Replay_Panel::Load_Step);
    tick_timer_.setInterval(Tick_ms);
    connect(&tick_timer_, &QTimer::timeout, this, &Replay_Panel::Tick);

    Apply_Texts();
    Update_Controls();
}

Replay_Panel::~Replay_Panel() = default;

void Replay_Panel::Apply_Texts() {
    Btn_Replay->setText(texts_.text(2050));
    Btn_Replay->Set_Hint(texts_.text(2051));
    Btn_Play->Set_Hint(texts_.text(playing_ ? 2053 : 2052));
    SL_Time->setToolTip(texts_.text(2065));
    L_Speed->setText(texts_.text(2054));
    CB_Speed->setToolTip(texts_.text(2069));
    if (!Loading()) {
        if (problem_.isEmpty())
            Show_Status();
        else
            Show_Problem(problem_);
    } else {
        Set_Status_Text(texts_.text(2058));
    }
}

double Replay_Panel::Speed() const {
    return Speeds[static_cast<std::size_t>(std::clamp(CB_Speed->currentIndex(), 0, int{Speeds.size()} - 1))];
}

void Replay_Panel::Set_Configuration(const j1939::Data_Map& map, const Configuration_Paths& paths,
                                     Map_Picture* picture) {
    // A trace loaded for another configuration is not replayed through
    // this one: the panel starts fresh.
    if (paths.Folder != paths_.Folder && (!trace_path_.isEmpty() || timeline_ || !problem_.isEmpty())) {
        Stop();
        timeline_.reset();
        flash_start_.clear();
        trace_path_.clear();
        images_.clear();
        Update_Controls();
        Show_Status();
    }
    paths_ = paths;
    picture_ = picture;
    check_problem_.reset();
    const auto note = [this](const char* document, const std::optional<QString>& problem) {
        if (problem && !check_problem_)
            check_problem_ = QLatin1String(document) + QStringLiteral(": ") + *problem;
    };
    note(product::ParGen_File_Name, map.par_gen_problem);
    note(product::Receive_Frame_File_Name, map.input.load_error);
    note(product::Receive_Frame_File_Name, map.input.check);
    note(product::Send_Frame_File_Name, map.output.load_error);
    note(product::Send_Frame_File_Name, map.output.check);

    if (trace_path_.isEmpty() || Loading()) {
        Attach();
        return;
    }
    // A trace was loaded: keep it for the same compiled configuration, load
    // it again for a changed one, or say why it can't be replayed now.
    const Result<Compiled_Images> images = Compile_Configuration(paths_);
    if (check_problem_ || !images || !timeline_ || images->bank1 + images->bank2 != images_) {
        Load_Trace(trace_path_);
        return;
    }
    Attach();
}

void Replay_Panel::Choose_Trace() {
    const QString path = files_.Open_File(window(), texts_.text(2055),
                                          texts_.text(2056) + QStringLiteral(" (*.log *.txt *.asc);;") +
                                              texts_.text(2057) + QStringLiteral(" (*)"));
    if (path.isEmpty()) return;
    Load_Trace(path);
}

void Replay_Panel::Load_Trace(const QString& path) {
    Stop();
    timeline_.reset();
    flash_start_.clear();
    Attach();
    trace_path_ = path;
    if (check_problem_) {
        Show_Problem(texts_.text(2059) + *check_problem_);
        return;
    }
    const Result<Compiled_Images> images = Compile_Configuration(paths_);
    if (!images) {
        Show_Problem(texts_.text(2060) + images.error().message);
        return;
    }
    const Result<replay::Device_Model> model = replay::Model_From_Images(*images);
    if (!model) {
        Show_Problem(texts_.text(2060) + model.error().message);
        return;
    }
    images_ = images->bank1 + images->bank2;
    timeline_ = std::make_unique<replay::Trace_Timeline>(*model, path);
    if (timeline_->failed()) {
        Show_Problem(texts_.text(2061) + QFileInfo(path).fileName() + QStringLiteral(": ") +
                     timeline_->error().message);
        timeline_.reset();
        trace_path_.clear();
        return;
    }
    problem_.clear();
    Show_As_Problem(false);
    Set_Status_Text(texts_.text(2058));
    L_Replay->setToolTip(path);
    PB_Load->setValue(0);
    load_clock_.start();
    load_timer_.start();
    Update_Controls();
}

void Replay_Panel::Load_Step() {
    if (!timeline_) {
        load_timer_.stop();
        return;
    }
    QElapsedTimer step;
    step.start();
    replay::Trace_Timeline::Load result;
    do {
        result = timeline_->load_some(Frames_Per_Step);
    } while (result == replay::Trace_Timeline::Load::More && step.elapsed() < Step_Budget_ms);
    if (result == replay::Trace_Timeline::Load::Failed) {
        load_timer_.stop();
        PB_Load->hide();
        Show_Problem(texts_.text(2061) + QFileInfo(trace_path_).fileName() + QStringLiteral(": ") +
                     timeline_->error().message);
        timeline_.reset();
        trace_path_.clear();
        Update_Controls();
        return;
    }
    if (result == replay::Trace_Timeline::Load::Done) {
        load_timer_.stop();
        Loaded();
        return;
    }
    if (load_clock_.elapsed() >= Progress_After_ms) {
        PB_Load->show();
        PB_Load->setValue(static_cast<int>(timeline_->load_fraction() * 1000));
    }
}

void Replay_Panel::Loaded() {
    PB_Load->hide();
    const std::int64_t span = timeline_->end_us() - timeline_->start_us();
    // One slider step per millisecond while the range fits an int.
    unit_us_ = std::max<std::int64_t>(1000, span / 1'000'000'000 + 1);
    const auto& model_rows = timeline_->replay().model().receive;
    int rows = 0;
    for (const replay::Receive_Rule& r : model_rows) rows = std::max(rows, r.row);
    flash_start_.assign(static_cast<std::size_t>(rows), -1);
    Attach();
    Update_Look(false);
    Update_Controls();
    Show_Status();
}

void Replay_Panel::Play_Or_Pause() {
    if (!timeline_ || !timeline_->loaded()) return;
    if (playing_) {
        playing_ = false;
    } else {
        if (timeline_->now_us() >= timeline_->end_us()) Go_To(0);
        playing_ = true;
        tick_clock_.start();
        tick_timer_.start();
    }
    Btn_Play->setIcon(Svg_Icon(playing_ ? QStringLiteral("pause") : QStringLiteral("play")));
    Btn_Play->Set_Hint(texts_.text(playing_ ? 2053 : 2052));
}

void Replay_Panel::Go_To(std::int64_t offset_us) {
    if (!timeline_ || !timeline_->loaded()) return;
    const Status moved = timeline_->go_to(timeline_->start_us() + offset_us, Ignore);
    if (!moved) {
        Stop();
        Show_Problem(texts_.text(2061) + QFileInfo(trace_path_).fileName() + QStringLiteral(": ") +
                     moved.error().message);
        return;
    }
    Update_Look(false);
    Update_Controls();
}

void Replay_Panel::Tick() {
    const qint64 elapsed_ms = tick_clock_.restart();
    if (playing_ && timeline_ && timeline_->loaded()) {
        const auto step =
            static_cast<std::int64_t>(std::llround(static_cast<double>(elapsed_ms) * 1000.0 * Speed()));
        std::int64_t target = timeline_->now_us() + std::max<std::int64_t>(step, 1);
        if (target >= timeline_->end_us()) {
            target = timeline_->end_us();
            Play_Or_Pause();  // pauses at the end
        }
        const qint64 now = wall_.elapsed();
        const auto& rules = timeline_->replay().model().receive;
        const Status moved = timeline_->play_to(target, [&](const replay::Input_Change& change) {
            const std::size_t row =
                static_cast<std::size_t>(rules[static_cast<std::size_t>(change.rule)].row - 1);
            if (row < flash_start_.size()) flash_start_[row] = now;
        });
        if (!moved) {
            Stop();
            Show_Problem(texts_.text(2061) + QFileInfo(trace_path_).fileName() + QStringLiteral(": ") +
                         moved.error().message);
            return;
        }
        Update_Controls();
    }
    Update_Look(true);
    const bool flashing = std::any_of(look_.flash.begin(), look_.flash.end(), [](double f) { return f > 0; });
    if (!playing_ && !flashing) tick_timer_.stop();
}

void Replay_Panel::Stop() {
    if (playing_) Play_Or_Pause();
    tick_timer_.stop();
    if (Loading()) {
        load_timer_.stop();
        PB_Load->hide();
        timeline_.reset();
        trace_path_.clear();
        Attach();
        problem_.clear();
        Show_Status();
        Update_Controls();
    }
}

// A status longer than the line is cut with an ellipsis; the whole text
// stays in Status_Text() and the tool tip.
void Replay_Panel::Set_Status_Text(const QString& text) {
    status_text_ = text;
    const int room = L_Replay->contentsRect().width();
    L_Replay->setText(room > 0 ? L_Replay->fontMetrics().elidedText(text, Qt::ElideRight, room) : text);
}

void Replay_Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { Set_Status_Text(status_text_); });
}

void Replay_Panel::hideEvent(QHideEvent* event) {
    Stop();
    QWidget::hideEvent(event);
}

void Replay_Panel::Update_Look(bool flashing) {
    if (!timeline_ || !timeline_->loaded()) return;
    const replay::Receive_Replay& replay = timeline_->replay();
    look_.bytes = replay.input();
    const std::size_t rows = flash_start_.size();
    look_.rows.assign(rows, Input_Replay_Look::Row_State::Waiting);
    look_.flash.assign(rows, 0.0);
    const auto& rules = replay.model().receive;
    const qint64 now = wall_.elapsed();
    for (std::size_t k = 0; k < rules.size(); ++k) {
        const std::size_t row = static_cast<std::size_t>(rules[k].row - 1);
        if (row >= rows) continue;
        switch (replay.state(static_cast<int>(k))) {
            case replay::Rule_State::Waiting:
                look_.rows[row] = Input_Replay_Look::Row_State::Waiting;
                break;
            case replay::Rule_State::Live:
                look_.rows[row] = Input_Replay_Look::Row_State::Live;
                break;
            case replay::Rule_State::Cleared:
                look_.rows[row] = Input_Replay_Look::Row_State::Cleared;
                break;
        }
        if (flashing && flash_start_[row] >= 0) {
            const double age = static_cast<double>(now - flash_start_[row]);
            look_.flash[row] = std::clamp(1.0 - age / Flash_ms, 0.0, 1.0);
        }
    }
    if (!flashing) std::fill(flash_start_.begin(), flash_start_.end(), -1);
    emit Look_Changed();
}

void Replay_Panel::Attach() {
    if (picture_ != nullptr) {
        picture_->set_replay(timeline_ && timeline_->loaded() ? &look_ : nullptr);
    }
    emit Look_Changed();
}

void Replay_Panel::Update_Controls() {
    const bool ready = timeline_ && timeline_->loaded();
    Btn_Play->setEnabled(ready);
    SL_Time->setEnabled(ready);
    CB_Speed->setEnabled(ready);
    moving_slider_ = true;
    if (ready) {
        const std::int64_t span = timeline_->end_us() - timeline_->start_us();
        SL_Time->setRange(0, static_cast<int>(span / unit_us_));
        SL_Time->setSingleStep(std::max(1, static_cast<int>(100'000 / unit_us_)));
        SL_Time->setPageStep(std::max(1, static_cast<int>(1'000'000 / unit_us_)));
        SL_Time->setValue(static_cast<int>((timeline_->now_us() - timeline_->start_us()) / unit_us_));
        L_Time->setText(
            QStringLiteral("%1 / %2 s").arg(Seconds(timeline_->now_us() - timeline_->start_us()), Seconds(span)));
    } else {
        SL_Time->setRange(0, 0);
        L_Time->setText(QString());
    }
    moving_slider_ = false;
}

// The status line turns red while it shows a problem; a palette rather than
// a style sheet keeps the label's font and the window's look.
void Replay_Panel::Show_As_Problem(bool problem) {
    QPalette palette = L_Replay->palette();
    palette.setColor(QPalette::WindowText,
                     problem ? QColor(190, 30, 30) : QApplication::palette(L_Replay).color(QPalette::WindowText));
    L_Replay->setPalette(palette);
}

void Replay_Panel::Show_Problem(const QString& text) {
    problem_ = text;
    Show_As_Problem(true);
    Set_Status_Text(text);
    L_Replay->setToolTip(text);
    Update_Controls();
}

void Replay_Panel::Show_Status() {
    problem_.clear();
    Show_As_Problem(false);
    if (!timeline_ || !timeline_->loaded()) {
        Set_Status_Text(texts_.text(2068));
        L_Replay->setToolTip(QString());
        return;
    }
    const replay::Trace_Counts& c = timeline_->counts();
    QString text = QStringLiteral("%1 \u2014 %2%3   %4%5 s")
                       .arg(QFileInfo(trace_path_).fileName(), texts_.text(2062))
                       .arg(c.frames)
                       .arg(texts_.text(2063), Seconds(timeline_->end_us() - timeline_->start_us()));
    const std::uint64_t skipped = c.standard + c.remote + c.fd + c.error_frames + c.bad_lines;
    if (skipped > 0) text += QStringLiteral("   %1%2").arg(texts_.text(2064)).arg(skipped);
    Set_Status_Text(text);
    L_Replay->setToolTip(QDir::toNativeSeparators(trace_path_));
}

}  // namespace kt
