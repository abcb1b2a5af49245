// "面設定": the legend, the plot fill, the frame and scale lines, the texts
// of the scales and the legend, and the bars' spacing and colours.

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/pages/chart/chartwidgets.h"
#include "designer/props/textwidgets.h"
#include "engine/run/showctrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace chartpages {

namespace {

// Edits the chart's plot area, lines, texts and bar settings through one set of fields, m_logic.f.
// readFields copies the controls into the fields, and showFields draws the controls from the
// fields and the logic's Rules. Most controls have no handler of their own and are collected only
// by readFields, which runs before many of the handled changes and again when the page is left.
// Colours, fonts and the choice of a fill are not collected there; their handlers write them
// straight away.
QStringList lineKinds() { return {QStringLiteral("実線"), QStringLiteral("点線"), QStringLiteral("破線")}; }

} // namespace

CGraphPastPropPage::CGraphPastPropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 205, QStringLiteral("面設定"), 16)
{
    auto *layout = new QGridLayout(this);
    // ---- "面設定"
    auto *plane = new QGroupBox(QStringLiteral("面設定"), this);
    auto *planeGrid = new QGridLayout(plane);
    m_legend = Named(new QCheckBox(QStringLiteral("凡例を表示する"), plane), "1280");
    m_legendLabel = Named(new QLabel(QStringLiteral("表示項目選択"), plane), "1300");
    m_legendItem = Named(new QComboBox(plane), "1299");
    // The index is stored as legendItem, so the order of the eight texts is part of the data: 0 is
    // the item name alone and 7 is "無し".
    m_legendItem->addItems({QStringLiteral("項目名"), QStringLiteral("数値"), QStringLiteral("ﾊﾟｰｾﾝﾄ"),
                            QStringLiteral("項目名＋数値"), QStringLiteral("項目名＋ﾊﾟｰｾﾝﾄ"),
                            QStringLiteral("数値＋ﾊﾟｰｾﾝﾄ"), QStringLiteral("項目名＋数値＋ﾊﾟｰｾﾝﾄ"),
                            QStringLiteral("無し")});
    m_fill = {Named(new QRadioButton(QStringLiteral("無し"), plane), "1339"),
              Named(new QRadioButton(QStringLiteral("あり"), plane), "1340")};
    for (int i = 0; i < 2; ++i)
        connect(m_fill[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            // Pending input has to be stored first, because showFields overwrites every control
            // from the fields. Without this, a line width just entered would jump back to its old
            // value when a fill button is clicked.
            readFields();
            m_logic.FillChosen(i == 1);
            showFields();
        });
    m_fillColour = Named(new ColourSwatchButton(QStringLiteral("面の色"), plane), "1048");
    connect(m_fillColour, &QPushButton::clicked, this, [this] {
        if (auto colour = PickPageColour(this, COLORREF(m_logic.f.fillColour)))
            m_logic.f.fillColour = std::int32_t(*colour);
        showFields();
    });
    m_fillCode = Named(new QComboBox(plane), "1133");
    designer::FillLineImageCombo(m_fillCode, false);
    planeGrid->addWidget(m_legend, 0, 0, 1, 2);
    planeGrid->addWidget(m_legendLabel, 0, 2);
    planeGrid->addWidget(m_legendItem, 0, 3);
    planeGrid->addWidget(m_fill[0], 1, 0);
    planeGrid->addWidget(m_fill[1], 1, 1);
    planeGrid->addWidget(m_fillColour, 1, 2);
    planeGrid->addWidget(new QLabel(QStringLiteral("塗潰しパターン"), plane), 2, 0, 1, 2);
    planeGrid->addWidget(m_fillCode, 2, 2, 1, 2);
    layout->addWidget(plane, 0, 0);

    // ---- "線設定": frame, major and minor lines
    auto *lines = new QGroupBox(QStringLiteral("線設定"), this);
    auto *lineGrid = new QGridLayout(lines);
    // The id arrays and names run in parallel, and their index is also the index into lineWidth,
    // lineKind and lineColour: 0 frame, 1 major, 2 minor. All must be reordered together.
    const char *widthIds[] = {"1170", "1348", "1349"};
    const char *kindIds[] = {"1171", "1124", "1126"};
    const char *colourIds[] = {"1172", "1125", "1127"};
    const char16_t *names[] = {u"外枠", u"主目盛", u"補助目盛"};
    for (size_t i = 0; i < 3; ++i) {
        lineGrid->addWidget(new QLabel(QString::fromUtf16(names[i]), lines), int(i), 0);
        m_width[i] = new ChartSpin(lines, QString::fromLatin1(widthIds[i]), 0, 127);
        // The step rule is the logic's StepWidth, shared by all three widths.
        m_width[i]->step = [](int value, int steps) { return GraphPastLogic::StepWidth(value, steps); };
        m_kind[i] = Named(new QComboBox(lines), kindIds[i]);
        m_kind[i]->addItems(lineKinds());
        m_lineColour[i] = Named(new ColourSwatchButton(QStringLiteral("線の色"), lines), colourIds[i]);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked. If the picker gives no colour, the stored one stays.
        connect(m_lineColour[i], &QPushButton::clicked, this, [this, i] {
            readFields();
            if (auto colour = PickPageColour(this, m_logic.f.lineColour[i]))
                m_logic.f.lineColour[i] = *colour;
            showFields();
        });
        lineGrid->addWidget(m_width[i], int(i), 1);
        lineGrid->addWidget(m_kind[i], int(i), 2);
        lineGrid->addWidget(m_lineColour[i], int(i), 3);
    }
    layout->addWidget(lines, 0, 1);

    // ---- "文字設定": y scale, x scale and items, legend
    auto *texts = new QGroupBox(QStringLiteral("文字設定"), this);
    auto *textGrid = new QGridLayout(texts);
    const char *faceIds[] = {"1132", "1135", "1130"};
    const char *sizeIds[] = {"1129", "1134", "1131"};
    const char *textColourIds[] = {"1142", "1147", "1144"};
    // One row for each text block, in the order y scale, x scale, legend, and within a row one id
    // for each style in the order of styleTexts. StyleFromChecks and StyleChecks use that same
    // column order.
    const char *styleIds[3][4] = {{"1331", "1332", "1333", "1141"},
                                  {"1337", "1338", "1341", "1148"},
                                  {"1334", "1335", "1336", "1149"}};
    const char16_t *styleTexts[] = {u"太字", u"斜体", u"下線", u"取消し線"};
    // The first two captions start empty because they depend on the chart; showFields sets them
    // from Rules.
    m_yLabel = Named(new QLabel(texts), "1292");
    m_xLabel = Named(new QLabel(texts), "1293");
    QLabel *rowLabels[] = {m_yLabel, m_xLabel, new QLabel(QStringLiteral("凡例項目"), texts)};
    for (size_t i = 0; i < 3; ++i) {
        // Each text block takes two grid rows, the font above and the styles below. The legend,
        // with i = 2, gets rows 4 and 5, and its four check boxes go in columns 1 to 4.
        const int row = int(i) * 2;
        textGrid->addWidget(rowLabels[i], row, 0);
        m_face[i] = Named(new QComboBox(texts), faceIds[i]);
        m_size[i] = Named(new QComboBox(texts), sizeIds[i]);
        m_textColour[i] = Named(new ColourSwatchButton(QStringLiteral("文字色"), texts), textColourIds[i]);
        textGrid->addWidget(m_face[i], row, 1, 1, 2);
        textGrid->addWidget(m_size[i], row, 3);
        textGrid->addWidget(m_textColour[i], row, 4);
        for (size_t k = 0; k < 4; ++k) {
            m_style[i][k] = Named(new QCheckBox(QString::fromUtf16(styleTexts[k]), texts), styleIds[i][k]);
            textGrid->addWidget(m_style[i][k], row + 1, 1 + int(k));
        }
        connect(m_textColour[i], &QPushButton::clicked, this, [this, i] {
            readFields();
            if (auto colour = PickPageColour(this, m_logic.f.textColour[i]))
                m_logic.f.textColour[i] = *colour;
            showFields();
        });
        connect(m_face[i], &QComboBox::activated, this, [this, i](int index) {
            // Fonts are looked up in the engine, so without one the choice is ignored. The flag
            // covers the time when the combos are being filled.
            if (m_updating || !Values().engine)
                return;
            CShowCtrl &engine = *Values().engine;
            CFont *font = designer::ChooseFontFace(m_face[i], m_size[i], index,
                                                   m_logic.f.font[i].get(), engine, this);
            // The chosen font is turned into an engine index so that the field can hold a FontRef.
            // A negative index means it was not found, and the field gets an empty FontRef.
            const int number = engine.FindFontIndex(font);
            m_logic.f.font[i] = number >= 0 ? engine.FontRefAt(number) : FontRef();
        });
        connect(m_size[i], &QComboBox::activated, this, [this, i] {
            if (m_updating || !Values().engine)
                return;
            CShowCtrl &engine = *Values().engine;
            // The face and size combos together name the font. When the engine has no match, the
            // block falls back to the engine's default font, unlike the face handler, which leaves
            // an empty reference.
            const int number = designer::FindFontFromCombos(m_face[i], m_size[i], engine);
            if (number >= 0)
                m_logic.f.font[i] = engine.FontRefAt(number);
            else
                m_logic.f.font[i] = engine.FontRefAt(engine.FindFontIndex(engine.DefaultFont()));
        });
    }
    layout->addWidget(texts, 1, 0, 1, 2);

    // ---- bars
    m_spacingGroup = Named(new QGroupBox(QStringLiteral("棒グラフの棒間隔"), this), "1313");
    auto *spacingGrid = new QGridLayout(m_spacingGroup);
    // The position is the stored barSpacing: 0 automatic, 1 no gap, 2 a given width.
    m_spacing = {Named(new QRadioButton(QStringLiteral("自動"), m_spacingGroup), "1301"),
                 Named(new QRadioButton(QStringLiteral("間隔なし"), m_spacingGroup), "1302"),
                 Named(new QRadioButton(QStringLiteral("幅指定"), m_spacingGroup), "1305")};
    m_barWidth = Named(new QLineEdit(m_spacingGroup), "1012");
    for (int i = 0; i < 3; ++i) {
        spacingGrid->addWidget(m_spacing[size_t(i)], 0, i);
        connect(m_spacing[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            // The click has already moved the check mark, so barSpacing equals i before
            // SpacingChosen runs. This also saves the typed bar width, which the redraw would
            // otherwise replace.
            readFields();
            m_logic.SpacingChosen(i);
            showFields();
        });
    }
    spacingGrid->addWidget(m_barWidth, 0, 3);
    m_coloursGroup = Named(new QGroupBox(QStringLiteral("棒グラフの塗りつぶし色設定"), this), "1314");
    auto *coloursGrid = new QGridLayout(m_coloursGroup);
    // These buttons need no handler: readFields finds the checked one and stores 0 for the series
    // colour or 1 for the items' own colours.
    m_barColours = {Named(new QRadioButton(QStringLiteral("系列色"), m_coloursGroup), "1303"),
                    Named(new QRadioButton(QStringLiteral("個別設定（項目設定色）"), m_coloursGroup), "1304")};
    coloursGrid->addWidget(m_barColours[0], 0, 0);
    coloursGrid->addWidget(m_barColours[1], 0, 1);
    layout->addWidget(m_spacingGroup, 2, 0);
    layout->addWidget(m_coloursGroup, 2, 1);
    layout->setRowStretch(3, 1);
}

