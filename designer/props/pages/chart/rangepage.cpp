// "座標": the chart's left y, right y and x scales.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/pages/chart/chartwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace chartpages {

namespace {

// Fills `out` with radio buttons side by side in one grid row, the first at `column` and each next
// one a column further right: with column 1, two buttons take columns 1 and 2. Qt makes radio
// buttons with the same parent exclude each other, so an independent choice needs a parent widget
// of its own. `items` must not be longer than `out`, since the index is not checked.
template <size_t N>
void radios(std::array<QRadioButton *, N> &out, QWidget *parent, QGridLayout *grid, int row,
            int column, std::initializer_list<std::pair<const char *, const char16_t *>> items)
{
    size_t i = 0;
    for (const auto &[id, text] : items) {
        out[i] = Named(new QRadioButton(QString::fromUtf16(text), parent), id);
        grid->addWidget(out[i], row, column + int(i));
        ++i;
    }
}

// Returns the index of the first checked button, or `fallback` when none is checked. readFields
// passes the field's present value as the fallback, so a group without a choice leaves that value
// as it was.
template <size_t N>
int checkedOf(const std::array<QRadioButton *, N> &group, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return int(i);
    return fallback;
}

// Checks the button at `index` and clears the others. An index that matches no button, such as -1,
// leaves the whole group clear.
template <size_t N>
void checkOf(const std::array<QRadioButton *, N> &group, int index)
{
    for (size_t i = 0; i < N; ++i) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // around setChecked. Without this, an index outside the group would leave the old button
        // checked.
        group[i]->setAutoExclusive(false);
        group[i]->setChecked(int(i) == index);
        group[i]->setAutoExclusive(true);
    }
}

} // namespace

