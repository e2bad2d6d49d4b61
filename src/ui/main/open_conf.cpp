#include "ui/main/open_conf.hpp"

#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/control_texts.hpp"

#include <QDir>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace kt {
namespace {

constexpr int Client_Width = 377;
constexpr int Client_Height = 351;

QChar Fold_Ascii(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u - u'A' + u'a')) : c;
}

}  // namespace

bool Equal_Ignoring_Ascii_Case(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Fold_Ascii(a[i]) != Fold_Ascii(b[i])) return false;
    return true;
}

TFOpenConf::TFOpenConf(Workspace& workspace, Text_Table& texts, QWidget* parent)
    : Modal_Dialog(parent), workspace_(workspace), texts_(texts) {
    Apply_Window_Look(this);
    Set_Resizable_Client_Size(this, Client_Width, Client_Height);
    setMinimumSize(260, 200);

    P_Title = new Title_Area(this);
    L_SW_Code = P_Title->L_SW_Code;
    L_SW_Desc = P_Title->L_SW_Desc;
    Label1 = Make_Label(this, 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);

    // The buttons follow the right edge (resizeEvent); these are their
    // places at the first size.
    std::tie(P_Button, Btn_OK, Btn_Cancel) = Make_OK_Cancel_Panel(this, 133, 251);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    Press_On_Enter(Btn_OK);
    Press_On_Enter(Btn_Cancel);

    resize(Client_Width, Client_Height);
    Set_Lang();
}

void TFOpenConf::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The list follows all four edges; the buttons keep their distance to
    // the right edge.
    const int w = width();
    const int h = height();
    Place(ListBox1, 16, 94, w - 32, h - 94 - 46);
    Place(P_Button, 0, h - 40, w, 40);
    Place(Btn_OK, w - (Client_Width - 133), 6, 110, 28);
    Place(Btn_Cancel, w - (Client_Width - 251), 6, 110, 28);
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(texts_.text(200));
    Set_Texts(texts_, {{P_Title, 201}, {Label1, 202}, {Btn_OK, 203}, {Btn_Cancel, 204}});
    Set_Hints(texts_, {{ListBox1, 205}, {Btn_OK, 206}, {Btn_Cancel, 207}});
}

void TFOpenConf::Load_Existing_Configuration() {
    SL.clear();
    if (workspace_.Projects_Dir().isEmpty()) return;
    // Every folder is listed, those whose names start with "." included:
    // New accepts such names, so each configuration it makes can be chosen
    // again here. Files are left out; a folder counts whatever it holds.
    SL = QDir(workspace_.Projects_Dir())
             .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

int TFOpenConf::Search_Open_Conf(const QString& name) const {
    for (qsizetype i = 0; i < SL.size(); ++i)
        if (Equal_Ignoring_Ascii_Case(SL[i], name)) return static_cast<int>(i);
    return -1;
}

void TFOpenConf::FormShow() {
    Load_Existing_Configuration();
    {
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
    }

    QString active;
    if (workspace_.Has_Active_Configuration()) active = workspace_.Active_Conf_Name();

    int row = Search_Open_Conf(active);
    if (row < 0 && !SL.isEmpty()) row = 0;
    if (row >= 0) {
        ListBox1->setCurrentRow(row);
        Name_Conf = SL[row];
    }
    // With an empty list Name_Conf keeps the name chosen the last time.
}

void TFOpenConf::ListBox1Click() {
    if (QListWidgetItem* item = ListBox1->currentItem()) Name_Conf = item->text();
}

}  // namespace kt
