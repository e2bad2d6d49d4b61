// Every caption of every window fits its control in every shipped language,
// measured at the program's font: a translation that is too long for its
// button, check box, label or group title fails here.
#include "app/program_windows.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "language_start.hpp"
#include "support/child.hpp"
#include "support/screenshot.hpp"
#include "ui/base/widget_helpers.hpp"
#include "ui/dbc/dbc_import_apply.hpp"
#include "ui/tables/frame_table_editor.hpp"
#include "ui/tables/frame_view_model.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace kt;
using kt::test::Child;
using kt::test::Path_Of;

namespace {

// The widest line of a caption as shown: rich text as its plain text, the
// mnemonic marks of buttons dropped.
int Advance(const QFontMetrics& metrics, QString text, bool rich, bool mnemonic) {
    // Rich text is measured as the plain text it shows, so markup such as the update link's anchor
    // tags adds no width: "<a href=\"#\">Update</a>" is measured as "Update".
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // Removes each ampersand not followed by another one. "&No" becomes "No", and "&&Save" keeps
    // its first ampersand and loses the second, leaving the single "&" that Qt shows.
    if (mnemonic) text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    // Each line is measured on its own at a newline or a Unicode line separator, and the widest
    // one decides the width.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n\u2028]"))))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The controls a caption must not run into.
bool Is_Neighbour(const QWidget* w) {
    // Group boxes, frames and other containers are not neighbours, so a caption may run over them
    // without a fault.
    return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QLabel*>(w) != nullptr;
}

// Collects one message per caption that needs more pixels than it has. The Check_ methods each
// work out `needed` and `room` for one kind of control and report through Fault.
struct Fit_Check {
    QStringList faults;

    // The caption is cut to 60 characters so long texts keep the message on one readable line.
    void Fault(const QWidget* w, const QString& text, int needed, int room) {
        faults.append(QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                          .arg(Path_Of(w), text.left(60))
                          .arg(needed)
                          .arg(room));
    }

    // The caption, starting at `left` in the parent's pixels and `needed`
    // wide, must not run into a visible neighbour on its line nor past the
    // parent's right edge.
    void Check_Run(const QWidget* w, const QString& text, int left, int needed) {
        // A widget without a parent has no neighbours or parent edge to run into, so nothing is
        // checked.
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr) return;
        // Room starts as the distance from the caption's start to the parent's right edge.
        int room = parent->width() - left;
        const QRect own = w->geometry();
        for (const QObject* o : parent->children()) {
            const auto* other = qobject_cast<const QWidget*>(o);
            if (other == nullptr || other == w || other->isWindow() || !other->isVisibleTo(parent) ||
                !Is_Neighbour(other))
                continue;
            const QRect r = other->geometry();
            // Only what lies to the right on the same line counts.
            if (r.top() >= own.bottom() || r.bottom() <= own.top() || r.left() <= own.left()) continue;
            // Room is narrowed to the nearest such neighbour: a caption at 10 with a field
            // starting at 150 has 140 pixels.
            room = std::min(room, r.left() - left);
        }
        if (needed > room) Fault(w, text, needed, room);
    }

    void Check_Button(const QAbstractButton* b) {
        const QString text = b->text();
        // Buttons without a caption, such as icon-only ones, have nothing to fit.
        if (text.isEmpty()) return;
        const int needed = Advance(b->fontMetrics(), text, false, true);
        int room = 0;
        // An Image_Button reports its own room through Caption_Room rather than through the style.
        if (const auto* image = qobject_cast<const Image_Button*>(b)) {
            room = image->Caption_Room();
        } else if (const auto* box = qobject_cast<const QCheckBox*>(b)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = text;
            // The style's contents rectangle for this check box, at its current size and with this
            // text, is the part beside the indicator where the caption is drawn.
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        } else if (const auto* radio = qobject_cast<const QRadioButton*>(b)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = text;
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
        } else {
            // Only the button kinds above can fail, so any other button is left unchecked.
            return;  // Qt's own buttons (tab bar scrollers and the like)
        }
        if (needed > room) Fault(b, text, needed, room);
    }

    void Check_Label(const QLabel* l) {
        const QString text = l->text();
        // A word-wrapped label breaks its text into lines instead of growing wider, so its width
        // cannot be exceeded this way.
        if (text.isEmpty() || l->wordWrap()) return;
        // With AutoText the label decides by Qt::mightBeRichText, so the measurement does the
        // same.
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        const int needed = Advance(l->fontMetrics(), text, rich, false);
        // The text has the contents width less the margin on both sides and the indent.
        const int room = l->contentsRect().width() - 2 * l->margin() - l->indent();
        if (needed > room) {
            Fault(l, text, needed, room);
            // A label that already fails its own width is reported once, not a second time by
            // Check_Run.
            return;
        }
        // Only captions that start at the left edge have a known start. Right-aligned or centred
        // ones are not checked against neighbours.
        if (l->alignment() & Qt::AlignLeft || !(l->alignment() & (Qt::AlignRight | Qt::AlignHCenter)))
            Check_Run(l, text, l->x() + l->contentsMargins().left(), needed);
    }

    void Check_Group(const QGroupBox* g) {
        if (g->title().isEmpty()) return;
        // The style places the title, so its rectangle is asked of the style for this group box
        // and title.
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        int room = g->width() - label.left();
        for (const QObject* o : g->children()) {
            const auto* other = qobject_cast<const QWidget*>(o);
            if (other == nullptr || !other->isVisibleTo(g)) continue;
            const QRect r = other->geometry();
            // A child that reaches up into the title line to the right of the title's start, such
            // as a check box placed beside it, narrows the title's room.
            if (r.top() <= label.bottom() && r.left() >= label.left())
                room = std::min(room, r.left() - label.left());
        }
        // The title's mnemonic marks are dropped, as for buttons.
        const int needed = Advance(g->fontMetrics(), g->title(), false, true);
        if (needed > room) Fault(g, g->title(), needed, room);
    }

    void Check_Header(const QTableView* view) {
        const QHeaderView* header = view->horizontalHeader();
        // The style's header margin is taken off both sides of every section.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < header->count(); ++c) {
            const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = Advance(header->fontMetrics(), text, false, false);
            // For example, a section of 100 pixels with a margin of 4 leaves 92 for its text.
            const int room = header->sectionSize(c) - 2 * margin;
            if (needed > room) Fault(header, QStringLiteral("column %1: %2").arg(c).arg(text), needed, room);
        }
    }

