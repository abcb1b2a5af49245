// "ﾃﾞｰﾀ設定方法": where the chart's values come from, and the page base.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/textwidgets.h"
#include "engine/chart/design/charttypechoice.h"
#include "engine/chart/graphobj.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/objectfields.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "ui/chart/graphselectdlg.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace chartpages {

ChartSpin::ChartSpin(QWidget *parent, const QString &name, int minimum, int maximum)
    : QSpinBox(parent)
{
    setObjectName(name);
    setRange(minimum, maximum);
}

// Qt calls this for the arrows, the wheel and the up and down keys; typed numbers do not pass
// through it. With a `step` function set, its result goes to setValue, which cuts it to the range:
// with a maximum of 50, a returned 51 becomes 50. Without one, Qt's normal stepping applies.
void ChartSpin::stepBy(int steps)
{
    if (step)
        setValue(step(value(), steps));
    else
        QSpinBox::stepBy(steps);
}

// Gives null when the sheet's object is not a chart or when there is none, so a caller has to test
// the result.
CGraphObj *ChartPage::Chart() const { return dynamic_cast<CGraphObj *>(Values().object); }

// Passes the object's chart data to `load`, which pages such as CGraphPropPage and
// CGraph3DPropPage implement. An object of another type, or null, leaves the page as it is.
void ChartPage::Seed(CDrawObj *object)
{
    if (auto *chart = dynamic_cast<CGraphObj *>(object))
        load(chart->Data);
}

// The returned function captures this page, so it must not be called once the page is gone.
// CGraphPropPage keeps it in its own m_logic, which is destroyed along with the page.
Teller ChartPage::teller()
{
    return [this](const QString &text) { ShowPageMessage(this, text); };
}

namespace {

QRadioButton *radio(QWidget *parent, const char *id, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(id));
    return r;
}
QCheckBox *check(QWidget *parent, const char *id, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(id));
    return c;
}
QLabel *label(QWidget *parent, const char *id, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(id));
    return l;
}

} // namespace

// Collects from the form document what the source rules need to know about it. The result does not
// follow later changes to the document, which is why OnSetActive takes a new one on each
// activation.
SourceContext CGraphPropPage::ContextOf(const CShowCtrl &engine)
{
    SourceContext ctx;
    const FormDocument &doc = engine.m_doc;
    ctx.layoutMode = doc.layout.m_nSheetType;
    for (const DistributeList &entry : doc.data.m_distributor.headerSet().charts)
        ctx.distributorTags << entry.m_strTag;
    // One column of 0 or more is enough to set the flag, and negative entries do not count: {-1,
    // -1, 2} sets it, {-1, -1} leaves it alone.
    for (int column : doc.data.m_nDistSlide)
        ctx.distributorShift = ctx.distributorShift || column >= 0;
    ctx.addedCsvCount = doc.data.m_nAddCsvCount;
    for (CDrawObj *object : doc.m_objects.pointers()) {
        // Only the first table in object order counts, since hasTable blocks later ones. The
        // number of its subtotal entries becomes the number of ranks offered in m_level.
        if (auto *table = dynamic_cast<const CTblPrtObj *>(object); table && !ctx.hasTable) {
            ctx.hasTable = true;
            ctx.subtotalLevels = int(table->s.Syoukei.size());
        }
        if (object->m_nPrintType == kPrintGrid) {
            // Grids are picked by tag, so one with a null or empty tag is left out. Equal tags are
            // not merged and appear once for each grid.
            if (const QString *tag = editfields::TagOf(object); tag && !tag->isEmpty())
                ctx.gridTags << *tag;
        }
    }
    return ctx;
}

