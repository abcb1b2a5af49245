// "系列設定" and "項目設定": the chart's series and items, renamed in place
// in their lists.

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/pages/chart/chartwidgets.h"
#include "designer/props/textwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace chartpages {

namespace {

// Builds two property pages that edit a chart's series and its items, each with a list of names on
// the left and the settings of the selected entry on the right. The entries live in the page's
// m_logic, and m_logic.selected says which one the controls belong to. A user action changes that
// entry or asks the logic to, and then showSeries or showItem redraws the controls from the data
// and the logic's Rules. Activation fills the list before that redraw, because filling may choose
// the selection. The m_updating flag keeps the redraw's own signals from counting as edits.
QListWidget *makeList(QWidget *parent)
{
    auto *list = Named(new QListWidget(parent), "1049");
    // Double-click alone opens the name editor, which keeps it in step with WireNameList, where
    // itemDoubleClicked marks the logic as editing. Another trigger would open an editor without
    // setting that mark.
    list->setEditTriggers(QAbstractItemView::DoubleClicked);
    return list;
}

// The list of names over `rows` rows of the page's grid, its three buttons
// below and the note on renaming.
void makeListBlock(QWidget *page, QGridLayout *layout, int rows, QListWidget *&list,
                   QPushButton *&insert, QPushButton *&append, QPushButton *&remove)
{
    list = makeList(page);
    insert = Named(new QPushButton(QStringLiteral("挿入"), page), "1100");
    append = Named(new QPushButton(QStringLiteral("末尾に追加"), page), "1066");
    remove = Named(new QPushButton(QStringLiteral("削除"), page), "1028");
    // The rows argument decides where the rest goes: with 4, the list spans grid rows 0 to 3, the
    // buttons sit in row 4 and the note in row 5. Anything a page puts below must start at rows +
    // 2, as the series page does with its label in row 6.
    layout->addWidget(list, 0, 0, rows, 3);
    layout->addWidget(insert, rows, 0);
    layout->addWidget(append, rows, 1);
    layout->addWidget(remove, rows, 2);
    layout->addWidget(new QLabel(QStringLiteral("＊名称はリストの項目をダブルクリックして変更できます"), page),
                      rows + 1, 0, 1, 3);
}

// "塗りつぶし": none or a fill, its pattern and its colour.
QGroupBox *makeFillGroup(QWidget *page, const QString &colourCaption, const char *colourId,
                         std::array<QRadioButton *, 2> &radios, QComboBox *&code,
                         ColourSwatchButton *&colour)
{
    auto *fill = new QGroupBox(QStringLiteral("塗りつぶし"), page);
    auto *fillGrid = new QGridLayout(fill);
    // Qt makes radio buttons exclusive among siblings, so both take the group box as parent. Index
    // 0 is no fill and index 1 is a fill; the click handlers depend on this order when they pass i
    // == 1.
    radios = {Named(new QRadioButton(QStringLiteral("無し"), fill), "1339"),
              Named(new QRadioButton(QStringLiteral("あり"), fill), "1340")};
    code = Named(new QComboBox(fill), "1133");
    designer::FillLineImageCombo(code, false);
    colour = Named(new ColourSwatchButton(colourCaption, fill), colourId);
    fillGrid->addWidget(radios[0], 0, 0);
    fillGrid->addWidget(radios[1], 0, 1);
    fillGrid->addWidget(new QLabel(QStringLiteral("色パターン"), fill), 1, 0);
    fillGrid->addWidget(code, 1, 1);
    fillGrid->addWidget(colour, 2, 0, 1, 2);
    return fill;
}

// The names of the entries, with the selection (the first entry when none
// was chosen yet).
template <class Entry>
void fillNames(QListWidget *list, const std::vector<Entry> &entries, int &selected, bool &updating)
{
    // The selection is a reference to the logic's own field. With -1 and three entries it becomes
    // 0; with no entries it stays -1, and setCurrentRow(-1) below leaves no current row.
    if (selected < 0 && !entries.empty())
        selected = 0;
    // Clearing and filling would otherwise raise currentRowChanged and itemChanged, and the
    // handlers would move the selection or rename an entry while the list is half built. The flag
    // stops those handlers, and the blocker silences the list until the function returns, so
    // callers must redraw the controls themselves.
    updating = true;
    const QSignalBlocker block(list);
    list->clear();
    for (const Entry &entry : entries) {
        // Giving the list to the constructor appends the item and makes the list its owner, so the
        // item's row equals the entry's index. List items are not editable by default, hence the
        // added flag.
        auto *item = new QListWidgetItem(entry.Name, list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    list->setCurrentRow(selected);
    updating = false;
}

// The position of a text is the value stored in SUBSIDI::Marker, so the order must not change:
// index 0 hides the marker, and index 7 is "●". The list is built on the first call and then
// shared.
const QStringList &markerTexts()
{
    static const QStringList texts{
        QStringLiteral("非表示"), QStringLiteral("□"), QStringLiteral("○"), QStringLiteral("△"),
        QStringLiteral("▽"), QStringLiteral("×"), QStringLiteral("■"), QStringLiteral("●"),
        QStringLiteral("▲"), QStringLiteral("▼"), QStringLiteral("小□"), QStringLiteral("小○"),
        QStringLiteral("小△"), QStringLiteral("小▽"), QStringLiteral("小×"), QStringLiteral("小■"),
        QStringLiteral("小●"), QStringLiteral("小▲"), QStringLiteral("小▼")};
    return texts;
}

} // namespace

// ------------------------------------------------------------ series

CGraphSubsidiPropPage::CGraphSubsidiPropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 207, QStringLiteral("系列設定"), 17)
{
    m_logic.tell = teller();
    auto *layout = new QGridLayout(this);
    makeListBlock(this, layout, 4, m_list, m_insert, m_append, m_remove);

    auto *general = new QGroupBox(QStringLiteral("一般設定"), this);
    auto *generalGrid = new QGridLayout(general);
    m_marker = Named(new QComboBox(general), "1153");
    m_marker->addItems(markerTexts());
    m_valueDisp = Named(new QComboBox(general), "1154");
    m_valueDisp->addItems({QStringLiteral("非表示"), QStringLiteral("表示")});
    m_join = Named(new QCheckBox(QStringLiteral("結び線有"), general), "1315");
    generalGrid->addWidget(new QLabel(QStringLiteral("マーカー"), general), 0, 0);
    generalGrid->addWidget(m_marker, 0, 1);
    generalGrid->addWidget(new QLabel(QStringLiteral("値の表示"), general), 1, 0);
    generalGrid->addWidget(m_valueDisp, 1, 1);
    generalGrid->addWidget(m_join, 2, 0, 1, 2);
    layout->addWidget(general, 0, 3);

    auto *line = new QGroupBox(QStringLiteral("線"), this);
    auto *lineGrid = new QGridLayout(line);
    m_width = new ChartSpin(line, QStringLiteral("1348"), 0, 127);
    // Steps stop at 0: a width of 1 moved by -3 gives 0, not -2. No upper limit is applied here;
    // the range passed above ends at 127, the largest value the std::int8_t LineWidth can hold.
    m_width->step = [](int value, int steps) { return std::max(0, value + steps); };
    m_lineKind = Named(new QComboBox(line), "1156");
    m_lineKind->addItems({QStringLiteral("実線"), QStringLiteral("点線"), QStringLiteral("破線")});
    m_lineColour = Named(new ColourSwatchButton(QStringLiteral("線の色"), line), "1125");
    lineGrid->addWidget(new QLabel(QStringLiteral("太さ"), line), 0, 0);
    lineGrid->addWidget(m_width, 0, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("線種"), line), 1, 0);
    lineGrid->addWidget(m_lineKind, 1, 1);
    lineGrid->addWidget(m_lineColour, 2, 0, 1, 2);
    layout->addWidget(line, 1, 3);

