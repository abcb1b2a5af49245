// "固有項目": the grid's tag, rows, layout type, switches, added CSV and the
// data taken from the table's subtotals.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/grid/gridimport.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/sheetime.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "platform/launch.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/districonnect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace gridpages {

namespace {

using M = GridMainPageLogic;

// The one set of hooks shared by all pages. As a function-local static it is built on first use,
// so setting hooks early does not depend on the order in which other statics are constructed.
GridMainPageHooks &hooks()
{
    static GridMainPageHooks h;
    return h;
}

// A hook takes the place of the file dialog. Either way an empty string means that nothing was
// chosen.
QString pickSource(QWidget *parent, const QString &folder)
{
    if (hooks().pickSource)
        return hooks().pickSource(parent, folder);
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("データ元CSVファイル選択"), folder,
        QStringLiteral("コピー元データファイル(*.csv);;(*.tsv)"));
}

bool openFile(const QString &path)
{
    if (hooks().openFile)
        return hooks().openFile(path);
    return platform::openWithDefaultHandler(path);
}

QToolButton *arrow(QWidget *parent, const QString &name, Qt::ArrowType type)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(type);
    button->setAutoRaise(false);
    button->setFixedSize(18, 12);
    return button;
}

// Two arrows one above the other beside a field.
QWidget *arrowPair(QWidget *parent, QToolButton *up, QToolButton *down)
{
    // The pair widget is not kept by the page, so enabling and hiding are later done on the two
    // arrows themselves.
    auto *pair = new QWidget(parent);
    auto *column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up->setParent(pair);
    down->setParent(pair);
    column->addWidget(up);
    column->addWidget(down);
    return pair;
}

// Ties a switch of the logic to its check box; the value of `which` is also the index into
// m_switches.
struct SwitchSpec {
    M::Switch which;
    const char *id;
    const char16_t *text;
};

// The order here is the order on the page. Every slot of m_switches needs a row, because
// showFields dereferences each slot without testing it for null.
const SwitchSpec kSwitchSpecs[] = {
    {M::DataPerPage, "1059", u"改ページ毎データ変更可　（集計表、ラダー時）"},
    {M::FrameAlways, "1068", u"データが無い時でも外枠や線は表示する"},
    {M::Hidden, "1070",
     u"非表示　　　ｸﾞﾗﾌﾃﾞｰﾀの保管用として使用されｸﾞﾘｯﾄﾞは表示されません　（編集時は表示される）"},
    {M::Pack, "1069", u"ﾃﾞｰﾀﾊﾟｯｸ　（一行全てにﾃﾞｰﾀが無いときその行を詰めて表示）"},
    {M::RowsToData, "1275", u"ﾃﾞｰﾀが有る行までしか外枠や罫線を引かない"},
    {M::ColumnsToData, "1276", u"ﾃﾞｰﾀが有る列までしか外枠や罫線を引かない"},
};

} // namespace

// Replaces the whole set, so a hook left empty in the argument returns to the built-in behaviour.
// A chooser set earlier through SetAddedCsvChooser is lost as well.
void SetGridMainPageHooks(GridMainPageHooks h)
{
    hooks() = std::move(h);
}

// Changes this one hook and keeps the others. Once it is set, the import button can be enabled at
// the next showFields.
void SetAddedCsvChooser(decltype(GridMainPageHooks::chooseAddedCsv) chooser)
{
    hooks().chooseAddedCsv = std::move(chooser);
}

