#include "ui/survey/survey_window.hpp"

#include "core/survey/survey_job.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/survey/survey_table_model.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace kt {

namespace survey_slot = text_slot::survey_window;
namespace {

// Frames read between two repaints.
constexpr int Frames_Per_Step = 50000;

}  // namespace

Survey_Window::Survey_Window(const Text_Table& texts, Dialogs& dialogs, Add_Rows add_rows, QWidget* parent)
    : QDialog(parent), texts_(texts), dialogs_(dialogs), add_rows_(std::move(add_rows)) {
    setObjectName(QStringLiteral("Survey_Window"));
    Apply_Window_Look(this);
    Set_Resizable_Client_Size(this, 900, 560);

    model_ = new Survey_Table_Model(this);
    Proxy = new QSortFilterProxyModel(this);
    Proxy->setObjectName(QStringLiteral("Proxy"));
    Proxy->setSourceModel(model_);
    Proxy->setSortRole(Survey_Table_Model::Sort_Role);
    Proxy->setFilterKeyColumn(-1);
    Proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto* layout = new QVBoxLayout(this);
    auto* filter_line = new QHBoxLayout;
    L_Filter = new QLabel(this);
    L_Filter->setObjectName(QStringLiteral("L_Filter"));
    E_Filter = new QLineEdit(this);
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setClearButtonEnabled(true);
    filter_line->addWidget(L_Filter);
    filter_line->addWidget(E_Filter, 1);
    layout->addLayout(filter_line);

    Survey_Table = new QTableView(this);
    Survey_Table->setObjectName(QStringLiteral("Survey_Table"));
    Survey_Table->setModel(Proxy);
    Survey_Table->setSortingEnabled(true);
    Survey_Table->sortByColumn(Survey_Table_Model::Pgn, Qt::AscendingOrder);
    Survey_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Survey_Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Survey_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Survey_Table->verticalHeader()->hide();
    Survey_Table->verticalHeader()->setDefaultSectionSize(20);
    Survey_Table->horizontalHeader()->setStretchLastSection(false);
    Survey_Table->setWordWrap(false);
    layout->addWidget(Survey_Table, 1);

    L_Help = new QLabel(this);
    L_Help->setObjectName(QStringLiteral("L_Help"));
    L_Help->setWordWrap(true);
    layout->addWidget(L_Help);

    auto* bottom = new QHBoxLayout;
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->setTextVisible(false);
    Progress->setMaximumWidth(160);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    Btn_Add = new QPushButton(this);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    bottom->addWidget(Progress);
    bottom->addWidget(L_Status, 1);
    bottom->addWidget(Btn_Add);
    bottom->addWidget(Btn_Close);
    layout->addLayout(bottom);

    step_timer_ = new QTimer(this);
    step_timer_->setInterval(0);
    connect(step_timer_, &QTimer::timeout, this, &Survey_Window::Read_Step);
    connect(E_Filter, &QLineEdit::textChanged, Proxy, &QSortFilterProxyModel::setFilterFixedString);
    connect(Survey_Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Survey_Window::Update_Add_Button);
    connect(Btn_Add, &QPushButton::clicked, this, &Survey_Window::Add_Chosen_Rows);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    Apply_Texts();
    Update_Add_Button();
}

Survey_Window::~Survey_Window() = default;

void Survey_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(survey_slot::Title));
    L_Filter->setText(texts_.Text(survey_slot::Filter));
    E_Filter->setPlaceholderText(texts_.Text(survey_slot::Filter_Hint));
    L_Help->setText(texts_.Text(survey_slot::Help));
    Btn_Add->setText(texts_.Text(survey_slot::Add));
    Btn_Add->setToolTip(texts_.Text(survey_slot::Add_Hint));
    Btn_Close->setText(texts_.Text(survey_slot::Close));
    QStringList headers;
    for (int c = 0; c < Survey_Table_Model::Columns; ++c)
        headers.append(texts_.Text(survey_slot::First_Header + c));
    model_->Set_Texts(headers, texts_.Text(survey_slot::Taken));
    if (job_ && !Reading()) Show_Result();
}

void Survey_Window::Start(const QString& trace_path) {
    model_->Set_Groups({});
    failure_.clear();
    job_ = std::make_unique<survey::Survey_Job>(trace_path);
    Progress->setValue(0);
    Progress->show();
    L_Status->setText(texts_.Text(survey_slot::Reading).arg(0));
    step_timer_->start();
}

bool Survey_Window::Reading() const {
    return step_timer_->isActive();
}

void Survey_Window::Finish_Reading() {
    while (Reading()) Read_Step();
}

void Survey_Window::Read_Step() {
    const survey::Survey_Job::Step step = job_->Load_Step(Frames_Per_Step);
    if (step == survey::Survey_Job::Step::More) {
        const int percent = static_cast<int>(job_->Fraction() * 100);
        Progress->setValue(percent);
        L_Status->setText(texts_.Text(survey_slot::Reading).arg(percent));
        return;
    }
    step_timer_->stop();
    if (step == survey::Survey_Job::Step::Failed) {
        failure_ = job_->error().message;
        dialogs_.Error(this, texts_.Text(survey_slot::Unreadable).arg(failure_));
    } else {
        std::vector<survey::Survey_Group> groups;
        for (const survey::Survey_Group* g : job_->Survey().Groups()) groups.push_back(*g);
        model_->Set_Groups(std::move(groups));
        Survey_Table->resizeColumnsToContents();
    }
    Show_Result();
}

void Survey_Window::Show_Result() {
    Progress->hide();
    if (!failure_.isEmpty()) {
        L_Status->setText(texts_.Text(survey_slot::Unreadable).arg(failure_));
        return;
    }
    L_Status->setText(
        texts_.Text(survey_slot::Summary).arg(job_->Survey().Frames()).arg(job_->Survey().Group_Count()));
}

void Survey_Window::Set_Rules(std::vector<replay::Receive_Rule> rules, int device_address) {
    model_->Set_Rules(std::move(rules), device_address);
    // A line taken now cannot stay selected.
    const QModelIndexList selected = Survey_Table->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected) {
        if (model_->Taken(Proxy->mapToSource(index).row()))
            Survey_Table->selectionModel()->select(index,
                                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    Update_Add_Button();
}

void Survey_Window::Update_Add_Button() {
    Btn_Add->setEnabled(Survey_Table->selectionModel()->hasSelection());
}

void Survey_Window::Add_Chosen_Rows() {
    // The selected lines in the order the table shows them.
    std::set<int> seen;
    std::vector<std::pair<int, int>> shown;  // proxy row, source line
    for (const QModelIndex& index : Survey_Table->selectionModel()->selectedRows()) {
        const int line = Proxy->mapToSource(index).row();
        if (!model_->Taken(line) && seen.insert(line).second) shown.emplace_back(index.row(), line);
    }
    if (shown.empty()) return;
    std::sort(shown.begin(), shown.end());
    std::vector<const survey::Survey_Group*> groups;
    for (const auto& [row, line] : shown) groups.push_back(&model_->Group(line));
    if (add_rows_(groups)) Survey_Table->clearSelection();
}

}  // namespace kt
