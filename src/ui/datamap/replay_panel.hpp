#pragma once

#include "core/compiler/compile.hpp"
#include "core/j1939/data_map.hpp"
#include "core/replay/trace_timeline.hpp"
#include "render/map_picture.hpp"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;

namespace kt {

class File_Chooser;
class Image_Button;
class Text_Table;

// The replay controls of the Data Map window: loads a candump trace,
// replays it through the configuration compiled in memory, and hands the
// input array's values at the chosen moment to the map picture. A time
// slider, play/pause and a speed choice move through the trace; a block
// that changes while playing flashes, a block the time-out cleared is
// hatched. Long traces load in steps with a progress bar, so the window
// keeps painting.
class Replay_Panel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 62;
    // How long a changed block flashes, in milliseconds of the wall clock.
    static constexpr int Flash_ms = 600;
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
    bool Playing() const { return playing_; }
    double Speed() const;
    const replay::Trace_Timeline* Timeline() const { return timeline_.get(); }
    const Input_Replay_Look& Look() const { return look_; }
    // The whole status line (the label may show it cut short).
    const QString& Status_Text() const { return status_text_; }

    // The progress bar shows once a load has taken this long.
    int Progress_After_ms = 500;
    // Frames read between two looks at the clock while loading, and how long
    // a load step reads before the window paints again.
    int Frames_Per_Step = 4096;
    int Step_Budget_ms = 25;

    Image_Button* Btn_Replay = nullptr;
    Image_Button* Btn_Play = nullptr;
    QSlider* SL_Time = nullptr;
    QLabel* L_Time = nullptr;
    QLabel* L_Speed = nullptr;
    QComboBox* CB_Speed = nullptr;
    QLabel* L_Replay = nullptr;  // what is loaded, or why nothing can be
    QProgressBar* PB_Load = nullptr;

signals:
    // The values or marks in the picture changed: the map needs a repaint.
    void Look_Changed();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Load_Step();
    void Loaded();
    void Tick();
    void Show_As_Problem(bool problem);
    void Show_Problem(const QString& text);
    void Show_Status();
    void Update_Look(bool flashing);
    void Update_Controls();
    void Attach();
    void Set_Status_Text(const QString& text);

    const Text_Table& texts_;
    File_Chooser& files_;

    Configuration_Paths paths_;
    std::optional<QString> check_problem_;
    Map_Picture* picture_ = nullptr;
    QByteArray images_;  // the compiled configuration the trace was loaded with

    QString trace_path_;
    std::unique_ptr<replay::Trace_Timeline> timeline_;
    QString problem_;
    QString status_text_;
    QTimer load_timer_;
    QElapsedTimer load_clock_;

    QTimer tick_timer_;
    QElapsedTimer tick_clock_;
    bool playing_ = false;
    std::int64_t unit_us_ = 1000;  // trace time of one slider step
    bool moving_slider_ = false;

    Input_Replay_Look look_;
    std::vector<qint64> flash_start_;  // per receive row: wall time of its last change, or -1
    QElapsedTimer wall_;
};

}  // namespace kt