CGridPropPage::CGridPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 143, QStringLiteral("固有項目"), 8)
{
    auto *layout = new QGridLayout(this);
    // Creates the field as a child of the page; those that belong to the CSV group are moved there
    // afterwards with setParent.
    auto field = [this](const char *id, bool readOnly) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(id));
        edit->setReadOnly(readOnly);
        edit->setFont(Sheet().EditFont());
        return edit;
    };
    // Tag, column count and rows.
    auto *top = new QGridLayout;
    m_tag = field("1176", false);
    m_tag->setMaxLength(M::kMaxTag);
    top->addWidget(new QLabel(QStringLiteral("タグ"), this), 0, 0);
    top->addWidget(m_tag, 0, 1, 1, 4);
    m_columns = field("1039", true);
    m_columns->setMaximumWidth(60);
    top->addWidget(new QLabel(QStringLiteral("カラム数"), this), 1, 0);
    top->addWidget(m_columns, 1, 1);
    m_rows = field("1224", false);
    m_rows->setMaximumWidth(60);
    m_rowsUp = arrow(this, QStringLiteral("1060up"), Qt::UpArrow);
    m_rowsDown = arrow(this, QStringLiteral("1060down"), Qt::DownArrow);
    top->addWidget(new QLabel(QStringLiteral("データ行数"), this), 1, 2);
    top->addWidget(m_rows, 1, 3);
    top->addWidget(arrowPair(this, m_rowsUp, m_rowsDown), 1, 4);
    // The step is copied into each lambda under a new name, since the loop's bindings are gone by
    // the time a button is clicked.
    for (const auto &[button, step] : {std::pair{m_rowsUp, 1}, {m_rowsDown, -1}})
        connect(button, &QToolButton::clicked, this, [this, steps = step] {
            // Only the widget's text changes here. The logic learns of the new row count at the
            // next readFields, just as with typed digits.
            m_rows->setText(M::SpinRows(m_rows->text(), steps));
        });
    top->setColumnStretch(5, 1);
    layout->addLayout(top, 0, 0);

    auto *typeBox = new QGroupBox(QStringLiteral("タイプ"), this);
    auto *typeRow = new QHBoxLayout(typeBox);
    const char *typeIds[] = {"1022", "1023"};
    const char16_t *typeTexts[] = {u"通常（行毎セル高さ固定）", u"フレックス（行毎セル高さ自由）"};
    for (size_t i = 0; i < 2; ++i) {
        m_type[i] = new QRadioButton(QString::fromUtf16(typeTexts[i]), typeBox);
        m_type[i]->setObjectName(QString::fromLatin1(typeIds[i]));
        typeRow->addWidget(m_type[i]);
        // The type goes straight into the logic, with the button index as its value, and
        // readFields therefore leaves it out.
        connect(m_type[i], &QRadioButton::clicked, this, [this, i] {
            if (!m_updating)
                m_logic.f.flexgrid = int(i);
        });
    }
    typeRow->addStretch(1);
    layout->addWidget(typeBox, 1, 0);

    auto *switches = new QVBoxLayout;
    for (const SwitchSpec &s : kSwitchSpecs) {
        auto *check = new QCheckBox(QString::fromUtf16(s.text), this);
        check->setObjectName(QString::fromLatin1(s.id));
        m_switches[size_t(s.which)] = check;
        switches->addWidget(check);
        // Typed text is saved first, then the logic handles the click, then everything is redrawn,
        // as one switch may affect others or the enabling of controls. readFields does not read
        // these switches, so Click is their only way into the logic.
        connect(check, &QCheckBox::clicked, this, [this, which = s.which](bool on) {
            if (m_updating)
                return;
            readFields();
            m_logic.Click(which, on ? 1 : 0);
            showFields();
        });
    }
    layout->addLayout(switches, 2, 0);

    // The added CSV.
    m_csvGroup = new QGroupBox(QStringLiteral("追加CSV"), this);
    m_csvGroup->setObjectName(QStringLiteral("1606"));
    auto *csv = new QGridLayout(m_csvGroup);
    m_import = new QPushButton(QStringLiteral("ｲﾝﾎﾟｰﾄ"), m_csvGroup);
    m_import->setObjectName(QStringLiteral("1021"));
    csv->addWidget(m_import, 0, 0);
    m_csvNoLabel = new QLabel(QStringLiteral("CSV   番号"), m_csvGroup);
    csv->addWidget(m_csvNoLabel, 0, 1);
    // Number and file name are read-only: on this page they change through Import and ReleaseCsv,
    // not by typing.
    m_csvNo = field("1024", true);
    m_csvNo->setParent(m_csvGroup);
    m_csvNo->setMaximumWidth(40);
    csv->addWidget(m_csvNo, 0, 2);
    m_csvFile = field("1025", true);
    m_csvFile->setParent(m_csvGroup);
    csv->addWidget(m_csvFile, 0, 3, 1, 3);
    m_csv = new QPushButton(QStringLiteral("CSV"), m_csvGroup);
    m_csv->setObjectName(QStringLiteral("1608"));
    m_csv->setToolTip(QStringLiteral("Ctrl: 専用エディター　Shift / Alt: 既定のアプリで開きます"));
    csv->addWidget(m_csv, 0, 6);
    m_release = new QPushButton(QStringLiteral("解除"), m_csvGroup);
    m_release->setObjectName(QStringLiteral("1619"));
    csv->addWidget(m_release, 0, 7);
    m_skip = new QCheckBox(QStringLiteral("CSV1行目ｽｷｯﾌﾟ"), m_csvGroup);
    m_skip->setObjectName(QStringLiteral("1285"));
    m_titleRow = new QCheckBox(QStringLiteral("1行タイトルにセット"), m_csvGroup);
    m_titleRow->setObjectName(QStringLiteral("1612"));
    m_swap = new QCheckBox(QStringLiteral("CSVデータ XY軸変換"), m_csvGroup);
    m_swap->setObjectName(QStringLiteral("1644"));
    csv->addWidget(m_skip, 1, 0, 1, 2);
    csv->addWidget(m_titleRow, 1, 2, 1, 2);
    csv->addWidget(m_swap, 1, 4, 1, 2);
    m_startLabel = new QLabel(QStringLiteral("読込開始列"), m_csvGroup);
    csv->addWidget(m_startLabel, 1, 6);
    auto *startRow = new QHBoxLayout;
    m_start = field("1074", true);
    m_start->setParent(m_csvGroup);
    m_start->setMaximumWidth(40);
    m_startUp = arrow(m_csvGroup, QStringLiteral("1632up"), Qt::UpArrow);
    m_startDown = arrow(m_csvGroup, QStringLiteral("1632down"), Qt::DownArrow);
    startRow->addWidget(m_start);
    startRow->addWidget(arrowPair(m_csvGroup, m_startUp, m_startDown));
    csv->addLayout(startRow, 1, 7);
    for (const auto &[button, step] : {std::pair{m_startUp, 1}, {m_startDown, -1}})
        connect(button, &QToolButton::clicked, this, [this, steps = step] {
            // Unlike the row count, the start column lives in the logic. Its field is read-only
            // and only displays it, so readFields does not touch it.
            m_logic.f.startColumn = M::SpinStartColumn(m_logic.f.startColumn, steps);
            m_start->setText(QString::number(m_logic.f.startColumn));
        });
    // Nothing but a read and a redraw is needed: the new flag reaches the logic, and showFields
    // then works out afresh which controls are enabled.
    for (QCheckBox *flag : {m_skip, m_titleRow, m_swap})
        connect(flag, &QCheckBox::clicked, this, [this] {
            if (m_updating)
                return;
            readFields();
            showFields();
        });
    connect(m_import, &QPushButton::clicked, this, [this] { Import(); });
    // The clicked signal carries no modifier keys, so the keyboard is asked at this moment whether
    // Ctrl, Shift or Alt is held.
    connect(m_csv, &QPushButton::clicked, this,
            [this] { OpenCsv(QGuiApplication::queryKeyboardModifiers()); });
    connect(m_release, &QPushButton::clicked, this, [this] { ReleaseCsv(); });
    layout->addWidget(m_csvGroup, 3, 0);

    // Data from the table's subtotals.
    m_subtotalGroup = new QGroupBox(QStringLiteral("テーブル小計"), this);
    m_subtotalGroup->setObjectName(QStringLiteral("1604"));
    auto *sub = new QHBoxLayout(m_subtotalGroup);
    m_fromSubtotal = new QCheckBox(QStringLiteral("テーブル小計からデータ取得"), m_subtotalGroup);
    m_fromSubtotal->setObjectName(QStringLiteral("1620"));
    m_levelLabel = new QLabel(QStringLiteral("小計ランク"), m_subtotalGroup);
    m_levelLabel->setObjectName(QStringLiteral("1618"));
    m_level = new QComboBox(m_subtotalGroup);
    m_level->setObjectName(QStringLiteral("1617"));
    m_titlesFromTable = new QCheckBox(QStringLiteral("テーブルからタイトルも設定"), m_subtotalGroup);
    m_titlesFromTable->setObjectName(QStringLiteral("1626"));
    sub->addWidget(m_fromSubtotal);
    sub->addWidget(m_levelLabel);
    sub->addWidget(m_level);
    sub->addWidget(m_titlesFromTable);
    sub->addStretch(1);
    // The redraw enables or disables the level and title controls to match the new state of the
    // check box.
    connect(m_fromSubtotal, &QCheckBox::clicked, this, [this] {
        if (m_updating)
            return;
        readFields();
        showFields();
    });
    layout->addWidget(m_subtotalGroup, 4, 0);
    layout->setRowStretch(5, 1);
}