    void Check_Window(const QWidget* window) {
        for (const QWidget* w : window->findChildren<const QWidget*>()) {
            // findChildren also returns the controls of dialogs parented inside this window. Those
            // belong to their own window and are checked there.
            if (w->window() != window) continue;
            // The first matching type wins: check boxes and radio buttons are buttons, so they go
            // to Check_Button.
            if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                Check_Button(b);
            else if (const auto* l = qobject_cast<const QLabel*>(w))
                Check_Label(l);
            else if (const auto* g = qobject_cast<const QGroupBox*>(w))
                Check_Group(g);
            else if (const auto* t = qobject_cast<const QTableView*>(w))
                Check_Header(t);
        }
    }
};

// The status line's names of a row with the longest PGN name of the
// catalogue and the longest source address name, at their widest numbers.
QString Longest_Row_Names(const QString& pgn_word, const QString& sa_word) {
    QString pgn_name;
    // The longest name is chosen by character count, not by pixel width.
    for (const j1939::Pgn_Entry& entry : j1939::Pgn_Catalogue()) {
        const QString label = j1939::Pgn_Label(entry.pgn);
        if (label.size() > pgn_name.size()) pgn_name = label;
    }
    QString sa_name;
    // Every source address from 0 to 255 is asked for its name.
    for (int sa = 0; sa <= 255; ++sa) {
        const QString name = j1939::Source_Address_Name(sa);
        if (name.size() > sa_name.size()) sa_name = name;
    }
    // Both parts share one line, joined as "word number: name  |  word number: name".
    return pgn_word + QStringLiteral(" 262143: ") + pgn_name + QStringLiteral("  |  ") + sa_word +
           QStringLiteral(" 255: ") + sa_name;
}

}  // namespace

class Test_Texts_Fit : public QObject {
    Q_OBJECT
private slots:
    void every_caption_fits_its_control_data();
    void every_caption_fits_its_control();
};

