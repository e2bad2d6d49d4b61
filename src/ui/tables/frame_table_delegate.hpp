#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace kt {

class Frame_Table_Model;

// Editors of the frame table cells: a drop-down list of "0" and "1" for list
// columns, a centred check box storing "Y"/"N" for check-box columns, a line
// edit for the rest. Delete or Backspace empties a list cell, open or not.
// `enter_pressed` is asked when Enter is pressed inside
// an editor; when it returns true the key is consumed (the cell it moved to
// takes the focus, which commits and closes the editor).
class Frame_Table_Delegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    Frame_Table_Delegate(const Frame_Table_Model& model, QObject* parent);

    std::function<bool()> enter_pressed;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool Is_Check_Box(const QModelIndex& index) const;
    bool Is_List(const QModelIndex& index) const;
    QRect Check_Rect(const QStyleOptionViewItem& option) const;

    const Frame_Table_Model& model_;
};

}  // namespace kt
