/*
 * Listens to a CAN interface and runs the received frames through a device model compiled from the
 * active configuration. The results—input bytes, row states and fading flash levels—go into a look
 * that the shared map picture draws. Connect compiles through Make_Model, opens the bus from the
 * backend, and Start_Model builds a Live_Source plus the table from rule index to row. The bus's
 * frame handler drains batches into the recorder and the Live_Source, stamping when each row last
 * changed. A timer advances the model, fades the flashes, refreshes counts and stops itself once
 * the panel is not listening and no row still flashes. Disconnect, Lost and the destructor each
 * clear the bus handlers before letting the bus go.
 */
#include "ui/datamap/live_panel.hpp"

#include "core/bus/bus_module.hpp"
#include "core/compiler/compile.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/status_label.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace kt {

namespace live_slot = text_slot::live;

namespace {

// Wall-clock microseconds built from millisecond resolution, so the last three digits are always
// zero: 1700000000123 ms gives 1700000000123000 µs.
std::int64_t Wall_us() {
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

}  // namespace

Live_Panel::Live_Panel(const Text_Table& texts, File_Chooser& files, QWidget* parent)
    : QWidget(parent), texts_(texts), files_(files), backend_source_(bus::Program_Bus_Backend) {
    setObjectName(QStringLiteral("P_Live"));
    setFixedHeight(Height);
    // wall_ gives the steady millisecond time base for flashes. The model itself is fed Wall_us.
    wall_.start();

    CB_Plugin = new QComboBox(this);
    CB_Plugin->setObjectName(QStringLiteral("CB_Plugin"));
    CB_Plugin->setFont(Window_Font(11));
    CB_Plugin->setFixedWidth(120);
    CB_Interface = new QComboBox(this);
    CB_Interface->setObjectName(QStringLiteral("CB_Interface"));
    CB_Interface->setFont(Window_Font(11));
    // The interface box is editable so a name the plugin does not list can be typed. NoInsert
    // keeps typed names out of the list.
    CB_Interface->setEditable(true);
    CB_Interface->setInsertPolicy(QComboBox::NoInsert);
    connect(CB_Plugin, &QComboBox::currentIndexChanged, this, [this] {
        // The interfaces the chosen plugin reports, kept in the plugin's item.
        const QStringList names = CB_Plugin->currentData().toStringList();
        CB_Interface->clear();
        CB_Interface->addItems(names);
    });

    Btn_Connect = new Image_Button(this, QStringLiteral("ping"));
    Btn_Connect->setObjectName(QStringLiteral("Btn_Connect"));
    Btn_Connect->setFont(Window_Font(11));
    Btn_Connect->setFixedSize(120, 28);
    connect(Btn_Connect, &QPushButton::clicked, this, &Live_Panel::Connect_Or_Disconnect);
    Btn_Record = new Image_Button(this, QStringLiteral("report"));
    Btn_Record->setObjectName(QStringLiteral("Btn_Record"));
    Btn_Record->setFont(Window_Font(11));
    Btn_Record->setFixedSize(120, 28);
    // A click flips the checked state before the handler runs. Start_Or_Stop_Recording therefore
    // sets the state itself, checking the button only once a file is open.
    Btn_Record->setCheckable(true);
    connect(Btn_Record, &QPushButton::clicked, this, &Live_Panel::Start_Or_Stop_Recording);
    Btn_Back = new Image_Button(this, QStringLiteral("close"), Image_Button::Kind::Picture_Only);
    Btn_Back->setObjectName(QStringLiteral("Btn_Back"));
    Btn_Back->setFixedSize(28, 28);
    connect(Btn_Back, &QPushButton::clicked, this, [this] {
        // Listening stops before the window is asked to switch back.
        Disconnect();
        emit Back_Requested();
    });

    L_Live = new Status_Label(this);
    L_Live->setObjectName(QStringLiteral("L_Live"));
    L_Live->setFont(Window_Font(11));
    L_Counts = new QLabel(this);
    L_Counts->setObjectName(QStringLiteral("L_Counts"));
    L_Counts->setFont(Window_Font(11));
    L_Counts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(CB_Plugin);
    controls->addWidget(CB_Interface, 1);
    controls->addWidget(Btn_Connect);
    controls->addWidget(Btn_Record);
    controls->addWidget(Btn_Back);
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(L_Live, 1);
    status->addWidget(L_Counts);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 4);
    layout->setSpacing(4);
    layout->addLayout(controls);
    layout->addLayout(status);

