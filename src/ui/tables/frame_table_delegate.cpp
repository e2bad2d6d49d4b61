#include "ui/tables/frame_table_delegate.hpp"

#include "ui/tables/frame_table_model.hpp"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kt {
namespace {

const QStringList List_Items{QStringLiteral("0"), QStringLiteral("1")};

QString Toggled(const QString& text) {
    return text == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
}

bool Is_Enter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool Is_Clear(const QKeyEvent* key) {
    return key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
}

// Set on a list editor that Delete or Backspace emptied.
constexpr char Cleared_Property[] = "kt_cleared";

}  // namespace

Frame_Table_Delegate::Frame_Table_Delegate(const Frame_Table_Model& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

bool Frame_Table_Delegate::Is_Check_Box(const QModelIndex& index) const {
    // Columns the view adds after the table's own (the offsets) are plain.
    return index.isValid() && index.column() > 0 && index.column() < model_.columnCount() &&
           model_.column(index.column()).editor == Editor_Kind::Check_Box;
}

bool Frame_Table_Delegate::Is_List(const QModelIndex& index) const {
    // Columns the view adds after the table's own (the offsets) are plain.
    return index.isValid() && index.column() > 0 && index.column() < model_.columnCount() &&
           model_.column(index.column()).editor == Editor_Kind::List;
}

QWidget* Frame_Table_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    if (Is_Check_Box(index)) return nullptr;
    if (Is_List(index)) {
        auto* list = new QComboBox(parent);
        list->addItems(List_Items);
        list->setFrame(false);
        return list;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void Frame_Table_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // An empty cell (or a loaded value outside the list) shows no choice
        // until one is picked.
        list->setCurrentIndex(static_cast<int>(List_Items.indexOf(index.data(Qt::EditRole).toString())));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void Frame_Table_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // Leaving the list without a choice keeps the cell as it was, unless
        // the choice was cleared.
        if (list->currentIndex() >= 0) {
            model->setData(index, list->currentText(), Qt::EditRole);
        } else if (list->property(Cleared_Property).toBool()) {
            model->setData(index, QString(), Qt::EditRole);
        }
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QRect Frame_Table_Delegate::Check_Rect(const QStyleOptionViewItem& option) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void Frame_Table_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!Is_Check_Box(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionViewItem box = option;
    box.rect = Check_Rect(option);
    box.state &= ~QStyle::State_HasFocus;
    box.state |= index.data(Qt::EditRole).toString() == QLatin1String("Y") ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

QSize Frame_Table_Delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!Is_Check_Box(index)) return QStyledItemDelegate::sizeHint(option, index);
    const QRect box = Check_Rect(option);
    return {box.width() + 8, box.height() + 4};
}

bool Frame_Table_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Delete or Backspace on a list cell empties it: the list offers no
    // empty choice.
    if (Is_List(index) && event->type() == QEvent::KeyPress && Is_Clear(static_cast<QKeyEvent*>(event))) {
        return model->setData(index, QString(), Qt::EditRole);
    }
    if (!Is_Check_Box(index)) return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            break;
        }
        case QEvent::MouseButtonDblClick:
            return true;  // the two clicks already toggled
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) return false;
            break;
        default:
            return false;
    }
    return model->setData(index, Toggled(index.data(Qt::EditRole).toString()), Qt::EditRole);
}

bool Frame_Table_Delegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && Is_Enter(static_cast<QKeyEvent*>(event))) {
        // Moving the current cell commits and closes the open editor, so a
        // consumed Enter needs nothing more here.
        if (enter_pressed && enter_pressed()) return true;
        // Otherwise the cell is written and its editor closed now. The base
        // delegate would do it later, from the event loop: a key typed
        // meanwhile (Down) closes the editor first, and the late commit
        // then names an editor the view no longer has.
        if (auto* editor = qobject_cast<QWidget*>(object)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    auto* list = qobject_cast<QComboBox*>(object);
    if (list != nullptr && event->type() == QEvent::KeyPress && Is_Clear(static_cast<QKeyEvent*>(event))) {
        list->setCurrentIndex(-1);
        list->setProperty(Cleared_Property, true);
        emit commitData(list);
        emit closeEditor(list, QAbstractItemDelegate::NoHint);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace kt