CGraphPropPage::CGraphPropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 370, QStringLiteral("ﾃﾞｰﾀ設定方法"), 8)
{
    m_logic.tell = teller();
    auto *layout = new QGridLayout(this);
    auto *method = new QGroupBox(QStringLiteral("ﾃﾞｰﾀ取得方法"), this);
    auto *methodGrid = new QGridLayout(method);
    m_source = {radio(method, "1383", QStringLiteral("CSV (ﾒｲﾝ) から直接")),
                radio(method, "1384", QStringLiteral("ｸﾞﾘｯﾄﾞからﾃﾞｰﾀ取得する")),
                radio(method, "1385", QStringLiteral("ﾃｰﾌﾞﾙ小計から取得")),
                radio(method, "1001", QStringLiteral("CSV (追加分) から直接"))};
    // The loop index is the source number kept in f.source: 0 main CSV, 1 grid, 2 table subtotals,
    // 3 added CSV. showFields relies on this order when it enables m_source[2]. The inner lambda
    // captures by reference, so act has to run it before returning.
    for (int i = 0; i < 4; ++i) {
        methodGrid->addWidget(m_source[size_t(i)], i, 0);
        connect(m_source[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { m_logic.ChooseSource(i); }); });
    }
    m_directNote = label(method, "1389", QStringLiteral("CSVﾃﾞｰﾀを\n直接グラフに取り込む"));
    methodGrid->addWidget(m_directNote, 0, 1);
    methodGrid->addWidget(new QLabel(QStringLiteral("＊ﾌｫｰﾑが単票ﾀｲﾌﾟの時は\n"
                                                    "　ｸﾞﾘｯﾄﾞ,追加CSV指定時のみ有効"),
                                     method),
                          4, 0, 1, 2);
    layout->addWidget(method, 0, 0, 2, 1);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("グラフの種類"), this), 0, 0);
    m_kindName = label(this, "1284", QString());
    head->addWidget(m_kindName, 0, 1);
    // The kind is chosen in the chart-type dialog.
    m_chooseKind = new QPushButton(QStringLiteral("ｸﾞﾗﾌ選択..."), this);
    m_chooseKind->setObjectName(QStringLiteral("chooseKind"));
    head->addWidget(m_chooseKind, 0, 2);
    // The dialog works with its own choice number, so the chart type is translated on the way in,
    // and KindChosen takes the number on the way out. Cancelling returns before act and leaves
    // both m_logic and Shared() unchanged.
    connect(m_chooseKind, &QPushButton::clicked, this, [this] {
        uichart::CGraphSelectDlg dialog(this);
        dialog.SetChoice(chartdesign::ChartTypeToChoice(m_logic.kind, m_logic.mode3d),
                         m_logic.variant);
        if (dialog.exec() != QDialog::Accepted)
            return;
        int choice = 0, variant = 0;
        dialog.GetChoice(choice, variant);
        act([&] { m_logic.KindChosen(choice); });
        // The other pages follow the new kind.
        Shared().kind = m_logic.kind;
    });
    head->addWidget(new QLabel(QStringLiteral("タグ"), this), 1, 0);
    m_tag = new QLineEdit(this);
    m_tag->setObjectName(QStringLiteral("1176"));
    head->addWidget(m_tag, 1, 1);
    // Qt sends textEdited for typing and not for setText, so writing the tag in showFields does
    // not run the rule again.
    connect(m_tag, &QLineEdit::textEdited, this, [this] { act([&] { m_logic.RuleD(); }); });
    m_subCsv = check(this, "1448",
                     QStringLiteral("ｻﾌﾞCSVﾌｧｲﾙからﾃﾞｰﾀ取得  (CSVﾃﾞｰﾀはグラフ用として１式作成"
                                    "したものだけをを扱います。)"));
    head->addWidget(m_subCsv, 2, 0, 1, 2);
    connect(m_subCsv, &QCheckBox::clicked, this,
            [this](bool on) { act([&] { m_logic.SubCsvToggled(on); }); });
    layout->addLayout(head, 0, 1);

    auto *series = new QGroupBox(QStringLiteral("系列ﾃﾞｰﾀ取込指定　　（CSVやｸﾞﾘｯﾄﾞからの取込）"),
                                 this);
    auto *seriesGrid = new QGridLayout(series);
    m_layout = {radio(series, "1286", QStringLiteral("列ﾃﾞｰﾀ")),
                radio(series, "1287", QStringLiteral("行ﾃﾞｰﾀ　"))};
    for (int i = 0; i < 2; ++i) {
        seriesGrid->addWidget(m_layout[size_t(i)], 0, i);
        connect(m_layout[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { m_logic.ChooseLayout(i); }); });
    }
    m_countGroup = new QGroupBox(series);
    m_countGroup->setObjectName(QStringLiteral("1603"));
    auto *countGrid = new QGridLayout(m_countGroup);
    m_countLabel = label(m_countGroup, "1386", QStringLiteral("ﾃﾞｰﾀ件数(N)"));
    m_count = new ChartSpin(m_countGroup, QStringLiteral("1288"), -1, 50);
    // StepCount works on f.count, which can lag behind the box after typing, so the box's value is
    // put there first. The new count is returned for ChartSpin::stepBy to show.
    m_count->step = [this](int value, int steps) {
        m_logic.f.count = value;
        m_logic.StepCount(steps);
        return m_logic.f.count;
    };
    m_countNote = label(m_countGroup, "1387",
                        QStringLiteral("ﾃﾞｰﾀ件数＝０：\nCSVのデータ件数に依存\nｸﾞﾘｯﾄﾞや追加CSV時に有効"));
    countGrid->addWidget(m_countLabel, 0, 0);
    countGrid->addWidget(m_count, 0, 1);
    countGrid->addWidget(m_countNote, 1, 0, 1, 2);
    seriesGrid->addWidget(m_countGroup, 1, 0, 1, 2);
    m_severalGroup = new QGroupBox(series);
    m_severalGroup->setObjectName(QStringLiteral("1602"));
    auto *severalGrid = new QGridLayout(m_severalGroup);
    m_several = check(m_severalGroup, "1346", QStringLiteral("1列に複数の系列データがあるタイプ"));
    connect(m_several, &QCheckBox::clicked, this,
            [this](bool on) { act([&] { m_logic.SeveralToggled(on); }); });
    m_severalNote = label(m_severalGroup, "1348",
                          QStringLiteral("注）　CSVとのつなぎの系列は\n　　　１つだけにしてください。\n"));
    m_seriesColumn = new QLineEdit(m_severalGroup);
    m_seriesColumn->setObjectName(QStringLiteral("1349"));
    m_seriesColumnLabel = label(m_severalGroup, "1350", QStringLiteral("↑系列選択列"));
    severalGrid->addWidget(m_several, 0, 0, 1, 2);
    severalGrid->addWidget(m_severalNote, 1, 0, 1, 2);
    severalGrid->addWidget(m_seriesColumn, 2, 0);
    severalGrid->addWidget(m_seriesColumnLabel, 2, 1);
    seriesGrid->addWidget(m_severalGroup, 2, 0, 1, 2);
    layout->addWidget(series, 1, 1);

    m_gridGroup = new QGroupBox(QStringLiteral("グリッドから名称取得"), this);
    m_gridGroup->setObjectName(QStringLiteral("1627"));
    auto *gridGrid = new QGridLayout(m_gridGroup);
    m_gridLabel = label(this, "1388", QStringLiteral("指定ｸﾞﾘｯﾄﾞ"));
    m_grid = new QComboBox(this);
    m_grid->setObjectName(QStringLiteral("1281"));
    // The combo must be editable before the connection to lineEdit() below, because a combo that
    // is not editable has no line edit and returns null. It also lets the user enter a grid name
    // that is not in the list.
    m_grid->setEditable(true);
    // A pick from the list and typed text arrive by separate signals and go to separate rules,
    // GridChosen and GridEdited. Qt sends neither signal for changes made by code, such as the
    // refill in OnSetActive.
    connect(m_grid, &QComboBox::activated, this, [this](int index) {
        act([&] { m_logic.GridChosen(m_grid->itemText(index)); });
    });
    connect(m_grid->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { act([&] { m_logic.GridEdited(text); }); });
    m_skipFirst = check(m_gridGroup, "1282", QStringLiteral("ｸﾞﾘｯﾄﾞの1列目は読み込まない"));
    m_xNames = check(m_gridGroup, "1283", QStringLiteral("X軸　(項目名 又は 値)"));
    m_yNames = check(m_gridGroup, "1291", QStringLiteral("Y軸　（系列名）"));
    m_gridTitles = check(m_gridGroup, "1292", QStringLiteral("ｸﾞﾘｯﾄﾞのﾀｲﾄﾙ名使用"));
    for (QCheckBox *box : {m_xNames, m_yNames})
        connect(box, &QCheckBox::clicked, this, [this] { act([&] { m_logic.NamesToggled(); }); });
    // m_gridLabel and m_grid were created on the page itself. Adding them to this layout makes
    // them children of m_gridGroup, so hiding the group hides them as well.
    gridGrid->addWidget(m_gridLabel, 0, 0);
    gridGrid->addWidget(m_grid, 0, 1);
    gridGrid->addWidget(m_skipFirst, 1, 0, 1, 2);
    gridGrid->addWidget(m_xNames, 2, 0);
    gridGrid->addWidget(m_yNames, 2, 1);
    gridGrid->addWidget(m_gridTitles, 3, 0, 1, 2);
    layout->addWidget(m_gridGroup, 2, 0);

    m_tableGroup = new QGroupBox(QStringLiteral("ﾃｰﾌﾞﾙ小計　選択時"), this);
    m_tableGroup->setObjectName(QStringLiteral("1604"));
    auto *tableGrid = new QGridLayout(m_tableGroup);
    m_totalLabel = label(m_tableGroup, "1360", QString());
    m_totalColumns = new QLineEdit(m_tableGroup);
    m_totalColumns->setObjectName(QStringLiteral("1353"));
    m_totalUp = new QToolButton(m_tableGroup);
    m_totalUp->setArrowType(Qt::UpArrow);
    m_totalUp->setObjectName(QStringLiteral("1048up"));
    m_totalDown = new QToolButton(m_tableGroup);
    m_totalDown->setArrowType(Qt::DownArrow);
    m_totalDown->setObjectName(QStringLiteral("1048down"));
    connect(m_totalUp, &QToolButton::clicked, this, [this] { act([&] { m_logic.StepTotalColumns(1); }); });
    connect(m_totalDown, &QToolButton::clicked, this,
            [this] { act([&] { m_logic.StepTotalColumns(-1); }); });
    m_totalKind = {radio(m_tableGroup, "1355", QStringLiteral("総計ｸﾞﾗﾌ")),
                   radio(m_tableGroup, "1356", QStringLiteral("集計毎ｸﾞﾗﾌ"))};
    // The index is the value kept in f.totalKind: 0 for the grand total chart, 1 for one chart per
    // total.
    for (int i = 0; i < 2; ++i)
        connect(m_totalKind[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { m_logic.ChooseTotalKind(i); }); });
    m_levelLabel = label(m_tableGroup, "1618", QStringLiteral("小計ランク"));
    m_level = new QComboBox(m_tableGroup);
    m_level->setObjectName(QStringLiteral("1617"));
    m_namesFromTable = check(m_tableGroup, "1626", QStringLiteral("テーブルから名称設定"));
    m_perTotalNote = label(m_tableGroup, "1361", QStringLiteral("最大系列は\n　　最大30"));
    m_noSubtotal = label(m_tableGroup, "1375", QStringLiteral("！ ﾃｰﾌﾞﾙに小計設定\n　　がありません"));
    tableGrid->addWidget(m_totalLabel, 0, 0);
    tableGrid->addWidget(m_totalColumns, 0, 1);
    tableGrid->addWidget(m_totalUp, 0, 2);
    tableGrid->addWidget(m_totalDown, 0, 3);
    tableGrid->addWidget(m_totalKind[0], 1, 0);
    tableGrid->addWidget(m_totalKind[1], 1, 1);
    tableGrid->addWidget(m_levelLabel, 2, 0);
    tableGrid->addWidget(m_level, 2, 1);
    tableGrid->addWidget(m_namesFromTable, 3, 0, 1, 2);
    tableGrid->addWidget(m_perTotalNote, 4, 0);
    tableGrid->addWidget(m_noSubtotal, 4, 1);
    layout->addWidget(m_tableGroup, 2, 1);

    m_csvGroup = new QGroupBox(QStringLiteral("CSVのグラフ情報"), this);
    m_csvGroup->setObjectName(QStringLiteral("1606"));
    auto *csvGrid = new QGridLayout(m_csvGroup);
    m_csvNumberLabel = label(m_csvGroup, "1605", QStringLiteral("Csv番号"));
    m_csvNumber = new QLineEdit(m_csvGroup);
    m_csvNumber->setObjectName(QStringLiteral("1024"));
    // The number cannot be typed and the name box is disabled; Import supplies both, and
    // readFields skips them. The limit of 50 characters therefore cuts only what is displayed,
    // while m_logic.f keeps the full name.
    m_csvNumber->setReadOnly(true);
    m_csvName = new QLineEdit(m_csvGroup);
    m_csvName->setObjectName(QStringLiteral("1025"));
    m_csvName->setMaxLength(50);
    m_csvName->setEnabled(false);
    m_csvSkip = check(m_csvGroup, "1285", QStringLiteral("CSV1行目ｽｷｯﾌﾟ"));
    m_csvItems = check(m_csvGroup, "1289", QStringLiteral("項目名　有"));
    m_csvSeries = check(m_csvGroup, "1290", QStringLiteral("系列名　有"));
    // The added-CSV import and the file's opening are shared with the grid's
    // page; until they are there both stay disabled.
    m_import = new QPushButton(QStringLiteral("ｲﾝﾎﾟｰﾄ"), m_csvGroup);
    m_import->setObjectName(QStringLiteral("1021"));
    m_openCsv = new QPushButton(QStringLiteral("CSV"), m_csvGroup);
    m_openCsv->setObjectName(QStringLiteral("1608"));
    csvGrid->addWidget(m_csvNumberLabel, 0, 0);
    csvGrid->addWidget(m_csvNumber, 0, 1);
    csvGrid->addWidget(m_csvName, 0, 2);
    csvGrid->addWidget(m_csvSkip, 1, 0);
    csvGrid->addWidget(m_csvItems, 1, 1);
    csvGrid->addWidget(m_csvSeries, 1, 2);
    csvGrid->addWidget(m_import, 2, 0);
    csvGrid->addWidget(m_openCsv, 2, 1);
    connect(m_import, &QPushButton::clicked, this, [this] { Import(); });
    connect(m_openCsv, &QPushButton::clicked, this,
            [this] { OpenCsv(QApplication::keyboardModifiers()); });
    layout->addWidget(m_csvGroup, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
}