    // The timer is started by Connect and stopped by Tick itself, once listening has ended and
    // every flash has faded.
    tick_timer_.setInterval(Tick_ms);
    connect(&tick_timer_, &QTimer::timeout, this, &Live_Panel::Tick);

    Apply_Texts();
    Update_Controls();
}

Live_Panel::~Live_Panel() {
    // Handlers are cleared before Close, so no bus callback reaches a panel that is being
    // destroyed.
    Stop_Recording();
    if (bus_) {
        bus_->Set_Handlers({});
        bus_->Close();
    }
}

void Live_Panel::Apply_Texts() {
    CB_Plugin->setToolTip(texts_.Text(live_slot::Plugin_Hint));
    CB_Interface->setToolTip(texts_.Text(live_slot::Interface_Hint));
    Btn_Connect->setText(texts_.Text(Listening() ? live_slot::Disconnect : live_slot::Connect));
    Btn_Record->setText(texts_.Text(live_slot::Record));
    Btn_Record->Set_Hint(texts_.Text(live_slot::Record_Hint));
    Btn_Back->Set_Hint(texts_.Text(live_slot::Back_Hint));
    L_Counts->setToolTip(texts_.Text(live_slot::Counts_Hint));
    // A problem on display is kept as it is, text included. Only the ordinary status is
    // retranslated.
    if (problem_.isEmpty()) Show_Status();
    Update_Counts();
}

bus::Can_Bus_Backend* Live_Panel::Backend(QString& error) {
    // The getter reports why no backend is available through error, which Fill_Buses and Connect
    // show.
    return backend_source_ ? backend_source_(error) : nullptr;
}

void Live_Panel::Fill_Buses() {
    QString error;
    bus::Can_Bus_Backend* const backend = Backend(error);
    if (backend == nullptr) {
        Show_Problem(texts_.Text(live_slot::No_Buses).arg(error));
        return;
    }
    const QString chosen = CB_Plugin->currentText();
    const QString typed = CB_Interface->currentText();
    // Signals are blocked so the interface list is not refilled on every addItem; it is filled
    // once below.
    CB_Plugin->blockSignals(true);
    CB_Plugin->clear();
    int socketcan = -1;
    for (const bus::Bus_Plugin& plugin : backend->Plugins()) {
        QStringList names;
        for (const bus::Bus_Interface& i : plugin.interfaces) names.push_back(i.name);
        // The socketcan plugin's index is remembered as the default choice.
        if (plugin.name == QLatin1String("socketcan")) socketcan = CB_Plugin->count();
        CB_Plugin->addItem(plugin.name, names);
        // The description (and a reason the plugin has nothing) as the tool tip.
        QStringList tip;
        for (const bus::Bus_Interface& i : plugin.interfaces)
            tip.push_back(i.description.isEmpty() ? i.name : i.name + QStringLiteral(": ") + i.description);
        if (!plugin.error.isEmpty()) tip.push_back(plugin.error);
        CB_Plugin->setItemData(CB_Plugin->count() - 1, tip.join(QLatin1Char('\n')), Qt::ToolTipRole);
    }
    const int again = CB_Plugin->findText(chosen);
    // The plugin chosen before is kept if it is still there; otherwise socketcan, otherwise the
    // first. Without socketcan, -1 becomes index 0.
    CB_Plugin->setCurrentIndex(again >= 0 ? again : std::max(socketcan, 0));
    CB_Plugin->blockSignals(false);
    CB_Interface->clear();
    CB_Interface->addItems(CB_Plugin->currentData().toStringList());
    // A typed interface is restored only when the same plugin came back, so a name typed for
    // another plugin is not carried over.
    if (again >= 0 && !typed.isEmpty()) CB_Interface->setCurrentText(typed);
}

void Live_Panel::Set_Configuration(const j1939::Data_Map& map, const Configuration_Paths& paths,
                                   Map_Picture* picture) {
    paths_ = paths;
    picture_ = picture;
    // A document problem found here blocks every later Make_Model, before anything is compiled.
    check_problem_ = j1939::First_Document_Problem(map);
    if (Listening()) {
        // Mended or changed documents: the same bus through the new
        // configuration; one that no longer passes stops the listening.
        QString problem;
        // The old images are copied so the model restarts only if the compiled output changed.
        // Edits that compile to the same bytes keep row states and flashes.
        const QByteArray before = images_;
        if (!Make_Model(problem)) {
            Disconnect();
            Show_Problem(problem);
        } else if (images_ != before) {
            Start_Model();
        }
    }
    // A visible panel reattaches so a new picture gets the live look.
    if (isVisible()) Attach();
}

