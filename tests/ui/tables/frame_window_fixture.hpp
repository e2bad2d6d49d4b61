#pragma once
// What the frame window tests share: a workspace in a temporary folder with
// the text defaults, the windows made on it, and frame documents of n rows.
#include "core/tables/copy_buffer.hpp"
#include "support/child.hpp"
#include "support/test_files.hpp"
#include "support/ui_fixture.hpp"
#include "ui/base/widget_helpers.hpp"
#include "ui/tables/frame_grid_cell.hpp"
#include "ui/tables/frame_j1939_status.hpp"
#include "ui/tables/frame_table_editor.hpp"
#include "ui/tables/frame_table_exchange.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace kt::test {

// Qt's model checker watches the window's grid model and the table model
// under it for as long as the window lives; a broken rule fails the test.
template <typename Window>
std::unique_ptr<Window> Checked(std::unique_ptr<Window> window) {
    auto* view_model = Child<QTableView>(window.get(), "sga")->model();
    using Mode = QAbstractItemModelTester::FailureReportingMode;
    new QAbstractItemModelTester(view_model, Mode::QtTest, window.get());
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view_model))
        new QAbstractItemModelTester(proxy->sourceModel(), Mode::QtTest, window.get());
    return window;
}

struct Setup : Ui_Fixture {
    Copy_Buffer copy_buffer;

    Setup() : Ui_Fixture(Configuration_In_Dir{}) {}

    std::unique_ptr<Frame_Table_Window> Window(bool transmit) {
        if (transmit) return Transmit();
        return Receive();
    }
    std::unique_ptr<Frame_Table_Window> Receive() {
        return Checked(
            std::make_unique<Frame_Table_Window>(Receive_Kind(), workspace, texts, copy_buffer, dialogs, files));
    }
    std::unique_ptr<Frame_Table_Window> Transmit() {
        return Checked(
            std::make_unique<Frame_Table_Window>(Transmit_Kind(), workspace, texts, copy_buffer, dialogs, files));
    }
    QString Document(bool transmit) const {
        return transmit ? workspace.Active_Configuration().Send_Frame
                        : workspace.Active_Configuration().Receive_Frame;
    }
    QString T(int n) const { return texts.Text(n); }
};

// Types into a cell as the cell editor commits it: grid column, grid row.
inline void Type(Frame_Table_Window& w, int column, int grid_row, const QString& text) {
    QAbstractItemModel* model = Child<QTableView>(&w, "sga")->model();
    QVERIFY(model->setData(grid_cell::Index(*model, column, grid_row), text, Qt::EditRole));
}

inline void Write(const QString& path, const QByteArray& bytes) {
    QVERIFY(Write_File(path, bytes));
}

// A document of `rows` rows, each one byte, the mnemonic naming the row.
inline QByteArray Document_Of(bool transmit, int rows) {
    QByteArray out = "<Receive_J1939>";
    for (int r = 1; r <= rows; ++r) {
        const QByteArray m = "m" + QByteArray::number(r);
        out += transmit ? R"(<row Priority="6" DataPage="0" PGN="65280" SA="1" TP_NumByte="1" )"
                          R"(On_Request="N" On_Data_Change="Y" On_Timer="N" Send_Timer="" Mnemonic=")" +
                              m + "\"/>"
                        : R"(<row DataPage="0" PGN="65265" SA="0" TP="N" TP_Start="0" TP_NByte="1" )"
                          R"(Delete="N" Mnemonic=")" +
                              m + "\"/>";
    }
    return out + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

}  // namespace kt::test
