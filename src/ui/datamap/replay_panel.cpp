/*
 * Drives a replay::Replay_Session from the panel's widgets and two timers, and hands the resulting
 * input bytes and row marks to the map picture. Loading runs in Load_Step on a zero-interval
 * timer, so each pass reads a bounded amount and then returns to the event loop; Loaded then sizes
 * the slider and attaches the look. Playing runs on the tick timer: Tick advances the session,
 * refreshes the controls and the look, and stops the timer once nothing plays or flashes. problem_
 * holds the error currently shown and Show_Status clears it, so Apply_Texts and Set_Configuration
 * can redraw the right status line.
 */
#include "ui/datamap/replay_panel.hpp"

#include "core/texts/text_slots.hpp"

#include "core/texts/text_table.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/status_label.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/pictures.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace kt {

namespace replay_slot = text_slot::replay;

namespace {

// Formats microseconds as seconds with three decimals: 1'234'567 µs gives "1.235".
QString Seconds(std::int64_t us) {
    return QString::number(static_cast<double>(us) / 1e6, 'f', 3);
}

}  // namespace

// Builds and wires the widgets, then runs Apply_Texts and Update_Controls, so the panel starts
// with the idle status and with play, slider and speed disabled.
Replay_Panel::Replay_Panel(const Text_Table& texts, File_Chooser& files, QWidget* parent)
    : QWidget(parent), texts_(texts), files_(files) {
    setObjectName(QStringLiteral("P_Replay"));
    setFixedHeight(Height);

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
    // Update_Controls sets the slider while moving_slider_ is true, and this guard keeps those
    // changes from seeking. A value the user picks is in slider steps, turned back into
    // microseconds by unit_us_: value 2500 at 1000 µs per step seeks to 2.5 s.
    connect(SL_Time, &QSlider::valueChanged, this, [this](int value) {
        if (!moving_slider_) Go_To(std::int64_t{value} * unit_us_);
    });

    L_Time = new QLabel(this);
    L_Time->setObjectName(QStringLiteral("L_Time"));
    L_Time->setFont(Window_Font(11));
    L_Time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Time->setFixedWidth(150);

    L_Speed = new QLabel(this);
    L_Speed->setObjectName(QStringLiteral("L_Speed"));
    L_Speed->setFont(Window_Font(11));
    CB_Speed = new QComboBox(this);
    CB_Speed->setObjectName(QStringLiteral("CB_Speed"));
    CB_Speed->setFont(Window_Font(11));
    // One entry per speed in Replay_Session::Speeds, so a combo index can be passed straight to
    // Set_Speed.
    for (const double speed : replay::Replay_Session::Speeds)
        CB_Speed->addItem(QString::number(speed) + QStringLiteral("\u00d7"));
    CB_Speed->setCurrentIndex(replay::Replay_Session::Normal_Speed);
    CB_Speed->setFixedWidth(72);
    connect(CB_Speed, &QComboBox::currentIndexChanged, this, [this](int index) { session_.Set_Speed(index); });

    L_Replay = new Status_Label(this);
    L_Replay->setObjectName(QStringLiteral("L_Replay"));
    L_Replay->setFont(Window_Font(11));
    PB_Load = new QProgressBar(this);
    PB_Load->setObjectName(QStringLiteral("PB_Load"));
    // Progress is counted in thousandths, to match Load_Fraction() * 1000 in Load_Step.
    PB_Load->setRange(0, 1000);
    PB_Load->setFixedSize(220, 16);
    PB_Load->setTextVisible(false);
    // Stays hidden until a load has run for Progress_After_ms.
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

    // With an interval of 0, Load_Step runs again as soon as the event loop is idle, so painting
    // and input take turns with the load steps.
    load_timer_.setInterval(0);
    connect(&load_timer_, &QTimer::timeout, this, &Replay_Panel::Load_Step);
    tick_timer_.setInterval(Tick_ms);
    connect(&tick_timer_, &QTimer::timeout, this, &Replay_Panel::Tick);

    Apply_Texts();
    Update_Controls();
}

Replay_Panel::~Replay_Panel() = default;

const QString& Replay_Panel::Status_Text() const {
    return L_Replay->Full_Text();
}