// Fills m_logic only. The controls follow in OnSetActive, once the shared kind and the form's
// context have been taken over.
void CGraphPropPage::load(const GRAPH_DATASET &chart)
{
    m_logic.Load(chart);
}

// The order matters. The kind, which the chart-type dialog leaves in Shared(), and the context
// come first; the two lists are filled from that context; Activate then runs on the new state.
// showFields comes last because it looks up the grid name and the rank in the filled lists.
// Without an engine the earlier context is kept.
void CGraphPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.kind = Shared().kind;
    if (CShowCtrl *engine = Values().engine)
        m_logic.ctx = ContextOf(*engine);
    m_updating = true;
    m_grid->clear();
    m_grid->addItems(m_logic.ctx.gridTags);
    m_level->clear();
    // Item 0 stands for rank 1: with three levels the combo holds ranks 1 to 3, and
    // f.subtotalLevel runs from 0 to 2.
    for (int i = 1; i <= m_logic.ctx.subtotalLevels; ++i)
        m_level->addItem(QStringLiteral("ﾗﾝｸ_%1").arg(i));
    m_updating = false;
    m_logic.Activate();
    showFields();
}

// Copies the controls into m_logic.f. A radio group without a checked button leaves its field
// unchanged.
void CGraphPropPage::readFields()
{
    auto &f = m_logic.f;
    for (int i = 0; i < 4; ++i)
        if (m_source[size_t(i)]->isChecked())
            f.source = i;
    for (int i = 0; i < 2; ++i) {
        if (m_layout[size_t(i)]->isChecked())
            f.layout = i;
        if (m_totalKind[size_t(i)]->isChecked())
            f.totalKind = i;
    }
    f.tag = m_tag->text();
    f.gridName = m_grid->currentText();
    f.count = m_count->value();
    f.skipFirstColumn = m_skipFirst->isChecked();
    f.xNames = m_xNames->isChecked();
    f.yNames = m_yNames->isChecked();
    f.gridTitles = m_gridTitles->isChecked();
    f.severalSeries = m_several->isChecked();
    f.seriesColumn = m_seriesColumn->text();
    f.totalColumns = m_totalColumns->text();
    // An empty combo has index -1, as happens when the table has no subtotals. The test then keeps
    // the stored rank instead of replacing it with -1.
    if (m_level->currentIndex() >= 0)
        f.subtotalLevel = m_level->currentIndex();
    f.namesFromTable = m_namesFromTable->isChecked();
    f.subCsv = m_subCsv->isChecked();
    f.csvSkipFirst = m_csvSkip->isChecked();
    f.csvItemNames = m_csvItems->isChecked();
    f.csvSeriesNames = m_csvSeries->isChecked();
}

