#pragma once

#include "core/j1939/data_map.hpp"
#include "core/replay/replay_session.hpp"
#include "render/map_picture.hpp"
#include "ui/base/status_label.hpp"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;

namespace kt {

class File_Chooser;
class Image_Button;
class Text_Table;

// The replay controls of the Data Map window: a replay::Replay_Session
// loads a candump trace and replays it through the configuration compiled
// in memory; the panel drives it with its timers and hands the input
// array's values at the chosen moment to the map picture. A time slider,
// play/pause and a speed choice move through the trace; a block that
// changes while playing flashes, a block the time-out cleared is hatched.
// Long traces load in steps with a progress bar, so the window keeps
// painting.
class Replay_Panel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 62;
    // How long a changed block flashes, in milliseconds of the wall clock.
    static constexpr int Flash_ms = replay::Replay_Session::Flash_ms;
    static constexpr int Tick_ms = 40;

    Replay_Panel(const Text_Table& texts, File_Chooser& files, QWidget* parent = nullptr);
    ~Replay_Panel() override;

    void Apply_Texts();

    // The configuration as the window has just read it, and the picture that
    // shows it. A loaded trace stays when the compiled configuration is
    // the same, and is loaded again when it changed; another configuration
    // (another folder) starts with no trace.
    void Set_Configuration(const j1939::Data_Map& map, const Configuration_Paths& paths, Map_Picture* picture);

    // "Replay trace…": asks for a trace and loads it.
    void Choose_Trace();
    // Compiles the configuration and starts loading `path`; the map shows the
    // end of the trace once it is loaded.
    void Load_Trace(const QString& path);
    // Play/pause. Playing from the end starts again at the beginning.
    void Play_Or_Pause();
    // Shows the moment `offset_us` after the trace's first frame.
    void Go_To(std::int64_t offset_us);
    // Stops playing and abandons a load under way.
    void Stop();

    bool Loading() const { return load_timer_.isActive(); }
    bool Playing() const { return session_.Playing(); }
    double Speed() const { return session_.Speed(); }
    const replay::Replay_Session& Session() const { return session_; }
    const replay::Trace_Timeline* Timeline() const { return session_.Timeline(); }
    const Input_Replay_Look& Look() const { return look_; }
    // The whole status line (the label may show it cut short).
    const QString& Status_Text() const;

    // The progress bar shows once a load has taken this long.
    int Progress_After_ms = 500;
    // Frames read between two looks at the clock while loading (well under
    // a millisecond), and how long a load step reads before the window
    // paints again: with the paint, a pass of the event loop stays within
    // one frame of the screen.
    int Frames_Per_Step = 1024;
    int Step_Budget_ms = 12;

signals:
    // The values or marks in the picture changed: the map needs a repaint.
    void Look_Changed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void Load_Step();
    void Loaded();
    void Tick();
    void Show_Problem(const QString& text);
    void Show_Trace_Problem(const QString& path, const QString& why);
    void Show_Status();
    void Show_Play_State();
    void Update_Look();
    void Update_Controls();
    void Attach();

    // Each widget's object name is its member's name.
    Image_Button* Btn_Replay = nullptr;
    Image_Button* Btn_Play = nullptr;
    QSlider* SL_Time = nullptr;
    QLabel* L_Time = nullptr;
    QLabel* L_Speed = nullptr;
    QComboBox* CB_Speed = nullptr;
    Status_Label* L_Replay = nullptr;  // what is loaded, or why nothing can be
    QProgressBar* PB_Load = nullptr;

    const Text_Table& texts_;
    File_Chooser& files_;

    Configuration_Paths paths_;
    std::optional<QString> check_problem_;
    Map_Picture* picture_ = nullptr;

    replay::Replay_Session session_;
    QString problem_;
    QTimer load_timer_;
    QTimer tick_timer_;
    std::int64_t unit_us_ = 1000;  // trace time of one slider step
    bool moving_slider_ = false;

    Input_Replay_Look look_;
};

}  // namespace kt
