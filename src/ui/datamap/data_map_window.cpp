/*
 * Builds the Data Map dialog and the painted map widget inside it. Reset_For_Opening loads the map
 * from Source or from the active configuration's documents. It builds one Map_Picture and one
 * shared signal map, and hands that same picture to the view, the replay panel and the live panel.
 * Because the picture is shared, a panel's Look_Changed only has to repaint the view and refresh
 * the side list. The view only reads the picture; the window owns it in picture_. The replay and
 * live panels share one slot in the layout and are swapped by Toggle_Live_View and Show_Replay.
 * The report and PLC export buttons stay hidden until Set_Report_Ports supplies a file dialog and
 * message boxes.
 */
#include "ui/datamap/data_map_window.hpp"
#include "ui/base/dialog_layout.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/window_look.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/product.hpp"
#include "core/compiler/compile.hpp"
#include "core/plc/plc_files.hpp"
#include "core/plc/plc_load.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/datamap/live_panel.hpp"
#include "ui/datamap/replay_panel.hpp"
#include "ui/datamap/signal_values_list.hpp"
#include "ui/base/ports.hpp"
#include "render/report_pdf.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

namespace kt {

namespace map_slot = text_slot::data_map;

Data_Map_View::Data_Map_View(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // paintEvent fills the exposed rect itself, white when there is no picture, so Qt need not
    // erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Data_Map_View::Set_Picture(const Map_Picture* picture) {
    picture_ = picture;
    // The fixed size matters because the scroll area does not resize its widget: the view stays as
    // large as the picture, and the scroll bars cover the rest.
    setFixedSize(picture_ ? picture_->size() : QSize(1, 1));
    update();
}

void Data_Map_View::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (picture_ == nullptr) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // Only the exposed rect is passed on, so the picture can limit drawing to what is being
    // repainted.
    picture_->Paint(painter, event->rect());
}

bool Data_Map_View::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && picture_ != nullptr) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Row_At yields an optional hit carrying table and row; with no hit, any open tip is
        // hidden instead.
        if (const auto hit = picture_->Row_At(help->pos())) {
            QString tip = picture_->Tooltip(hit->table, hit->row);
            // The signal under the pointer follows its row.
            if (const sig::Placed_Signal* signal = picture_->Signal_At(help->pos())) {
                tip += QStringLiteral("\n\n") + picture_->Signal_Tooltip(*signal);
            }
            QToolTip::showText(help->globalPos(), tip, this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Returning true in both branches keeps QWidget's own tool tip handling from running for
        // this event.
        return true;
    }
    return QWidget::event(event);
}

void Data_Map_View::mouseDoubleClickEvent(QMouseEvent* event) {
    if (picture_ != nullptr) {
        if (const auto hit = picture_->Row_At(event->position().toPoint())) {
            // The table enum travels through the signal as an int; the window's connected lambda
            // casts it back to j1939::Table.
            emit Row_Double_Clicked(static_cast<int>(hit->table), hit->row);
            return;
        }
    }
    // A double click that lands on no row falls through to QWidget's default handling.
    QWidget::mouseDoubleClickEvent(event);
}