// Writes the fields f and the control states c to the page. Unlike the range page, which asks
// Rules() on each redraw, this method takes c as m_logic last left it, so a rule has to run first
// when a field has changed.
void CGraphPropPage::showFields()
{
    m_updating = true;
    const auto &f = m_logic.f;
    const auto &c = m_logic.c;
    // Qt ignores a request to uncheck the checked button of an exclusive group, but checking
    // another one releases it. Going from source 0 to 2, button 0 stays checked at first and is
    // released when button 2 is set. This needs f.source to be a valid index from 0 to 3.
    for (int i = 0; i < 4; ++i)
        m_source[size_t(i)]->setChecked(f.source == i);
    m_source[2]->setEnabled(c.tableChoiceEnabled);
    for (int i = 0; i < 2; ++i) {
        m_layout[size_t(i)]->setChecked(f.layout == i);
        m_totalKind[size_t(i)]->setChecked(f.totalKind == i);
        m_totalKind[size_t(i)]->setVisible(c.totalKinds);
    }
    m_kindName->setText(f.kindName);
    // setText moves the cursor to the end, so an unchanged tag is not written again. Otherwise a
    // refresh while the user types in the middle of the tag would move the cursor away.
    if (m_tag->text() != f.tag)
        m_tag->setText(f.tag);
    // A listed name is selected as an item. For an unlisted one findText gives -1, which empties
    // the edit text, and setEditText then writes the name, so that the next readFields gets it
    // back.
    m_grid->setCurrentIndex(m_grid->findText(f.gridName));
    if (m_grid->currentText() != f.gridName)
        m_grid->setEditText(f.gridName);
    m_count->setValue(f.count);
    m_count->setEnabled(c.countEnabled);
    m_countGroup->setVisible(c.count);
    m_skipFirst->setChecked(f.skipFirstColumn);
    m_xNames->setChecked(f.xNames);
    m_yNames->setChecked(f.yNames);
    m_gridTitles->setChecked(f.gridTitles);
    m_gridTitles->setEnabled(c.gridTitlesEnabled);
    m_several->setChecked(f.severalSeries);
    m_seriesColumn->setText(f.seriesColumn);
    m_severalGroup->setVisible(c.several);
    m_seriesColumn->setVisible(c.seriesColumn);
    m_seriesColumnLabel->setVisible(c.seriesColumn);
    m_totalColumns->setText(f.totalColumns);
    // The group holds three sets of controls and stays visible while any of them is needed; the
    // sets are then shown or hidden separately.
    m_tableGroup->setVisible(c.tableColumns || c.totalKinds || c.subtotalLevel);
    for (QWidget *w : std::initializer_list<QWidget *>{m_totalColumns, m_totalUp, m_totalDown,
                                                       m_totalLabel, m_namesFromTable})
        w->setVisible(c.tableColumns);
    m_totalLabel->setText(c.tableColumnsLabel);
    m_level->setVisible(c.subtotalLevel);
    m_levelLabel->setVisible(c.subtotalLevel);
    // A rank past the end of the list is not passed on, because setCurrentIndex would then select
    // nothing. With two items, only 0 and 1 get through.
    if (f.subtotalLevel < m_level->count())
        m_level->setCurrentIndex(f.subtotalLevel);
    m_namesFromTable->setChecked(f.namesFromTable);
    m_perTotalNote->setVisible(c.perTotalNote);
    m_noSubtotal->setVisible(c.noSubtotalNote);
    m_subCsv->setChecked(f.subCsv);
    m_subCsv->setVisible(c.subCsv);
    m_directNote->setVisible(c.directNote);
    m_grid->setVisible(c.gridCombo);
    m_gridLabel->setVisible(c.gridCombo);
    m_gridGroup->setVisible(c.gridCombo);
    for (QWidget *w : std::initializer_list<QWidget *>{m_skipFirst, m_xNames, m_yNames,
                                                       m_gridTitles})
        w->setVisible(c.gridOptions);
    m_csvGroup->setVisible(c.csvGroup);
    m_csvNumber->setText(QString::number(f.csvNumber));
    m_csvName->setText(f.csvName);
    m_csvName->setVisible(c.csvName);
    for (QWidget *w : std::initializer_list<QWidget *>{m_csvNumberLabel, m_csvNumber, m_csvSkip,
                                                       m_csvItems, m_csvSeries})
        w->setEnabled(c.csvEnabled);
    m_csvSkip->setChecked(f.csvSkipFirst);
    m_csvItems->setChecked(f.csvItemNames);
    m_csvSeries->setChecked(f.csvSeriesNames);
    // The import waits for its choice dialog; the file opens once it has a
    // number or a name.
    m_import->setEnabled(c.csvGroup && gridpages::AddedCsvImportAvailable());
    m_openCsv->setEnabled(c.csvEnabled || (c.csvGroup && !f.csvName.isEmpty()));
    m_updating = false;
}