// One data row per shipped language. QtTest runs every_caption_fits_its_control once for each row,
// with `language` fetched from it.
void Test_Texts_Fit::every_caption_fits_its_control_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"English", "Deutsch", "Francais", "Italiano", "Espanol"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void Test_Texts_Fit::every_caption_fits_its_control() {
    QFETCH(QString, language);
    QTemporaryDir exe_dir;
    // Without the prepared language files the texts would not be this language's, so the row stops
    // here.
    QVERIFY(test::Prepare_Language(exe_dir.path(), language));

    Text_Table texts;
    Workspace workspace = Start_Up(exe_dir.path(), texts);
    // Confirms that start-up took the prepared language, so every measurement below is of its
    // texts.
    QCOMPARE(workspace.Current_Settings().language, language);
    Program_Windows windows(workspace, texts);
    // Every window made, as when each has been opened once.
    const Main_Window_Links& links = windows.Main().Links();
    // Get makes each window not yet made. The casts to const void* let windows of different types
    // share one list.
    for (const void* made :
         {static_cast<const void*>(links.New_Project.Get()),
          static_cast<const void*>(links.Open_Configuration.Get()), static_cast<const void*>(links.About.Get()),
          static_cast<const void*>(links.Communication.Get()), static_cast<const void*>(links.Receive.Get()),
          static_cast<const void*>(links.Transmit.Get()), static_cast<const void*>(links.Wizard.Get()),
          static_cast<const void*>(links.Options.Get()), static_cast<const void*>(links.Data_Map.Get())})
        QVERIFY(made != nullptr);

    // Texts that windows set outside Apply_Texts, in their longest form: the
    // update link, the configuration lines with and without a configuration
    // and the status lines of the frame windows with four-digit numbers.
    // Every window laid out at its size, as when it shows.
    for (QWidget* window : QApplication::topLevelWidgets()) window->show();
    // Lets the shown windows finish their layout so every geometry is final before measuring.
    QCoreApplication::processEvents();
    Main_Window& main = windows.Main();
    // The update link in its rich form, measured as its plain text.
    Child<QLabel>(&main, "LL_Update")
        ->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(texts.Text(19).toHtmlEscaped()));
    // Shown so that it counts as a visible neighbour for the captions on its line.
    Child<QLabel>(&main, "LL_Update")->show();
    QStringList faults;
    for (bool configuration : {false, true}) {
        Set_Label_Text(Child<QLabel>(&main, "L_Name_Conf"), texts.Text(configuration ? 11 : 9));
        Set_Label_Text(Child<QLabel>(&main, "L_Name_Conf_L2"),
                       configuration ? QStringLiteral("Line 1") : texts.Text(10));
        // A new check for each pass. Captions that fit in both passes and fail in both give
        // identical messages, which are removed at the end.
        Fit_Check check;
        check.Check_Window(&main);
        faults += check.faults;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only the dialogs of the main window are checked here; the main window itself was checked
        // above.
        if (window == &main || window->parentWidget() != &main) continue;
        if (auto* frames = qobject_cast<Frame_Table_Window*>(window)) {
            QString caption = test::Child<QLabel>(frames, "L_Bytes_Used")->text();
            // Drops the trailing numbers, so "12 / 64" after the caption is replaced by the
            // four-digit form.
            caption.remove(QRegularExpression(QStringLiteral("[0-9 /]+$")));
            test::Child<QLabel>(frames, "L_Bytes_Used")->setText(caption + QStringLiteral(" 9999 / 9999"));
            // The offset column is a column of the grid's header, checked
            // with the others.
            const bool receive = frames->objectName() == QLatin1String("Receive_Frames_Window");
            const int offsets = frames->Editor().View_Model().Offset_Column();
            // The offset column is the last column of the grid, so Check_Header measures it with
            // the others.
            QCOMPARE(test::Child<QTableView>(frames, "sga")->horizontalHeader()->count(), offsets + 1);
            QCOMPARE(
                test::Child<QTableView>(frames, "sga")->model()->headerData(offsets, Qt::Horizontal).toString(),
                texts.Text(receive ? 1560 : 1660));
            // The row names in their longest form.
            test::Child<QLabel>(frames, "L_Row_Names")
                ->setText(
                    Longest_Row_Names(texts.Text(receive ? 1565 : 1665), texts.Text(receive ? 1566 : 1666)));
            // Activating the layout now gives the label its size for the longer text before it is
            // measured.
            test::Child<QLabel>(frames, "L_Row_Names")->parentWidget()->layout()->activate();
            // The exchange buttons are checked with the others; the status
            // line after a DBC import in its longest form.
            for (const QWidget* button : {test::Child<Image_Button>(frames, "Btn_Export"),
                                          test::Child<Image_Button>(frames, "Btn_Import"),
                                          test::Child<Image_Button>(frames, "Btn_ImportDbc")})
                QVERIFY(button->isVisible());
            // Each count of the import result is at its largest, so the status line is at its
            // longest.
            dbc::Append_Outcome outcome;
            outcome.first_row = Table_Rows_Max - 1;
            outcome.added = Table_Rows_Max;
            outcome.left_out = Table_Rows_Max;
            outcome.refused.resize(999);
            test::Child<QLabel>(frames, "L_Edit_Status")->setText(Dbc_Import_Status(outcome, texts));
        }
        Fit_Check check;
        check.Check_Window(window);
        faults += check.faults;
    }
    // Pictures to look at: the main window, Set Communication and the
    // transmit window in this language.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (window == &main || name == QLatin1String("Transmit_Frames_Window") ||
            qobject_cast<Communication_Window*>(window) != nullptr) {
            const QString shown = window == &main ? QStringLiteral("main")
                                  : qobject_cast<Communication_Window*>(window) != nullptr
                                      ? QStringLiteral("set_communication")
                                      : QStringLiteral("transmit");
            // The picture is named from the part and the language, for example
            // "fit_set_communication_Deutsch".
            QVERIFY(test::Save_Screenshot(window, QStringLiteral("fit_%1_%2").arg(shown, language)));
        }
    }
    // Duplicates come from checking the main window once for each configuration state.
    faults.removeDuplicates();
    // Every fault is printed before failing, so one run lists all captions that do not fit in this
    // language.
    for (const QString& fault : faults) qWarning().noquote() << language << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 captions don't fit").arg(faults.size())));
    // When the check above fails, the function returns first, so only passing rows hide their
    // windows here.
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
}

// QTEST_MAIN creates the application object and runs every private slot, each data row in turn.
QTEST_MAIN(Test_Texts_Fit)
#include "test_texts_fit.moc"