CRangePropPage::CRangePropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 231, QStringLiteral("座標"), 19)
{
    auto *layout = new QGridLayout(this);
    auto *axes = new QGroupBox(this);
    auto *grid = new QGridLayout(axes);
    const char16_t *rows[] = {u"目盛表示", u"割付", u"最小値", u"最大値", u"目盛間隔", u"数値表示",
                              u"内部罫線", u"補助目盛"};
    // Row 0 is kept for the heading, so label r goes to row r + 1. The minimum, maximum and
    // interval labels are r = 2, 3 and 4 and land in rows 3 to 5, beside their edit boxes.
    for (int r = 0; r < 8; ++r)
        grid->addWidget(new QLabel(QString::fromUtf16(rows[r]), axes), r + 1, 0);
    m_yLabels = Named(new QCheckBox(QStringLiteral("左Y軸"), axes), "1329");
    m_y2Labels = Named(new QCheckBox(QStringLiteral("右Y軸"), axes), "1173");
    m_xLabels = Named(new QCheckBox(axes), "1170");
    grid->addWidget(new QLabel(QStringLiteral("X軸"), axes), 0, 3);
    grid->addWidget(m_yLabels, 1, 1);
    grid->addWidget(m_y2Labels, 1, 2);
    grid->addWidget(m_xLabels, 1, 3);
    m_auto = {Named(new QCheckBox(QStringLiteral("自動"), axes), "1316"),
              Named(new QCheckBox(QStringLiteral("自動"), axes), "1172"),
              Named(new QCheckBox(QStringLiteral("自動"), axes), "1174")};
    // Grid column for each axis index: axis 0 is x in column 3, axis 1 the left y in column 1,
    // axis 2 the right y in column 2. m_auto, m_range and RangeLogic::Axis are indexed in this
    // same axis order.
    const int column[] = {3, 1, 2};
    for (size_t a = 0; a < 3; ++a) {
        auto *cell = new QWidget(axes);
        auto *row = new QGridLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_auto[a], 0, 0);
        grid->addWidget(cell, 2, column[a]);
        connect(m_auto[a], &QCheckBox::clicked, this, [this, a](bool on) {
            // Edits in the other boxes are stored first, because the final showFields rewrites the
            // page from m_logic.f. AutoClicked receives the opposite of the box's new state:
            // ticking the box passes false.
            readFields();
            m_logic.AutoClicked(RangeLogic::Axis(a), !on, Shared());
            showFields();
        });
    }
    const char *rangeIds[] = {"1293", "1294", "1295", "1288", "1289", "1290", "1291", "1292", "1296"};
    // Each axis has three boxes: i / 3 picks the axis and i % 3 the row. For i = 4 that is axis 1
    // and row 4, so the box with id 1289 holds the maximum of the left y axis.
    for (size_t i = 0; i < 9; ++i) {
        m_range[i] = Named(new QLineEdit(axes), rangeIds[i]);
        grid->addWidget(m_range[i], 3 + int(i % 3), column[i / 3]);
    }
    m_yKeep = Named(new QCheckBox(QStringLiteral("手動"), axes), "1621");
    m_y2Keep = Named(new QCheckBox(QStringLiteral("手動"), axes), "1622");
    grid->addWidget(m_yKeep, 3, 4);
    grid->addWidget(m_y2Keep, 3, 5);
    m_yComma = Named(new QCheckBox(QStringLiteral("ｶﾝﾏ区切"), axes), "1380");
    m_xComma = Named(new QCheckBox(QStringLiteral("ｶﾝﾏ区切"), axes), "1381");
    grid->addWidget(m_yComma, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("[ １，０００ ]"), axes), 6, 2);
    grid->addWidget(m_xComma, 6, 3);
    m_yGrid = Named(new QCheckBox(QStringLiteral("表示"), axes), "1338");
    m_xGrid = Named(new QCheckBox(QStringLiteral("表示"), axes), "1337");
    grid->addWidget(m_yGrid, 7, 1);
    grid->addWidget(m_xGrid, 7, 3);
    // These two buttons get a widget of their own so that they form one exclusive group, as do
    // both sub-scale groups below. Placed directly on `axes`, all eight buttons would exclude each
    // other.
    auto *axisRow = new QWidget(axes);
    auto *axisGrid = new QGridLayout(axisRow);
    axisGrid->setContentsMargins(0, 0, 0, 0);
    radios(m_gridAxis, axisRow, axisGrid, 0, 0, {{"1322", u"左軸目盛"}, {"1323", u"右軸目盛"}});
    grid->addWidget(axisRow, 7, 2);
    auto *ySubBox = new QWidget(axes);
    auto *ySubGrid = new QGridLayout(ySubBox);
    ySubGrid->setContentsMargins(0, 0, 0, 0);
    radios(m_ySub, ySubBox, ySubGrid, 0, 0,
           {{"1320", u"補助目盛なし"}, {"1321", u"内補助罫線"}, {"212", u"補助目盛"}});
    auto *xSubBox = new QWidget(axes);
    auto *xSubGrid = new QGridLayout(xSubBox);
    xSubGrid->setContentsMargins(0, 0, 0, 0);
    radios(m_xSub, xSubBox, xSubGrid, 0, 0,
           {{"1317", u"補助目盛なし"}, {"1318", u"内補助罫線"}, {"1319", u"補助目盛"}});
    grid->addWidget(ySubBox, 8, 1, 1, 2);
    grid->addWidget(xSubBox, 8, 3, 1, 3);
    layout->addWidget(axes, 0, 0, 1, 2);

    auto *frame = new QGroupBox(QStringLiteral("外枠ﾀｲﾌﾟ"), this);
    auto *frameGrid = new QGridLayout(frame);
    radios(m_frame, frame, frameGrid, 0, 0, {{"1324", u"四角"}, {"1325", u"左目盛用"}, {"1326", u"右目盛用"}});
    layout->addWidget(frame, 1, 0);

    auto *type = new QGroupBox(this);
    auto *typeGrid = new QGridLayout(type);
    m_dataTypeLabel = Named(new QLabel(type), "1330");
    typeGrid->addWidget(m_dataTypeLabel, 0, 0, 1, 2);
    radios(m_dataType, type, typeGrid, 1, 0, {{"213", u"数字ﾃﾞｰﾀ"}, {"214", u"文字列ﾃﾞｰﾀ"}});
    typeGrid->addWidget(new QLabel(QStringLiteral("数値位置で表示\n数値表示\n折線用"), type), 2, 0);
    typeGrid->addWidget(new QLabel(QStringLiteral("均等割付\n文字列表示\n棒グラフ用"), type), 2, 1);
    // The click is stored before the redraw: showFields sets the buttons from m_logic.f and would
    // otherwise put the old choice back. The redraw then applies Rules() to the new data type.
    for (QRadioButton *r : m_dataType)
        connect(r, &QRadioButton::clicked, this, [this] { readFields(); showFields(); });
    auto *numGroup = new QGroupBox(QStringLiteral("数値項目"), type);
    auto *numGrid = new QGridLayout(numGroup);
    radios(m_numDir, numGroup, numGrid, 0, 0, {{"1676", u"横表示"}, {"1677", u"縦表示"}, {"1678", u"斜め表示"}});
    auto *strGroup = new QGroupBox(QStringLiteral("文字列項目"), type);
    auto *strGrid = new QGridLayout(strGroup);
    radios(m_strDir, strGroup, strGrid, 0, 0, {{"1673", u"縦表示"}, {"1674", u"横表示"}, {"1675", u"斜め表示"}});
    typeGrid->addWidget(numGroup, 3, 0);
    typeGrid->addWidget(strGroup, 3, 1);
    m_hbarNote = Named(new QLabel(QStringLiteral("＊横棒ｸﾞﾗﾌ時は\n　X座標を縦軸\n　Y座標を横軸に読み替えます"), type), "1333");
    typeGrid->addWidget(m_hbarNote, 4, 0, 1, 2);
    layout->addWidget(type, 1, 1, 2, 1);

    m_crossGroup = Named(new QGroupBox(this), "1614");
    auto *crossGrid = new QGridLayout(m_crossGroup);
    m_crossLabel = Named(new QLabel(QStringLiteral("横軸の交点"), m_crossGroup), "1623");
    crossGrid->addWidget(m_crossLabel, 0, 0);
    radios(m_cross, m_crossGroup, crossGrid, 0, 1, {{"1613", u"最小値"}, {"1058", u"軸の値"}});
    m_crossValue = Named(new QLineEdit(m_crossGroup), "1024");
    crossGrid->addWidget(m_crossValue, 0, 3);
    layout->addWidget(m_crossGroup, 2, 0);
    layout->setRowStretch(3, 1);

    // Clicks on these refresh the page at once, while a box such as m_yComma waits for the next
    // readFields. Qt sends clicked for user action and not for setChecked, so showFields cannot
    // start the handler again. The list names its element type because it mixes check boxes and
    // radio buttons.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             m_yLabels, m_y2Labels, m_xLabels, m_cross[0], m_cross[1], m_yKeep, m_y2Keep})
        connect(b, &QAbstractButton::clicked, this, [this] { readFields(); showFields(); });
}

void CRangePropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    showFields();
}

// Copies the controls into m_logic.f, with text kept as typed and not converted to numbers. Call
// it before anything that ends in showFields, or edits made since the last read are lost.
void CRangePropPage::readFields()
{
    auto &f = m_logic.f;
    f.yLabels = m_yLabels->isChecked();
    f.y2Labels = m_y2Labels->isChecked();
    f.xLabels = m_xLabels->isChecked();
    for (size_t a = 0; a < 3; ++a)
        f.autoScale[a] = m_auto[a]->isChecked();
    for (size_t i = 0; i < 9; ++i)
        f.range[i] = m_range[i]->text();
    f.yMinKept = m_yKeep->isChecked();
    f.y2MinKept = m_y2Keep->isChecked();
    f.yComma = m_yComma->isChecked();
    f.xComma = m_xComma->isChecked();
    f.yGrid = m_yGrid->isChecked();
    f.xGrid = m_xGrid->isChecked();
    f.gridAxis = checkedOf(m_gridAxis, f.gridAxis);
    f.ySub = checkedOf(m_ySub, f.ySub);
    f.xSub = checkedOf(m_xSub, f.xSub);
    f.frame = checkedOf(m_frame, f.frame);
    f.xDataType = checkedOf(m_dataType, f.xDataType);
    f.numDir = checkedOf(m_numDir, f.numDir);
    f.strDir = checkedOf(m_strDir, f.strDir);
    f.crossPoint = checkedOf(m_cross, f.crossPoint);
    f.crossValue = m_crossValue->text();
}