bool Live_Panel::Make_Model(QString& problem) {
    // Make_Model checks in order: document check, compile, then device model. The first failure
    // fills problem and returns false.
    if (check_problem_) {
        problem = texts_.Text(live_slot::Check_Failed).arg(*check_problem_);
        return false;
    }
    const Result<Compiled_Images> images = Compile_Configuration(paths_);
    if (!images) {
        problem = texts_.Text(live_slot::Not_Compiled).arg(images.error().message);
        return false;
    }
    Result<replay::Device_Model> model = replay::Model_From_Images(*images);
    if (!model) {
        problem = texts_.Text(live_slot::Not_Compiled).arg(model.error().message);
        return false;
    }
    // images_ and model_ are replaced only on success, so a failure leaves the previous ones in
    // place. images_ holds both banks concatenated, only for the comparison above.
    images_ = images->bank1 + images->bank2;
    model_ = std::move(model).value();
    return true;
}

void Live_Panel::Start_Model() {
    // A new Live_Source starts from empty history over the current model.
    live_ = std::make_unique<bus::Live_Source>(*model_);
    int rows = 0;
    rule_row_.clear();
    // rule_row_ maps each rule index to its zero-based row, and flash_start_ covers the highest
    // row. Rules on rows 3, 1 and 5 give rule_row_ {2, 0, 4} and five flash entries.
    for (const replay::Receive_Rule& r : model_->receive) {
        rows = std::max(rows, r.row);
        rule_row_.push_back(r.row - 1);
    }
    // -1 marks a row that has not changed since the model started.
    flash_start_.assign(static_cast<std::size_t>(rows), -1);
    Update_Look();
}

void Live_Panel::Connect_Or_Disconnect() {
    if (Listening()) {
        Disconnect();
        return;
    }
    Connect(CB_Plugin->currentText(), CB_Interface->currentText().trimmed());
}

void Live_Panel::Connect(const QString& plugin, const QString& interface) {
    // Any earlier bus is closed first, so Connect also switches from one bus to another.
    Disconnect();
    if (plugin.isEmpty() || interface.isEmpty()) {
        Show_Problem(texts_.Text(live_slot::Choose));
        return;
    }
    plugin_ = plugin;
    // interface_ is the name a recording passes to Recording_Interface_Name.
    interface_ = interface;
    QString problem;
    if (!Make_Model(problem)) {
        Show_Problem(problem);
        return;
    }
    QString error;
    bus::Can_Bus_Backend* const backend = Backend(error);
    if (backend == nullptr) {
        Show_Problem(texts_.Text(live_slot::No_Buses).arg(error));
        return;
    }
    Result<std::unique_ptr<bus::Can_Bus>> opened = backend->Open(plugin, interface);
    if (!opened) {
        Show_Problem(texts_.Text(live_slot::Cannot_Open).arg(Bus_Name(), opened.error().message));
        return;
    }
    bus_ = std::move(opened).value();
    // connected_ stays false until the bus reports Connected. It decides both the status text and
    // which loss message is shown.
    connected_ = false;
    Start_Model();
    problem_.clear();
    // The handlers capture this, which is why every path that drops the bus clears them first.
    bus_->Set_Handlers(
        {[this] { Frames_Ready(); }, [this](bus::Can_Bus::State s, const QString& why) { Bus_State(s, why); }});
    emit Started();
    Attach();
    tick_timer_.start();
    Update_Controls();
    Show_Status();
    // A bus that is already past Connecting when opened has its state applied here, so it is not
    // left waiting for a state change that may never come.
    if (bus_->Current_State() != bus::Can_Bus::State::Connecting) Bus_State(bus_->Current_State(), QString());
}

void Live_Panel::Frames_Ready() {
    if (!bus_ || !live_) return;
    // One time stamp per drain, so every row changed in this call flashes from the same moment.
    const qint64 now = wall_.elapsed();
    const auto sink = [&](const replay::Input_Change& change) {
        const std::size_t k = static_cast<std::size_t>(change.rule);
        if (k < rule_row_.size()) {
            const auto row = static_cast<std::size_t>(rule_row_[k]);
            if (row < flash_start_.size()) flash_start_[row] = now;
        }
    };
    // Batches of at most Batch frames are taken until the bus returns none. Each batch goes to the
    // recorder first, then to the model, whose sink marks the changed rule's row. Out-of-range
    // indexes are ignored.
    for (;;) {
        batch_.clear();
        if (bus_->Take_Frames(batch_, Batch) == 0) break;
        recorder_.Write(batch_);
        live_->Take(batch_, Wall_us(), sink);
    }
}