// Remembers the grid for the tag check and for the search for free CSV numbers. An object that is
// no grid leaves the logic unseeded.
void CGridPropPage::Seed(CDrawObj *object)
{
    m_grid = dynamic_cast<CGridObj *>(object);
    if (m_grid)
        m_logic.Seed(*m_grid);
}

// Counterpart of Seed that does not read the object's own values into the logic. The form's facts
// are put into the copy first, if there is an engine; then the copy and the logic are set to their
// unchanged state.
void CGridPropPage::SeedUnchanged()
{
    m_grid = dynamic_cast<CGridObj *>(Values().object);
    GridSheetCopy &copy = Sheet().Columns().grid;
    if (CShowCtrl *engine = Values().engine)
        SeedFormFacts(copy, *engine);
    SeedUnchangedCopy(copy);
    m_logic.SeedUnchanged();
}

// Draws all controls from the logic. Callers with typed input still in the widgets must call
// readFields first, or that input is overwritten.
void CGridPropPage::showFields()
{
    m_updating = true;
    const M::Fields &f = m_logic.f;
    // Taken once after the logic has settled, so all enabling and hiding below rests on the same
    // state.
    const M::Visibility v = m_logic.Visible();
    m_tag->setText(f.tag);
    m_columns->setText(f.columns);
    m_rows->setText(f.rows);
    for (QWidget *w : std::initializer_list<QWidget *>{m_tag, m_rows, m_rowsUp, m_rowsDown})
        w->setEnabled(v.singleOnly);
    ShowRadioChoice(m_type, f.flexgrid, true);
    for (size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked(f.switches[i] != 0);
    // Comes after the loop that fills the boxes; only this switch has its enabling governed here.
    m_switches[M::DataPerPage]->setEnabled(v.dataPerPageEnabled);
    // The added CSV: its details only with a number; nothing while the
    // subtotals feed the grid; "ｲﾝﾎﾟｰﾄ" only once its choice dialog is there.
    m_csvNo->setText(QString::number(f.csvNo));
    m_csvFile->setText(f.csvFile);
    m_skip->setChecked(f.skipFirst != 0);
    m_titleRow->setChecked(f.titleRow != 0);
    m_swap->setChecked(f.swap != 0);
    m_start->setText(QString::number(f.startColumn));
    for (QWidget *w : std::initializer_list<QWidget *>{m_csvNoLabel, m_csvNo, m_csvFile, m_skip,
                                                       m_titleRow, m_swap, m_csv, m_release,
                                                       m_startLabel, m_start, m_startUp,
                                                       m_startDown}) {
        // Visible and enabled are separate answers: the details can be shown and still be greyed
        // out.
        w->setVisible(v.csvDetails);
        w->setEnabled(v.csvEnabled);
    }
    // These three lines must follow the loop, which has just given the same widgets the general
    // state. Skip and title row are narrowed further, while the file name goes by its own answer
    // alone.
    m_csvFile->setEnabled(v.fileNameEnabled);
    m_skip->setEnabled(v.csvEnabled && v.skipEnabled);
    m_titleRow->setEnabled(v.csvEnabled && v.titleRowEnabled);
    // Asked at each redraw, because the chooser can be set after the page was built.
    const bool chooser = AddedCsvImportAvailable();
    m_import->setEnabled(v.csvEnabled && chooser);
    m_import->setToolTip(chooser ? QString()
                                 : QStringLiteral("追加CSVの選択ダイアログがまだ無いため使えません"));
    // The subtotals of the table.
    m_subtotalGroup->setVisible(v.subtotalShown);
    {
        // The list is rebuilt each time, since its entries come from the break levels held in the
        // logic.
        m_level->clear();
        m_level->addItems(M::LevelItems(m_logic.breakLevels));
        // A level outside the list shows as no choice: with three entries, level 2 selects the
        // last one and level 3 gives -1. The level in the logic is not changed by that.
        m_level->setCurrentIndex(f.level < m_level->count() ? f.level : -1);
    }
    m_fromSubtotal->setChecked(f.fromSubtotal != 0);
    m_fromSubtotal->setEnabled(v.subtotalCheckEnabled);
    m_titlesFromTable->setChecked(f.titlesFromTable != 0);
    for (QWidget *w : std::initializer_list<QWidget *>{m_levelLabel, m_level, m_titlesFromTable})
        w->setEnabled(v.subtotalDetailsEnabled);
    m_updating = false;
}

// Collects only what the widgets alone know. Type, switches, CSV number, CSV file and start column
// are written to the logic when they change and are not read here.
void CGridPropPage::readFields()
{
    M::Fields &f = m_logic.f;
    f.tag = m_tag->text();
    f.rows = m_rows->text();
    f.skipFirst = m_skip->isChecked() ? 1 : 0;
    f.titleRow = m_titleRow->isChecked() ? 1 : 0;
    f.swap = m_swap->isChecked() ? 1 : 0;
    f.fromSubtotal = m_fromSubtotal->isChecked() ? 1 : 0;
    // With nothing chosen the index is -1; skipping it keeps a stored level that the present list
    // cannot show.
    if (m_level->currentIndex() >= 0)
        f.level = m_level->currentIndex();
    f.titlesFromTable = m_titlesFromTable->isChecked() ? 1 : 0;
}

// Load comes before the drawing, so that what other pages left in the shared copy is on the
// screen.
void CGridPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Load(Sheet().Columns().grid);
    showFields();
}