// Brings the page up to date with the shared chart kind and the engine's fonts, then draws the
// fields. The font combos are prepared only here, because showFields enables them but does not
// change what they select.
void CGraphPastPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.kind = Shared().kind;
    m_updating = true;
    if (CShowCtrl *engine = Values().engine) {
        for (size_t i = 0; i < 3; ++i) {
            designer::FillFontFaceCombo(m_face[i], *engine);
            // The faces must be in the combo before the stored font can be selected in it.
            designer::SelectFontInCombos(m_face[i], m_size[i], m_logic.f.font[i].get(), *engine);
        }
    }
    m_updating = false;
    showFields();
}

// Copies the controls into the fields without checking them against the chart kind. Hidden and
// disabled controls are read as well, which works because showFields has put the stored values in
// them.
void CGraphPastPropPage::readFields()
{
    auto &f = m_logic.f;
    f.legend = m_legend->isChecked();
    // A blank combo reports -1. Such a value is skipped so that the field keeps its earlier
    // choice; the pattern and line kind combos follow the same rule.
    if (m_legendItem->currentIndex() >= 0)
        f.legendItem = m_legendItem->currentIndex();
    if (m_fillCode->currentIndex() >= 0)
        f.fillCode = m_fillCode->currentIndex();
    for (size_t i = 0; i < 3; ++i) {
        f.lineWidth[i] = m_width[i]->value();
        if (m_kind[i]->currentIndex() >= 0)
            f.lineKind[i] = m_kind[i]->currentIndex();
        // The four boxes are packed into one style value; showFields unpacks it with StyleChecks.
        std::array<bool, 4> checks{};
        for (size_t k = 0; k < 4; ++k)
            checks[k] = m_style[i][k]->isChecked();
        f.style[i] = StyleFromChecks(checks);
    }
    // If no button is checked the loop assigns nothing, and the earlier spacing remains.
    for (int i = 0; i < 3; ++i)
        if (m_spacing[size_t(i)]->isChecked())
            f.barSpacing = i;
    // The width is kept as typed text, with no conversion here.
    f.barWidth = m_barWidth->text();
    for (int i = 0; i < 2; ++i)
        if (m_barColours[size_t(i)]->isChecked())
            f.barColours = i;
}