void Live_Panel::Bus_State(bus::Can_Bus::State state, const QString& why) {
    if (state == bus::Can_Bus::State::Connected) {
        connected_ = true;
        Show_Status();
    } else if (state == bus::Can_Bus::State::Lost) {
        // Frames still queued are drained before the loss is reported. The message depends on
        // whether the bus had ever connected.
        Frames_Ready();
        Lost(connected_ ? texts_.Text(live_slot::Lost).arg(Bus_Name(), why)
                        : texts_.Text(live_slot::Cannot_Open).arg(Bus_Name(), why));
    }
}

// The bus is dropped after the signal that reported the loss has returned.
void Live_Panel::Lost(const QString& text) {
    Stop_Recording();
    if (bus_) {
        bus_->Set_Handlers({});
        // The bus moves into a shared_ptr captured by a zero-delay single shot. That keeps it
        // alive until the event loop runs the empty lambda and destroys the last copy.
        std::shared_ptr<bus::Can_Bus> gone(std::move(bus_));
        QTimer::singleShot(0, this, [gone] {});
    }
    Update_Controls();
    Update_Look();
    // The problem is shown last, after the control and look updates.
    Show_Problem(text);
}

void Live_Panel::Disconnect() {
    // With no bus this does nothing, so hideEvent and Back can call it at any time.
    if (!bus_) return;
    // Frames already received reach the log and the model before the bus closes.
    Frames_Ready();
    Stop_Recording();
    bus_->Set_Handlers({});
    bus_->Close();
    bus_.reset();
    Update_Controls();
    Update_Look();
    // The status then reads "disconnected" for this bus rather than idle, and is not marked as a
    // problem.
    problem_.clear();
    L_Live->Show_As_Problem(false);
    L_Live->Set_Status(texts_.Text(live_slot::Disconnected).arg(Bus_Name()));
}

void Live_Panel::Start_Or_Stop_Recording() {
    if (recorder_.Recording()) {
        Stop_Recording();
        Show_Status();
        return;
    }
    // The click has just checked the button; it stays unchecked unless a file actually opens.
    Btn_Record->setChecked(false);
    if (!Listening()) return;
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QDateTime::currentDateTime().toString(QStringLiteral("'can-'yyyyMMdd-HHmmss'.log'")));
    const QString path = files_.Save_File(window(), texts_.Text(live_slot::Record_Caption), suggested,
                                          texts_.Text(live_slot::Record_Filter) + QStringLiteral(" (*.log)"));
    // Listening is checked again because the bus may have been lost while the file dialog was
    // open.
    if (path.isEmpty() || !Listening()) return;
    if (const Status opened = recorder_.Open(path, bus::Recording_Interface_Name(interface_)); !opened) {
        Show_Problem(texts_.Text(live_slot::Recording_Stopped).arg(opened.error().message));
        return;
    }
    Btn_Record->setChecked(true);
    Show_Status();
}

void Live_Panel::Stop_Recording() {
    // Closes a running recorder or one that stopped by itself. A failing Close is reported only if
    // the recorder had not already stopped on its own.
    if (recorder_.Recording() || recorder_.Stopped()) {
        const bool stopped_before = recorder_.Stopped().has_value();
        const Status closed = recorder_.Close();
        if (!closed && !stopped_before)
            Show_Problem(texts_.Text(live_slot::Recording_Stopped).arg(closed.error().message));
    }
    Btn_Record->setChecked(false);
}

void Live_Panel::Tick() {
    if (live_ && Listening())
        live_->Advance(Wall_us(), [&](const replay::Input_Change& change) {
            const std::size_t k = static_cast<std::size_t>(change.rule);
            if (k < rule_row_.size() && static_cast<std::size_t>(rule_row_[k]) < flash_start_.size())
                flash_start_[static_cast<std::size_t>(rule_row_[k])] = wall_.elapsed();
        });
    recorder_.Tick();
    // The recorder stopped by itself while the button still shows recording. It is closed, the
    // button unchecked, and the reason shown once.
    if (recorder_.Stopped() && Btn_Record->isChecked()) {
        const QString why = recorder_.Stopped()->message;
        (void)recorder_.Close();
        Btn_Record->setChecked(false);
        Show_Problem(texts_.Text(live_slot::Recording_Stopped).arg(why));
    }
    Update_Look();
    Update_Counts();
    const bool flashing = std::any_of(look_.flash.begin(), look_.flash.end(), [](double f) { return f > 0; });
    // The timer keeps running after a disconnect until every flash has faded.
    if (!Listening() && !flashing) tick_timer_.stop();
}