void Replay_Panel::Apply_Texts() {
    Btn_Replay->setText(texts_.Text(replay_slot::Button));
    Btn_Replay->Set_Hint(texts_.Text(replay_slot::Button_Hint));
    // The hint follows the play state, the same way Show_Play_State sets it.
    Btn_Play->Set_Hint(texts_.Text(Playing() ? 2053 : 2052));
    SL_Time->setToolTip(texts_.Text(replay_slot::Time_Hint));
    L_Speed->setText(texts_.Text(replay_slot::Speed));
    CB_Speed->setToolTip(texts_.Text(replay_slot::Speed_Hint));
    // While loading, the label keeps the loading text. Otherwise it shows the stored problem again
    // in the current texts, or the normal status.
    if (!Loading()) {
        if (problem_.isEmpty())
            Show_Status();
        else
            Show_Problem(problem_);
    } else {
        L_Replay->Set_Status(texts_.Text(replay_slot::Loading));
    }
}

void Replay_Panel::Set_Configuration(const j1939::Data_Map& map, const Configuration_Paths& paths,
                                     Map_Picture* picture) {
    // A trace loaded for another configuration is not replayed through
    // this one: the panel starts fresh.
    if (paths.Folder != paths_.Folder &&
        (!session_.Trace_Path().isEmpty() || session_.Timeline() != nullptr || !problem_.isEmpty())) {
        Stop();
        session_.Clear();
        Update_Controls();
        Show_Status();
    }
    paths_ = paths;
    picture_ = picture;
    // When this is set, Load_Trace only keeps the trace path and shows this text after the
    // Checks_Fail prefix.
    check_problem_ = j1939::First_Document_Problem(map);

    // With no trace path, or with a load already under way, nothing is reloaded; Attach passes the
    // current look to the picture just set.
    if (session_.Trace_Path().isEmpty() || Loading()) {
        Attach();
        return;
    }
    // A trace was loaded: keep it for the same compiled configuration, load
    // it again for a changed one, or say why it can't be replayed now.
    if (check_problem_ || !session_.Compiled_From(paths_)) {
        Load_Trace(session_.Trace_Path());
        return;
    }
    Attach();
}

void Replay_Panel::Choose_Trace() {
    const QString path =
        files_.Open_File(window(), texts_.Text(replay_slot::Choose_Caption),
                         texts_.Text(replay_slot::Trace_Filter) + QStringLiteral(" (*.log *.txt *.asc);;") +
                             texts_.Text(replay_slot::All_Files) + QStringLiteral(" (*)"));
    // An empty path leaves the current trace and status as they are.
    if (path.isEmpty()) return;
    Load_Trace(path);
}

void Replay_Panel::Load_Trace(const QString& path) {
    // Stopping first makes sure no tick or earlier load step acts on the session while Start
    // restarts it.
    Stop();
    if (check_problem_) {
        // Kept, so that the trace loads once the documents pass the check.
        session_.Keep_Path(path);
        Attach();
        Show_Problem(texts_.Text(replay_slot::Checks_Fail) + *check_problem_);
        return;
    }
    // Configuration failures are told apart from trace failures, so the message points at
    // compiling rather than at the file.
    const std::optional<replay::Replay_Session::Problem> problem = session_.Start(paths_, path);
    // Attach runs before the problem check, so a failed start also takes the previous look off the
    // picture.
    Attach();
    if (problem) {
        if (problem->failure == replay::Replay_Session::Failure::Configuration)
            Show_Problem(texts_.Text(replay_slot::Not_Compiled) + problem->message);
        else
            Show_Trace_Problem(path, problem->message);
        return;
    }
    problem_.clear();
    L_Replay->Show_As_Problem(false);
    L_Replay->Set_Status(texts_.Text(replay_slot::Loading));
    L_Replay->setToolTip(path);
    // The bar is reset but stays hidden; Load_Step shows it once the load has run long enough.
    PB_Load->setValue(0);
    load_timer_.start();
    Update_Controls();
}