// Overwrites the controls from the fields, so input not yet stored by readFields is lost. A new
// control without a handler needs a line in both methods.
void CGraphPastPropPage::showFields()
{
    m_updating = true;
    const auto &f = m_logic.f;
    const GraphPastLogic::Controls c = m_logic.Rules(Shared());
    m_legend->setChecked(f.legend);
    m_legendItem->setCurrentIndex(f.legendItem);
    m_legendItem->setVisible(c.legendItem);
    m_legendLabel->setVisible(c.legendItem);
    for (int i = 0; i < 2; ++i) {
        // With fillOn at 1, the first button is compared with 0 and the second with 1, so "あり"
        // ends up checked.
        m_fill[size_t(i)]->setChecked(f.fillOn == i);
        m_fill[size_t(i)]->setEnabled(c.fillRadiosEnabled);
    }
    m_fillColour->SetColour(COLORREF(f.fillColour));
    m_fillColour->setEnabled(c.fillEnabled);
    m_fillCode->setCurrentIndex(f.fillCode);
    m_fillCode->setEnabled(c.fillEnabled);
    m_yLabel->setText(c.yLabel);
    m_xLabel->setText(c.xLabel);
    for (size_t i = 0; i < 3; ++i) {
        m_width[i]->setValue(f.lineWidth[i]);
        m_kind[i]->setCurrentIndex(f.lineKind[i]);
        m_lineColour[i]->SetColour(f.lineColour[i]);
        m_textColour[i]->SetColour(f.textColour[i]);
        const std::array<bool, 4> checks = StyleChecks(f.style[i]);
        for (size_t k = 0; k < 4; ++k)
            m_style[i][k]->setChecked(checks[k]);
    }
    // The y scale's text controls.
    for (QWidget *w : std::initializer_list<QWidget *>{m_face[0], m_size[0], m_textColour[0]})
        w->setEnabled(c.yTextEnabled);
    // The style boxes follow the font controls of the same block, so the y scale's text is enabled
    // or disabled as a whole.
    for (QCheckBox *box : m_style[0])
        box->setEnabled(c.yTextEnabled);
    for (int i = 0; i < 3; ++i)
        m_spacing[size_t(i)]->setChecked(f.barSpacing == i);
    m_barWidth->setText(f.barWidth);
    m_barWidth->setEnabled(c.barWidthEnabled);
    // Only visibility changes here; the stored spacing survives while its group is hidden.
    m_spacingGroup->setVisible(c.barSpacing);
    for (int i = 0; i < 2; ++i)
        m_barColours[size_t(i)]->setChecked(f.barColours == i);
    m_coloursGroup->setVisible(c.barColours);
    m_updating = false;
}

// The last readFields must come before Leave, since edits in controls without a handler exist only
// in the widgets until then. Leaving is never refused.
bool CGraphPastPropPage::OnKillActive()
{
    readFields();
    m_logic.Leave(Shared());
    return true;
}

CPropPage *MakeGraphPastPropPage(CEditPropSheet &sheet) { return new CGraphPastPropPage(sheet); }

} // namespace chartpages