void Live_Panel::Update_Look() {
    if (!live_) return;
    const replay::Receive_Replay& replay = live_->Replay();
    look_.bytes = replay.Input();
    const std::size_t rows = flash_start_.size();
    // Every row starts as Waiting with no flash; only rows that some rule covers are filled in
    // below.
    look_.rows.assign(rows, Input_Replay_Look::Row_State::Waiting);
    look_.flash.assign(rows, 0.0);
    const qint64 now = wall_.elapsed();
    for (std::size_t k = 0; k < rule_row_.size(); ++k) {
        const auto row = static_cast<std::size_t>(rule_row_[k]);
        if (row >= rows) continue;
        switch (replay.State(static_cast<int>(k))) {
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
        if (flash_start_[row] >= 0) {
            const double age = static_cast<double>(now - flash_start_[row]);
            // The flash fades linearly from 1 to 0 over Flash_ms: an age of a quarter of Flash_ms
            // gives 0.75, and any age of Flash_ms or more gives 0.
            look_.flash[row] = std::clamp(1.0 - age / Flash_ms, 0.0, 1.0);
        }
    }
    emit Look_Changed();
}

void Live_Panel::Attach() {
    // The picture shows the live look only while a model exists; otherwise it is given nothing.
    if (picture_ != nullptr) picture_->Set_Replay(live_ ? &look_ : nullptr);
    emit Look_Changed();
}

void Live_Panel::Update_Controls() {
    const bool listening = Listening();
    Btn_Connect->setText(texts_.Text(listening ? live_slot::Disconnect : live_slot::Connect));
    CB_Plugin->setEnabled(!listening);
    CB_Interface->setEnabled(!listening);
    Btn_Record->setEnabled(listening);
    // The record button cannot stay checked while no recording is running.
    if (!recorder_.Recording()) Btn_Record->setChecked(false);
}

void Live_Panel::Update_Counts() {
    if (!live_) {
        L_Counts->setText(QString());
        return;
    }
    const bus::Live_Counts& c = live_->Counts();
    // Frames per second reads 0 once listening stops. Matched and skipped counts stay from the
    // last model.
    L_Counts->setText(texts_.Text(live_slot::Counts)
                          .arg(Listening() ? qRound(live_->Frames_Per_Second()) : 0)
                          .arg(c.matched)
                          .arg(c.Skipped()));
}

const QString& Live_Panel::Status_Text() const {
    return L_Live->Full_Text();
}

void Live_Panel::Show_Problem(const QString& text) {
    // problem_ remembers the text so Apply_Texts leaves it in place instead of writing the
    // ordinary status over it.
    problem_ = text;
    L_Live->Show_As_Problem(true);
    L_Live->Set_Status(text);
    L_Live->setToolTip(text);
}

void Live_Panel::Show_Status() {
    problem_.clear();
    L_Live->Show_As_Problem(false);
    L_Live->setToolTip(QString());
    // The status is chosen in order: idle, connecting, recording with the file name, listening.
    if (!Listening()) {
        L_Live->Set_Status(texts_.Text(live_slot::Idle));
        return;
    }
    if (!connected_) {
        L_Live->Set_Status(texts_.Text(live_slot::Connecting).arg(Bus_Name()));
        return;
    }
    if (recorder_.Recording()) {
        L_Live->Set_Status(
            texts_.Text(live_slot::Recording).arg(Bus_Name(), QFileInfo(recorder_.Path()).fileName()));
        L_Live->setToolTip(QDir::toNativeSeparators(recorder_.Path()));
        return;
    }
    L_Live->Set_Status(texts_.Text(live_slot::Listening).arg(Bus_Name()));
}

void Live_Panel::hideEvent(QHideEvent* event) {
    // Hiding ends listening, whether the panel was swapped for the replay panel or the dialog
    // closed.
    Disconnect();
    QWidget::hideEvent(event);
}

}  // namespace kt
