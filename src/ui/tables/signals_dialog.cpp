#include "ui/tables/signals_dialog.hpp"

#include "core/signals/signal_files.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/window_placement.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kt {

namespace signals_slot = text_slot::signals_dialog;

bool Keep_Dbc_In_Signals(const QString& folder, const QString& path, const Text_Table& texts, Dialogs& dialogs,
                         QWidget* parent) {
    const QString name = QFileInfo(path).fileName();
    bool replace = false;
    if (sig::Would_Replace(folder, path)) {
        if (!dialogs.Ask_Yes_No(parent, texts.Text(signals_slot::Replace_Question).arg(name))) return false;
        replace = true;
    }
    const Result<sig::Add_Outcome> added = sig::Add_Signal_File(folder, path, replace);
    if (!added) {
        dialogs.Error(parent, texts.Text(signals_slot::Copy_Failed).arg(added.error().message));
        return false;
    }
    return *added != sig::Add_Outcome::Differs;
}

Signals_Dialog::Signals_Dialog(const QString& folder, const Text_Table& texts, Dialogs& dialogs,
                               File_Chooser& files, QWidget* parent)
    : QDialog(parent), folder_(folder), texts_(texts), dialogs_(dialogs), files_(files) {
    setObjectName(QStringLiteral("Signals_Dialog"));
    Apply_Window_Look(this);
    setWindowTitle(texts_.Text(signals_slot::Title));
    // A list of files: the user may widen it or maximise it.
    Set_Resizable_Client_Size(this, 620, 320);

    L_Description = new QLabel(texts_.Text(signals_slot::Description), this);
    L_Description->setObjectName(QStringLiteral("L_Description"));
    L_Description->setWordWrap(true);

    Lst_Files = new QTableWidget(0, 4, this);
    Lst_Files->setObjectName(QStringLiteral("Lst_Files"));
    Lst_Files->setHorizontalHeaderLabels(
        {texts_.Text(signals_slot::Column_File), texts_.Text(signals_slot::Column_Messages),
         texts_.Text(signals_slot::Column_Signals), texts_.Text(signals_slot::Column_State)});
    Lst_Files->verticalHeader()->hide();
    Lst_Files->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst_Files->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst_Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst_Files->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Lst_Files->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Lst_Files->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    Lst_Files->horizontalHeader()->setStretchLastSection(true);

    Btn_Add = new QPushButton(texts_.Text(signals_slot::Add), this);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Remove = new QPushButton(texts_.Text(signals_slot::Remove), this);
    Btn_Remove->setObjectName(QStringLiteral("Btn_Remove"));
    Btn_Close = new QPushButton(texts_.Text(signals_slot::Close), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    connect(Btn_Add, &QPushButton::clicked, this, &Signals_Dialog::Add_Signal);
    connect(Btn_Remove, &QPushButton::clicked, this, &Signals_Dialog::Remove_Signal);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(Lst_Files, &QTableWidget::itemSelectionChanged, this,
            [this] { Btn_Remove->setEnabled(!Lst_Files->selectedItems().isEmpty()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Add);
    buttons->addWidget(Btn_Remove);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Description);
    layout->addWidget(Lst_Files, 1);
    layout->addLayout(buttons);
    Reload();
}

void Signals_Dialog::Reload() {
    const std::vector<sig::Signal_File> files = sig::Load_Signal_Files(folder_);
    Lst_Files->setRowCount(static_cast<int>(files.size()));
    for (int r = 0; r < static_cast<int>(files.size()); ++r) {
        const sig::Signal_File& f = files[static_cast<std::size_t>(r)];
        const bool read = f.database.has_value();
        const QString state = read ? texts_.Text(signals_slot::State_Read)
                                   : texts_.Text(signals_slot::State_Unreadable).arg(f.error);
        const QString cells[] = {f.name, read ? QString::number(f.Message_Count()) : QString(),
                                 read ? QString::number(f.Signal_Count()) : QString(), state};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 1 || c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 3) item->setToolTip(state);
            Lst_Files->setItem(r, c, item);
        }
    }
    Btn_Remove->setEnabled(!Lst_Files->selectedItems().isEmpty());
}

void Signals_Dialog::Add_Signal() {
    const QString path =
        files_.Open_File(this, texts_.Text(signals_slot::Add_Caption), texts_.Text(signals_slot::File_Filter));
    if (path.isEmpty()) return;
    if (Keep_Dbc_In_Signals(folder_, path, texts_, dialogs_, this)) changed_ = true;
    Reload();
}

void Signals_Dialog::Remove_Signal() {
    const QList<QTableWidgetItem*> selected = Lst_Files->selectedItems();
    if (selected.isEmpty()) return;
    const QString name = Lst_Files->item(selected.front()->row(), 0)->text();
    if (!dialogs_.Ask_Yes_No(this, texts_.Text(signals_slot::Remove_Question).arg(name))) return;
    if (const Status removed = sig::Remove_Signal_File(folder_, name); !removed) {
        dialogs_.Error(this, texts_.Text(signals_slot::Remove_Failed).arg(name, removed.error().message));
    } else {
        changed_ = true;
    }
    Reload();
}

}  // namespace kt