// Leave decides whether the page may be left, and its answer is returned. The tag check is handed
// in as a function because it needs the page and the engine; without an engine every tag passes.
// It captures local variables by reference, so it is valid only during this call.
bool CGraphPropPage::OnKillActive()
{
    readFields();
    CShowCtrl *engine = Values().engine;
    const CDrawObj *object = Values().object;
    return m_logic.Leave([&](const QString &tag) {
        return !engine || CheckPageTag(this, *engine, object, tag);
    });
}

void CGraphPropPage::Import()
{
    CShowCtrl *engine = Values().engine;
    if (!engine || !gridpages::AddedCsvImportAvailable())
        return;
    // The user's other edits are stored first, because the showFields at the end rewrites the
    // page.
    readFields();
    std::vector<int> free;
    const int listed =
        engine->Editor().ListFreeSourceNumbers(free, m_logic.f.csvNumber, Values().object);
    // `free` has been filled by the call above; when it is empty, -1 is passed in place of that
    // call's result. An empty message means the import may go on.
    const QString problem = m_logic.ImportProblem(free, free.empty() ? -1 : listed);
    if (!problem.isEmpty()) {
        ShowPageMessage(this, problem);
        return;
    }
    const auto kept = gridpages::RunAddedCsvImport(this, engine->m_doc.header.m_strFormPath, free,
                                                   m_logic.f.csvNumber, m_logic.f.csvName);
    if (!kept)
        return;
    // Reached only when the import returned a result; each earlier return leaves the number and
    // name as they were. Both are stored before RuleF runs, so that it sees the new values.
    m_logic.f.csvNumber = kept->number;
    m_logic.f.csvName = kept->name;
    m_logic.RuleF(true);
    showFields();
}

void CGraphPropPage::OpenCsv(Qt::KeyboardModifiers modifiers)
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    readFields();
    // The condition is tested again because the button's enabled state dates from the last
    // showFields.
    if (m_logic.f.csvNumber > 0 || !m_logic.f.csvName.isEmpty())
        gridpages::OpenAddedCsv(this, engine, engine->m_doc.header.m_strFormPath, m_logic.f.csvName,
                                m_logic.f.csvNumber, modifiers);
}

CPropPage *MakeGraphPropPage(CEditPropSheet &sheet) { return new CGraphPropPage(sheet); }

} // namespace chartpages