Data_Map_Window::Data_Map_Window(Workspace& workspace, const Text_Table& texts, File_Chooser& files,
                                 QWidget* parent)
    : Modal_Dialog(parent, Placement::Kept), workspace_(workspace), texts_(texts) {
    setObjectName(QStringLiteral("FDataMap"));
    Apply_Window_Look(this);
    Set_Resizable_Client_Size(this, Client_Width, Client_Height);

    P_Title = new Title_Area(this);
    P_Title->setFixedHeight(Title_Area::Height);

    P_Replay = new Replay_Panel(texts_, files, this);
    // "Live…" goes beside "Replay trace…" in the replay panel's first row.
    Btn_Live = new Image_Button(P_Replay, QStringLiteral("receive"));
    Btn_Live->setObjectName(QStringLiteral("Btn_Live"));
    Btn_Live->setFont(Window_Font(11));
    Btn_Live->setFixedSize(104, 28);
    // Btn_Live is inserted at index 1 of the first row in the replay panel's layout. This only
    // works if that layout is a vertical box whose first item is a horizontal row. If either cast
    // fails, the button is still a child of the panel but sits in no layout.
    if (auto* rows = qobject_cast<QVBoxLayout*>(P_Replay->layout())) {
        if (auto* first = qobject_cast<QHBoxLayout*>(rows->itemAt(0)->layout())) first->insertWidget(1, Btn_Live);
    }
    connect(Btn_Live, &QPushButton::clicked, this, &Data_Map_Window::Toggle_Live_View);
    P_Live = new Live_Panel(texts_, files, this);
    // Only one of the two panels is visible at a time; Toggle_Live_View and Show_Replay swap them.
    P_Live->hide();
    connect(P_Live, &Live_Panel::Back_Requested, this, &Data_Map_Window::Show_Replay);

    SB_Map = new QScrollArea(this);
    SB_Map->setObjectName(QStringLiteral("SB_Map"));
    SB_Map->setWidgetResizable(false);
    SB_Map->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The view is created without a parent; setWidget then takes it into the scroll area.
    I_Map = new Data_Map_View;
    I_Map->setObjectName(QStringLiteral("I_Map"));
    SB_Map->setWidget(I_Map);
    connect(I_Map, &Data_Map_View::Row_Double_Clicked, this,
            [this](int table, int row) { Block_Double_Clicked(static_cast<j1939::Table>(table), row); });
    // Each panel's Look_Changed has two connections: a repaint of the map here, and
    // Show_Signal_Values below. Qt runs them in that order.
    connect(P_Replay, &Replay_Panel::Look_Changed, I_Map, qOverload<>(&QWidget::update));
    connect(P_Live, &Live_Panel::Look_Changed, I_Map, qOverload<>(&QWidget::update));
    LV_Signals = new Signal_Values_List(texts_, this);
    // The side list stays hidden until Show_Signal_Values finds both a look and signals to list.
    LV_Signals->hide();
    connect(P_Replay, &Replay_Panel::Look_Changed, this, &Data_Map_Window::Show_Signal_Values);
    connect(P_Live, &Live_Panel::Look_Changed, this, &Data_Map_Window::Show_Signal_Values);

    L_Hints = new QLabel(this);
    L_Hints->setFont(Window_Font(11, true));
    L_Hints->setContentsMargins(8, 4, 8, 2);
    LB_Hints = new QListWidget(this);
    LB_Hints->setObjectName(QStringLiteral("LB_Hints"));
    LB_Hints->setFixedHeight(96);
    LB_Hints->setFont(Window_Font(11));
    L_Help = new QLabel(this);
    L_Help->setContentsMargins(8, 2, 8, 2);
    L_Help->setFont(Window_Font(11));

    P_Button = Make_Button_Panel(this);
    P_Button->setFixedHeight(Button_Panel_Height);
    Btn_Close = new Image_Button(P_Button, QStringLiteral("close"));
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    Btn_Report = new Image_Button(P_Button, QStringLiteral("report"));
    Btn_Report->setObjectName(QStringLiteral("Btn_Report"));
    // Report and PLC export stay hidden until Set_Report_Ports stores the ports that their
    // handlers need.
    Btn_Report->hide();
    connect(Btn_Report, &QPushButton::clicked, this, &Data_Map_Window::Write_Report);
    Btn_PlcExport = new Image_Button(P_Button, QStringLiteral("report"));
    Btn_PlcExport->setObjectName(QStringLiteral("Btn_PlcExport"));
    Btn_PlcExport->hide();
    connect(Btn_PlcExport, &QPushButton::clicked, this, &Data_Map_Window::Export_Plc);
    // Each button gets its own width, but all share the height of Panel_Button_Size.
    for (auto [button, width] :
         {std::pair{Btn_Close, 110}, std::pair{Btn_Report, 110}, std::pair{Btn_PlcExport, 130}}) {
        button->setFont(Window_Font(11));
        button->setFixedSize(width, Panel_Button_Size.height());
    }
    Lay_Out_Button_Panel(P_Button, {Btn_Close, Btn_Report, Btn_PlcExport});

    // Vertical order is title, replay, live, the map row, help, the hints label, the hints list
    // and the buttons. Only the map row stretches.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(P_Replay);
    layout->addWidget(P_Live);
    auto* map_row = new QHBoxLayout;
    map_row->setContentsMargins(0, 0, 0, 0);
    map_row->setSpacing(0);
    map_row->addWidget(SB_Map, 1);
    map_row->addWidget(LV_Signals);
    layout->addLayout(map_row, 1);
    layout->addWidget(L_Help);
    layout->addWidget(L_Hints);
    layout->addWidget(LB_Hints);
    layout->addWidget(P_Button);

    // Apply_Texts runs last because it touches every widget. picture_ is still null here, so no
    // reload happens.
    Apply_Texts();
}

