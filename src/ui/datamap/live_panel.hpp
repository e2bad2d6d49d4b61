#pragma once

#include "core/bus/can_bus.hpp"
#include "core/bus/candump_recorder.hpp"
#include "core/bus/live_source.hpp"
#include "core/common/configuration_paths.hpp"
#include "core/j1939/data_map.hpp"
#include "render/map_picture.hpp"
#include "ui/base/status_label.hpp"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace kt {

class File_Chooser;
class Image_Button;
class Text_Table;

// The live controls of the Data Map window, in place of the replay panel
// while shown: choose a Qt SerialBus plugin and one of the interfaces it
// reports (or type one), connect, and the input map follows the frames as
// they arrive, through the configuration compiled in memory, exactly as the
// replay runs a trace (changed blocks flash, timed-out blocks are hatched).
// Counters give frames per second, matched and skipped frames; "Record…"
// writes everything received to a candump -L file. It only listens: nothing
// is ever sent to the bus. A lost connection shows at once; the map keeps
// what was received and the recording is closed whole.
//
// Frames are taken in batches as the bus reports them and fed to the model
// at once (a few microseconds each); the map is repainted on a timer, so a
// full bus neither freezes the window nor piles frames up.
class Live_Panel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 62;
    static constexpr int Tick_ms = 40;
    static constexpr int Flash_ms = 600;
    static constexpr std::size_t Batch = 4096;

    // Where the bus backend comes from: the module in the program, a backend
    // of their own in tests. nullptr with `error` when there is none.
    using Backend_Source = std::function<bus::Can_Bus_Backend*(QString& error)>;

    Live_Panel(const Text_Table& texts, File_Chooser& files, QWidget* parent = nullptr);
    ~Live_Panel() override;

    void Apply_Texts();
    void Set_Backend_Source(Backend_Source source) { backend_source_ = std::move(source); }

    // The configuration as the window has just read it. While listening, a
    // changed compiled configuration starts the model afresh on the same bus.
    void Set_Configuration(const j1939::Data_Map& map, const Configuration_Paths& paths, Map_Picture* picture);

    // Fills the plugin and interface lists from what Qt SerialBus reports.
    void Fill_Buses();
    // "Connect" / "Disconnect".
    void Connect_Or_Disconnect();
    // Compiles the configuration and starts listening to `interface` of
    // `plugin`.
    void Connect(const QString& plugin, const QString& interface);
    // Stops listening; the map keeps the values received.
    void Disconnect();
    // "Record…": asks for a file and records to it; pressed again, stops.
    void Start_Or_Stop_Recording();
    // Shows the live values in the picture (the panel is shown).
    void Attach();

    bool Listening() const { return bus_ != nullptr; }
    const bus::Live_Source* Source() const { return live_.get(); }
    const bus::Candump_Recorder& Recorder() const { return recorder_; }
    const Input_Replay_Look& Look() const { return look_; }
    const QString& Status_Text() const;
    bool Showing_Problem() const { return !problem_.isEmpty(); }

signals:
    // The values or marks in the picture changed: the map needs a repaint.
    void Look_Changed();
    // "Back to the replay" was pressed.
    void Back_Requested();
    // Listening started (the replay stops).
    void Started();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QComboBox* CB_Plugin = nullptr;
    QComboBox* CB_Interface = nullptr;
    Image_Button* Btn_Connect = nullptr;
    Image_Button* Btn_Record = nullptr;
    Image_Button* Btn_Back = nullptr;
    Status_Label* L_Live = nullptr;  // what is listened to, or why not
    QLabel* L_Counts = nullptr;      // frames per second, matched, skipped

    void Frames_Ready();
    void Bus_State(bus::Can_Bus::State state, const QString& why);
    void Tick();
    void Lost(const QString& text);
    void Start_Model();
    bool Make_Model(QString& problem);
    void Update_Look();
    void Update_Controls();
    void Update_Counts();
    void Show_Status();
    void Show_Problem(const QString& text);
    void Stop_Recording();
    bus::Can_Bus_Backend* Backend(QString& error);
    QString Bus_Name() const { return plugin_ + QLatin1Char(':') + interface_; }

    const Text_Table& texts_;
    File_Chooser& files_;
    Backend_Source backend_source_;

    Configuration_Paths paths_;
    std::optional<QString> check_problem_;
    Map_Picture* picture_ = nullptr;
    QByteArray images_;  // the compiled configuration the model was made from
    std::optional<replay::Device_Model> model_;

    QString plugin_;
    QString interface_;
    std::unique_ptr<bus::Can_Bus> bus_;
    std::unique_ptr<bus::Live_Source> live_;
    bus::Candump_Recorder recorder_;
    std::vector<bus::Bus_Frame> batch_;
    bool connected_ = false;

    QString problem_;
    QTimer tick_timer_;
    Input_Replay_Look look_;
    std::vector<qint64> flash_start_;  // per receive row: wall time of its last change, or -1
    std::vector<int> rule_row_;        // receive rule -> row index
    QElapsedTimer wall_;
};

}  // namespace kt
