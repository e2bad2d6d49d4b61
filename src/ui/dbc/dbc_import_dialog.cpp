#include "ui/dbc/dbc_import_dialog.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/dbc/dbc_reader.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kt {

namespace dbc_slot = text_slot::dbc_import;
namespace {

constexpr int Client_Width = 1000;
constexpr int Client_Height = 480;
constexpr int Index_Role = Qt::UserRole;  // message index (top level) or signal index (child)

// Widths of the columns, in Column order.
constexpr int Column_Widths[] = {130, 60, 150, 200, 80, 45, 110, 60, 200};

// J1939 reserves these two source addresses: 254 is the null address, 255
// the global one. A message sent "from" them comes from any node.
bool Is_Any_Address(const dbc::Message& m) {
    return m.source_address >= 254;
}

QString Hex_Text(std::uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString Bytes_Text(const dbc::Byte_Range& range) {
    if (range.count <= 0) return {};
    if (range.count == 1) return QString::number(range.first);
    return QStringLiteral("%1-%2").arg(range.first).arg(range.Last());
}

int Refusal_Slot(dbc::Message::Refusal refusal) {
    switch (refusal) {
        case dbc::Message::Refusal::Not_J1939:
            return dbc_slot::Refused_Not_J1939;
        case dbc::Message::Refusal::No_Data:
            return dbc_slot::Refused_No_Data;
        case dbc::Message::Refusal::Too_Long:
            return dbc_slot::Refused_Too_Long;
        case dbc::Message::Refusal::None:
            break;
    }
    return 0;
}

}  // namespace

Dbc_Import_Dialog::Dbc_Import_Dialog(Dbc_Import_Mode mode, const Text_Table& texts, Dialogs& dialogs,
                                     QWidget* parent)
    : QDialog(parent), mode_(mode), texts_(texts), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Dbc_Import_Dialog"));
    Apply_Window_Look(this);
    Set_Resizable_Client_Size(this, Client_Width, Client_Height);