Data_Map_Window::~Data_Map_Window() = default;

void Data_Map_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(map_slot::Title));
    P_Title->Set_Description(texts_.Text(map_slot::Title));
    Btn_Close->setText(texts_.Text(map_slot::Close));
    Btn_Report->setText(texts_.Text(map_slot::Report));
    Btn_Report->Set_Hint(texts_.Text(map_slot::Report_Hint));
    Btn_PlcExport->setText(texts_.Text(map_slot::Plc_Export));
    Btn_PlcExport->Set_Hint(texts_.Text(map_slot::Plc_Export_Hint));
    L_Hints->setText(texts_.Text(map_slot::Hints));
    L_Help->setText(texts_.Text(map_slot::Help));
    P_Replay->Apply_Texts();
    Btn_Live->setText(texts_.Text(map_slot::Live));
    Btn_Live->Set_Hint(texts_.Text(map_slot::Live_Hint));
    P_Live->Apply_Texts();
    LV_Signals->Apply_Texts();
    // A hidden window is rebuilt by its next Load_For_Opening anyway, so the reload is only needed
    // for a window already on screen.
    if (picture_ && isVisible()) {
        // Texts drawn in the picture follow the language too.
        Reset_For_Opening();
    }
}

void Data_Map_Window::Reset_For_Opening() {
    // When Source is set, it wins over the documents, so a frame window can show its rows as they
    // are typed.
    map_ = Source ? Source() : j1939::Load_Data_Map(workspace_.Active_Configuration(), texts_);
    // The view's pointer is cleared before picture_ is reassigned. The reassignment destroys the
    // old picture, and the view must not paint from it in between.
    I_Map->Set_Picture(nullptr);
    picture_ = std::make_unique<Map_Picture>(map_, texts_);
    // The signal map is built from the configuration folder against the freshly loaded map_. Being
    // const and shared, the same object goes to the picture and to the side list.
    signal_map_ = std::make_shared<const sig::Signal_Map>(
        sig::Load_Signal_Map(workspace_.Active_Configuration().Folder, map_));
    picture_->Set_Signals(signal_map_);
    I_Map->Set_Picture(picture_.get());
    // Both panels get the same picture, so whichever one is shown can attach its look to it.
    P_Replay->Set_Configuration(map_, workspace_.Active_Configuration(), picture_.get());
    P_Live->Set_Configuration(map_, workspace_.Active_Configuration(), picture_.get());
    LV_Signals->Set_Signals(signal_map_);
    Show_Signal_Values();
    Fill_Hints();
}

void Data_Map_Window::Show_Signal_Values() {
    const Input_Replay_Look* look = picture_ != nullptr ? picture_->Replay_Look() : nullptr;
    // The side list shows only when a panel has attached a look and there are signals to list.
    // Show_Values still receives the look even when it is null.
    LV_Signals->setVisible(look != nullptr && LV_Signals->Has_Signals());
    LV_Signals->Show_Values(look);
}

void Data_Map_Window::Fill_Hints() {
    LB_Hints->clear();
    // The "no hints" line appears only when neither the map nor the signal map has any; a null
    // signal_map_ counts as having none.
    if (map_.hints.empty() && (signal_map_ == nullptr || signal_map_->hints.empty())) {
        LB_Hints->addItem(texts_.Text(map_slot::No_Hints));
        return;
    }
    for (const j1939::Hint& hint : map_.hints) {
        // The hint's table decides which frame file name is shown in front of its row number.
        const char* document = hint.table == j1939::Table::Receive ? product::Receive_Frame_File_Name
                                                                   : product::Send_Frame_File_Name;
        LB_Hints->addItem(QStringLiteral("%1, %2%3: %4")
                              .arg(QLatin1String(document), texts_.Text(map_slot::Row))
                              .arg(hint.row)
                              .arg(j1939::Hint_Text(hint, texts_)));
    }
    // The signals folder's: a file that cannot be read, a PGN two files define.
    if (signal_map_ != nullptr) {
        for (const sig::Signal_Hint& hint : signal_map_->hints) LB_Hints->addItem(sig::Hint_Text(hint, texts_));
    }
}