    layout->addWidget(makeFillGroup(this, QStringLiteral("面の色"), "1048", m_fill, m_fillCode,
                                    m_fillColour),
                      2, 3);

    m_styleGroup = Named(new QGroupBox(QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ"), this), "1291");
    auto *styleRow = new QGridLayout(m_styleGroup);
    m_style = Named(new QComboBox(m_styleGroup), "1157");
    // The combo index is shown from SeriesGraph and passed to StyleChosen, so these texts must
    // keep their order, from 0 for "折線" to 3 for "散布図".
    m_style->addItems({QStringLiteral("折線"), QStringLiteral("棒"), QStringLiteral("面"),
                       QStringLiteral("散布図")});
    styleRow->addWidget(m_style, 0, 0);
    m_scaleGroup = Named(new QGroupBox(QStringLiteral("目盛選択"), this), "1290");
    auto *scaleRow = new QGridLayout(m_scaleGroup);
    m_scale = {Named(new QRadioButton(QStringLiteral("左目盛"), m_scaleGroup), "1275"),
               Named(new QRadioButton(QStringLiteral("右目盛"), m_scaleGroup), "1276")};
    scaleRow->addWidget(m_scale[0], 0, 0);
    scaleRow->addWidget(m_scale[1], 0, 1);
    m_outGroup = Named(new QGroupBox(QStringLiteral("管理範囲外のﾏｰｸ変更"), this), "1289");
    auto *outRow = new QGridLayout(m_outGroup);
    m_outMark = Named(new QCheckBox(QStringLiteral("変更する"), m_outGroup), "1314");
    outRow->addWidget(m_outMark, 0, 0);
    layout->addWidget(m_styleGroup, 3, 3);
    layout->addWidget(m_scaleGroup, 4, 3);
    layout->addWidget(m_outGroup, 5, 3);
    // Hidden until showSeries asks the logic's Rules whether there is a role to show and what its
    // text is.
    m_role = Named(new QLabel(this), "1668");
    m_role->setVisible(false);
    layout->addWidget(m_role, 6, 0, 1, 4);

    // Both template arguments are spelled out because Shared cannot be deduced from a lambda
    // passed as a std::function. The handlers keep references to m_logic and m_updating, so these
    // must be members of the page and not locals of the constructor.
    WireNameList<GraphSeriesLogic, ChartShared>(
        this, m_list, m_insert, m_append, m_remove, m_logic, [this]() -> ChartShared & { return Shared(); },
        m_updating, [this] { showSeries(); }, [this] { fillList(); });
    // The activated signal comes from user choices only, not from setCurrentIndex, so redrawing
    // the combos does not start an edit. The index itself is the stored value.
    connect(m_marker, &QComboBox::activated, this,
            [this](int i) { edit([i](SUBSIDI &s) { s.Marker = std::int8_t(i); }); });
    connect(m_valueDisp, &QComboBox::activated, this,
            [this](int i) { edit([i](SUBSIDI &s) { s.ValueDisp = std::int8_t(i); }); });
    connect(m_lineKind, &QComboBox::activated, this,
            [this](int i) { edit([i](SUBSIDI &s) { s.LineStyle = std::int8_t(i); }); });
    connect(m_fillCode, &QComboBox::activated, this,
            [this](int i) { edit([i](SUBSIDI &s) { s.FillPattern = std::int8_t(i); }); });
    // Unlike activated and clicked, valueChanged is also raised by setValue in showSeries. The
    // m_updating test inside edit is what stops that redraw from writing to the series and
    // redrawing again.
    connect(m_width, &QSpinBox::valueChanged, this,
            [this](int v) { edit([v](SUBSIDI &s) { s.LineWidth = std::int8_t(v); }); });
    connect(m_join, &QCheckBox::clicked, this,
            [this](bool on) { edit([on](SUBSIDI &s) { s.JoinLine = on; }); });
    connect(m_outMark, &QCheckBox::clicked, this,
            [this](bool on) { edit([on](SUBSIDI &s) { s.OutMarkChange = on; }); });
    for (int i = 0; i < 2; ++i) {
        connect(m_scale[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([i](SUBSIDI &s) { s.ScaleSide = std::int8_t(i); }); });
        connect(m_fill[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            // Choosing a fill goes through the logic instead of edit, with true for "あり" and false
            // for "無し"; the redraw then reads the outcome back from FillColor.
            m_logic.FillChosen(i == 1);
            showSeries();
        });
    }
    connect(m_style, &QComboBox::activated, this, [this](int i) {
        if (m_updating)
            return;
        m_logic.StyleChosen(i);
        showSeries();
    });
    connect(m_lineColour, &QPushButton::clicked, this, [this] {
        // Without a selection the index would be -1, which turns into a huge size_t in the lookup
        // below.
        if (m_logic.selected < 0)
            return;
        SUBSIDI &s = m_logic.series[size_t(m_logic.selected)];
        // When the picker returns no colour, the series keeps the one it has.
        if (auto colour = PickPageColour(this, s.LineColor))
            s.LineColor = *colour;
        showSeries();
    });
    connect(m_fillColour, &QPushButton::clicked, this, [this] {
        if (m_logic.selected < 0)
            return;
        SUBSIDI &s = m_logic.series[size_t(m_logic.selected)];
        // FillColor is a signed 32-bit field while the picker works on COLORREF, so the value is
        // cast on the way in and back on the way out.
        if (auto colour = PickPageColour(this, COLORREF(s.FillColor)))
            s.FillColor = std::int32_t(*colour);
        showSeries();
    });
}

// Applies one change to the selected series and redraws the page, since a new value can alter
// which controls Rules enables. Nothing happens during a redraw or when the selection is outside
// the vector: with three series, -1 and 3 are both refused.
void CGraphSubsidiPropPage::edit(const std::function<void(SUBSIDI &)> &change)
{
    if (m_updating || m_logic.selected < 0 || m_logic.selected >= int(m_logic.series.size()))
        return;
    change(m_logic.series[size_t(m_logic.selected)]);
    showSeries();
}

void CGraphSubsidiPropPage::fillList()
{
    fillNames(m_list, m_logic.series, m_logic.selected, m_updating);
}

// Refills the list on each activation, before showSeries. On a first visit the selection can still
// be -1, and fillList turns it into 0 so that the redraw has a series to show.
void CGraphSubsidiPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    fillList();
    showSeries();
}

// Redraws in two steps: Rules first decides what is enabled and visible, even with no series, and
// then the values are copied from the selected series. It changes no series data, so it can be
// called after any change.
void CGraphSubsidiPropPage::showSeries()
{
    m_updating = true;
    const GraphSeriesLogic::Controls c = m_logic.Rules(Shared());
    m_insert->setEnabled(c.insert);
    m_append->setEnabled(c.append);
    m_remove->setEnabled(c.remove);
    m_role->setVisible(c.roleShown);
    m_role->setText(c.role);
    m_outMark->setEnabled(c.outMark);
    m_outGroup->setEnabled(c.outMark);
    m_styleGroup->setVisible(c.styleShown);
    m_scaleGroup->setVisible(c.scaleShown);
    m_marker->setEnabled(c.marker);
    m_valueDisp->setEnabled(c.valueDisp);
    m_width->setEnabled(c.width);
    m_lineKind->setEnabled(c.lineKind);
    m_lineColour->setEnabled(c.lineColour);
    m_fill[0]->setEnabled(c.fillRadios);
    m_fill[1]->setEnabled(c.fillRadios);
    m_fillColour->setEnabled(c.fill);
    m_fillCode->setEnabled(c.fill);
    m_style->setEnabled(c.style);
    m_scale[0]->setEnabled(c.scale);
    m_scale[1]->setEnabled(c.scale);
    m_join->setEnabled(c.joinLine);
    // The lookup below has no range check of its own and depends on c.any; values must not be read
    // outside this block.
    if (c.any) {
        const SUBSIDI &s = m_logic.series[size_t(m_logic.selected)];
        // For a stock chart these three combos are left blank with index -1, whatever the series
        // holds. The stored values stay untouched.
        const bool stock = Shared().kind == chart::kStock;
        m_marker->setCurrentIndex(stock ? -1 : s.Marker);
        m_valueDisp->setCurrentIndex(stock ? -1 : s.ValueDisp);
        m_style->setCurrentIndex(stock ? -1 : s.SeriesGraph);
        m_lineKind->setCurrentIndex(c.lineKind ? s.LineStyle : -1);
        // The width is taken from the logic's text, not from LineWidth. A text that is not a
        // number gives 0 in the box, and the guard keeps that 0 from reaching the series.
        m_width->setValue(c.widthText.toInt());
        // Patterns 0 to 15 select an entry; -1 or 16, for instance, leaves the combo blank instead
        // of asking for an index outside that range.
        m_fillCode->setCurrentIndex(s.FillPattern >= 0 && s.FillPattern < 16 ? s.FillPattern : -1);
        // Whether there is a fill is read from the colour itself: kNoColour means none. Exactly
        // one of the two conditions is true, so the exclusive pair always ends with the right
        // button checked.
        m_fill[0]->setChecked(s.FillColor == chart::kNoColour);
        m_fill[1]->setChecked(s.FillColor != chart::kNoColour);
        m_scale[0]->setChecked(c.scale && s.ScaleSide == 0);
        m_scale[1]->setChecked(c.scale && s.ScaleSide == 1);
        m_join->setChecked(s.JoinLine);
        m_outMark->setChecked(s.OutMarkChange);
        m_lineColour->SetColour(s.LineColor);
        m_fillColour->SetColour(COLORREF(s.FillColor));
    }
    m_updating = false;
}

// Gives the logic its chance to act on the shared chart state when the page is left. The result is
// always true, so this page never holds the user back.
bool CGraphSubsidiPropPage::OnKillActive()
{
    m_logic.Leave(Shared());
    return true;
}

// ------------------------------------------------------------ items

CGraphItemPropPage::CGraphItemPropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 208, QStringLiteral("項目設定"), 18)
{
    m_logic.tell = teller();
    auto *layout = new QGridLayout(this);
    makeListBlock(this, layout, 3, m_list, m_insert, m_append, m_remove);
    layout->addWidget(makeFillGroup(this, QStringLiteral("面の色設定"), "1101", m_fill, m_fillCode,
                                    m_fillColour),
                      0, 3);
    // The fill group sits in row 0 only, so the spare height goes to row 2, the last row the list
    // spans.
    layout->setRowStretch(2, 1);

    // Same wiring as the series page, with the item logic and showItem as the redraw.
    WireNameList<GraphItemLogic, ChartShared>(
        this, m_list, m_insert, m_append, m_remove, m_logic, [this]() -> ChartShared & { return Shared(); },
        m_updating, [this] { showItem(); }, [this] { fillList(); });
    for (int i = 0; i < 2; ++i)
        connect(m_fill[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.FillChosen(i == 1);
            showItem();
        });
    connect(m_fillCode, &QComboBox::activated, this, [this](int code) {
        if (m_updating)
            return;
        // The shared state goes along with the code, so the logic can take more than the selected
        // item into account; the redraw afterwards picks up whatever it changed.
        m_logic.CodeChosen(code, Shared());
        showItem();
    });
    connect(m_fillColour, &QPushButton::clicked, this, [this] {
        if (m_logic.selected < 0)
            return;
        GRAPH_ITEM &item = m_logic.items[size_t(m_logic.selected)];
        if (auto colour = PickPageColour(this, COLORREF(item.FillColor)))
            item.FillColor = std::int32_t(*colour);
        showItem();
    });
}