void Replay_Panel::Load_Step() {
    // If the session is no longer loading, the timer stops without doing anything else.
    if (!session_.Loading()) {
        load_timer_.stop();
        return;
    }
    const QString path = session_.Trace_Path();
    // Each step reads frames in batches of Frames_Per_Step and checks the clock between batches
    // until Step_Budget_ms has passed, then reports Failed, Done or still loading.
    const replay::Replay_Session::Step step = session_.Load_Step(Frames_Per_Step, Step_Budget_ms);
    if (step == replay::Replay_Session::Step::Failed) {
        load_timer_.stop();
        PB_Load->hide();
        // If there is no recorded problem, the reason part of the message is left empty.
        Show_Trace_Problem(path, session_.Last_Problem() ? session_.Last_Problem()->message : QString());
        Update_Controls();
        return;
    }
    if (step == replay::Replay_Session::Step::Done) {
        load_timer_.stop();
        Loaded();
        return;
    }
    // With the default 500 ms, short loads finish without ever showing the bar.
    if (session_.Load_Ms() >= Progress_After_ms) {
        PB_Load->show();
        PB_Load->setValue(static_cast<int>(session_.Load_Fraction() * 1000));
    }
}

void Replay_Panel::Loaded() {
    PB_Load->hide();
    // One slider step per millisecond while the range fits an int.
    unit_us_ = std::max<std::int64_t>(1000, session_.Span_Us() / 1'000'000'000 + 1);
    Attach();
    Update_Look();
    Update_Controls();
    Show_Status();
}

void Replay_Panel::Play_Or_Pause() {
    if (!session_.Loaded()) return;
    if (Playing()) {
        session_.Pause();
    } else {
        // A failed Play still shows its error. The tick timer starts either way and Tick stops it
        // once nothing plays or flashes.
        if (const Status moved = session_.Play(); !moved)
            Show_Trace_Problem(session_.Trace_Path(), moved.error().message);
        Update_Look();
        Update_Controls();
        tick_timer_.start();
    }
    // Runs after both branches, so the icon and hint always match the new state.
    Show_Play_State();
}

void Replay_Panel::Show_Play_State() {
    Btn_Play->setIcon(Svg_Icon(Playing() ? QStringLiteral("pause") : QStringLiteral("play")));
    Btn_Play->Set_Hint(texts_.Text(Playing() ? 2053 : 2052));
}

void Replay_Panel::Go_To(std::int64_t offset_us) {
    if (!session_.Loaded()) return;
    // If the session is no longer playing after a failed Go_To, Stop leaves the button as it is;
    // was_playing makes sure the icon is reset anyway.
    const bool was_playing = Playing();
    const Status moved = session_.Go_To(offset_us);
    if (!moved) {
        Stop();
        if (was_playing) Show_Play_State();
        Show_Trace_Problem(session_.Trace_Path(), moved.error().message);
        return;
    }
    Update_Look();
    Update_Controls();
}

void Replay_Panel::Tick() {
    if (Playing()) {
        const Status moved = session_.Advance();
        if (!Playing()) Show_Play_State();  // paused at the end, or the trace failed
        if (!moved) {
            Stop();
            Show_Trace_Problem(session_.Trace_Path(), moved.error().message);
            return;
        }
        Update_Controls();
    }
    // Runs on every tick, even when paused, so flashes can fade out after playing stops.
    Update_Look();
    if (!Playing() && !session_.Flashing()) tick_timer_.stop();
}

// Pausing keeps a loaded trace. A load under way is dropped and the session cleared, which puts
// the panel back to idle.
void Replay_Panel::Stop() {
    if (Playing()) {
        session_.Pause();
        Show_Play_State();
    }
    tick_timer_.stop();
    if (Loading()) {
        load_timer_.stop();
        PB_Load->hide();
        session_.Clear();
        Attach();
        problem_.clear();
        Show_Status();
        Update_Controls();
    }
}

// Hiding stops playback and any load, so no timer keeps updating a picture that is not visible.
void Replay_Panel::hideEvent(QHideEvent* event) {
    Stop();
    QWidget::hideEvent(event);
}

// Rebuilds look_ from the session on each call: the input bytes at the current moment, plus one
// state and one flash level per row, sized to Row_Count.
void Replay_Panel::Update_Look() {
    if (!session_.Loaded()) return;
    look_.bytes = session_.Timeline()->Replay().Input();
    const int rows = session_.Row_Count();
    look_.rows.assign(static_cast<std::size_t>(rows), Input_Replay_Look::Row_State::Waiting);
    look_.flash.assign(static_cast<std::size_t>(rows), 0.0);
    for (int row = 0; row < rows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        switch (session_.Row_State(row)) {
            case replay::Rule_State::Waiting:
                look_.rows[index] = Input_Replay_Look::Row_State::Waiting;
                break;
            case replay::Rule_State::Live:
                look_.rows[index] = Input_Replay_Look::Row_State::Live;
                break;
            case replay::Rule_State::Cleared:
                look_.rows[index] = Input_Replay_Look::Row_State::Cleared;
                break;
        }
        look_.flash[index] = session_.Flash_Level(row);
    }
    emit Look_Changed();
}

void Replay_Panel::Attach() {
    if (picture_ != nullptr) {
        // The picture gets the look only while a trace is loaded; otherwise it is given nullptr
        // and shows no replay values.
        picture_->Set_Replay(session_.Loaded() ? &look_ : nullptr);
    }
    emit Look_Changed();
}

void Replay_Panel::Update_Controls() {
    const bool ready = session_.Loaded();
    Btn_Play->setEnabled(ready);
    SL_Time->setEnabled(ready);
    CB_Speed->setEnabled(ready);
    // Holds the guard for the slider's valueChanged while setRange and setValue move it, so the
    // updates below never call Go_To.
    moving_slider_ = true;
    if (ready) {
        const std::int64_t span = session_.Span_Us();
        SL_Time->setRange(0, static_cast<int>(span / unit_us_));
        // A single step is 100 ms and a page is 1 s: at 1000 µs per step, that is 100 and 1000
        // steps. max keeps both at least 1 when unit_us_ is larger.
        SL_Time->setSingleStep(std::max(1, static_cast<int>(100'000 / unit_us_)));
        SL_Time->setPageStep(std::max(1, static_cast<int>(1'000'000 / unit_us_)));
        SL_Time->setValue(static_cast<int>(session_.Position_Us() / unit_us_));
        L_Time->setText(QStringLiteral("%1 / %2 s").arg(Seconds(session_.Position_Us()), Seconds(span)));
    } else {
        SL_Time->setRange(0, 0);
        L_Time->setText(QString());
    }
    moving_slider_ = false;
}

void Replay_Panel::Show_Problem(const QString& text) {
    // Stored so that Apply_Texts can show it again after a change of texts.
    problem_ = text;
    L_Replay->Show_As_Problem(true);
    L_Replay->Set_Status(text);
    L_Replay->setToolTip(text);
    Update_Controls();
}

void Replay_Panel::Show_Trace_Problem(const QString& path, const QString& why) {
    // Only the file name is shown, followed by the reason.
    Show_Problem(texts_.Text(replay_slot::Unreadable) + QFileInfo(path).fileName() + QStringLiteral(": ") + why);
}

void Replay_Panel::Show_Status() {
    // Showing the status clears any stored problem, so Apply_Texts will not bring it back.
    problem_.clear();
    L_Replay->Show_As_Problem(false);
    if (!session_.Loaded()) {
        L_Replay->Set_Status(texts_.Text(replay_slot::Idle));
        L_Replay->setToolTip(QString());
        return;
    }
    const replay::Trace_Counts& c = session_.Timeline()->Counts();
    QString text = QStringLiteral("%1 \u2014 %2%3   %4%5 s")
                       .arg(QFileInfo(session_.Trace_Path()).fileName(), texts_.Text(replay_slot::Frames))
                       .arg(c.frames)
                       .arg(texts_.Text(replay_slot::Duration), Seconds(session_.Span_Us()));
    // Counts standard, remote, FD and error frames and bad lines together; with 3 remote frames
    // and 2 bad lines, the line ends with the skipped label and 5.
    const std::uint64_t skipped = c.standard + c.remote + c.fd + c.error_frames + c.bad_lines;
    if (skipped > 0) text += QStringLiteral("   %1%2").arg(texts_.Text(replay_slot::Skipped)).arg(skipped);
    L_Replay->Set_Status(text);
    L_Replay->setToolTip(QDir::toNativeSeparators(session_.Trace_Path()));
}

}  // namespace kt