    P_Title = new Title_Area(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    P_Title->setFixedHeight(Title_Area::Height);

    auto* filter_row = new QWidget(this);
    L_Filter = new QLabel(filter_row);
    L_Filter->setObjectName(QStringLiteral("L_Filter"));
    E_Filter = new QLineEdit(filter_row);
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setClearButtonEnabled(true);
    L_Filter->setBuddy(E_Filter);
    auto* filter_layout = new QHBoxLayout(filter_row);
    filter_layout->setContentsMargins(16, 8, 16, 4);
    filter_layout->addWidget(L_Filter);
    filter_layout->addWidget(E_Filter, 1);
    connect(E_Filter, &QLineEdit::textChanged, this, &Dbc_Import_Dialog::Filter_Messages);

    tv_Messages = new QTreeWidget(this);
    tv_Messages->setObjectName(QStringLiteral("tv_Messages"));
    tv_Messages->setColumnCount(Column_Count);
    tv_Messages->setRootIsDecorated(true);
    tv_Messages->setUniformRowHeights(true);
    tv_Messages->setSelectionMode(QAbstractItemView::SingleSelection);
    tv_Messages->header()->setStretchLastSection(true);
    for (int c = 0; c < Column_Count; ++c) tv_Messages->setColumnWidth(c, Column_Widths[c]);
    connect(tv_Messages, &QTreeWidget::itemChanged, this, &Dbc_Import_Dialog::Item_Changed);

    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setContentsMargins(16, 2, 16, 2);

    P_Button = Make_Button_Panel(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    P_Button->setFixedHeight(Button_Panel_Height);
    Btn_Import = new Image_Button(P_Button, QStringLiteral("ok"));
    Btn_Import->setObjectName(QStringLiteral("Btn_Import"));
    Btn_Cancel = new Image_Button(P_Button, QStringLiteral("cancel"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (Image_Button* button : {Btn_Import, Btn_Cancel}) {
        button->setFont(Window_Font(11));
        button->setMinimumSize(110, 28);
    }
    auto* button_layout = new QHBoxLayout(P_Button);
    button_layout->setContentsMargins(16, 6, 16, 6);
    button_layout->addWidget(Btn_Import);
    button_layout->addWidget(Btn_Cancel);
    button_layout->addStretch(1);
    connect(Btn_Import, &QPushButton::clicked, this, &Dbc_Import_Dialog::Import_Ticked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &Dbc_Import_Dialog::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(filter_row);
    auto* list_row = new QHBoxLayout;
    list_row->setContentsMargins(16, 4, 16, 4);
    list_row->addWidget(tv_Messages);
    layout->addLayout(list_row, 1);
    layout->addWidget(L_Status);
    layout->addWidget(P_Button);

    Apply_Texts();
}

Dbc_Import_Dialog::~Dbc_Import_Dialog() = default;

void Dbc_Import_Dialog::Set_Catalogue_Names(Pgn_Name_Lookup lookup) {
    catalogue_names_ = std::move(lookup);
}

void Dbc_Import_Dialog::Apply_Texts() {
    setWindowTitle(texts_.Text(dbc_slot::Caption));
    P_Title->Set_Description(texts_.Text(dbc_slot::Description));
    L_Filter->setText(texts_.Text(dbc_slot::Filter_Label));
    E_Filter->setPlaceholderText(texts_.Text(dbc_slot::Filter_Hint));
    E_Filter->setToolTip(texts_.Text(dbc_slot::Filter_Hint));
    QStringList headers;
    for (int c = 0; c < Column_Count; ++c) headers.append(texts_.Text(dbc_slot::Header_PGN + c));
    tv_Messages->setHeaderLabels(headers);
    tv_Messages->setToolTip(mode_ == Dbc_Import_Mode::Receive ? texts_.Text(dbc_slot::Signals_Hint) : QString());
    Btn_Import->setText(texts_.Text(dbc_slot::Import_Button));
    Btn_Import->Set_Hint(texts_.Text(dbc_slot::Import_Hint));
    Btn_Cancel->setText(texts_.Text(dbc_slot::Cancel_Button));
    Btn_Cancel->Set_Hint(texts_.Text(dbc_slot::Cancel_Hint));
    if (database_) Fill_List();
    Update_Status();
}

bool Dbc_Import_Dialog::Load_File(const QString& path) {
    database_.reset();
    tv_Messages->clear();
    kt::Result<dbc::Database> read = dbc::Read_Dbc_File(path);
    if (!read) {
        Update_Status();
        dialogs_.Error(this, texts_.Text(dbc_slot::Read_Error) + QLatin1Char('\n') + read.error().message);
        return false;
    }
    database_ = std::make_shared<const dbc::Database>(std::move(*read));
    Fill_List();  // filters the list too
    return true;
}

void Dbc_Import_Dialog::Fill_List() {
    filling_ = true;
    const auto& messages = database_->messages;
    // Keep the ticks and address choices across a refill (language change).
    std::vector<dbc::Import_Choice> kept_choices = Choices();
    std::vector<const dbc::Import_Choice*> kept(messages.size(), nullptr);
    for (const dbc::Import_Choice& choice : kept_choices) {
        const auto index = static_cast<std::size_t>(choice.message - messages.data());
        if (index < kept.size()) kept[index] = &choice;
    }
    std::vector<int> kept_addresses;
    for (int i = 0; i < tv_Messages->topLevelItemCount(); ++i) {
        const QSpinBox* box = Any_SA_Box(i);
        kept_addresses.push_back(box != nullptr ? box->value() : -1);
    }
    tv_Messages->clear();

    // The items are built outside the tree and go in at once: one insertion
    // for the view, and no change signal for each text.
    const bool signals_tickable = mode_ == Dbc_Import_Mode::Receive;
    const QString any = texts_.Text(dbc_slot::Any_Address);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(messages.size()));
    std::vector<int> any_address;  // messages that get an address box
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const dbc::Message& m = messages[i];
        const dbc::Message::Refusal refusal = m.Import_Refusal();
        const bool j1939 = m.Is_J1939();
        const dbc::Import_Choice* choice = kept[i];

        auto* item = new QTreeWidgetItem;
        items.append(item);
        item->setData(Col_PGN, Index_Role, static_cast<int>(i));
        if (j1939) {
            item->setText(Col_PGN, QString::number(m.pgn));
            item->setText(Col_Hex, Hex_Text(m.pgn, 4));
            item->setText(Col_SA, Is_Any_Address(m) ? any : QString::number(m.source_address));
        } else {
            // No PGN: the hex column shows the plain identifier instead.
            item->setText(Col_Hex, Hex_Text(m.id, 3));
        }
        item->setText(Col_Acronym, m.name);
        QString name = m.comment;
        if (name.isEmpty() && j1939 && catalogue_names_) name = catalogue_names_(m.pgn);
        item->setText(Col_Name, name);
        item->setToolTip(Col_Name, name);
        item->setText(Col_DLC, QString::number(m.dlc));
        item->setText(Col_Transmitter, m.transmitter);
        item->setTextAlignment(Col_PGN, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(Col_DLC, Qt::AlignRight | Qt::AlignVCenter);

        const bool importable = refusal == dbc::Message::Refusal::None;
        const bool tickable = importable && signals_tickable;
        std::vector<int> ticked;  // signals ticked before the refill
        if (tickable && choice != nullptr) {
            for (int s : choice->signal_indices) {
                if (s >= 0 && s < static_cast<int>(m.signal_list.size())) ticked.push_back(s);
            }
        }
        for (std::size_t s = 0; s < m.signal_list.size(); ++s) {
            const dbc::Signal& signal = m.signal_list[s];
            auto* child = new QTreeWidgetItem(item);
            child->setData(Col_PGN, Index_Role, static_cast<int>(s));
            child->setText(Col_Acronym, signal.name);
            QString signal_name = signal.comment;
            if (!signal.unit.isEmpty()) {
                signal_name += (signal_name.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('[') +
                               signal.unit + QLatin1Char(']');
            }
            child->setText(Col_Name, signal_name);
            child->setText(Col_Bytes, Bytes_Text(signal.Bytes()));
            // SPN 0 is what files give as the attribute's default: no SPN.
            if (signal.spn && *signal.spn > 0)
                child->setText(Col_Note, QStringLiteral("SPN %1").arg(*signal.spn));
            if (tickable) {
                child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
                const bool on = std::find(ticked.begin(), ticked.end(), static_cast<int>(s)) != ticked.end();
                child->setCheckState(Col_PGN, on ? Qt::Checked : Qt::Unchecked);
            } else {
                child->setFlags(child->flags() & ~Qt::ItemIsUserCheckable);
            }
        }

        if (!importable) {
            const QString reason = texts_.Text(Refusal_Slot(refusal));
            item->setText(Col_Note, reason);
            for (int c = 0; c < Column_Count; ++c) item->setToolTip(c, reason);
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setDisabled(true);
            continue;
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Col_PGN, choice != nullptr ? Qt::Checked : Qt::Unchecked);
        // The bytes the row will take: those of the ticked signals, or all.
        std::sort(ticked.begin(), ticked.end());
        item->setText(Col_Bytes, Bytes_Text(dbc::Covered_Bytes(m, ticked)));
        if (Is_Any_Address(m)) any_address.push_back(static_cast<int>(i));
    }
    tv_Messages->addTopLevelItems(items);

    // Address boxes need the item in the tree.
    for (int i : any_address) {
        auto* box = new QSpinBox;
        box->setObjectName(QStringLiteral("SE_Any_SA"));
        // 0..253 are the addresses a node can claim. -1 keeps the file's
        // address and reads "any" with peer-to-peer; without, the row
        // would never fill, so -1 only says that a choice is missing.
        box->setRange(-1, 253);
        box->setSpecialValueText(Needs_Address() ? texts_.Text(dbc_slot::Choose_Address) : any);
        box->setValue(static_cast<std::size_t>(i) < kept_addresses.size()
                          ? kept_addresses[static_cast<std::size_t>(i)]
                          : -1);
        box->setToolTip(
            texts_.Text(Needs_Address() ? dbc_slot::Choose_Address_Hint : dbc_slot::Any_Address_Hint));
        box->setFrame(false);
        connect(box, &QSpinBox::valueChanged, this, &Dbc_Import_Dialog::Update_Status);
        tv_Messages->setItemWidget(items[i], Col_SA, box);
    }
    filling_ = false;
    Update_Status();
    Filter_Messages(E_Filter->text());
}

QTreeWidgetItem* Dbc_Import_Dialog::Message_Item(int index) const {
    if (index < 0 || index >= tv_Messages->topLevelItemCount()) return nullptr;
    return tv_Messages->topLevelItem(index);
}

QSpinBox* Dbc_Import_Dialog::Any_SA_Box(int index) const {
    QTreeWidgetItem* item = Message_Item(index);
    return item != nullptr ? qobject_cast<QSpinBox*>(tv_Messages->itemWidget(item, Col_SA)) : nullptr;
}

void Dbc_Import_Dialog::Item_Changed(QTreeWidgetItem* item, int column) {
    if (filling_ || item == nullptr || column != Col_PGN || !database_) return;
    QTreeWidgetItem* message_item = item->parent() != nullptr ? item->parent() : item;
    const int index = message_item->data(Col_PGN, Index_Role).toInt();
    if (index < 0 || index >= static_cast<int>(database_->messages.size())) return;
    const dbc::Message& m = database_->messages[static_cast<std::size_t>(index)];

    // A signal without a check box (transmit mode) chooses nothing.
    if (item->parent() != nullptr && !(item->flags() & Qt::ItemIsUserCheckable)) return;

    filling_ = true;
    if (item->parent() != nullptr) {
        // Ticking a signal chooses its message.
        if (item->checkState(Col_PGN) == Qt::Checked) message_item->setCheckState(Col_PGN, Qt::Checked);
    } else if (item->checkState(Col_PGN) != Qt::Checked) {
        // A message left out takes its signals with it.
        for (int s = 0; s < item->childCount(); ++s) {
            QTreeWidgetItem* child = item->child(s);
            if (child->flags() & Qt::ItemIsUserCheckable) child->setCheckState(Col_PGN, Qt::Unchecked);
        }
    }
    // The bytes the row will take: those of the ticked signals, or all.
    std::vector<int> ticked;
    for (int s = 0; s < message_item->childCount(); ++s) {
        QTreeWidgetItem* child = message_item->child(s);
        if ((child->flags() & Qt::ItemIsUserCheckable) && child->checkState(Col_PGN) == Qt::Checked) {
            ticked.push_back(child->data(Col_PGN, Index_Role).toInt());
        }
    }
    if (m.Import_Refusal() == dbc::Message::Refusal::None) {
        message_item->setText(Col_Bytes, Bytes_Text(dbc::Covered_Bytes(m, ticked)));
    }
    filling_ = false;
    Update_Status();
}

void Dbc_Import_Dialog::Filter_Messages(const QString& text) {
    if (E_Filter->text() != text) E_Filter->setText(text);  // calls back here
    const QString needle = text.trimmed();
    QString hex_needle = needle;
    if (hex_needle.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) hex_needle = hex_needle.mid(2);
    bool is_number = false;
    const int number = needle.toInt(&is_number);
    const QString any = texts_.Text(dbc_slot::Any_Address);

    for (int i = 0; i < tv_Messages->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tv_Messages->topLevelItem(i);
        bool shown = needle.isEmpty();
        if (!shown && database_) {
            const dbc::Message& m =
                database_->messages[static_cast<std::size_t>(item->data(Col_PGN, Index_Role).toInt())];
            const bool j1939 = m.Is_J1939();
            const auto has = [&](const QString& field) { return field.contains(needle, Qt::CaseInsensitive); };
            shown = has(m.name) || has(item->text(Col_Name));
            if (j1939) {
                shown =
                    shown || has(item->text(Col_PGN)) ||
                    (!hex_needle.isEmpty() && item->text(Col_Hex).contains(hex_needle, Qt::CaseInsensitive)) ||
                    (is_number && number == m.source_address) ||
                    (Is_Any_Address(m) && needle.compare(any, Qt::CaseInsensitive) == 0);
            }
        }
        if (item->isHidden() == shown) item->setHidden(!shown);  // each change lays the view out again
    }
}

int Dbc_Import_Dialog::Ticked_Count() const {
    int count = 0;
    for (int i = 0; i < tv_Messages->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tv_Messages->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(Col_PGN) == Qt::Checked) ++count;
    }
    return count;
}

bool Dbc_Import_Dialog::Needs_Address() const {
    return mode_ == Dbc_Import_Mode::Receive && !peer_to_peer_;
}

int Dbc_Import_Dialog::Missing_Addresses() const {
    if (!Needs_Address()) return 0;
    int missing = 0;
    for (int i = 0; i < tv_Messages->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tv_Messages->topLevelItem(i);
        const QSpinBox* box = Any_SA_Box(i);
        if (box != nullptr && box->value() < 0 && (item->flags() & Qt::ItemIsUserCheckable) &&
            item->checkState(Col_PGN) == Qt::Checked) {
            ++missing;
        }
    }
    return missing;
}

void Dbc_Import_Dialog::Update_Status() {
    const int listed = database_ ? static_cast<int>(database_->messages.size()) : 0;
    QString status = texts_.Text(dbc_slot::List_Status).arg(listed).arg(Ticked_Count());
    const int missing = Missing_Addresses();
    if (missing > 0) status += QStringLiteral("  ") + texts_.Text(dbc_slot::Addresses_Missing).arg(missing);
    L_Status->setText(status);
    Btn_Import->setEnabled(missing == 0);
}

std::vector<dbc::Import_Choice> Dbc_Import_Dialog::Choices() const {
    std::vector<dbc::Import_Choice> choices;
    if (!database_) return choices;
    for (int i = 0; i < tv_Messages->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tv_Messages->topLevelItem(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable) || item->checkState(Col_PGN) != Qt::Checked) continue;
        const int index = item->data(Col_PGN, Index_Role).toInt();
        dbc::Import_Choice choice;
        choice.message = &database_->messages[static_cast<std::size_t>(index)];
        for (int s = 0; s < item->childCount(); ++s) {
            const QTreeWidgetItem* child = item->child(s);
            if ((child->flags() & Qt::ItemIsUserCheckable) && child->checkState(Col_PGN) == Qt::Checked) {
                choice.signal_indices.push_back(child->data(Col_PGN, Index_Role).toInt());
            }
        }
        if (const QSpinBox* box = Any_SA_Box(i); box != nullptr && box->value() >= 0) {
            choice.source_address = box->value();
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

void Dbc_Import_Dialog::Import_Ticked() {
    if (Missing_Addresses() > 0) return;  // the button is disabled meanwhile
    if (Ticked_Count() == 0) {
        dialogs_.Error(this, texts_.Text(dbc_slot::Nothing_Ticked));
        return;
    }
    accept();
}

void Dbc_Import_Dialog::Cancel() {
    reject();
}

void Dbc_Import_Dialog::keyPressEvent(QKeyEvent* event) {
    if (!Press_Dialog_Button(event, this, Btn_Import, Btn_Cancel)) QDialog::keyPressEvent(event);
}

std::optional<Dbc_Import_Result> Run_Dbc_Import(Dbc_Import_Mode mode, File_Chooser& files, Dialogs& dialogs,
                                                const Text_Table& texts, QWidget* parent,
                                                const Pgn_Name_Lookup& catalogue_names, bool peer_to_peer) {
    const QString filter =
        texts.Text(dbc_slot::File_Filter_Dbc) + QStringLiteral(";;") + texts.Text(dbc_slot::File_Filter_All);
    const QString path = files.Open_File(parent, texts.Text(dbc_slot::File_Caption), filter);
    if (path.isEmpty()) return std::nullopt;

    Dbc_Import_Dialog dialog(mode, texts, dialogs, parent);
    dialog.Set_Catalogue_Names(catalogue_names);
    dialog.Set_Peer_To_Peer(peer_to_peer);
    if (!dialog.Load_File(path)) return std::nullopt;
    Fit_And_Place_Beside_Opener(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    Dbc_Import_Result result = dialog.Import_Result();
    result.path = path;
    return result;
}

}  // namespace kt