void Data_Map_Window::Set_Report_Ports(File_Chooser& files, Dialogs& dialogs) {
    // Only pointers are kept, so both objects must outlive the window or be set again.
    files_ = &files;
    dialogs_ = &dialogs;
    Btn_Report->show();
    Btn_PlcExport->show();
}

void Data_Map_Window::Write_Report() {
    if (files_ == nullptr || dialogs_ == nullptr) {
        return;
    }
    // An empty configuration name falls back to "configuration". For example, a configuration
    // named Loader suggests Documents/Loader_mapping.pdf.
    const QString name =
        workspace_.Active_Conf_Name().isEmpty() ? QStringLiteral("configuration") : workspace_.Active_Conf_Name();
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name + "_mapping.pdf");
    QString path =
        files_->Save_File(this, texts_.Text(map_slot::Report_Caption), suggested,
                          QStringLiteral("PDF (*.pdf);;HTML (*.html *.htm);;CSV (*.csv);;Markdown (*.md)"));
    if (path.isEmpty()) {
        return;
    }
    // A name typed with no extension gets the first format offered: "map" becomes "map.pdf". A
    // name with an unknown extension is refused below instead.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");  // the first format offered
    }
    // The format comes only from the extension, whichever filter was chosen in the dialog.
    const std::optional<Report_Format> format = Report_Format_From_Path(path);
    if (!format) {
        dialogs_->Error(this, texts_.Text(map_slot::Report_Bad_Name));
        return;
    }
    // The report is built at the moment of writing, stamped with the local current time.
    const Mapping_Report report =
        Build_Mapping_Report(name, workspace_.Active_Configuration(), texts_, QDateTime::currentDateTime());
    if (const Status written = Write_Mapping_Report(report, *format, path); !written) {
        dialogs_->Error(this, texts_.Text(map_slot::Report_Failed).arg(written.error().message));
    }
}

void Data_Map_Window::Toggle_Live_View() {
    P_Replay->hide();  // stops playing
    P_Live->show();
    // The bus list is refilled on every switch, so interfaces plugged in since the last switch
    // appear.
    P_Live->Fill_Buses();
    // Attach points the shared picture at the live look, or at nothing while no model exists yet.
    P_Live->Attach();
    // This call comes after Attach, so the side list follows the look that was just attached.
    Show_Signal_Values();
}

void Data_Map_Window::Show_Replay() {
    P_Live->hide();  // stops listening
    P_Replay->show();
    // The replay's values back in the picture.
    P_Replay->Set_Configuration(map_, workspace_.Active_Configuration(), picture_.get());
    Show_Signal_Values();
}

void Data_Map_Window::Export_Plc() {
    if (files_ == nullptr || dialogs_ == nullptr) {
        return;
    }
    const QString name =
        workspace_.Active_Conf_Name().isEmpty() ? QStringLiteral("configuration") : workspace_.Active_Conf_Name();
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name + "_plc.st");
    QString path =
        files_->Save_File(this, texts_.Text(map_slot::Plc_Export_Caption), suggested,
                          QStringLiteral("Structured text (*.st);;PLCopen XML (*.xml);;Logix L5X (*.L5X)"));
    if (path.isEmpty()) {
        return;
    }
    // As with the report: "plant" becomes "plant.st", and any other extension must name a known
    // PLC format.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".st");  // the first format offered
    }
    const std::optional<plc::Plc_Format> format = plc::Plc_Format_From_Path(path);
    if (!format) {
        dialogs_->Error(this, texts_.Text(map_slot::Plc_Export_Bad_Name));
        return;
    }
    // Unlike the report, the export time is taken at UTC offset zero.
    const Result<plc::Plc_Export> made =
        plc::Load_Plc_Export(workspace_.Active_Configuration(), name, QString(), texts_,
                             QDateTime::currentDateTime().toOffsetFromUtc(0));
    // A failed load is turned into the same Status as a failed write, so one message box covers
    // both.
    const Status written = made ? plc::Write_Plc_Files(*made, *format, path) : Status(made.error());
    if (!written) {
        dialogs_->Error(this, texts_.Text(map_slot::Plc_Export_Failed).arg(written.error().message));
    }
}

void Data_Map_Window::Block_Double_Clicked(j1939::Table table, int row) {
    // Without Open_Row, the double click does nothing, not even a reload.
    if (!Open_Row) {
        return;
    }
    Open_Row(table, row);
    Reset_For_Opening();
}

}  // namespace kt
