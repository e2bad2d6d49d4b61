#pragma once

#include "core/replay/device_model.hpp"
#include "core/survey/bus_survey.hpp"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

namespace kt {

class Dialogs;
class Survey_Table_Model;
class Text_Table;
namespace survey {
class Survey_Job;
}

// Survey trace: what a CAN trace holds, one line per parameter group, source
// and destination, as `ktconf survey` lists it; sortable, filtered by any
// column's text, with the catalogue's names as tool tips. The trace is read
// in steps with a progress bar, so the window keeps answering. The lines
// the user selects become receive rows through `add_rows`, which the
// receive window gives; lines a row already takes are greyed and cannot be
// selected.
class Survey_Window final : public QDialog {
    Q_OBJECT
public:
    // Adds rows for the groups, or says why not (the receive window shows
    // the reason); true when added.
    using Add_Rows = std::function<bool(const std::vector<const survey::Survey_Group*>&)>;

    Survey_Window(const Text_Table& texts, Dialogs& dialogs, Add_Rows add_rows, QWidget* parent = nullptr);
    ~Survey_Window() override;

    void Apply_Texts();
    // Starts reading the trace; the table fills when it is read.
    void Start(const QString& trace_path);
    // Reads the rest of the trace now (tests, and a trace already read).
    void Finish_Reading();
    bool Reading() const;
    // The receive rows as the table holds them now: which lines are taken.
    void Set_Rules(std::vector<replay::Receive_Rule> rules, int device_address);

    void Add_Chosen_Rows();

    Survey_Table_Model& Model() { return *model_; }

private:
    QTableView* Survey_Table = nullptr;
    QSortFilterProxyModel* Proxy = nullptr;
    QLineEdit* E_Filter = nullptr;
    QLabel* L_Filter = nullptr;
    QLabel* L_Status = nullptr;
    QLabel* L_Help = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* Btn_Add = nullptr;
    QPushButton* Btn_Close = nullptr;

    void Read_Step();
    void Show_Result();
    void Update_Add_Button();

    const Text_Table& texts_;
    Dialogs& dialogs_;
    Add_Rows add_rows_;
    Survey_Table_Model* model_ = nullptr;
    std::unique_ptr<survey::Survey_Job> job_;
    QTimer* step_timer_ = nullptr;
    QString failure_;
};

}  // namespace kt