// Reads the page and lets the logic store into the shared copy or refuse. A refusal is shown and
// keeps the page in front.
bool CGridPropPage::OnKillActive()
{
    readFields();
    // The tag is tested against the form only for a single grid and with an engine at hand.
    // Otherwise the problem stays empty and cannot cause a refusal.
    QString tagProblem;
    if (!m_logic.multi && Values().engine)
        tagProblem = TagNameProblem(*Values().engine, m_grid, m_logic.f.tag);
    // The tag problem is passed in so that the logic decides which message comes first. Comparing
    // the answer with it afterwards tells where the focus goes: the tag for a tag problem, the row
    // count for anything else.
    const QString message =
        m_logic.Leave(Sheet().Columns().grid, Values().dispPage, tagProblem);
    if (message.isEmpty())
        return true;
    ShowPageMessage(this, message);
    (message == tagProblem ? m_tag : m_rows)->setFocus();
    return false;
}

void CGridPropPage::Apply()
{
    // The test is for the engine and not for m_grid, because the logic is given the engine and the
    // copy and not a grid pointer.
    if (CShowCtrl *engine = Values().engine)
        m_logic.Apply(*engine, Sheet().Columns().grid);
}

// Runs the checks that need the form, then leaves the dialogs and the copying to
// RunAddedCsvImport. On every early return the number and name stay as they were.
void CGridPropPage::Import()
{
    CShowCtrl *engine = Values().engine;
    if (!engine || !hooks().chooseAddedCsv)
        return;
    // The tag may have been edited just now, and the distributor check has to use the one on the
    // screen.
    readFields();
    if (GridFedByDistributor(*engine, m_logic.f.tag)) {
        ShowPageMessage(this, FedByDistributorMessage());
        return;
    }
    std::vector<int> free;
    // The grid and its present number go into the search as well. A negative result and an empty
    // list both end with the same message.
    if (engine->Editor().ListFreeSourceNumbers(free, m_logic.f.csvNo, m_grid) < 0
        || free.empty()) {
        ShowPageMessage(this, NoFreeSourceMessage());
        return;
    }
    const std::optional<AddedCsvChoice> kept = RunAddedCsvImport(
        this, Sheet().Columns().grid.formPath, free, m_logic.f.csvNo, m_logic.f.csvFile);
    if (!kept)
        return;
    // By now the file is on disk, while number and name are only in the logic and reach the grid
    // when the sheet is applied. Closing the sheet without applying does not take the copied file
    // back.
    m_logic.f.csvNo = kept->number;
    m_logic.f.csvFile = kept->name;
    showFields();
}