// Writes m_logic.f to the controls and applies the states that Rules() works out from the logic.
// Hidden and disabled controls get their values too, so that the next readFields reads the same
// values back instead of stale ones.
void CRangePropPage::showFields()
{
    const auto &f = m_logic.f;
    const RangeLogic::Controls c = m_logic.Rules();
    m_yLabels->setChecked(f.yLabels);
    m_y2Labels->setChecked(f.y2Labels);
    m_xLabels->setChecked(f.xLabels);
    for (size_t a = 0; a < 3; ++a) {
        m_auto[a]->setChecked(f.autoScale[a]);
        m_auto[a]->setEnabled(c.autoEnabled[a]);
    }
    for (size_t i = 0; i < 9; ++i) {
        m_range[i]->setText(f.range[i]);
        m_range[i]->setEnabled(c.range[i]);
    }
    m_yKeep->setChecked(f.yMinKept);
    m_yKeep->setVisible(c.yKeep);
    m_y2Keep->setChecked(f.y2MinKept);
    m_y2Keep->setVisible(c.y2Keep);
    m_yComma->setChecked(f.yComma);
    m_xComma->setChecked(f.xComma);
    m_xComma->setEnabled(c.xComma);
    m_yGrid->setChecked(f.yGrid);
    m_xGrid->setChecked(f.xGrid);
    checkOf(m_gridAxis, f.gridAxis);
    checkOf(m_ySub, f.ySub);
    checkOf(m_xSub, f.xSub);
    checkOf(m_frame, f.frame);
    checkOf(m_dataType, f.xDataType);
    checkOf(m_numDir, f.numDir);
    checkOf(m_strDir, f.strDir);
    checkOf(m_cross, f.crossPoint);
    m_crossValue->setText(f.crossValue);
    m_dataTypeLabel->setText(c.dataTypeLabel);
    m_dataType[0]->setEnabled(c.numericChoice);
    m_dataType[1]->setEnabled(c.textChoice);
    for (QRadioButton *r : m_numDir)
        r->setEnabled(c.numDirs);
    for (QRadioButton *r : m_strDir)
        r->setEnabled(c.strDirs);
    m_y2Labels->setEnabled(c.y2Labels);
    m_gridAxis[1]->setEnabled(c.gridRight);
    m_hbarNote->setVisible(c.hbarNote);
    m_crossGroup->setVisible(c.cross);
    m_crossValue->setEnabled(c.crossValue);
    // A radar chart keeps only its left y axis.
    const bool others = !c.radarOff;
    // m_y2Labels and m_gridAxis[1] are not in this list because c.y2Labels and c.gridRight have
    // already decided them above. Adding them here would override those rules whenever the chart
    // is not a radar chart.
    for (QWidget *w : std::initializer_list<QWidget *>{m_xLabels, m_xGrid, m_gridAxis[0], m_frame[0],
                                                       m_frame[1], m_frame[2], m_xSub[0], m_xSub[1],
                                                       m_xSub[2], m_ySub[0], m_ySub[1], m_ySub[2]})
        w->setEnabled(others);
}

// Leaving is never refused here: the page stores what the controls hold and returns true, whatever
// was typed.
bool CRangePropPage::OnKillActive()
{
    readFields();
    return true;
}

CPropPage *MakeRangePropPage(CEditPropSheet &sheet) { return new CRangePropPage(sheet); }

} // namespace chartpages