void CGraphItemPropPage::fillList()
{
    fillNames(m_list, m_logic.items, m_logic.selected, m_updating);
}

// As on the series page, the list comes first because it may set the selection that showItem
// reads.
void CGraphItemPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    fillList();
    showItem();
}

// Draws the buttons and fill controls from Rules, then the selected item's values. The flag stays
// set throughout so that the handlers testing it ignore the redraw.
void CGraphItemPropPage::showItem()
{
    m_updating = true;
    const GraphItemLogic::Controls c = m_logic.Rules(Shared());
    m_insert->setEnabled(c.insert);
    m_append->setEnabled(c.append);
    m_remove->setEnabled(c.remove);
    m_fill[0]->setEnabled(c.fillRadios);
    m_fill[1]->setEnabled(c.fillRadios);
    m_fillCode->setEnabled(c.fill);
    m_fillColour->setEnabled(c.fill);
    // The range is tested here directly, so with an empty list or no selection the value controls
    // simply keep what they last showed.
    if (m_logic.selected >= 0 && m_logic.selected < int(m_logic.items.size())) {
        const GRAPH_ITEM &item = m_logic.items[size_t(m_logic.selected)];
        m_fill[0]->setChecked(item.FillColor == chart::kNoColour);
        m_fill[1]->setChecked(item.FillColor != chart::kNoColour);
        m_fillCode->setCurrentIndex(item.FillPattern >= 0 && item.FillPattern < 16 ? item.FillPattern : -1);
        m_fillColour->SetColour(COLORREF(item.FillColor));
    }
    m_updating = false;
}

CPropPage *MakeGraphSubsidiPropPage(CEditPropSheet &sheet) { return new CGraphSubsidiPropPage(sheet); }
CPropPage *MakeGraphItemPropPage(CEditPropSheet &sheet) { return new CGraphItemPropPage(sheet); }

} // namespace chartpages