bool AddedCsvImportAvailable()
{
    return bool(hooks().chooseAddedCsv);
}

// Asks for number and name first, then for the source file, and copies last. Cancelling any step
// returns nullopt, which tells the caller to keep its values. The blank or taken name is judged in
// ImportAddedCsv.
std::optional<AddedCsvChoice> RunAddedCsvImport(QWidget *page, const QString &formPath,
                                                const std::vector<int> &free, int number,
                                                const QString &name)
{
    // Tested here too, since this function can be called without going through the page's Import.
    if (!hooks().chooseAddedCsv)
        return std::nullopt;
    const std::optional<AddedCsvChoice> choice = hooks().chooseAddedCsv(page, free, number, name);
    if (!choice)
        return std::nullopt;
    // The file dialog starts in the folder that holds the form.
    const QString source = pickSource(page, QFileInfo(formPath).absolutePath());
    if (source.isEmpty())
        return std::nullopt;
    const ImportResult result =
        ImportAddedCsv(formPath, source, choice->name, choice->number,
                       [page](const QString &question) {
                           return AskPage(page, QStringLiteral("確認"), question);
                       });
    // The message is empty only when the user declined to overwrite; that needs no further word.
    if (!result.message.isEmpty())
        ShowPageMessage(page, result.message);
    // A refused, declined or failed import leaves the number and the name.
    if (result.outcome != ImportResult::Copied)
        return std::nullopt;
    // For a blank name keptName is empty, so the file is later found by the number: name blank and
    // number 4 lead to "<form>_@4@.csv".
    return AddedCsvChoice{choice->number, result.keptName};
}

// Finds the file by the same rule as the import, then opens it with the tool that the modifier
// keys or the user's answer select.
void OpenAddedCsv(QWidget *page, CShowCtrl *engine, const QString &formPath, const QString &name,
                  int number, Qt::KeyboardModifiers modifiers)
{
    QString error;
    const QString path = AddedCsvPath(formPath, name, number, &error);
    if (path.isEmpty()) {
        ShowPageMessage(page, error);
        return;
    }
    // Ctrl the CSV editor; Shift (the spreadsheet) and Alt (the text
    // editor) the desktop's handler; no key asks which of the three.
    std::function<std::optional<int>()> ask;
    // Without the hook `ask` stays an empty function, which is passed on as it is.
    if (hooks().chooseTool)
        ask = [page] { return hooks().chooseTool(page); };
    // No value means that no tool was chosen, and nothing is opened.
    const std::optional<int> tool = datalink::ChooseCsvTool(modifiers, page, ask);
    if (!tool)
        return;
    // Tool 0 is the CSV editor. Every other number goes to the desktop's handler, so Shift and Alt
    // end in the same call.
    if (*tool != 0)
        openFile(path);
    else if (hooks().editInCsvEditor)
        hooks().editInCsvEditor(path);
    else if (engine)
        EditDataInCsvEditor(*engine, path, page);
}

// Either a number above 0 or a name is enough. Number 0 with an empty name means no added CSV, and
// the CSV button then does nothing.
bool CGridPropPage::csvFileKnown() const
{
    return m_logic.f.csvNo > 0 || !m_logic.f.csvFile.isEmpty();
}

void CGridPropPage::OpenCsv(Qt::KeyboardModifiers modifiers)
{
    readFields();
    if (csvFileKnown())
        OpenAddedCsv(this, Values().engine, Sheet().Columns().grid.formPath, m_logic.f.csvFile,
                     m_logic.f.csvNo, modifiers);
}

// The other fields are read before the release, so that the redraw afterwards does not throw away
// what was typed in them.
void CGridPropPage::ReleaseCsv()
{
    readFields();
    m_logic.Release();
    showFields();
}

CPropPage *MakeGridPage(CEditPropSheet &sheet)
{
    return new CGridPropPage(sheet);
}

} // namespace gridpages
