/*
 * Holds the line page and the colour page of a property sheet in two layers: plain logic classes
 * that keep the chosen values and decide what is offered, and Qt pages that copy those values to
 * and from widgets. A page is seeded from an object, activated with the shape items found in the
 * sheet's shared values, shown, read back and at last applied to the selection through the engine.
 * The shape items are read again on each activation, so a shape changed on another page takes
 * effect here. The line page writes its join flag back to them when it is left, and its Apply()
 * takes the flag from there.
 */
#include "designer/props/linepages.h"

#include "designer/props/pagehelpers.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/textwidgets.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "platform/dc/painterdc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// Offers the arrows for a straight line alone: kind 3 with shape code 0 passes, while kind 7 with
// code 0 is a closed free line and does not. Without the join box the value drops to 0, so a later
// Leave() hands 0 to the sheet.
void LineSenPageLogic::Activate(const ShapeSheetItems &sheet)
{
    m_showSharpJoin = sheet.joinsAllowed != 0;
    sharpJoin = m_showSharpJoin ? sheet.sharpJoin : 0;
    m_showArrows = sheet.objectKind == 3 && sheet.shapeCode == 0;
}

// Steps from the shown width, not the stored one: a stored 255 shows as 127, so one step down
// gives 126, and an unset -1 shows as 0, so one step up gives 1.
void LineSenPageLogic::SpinWidth(int steps)
{
    lineWidth = std::clamp(shownWidth() + steps, 0, kMaxLineWidth);
}

// Leaves lineWidth untouched on failure. Surrounding blanks are dropped, empty text fails as a
// non-number, and message may be null when the caller wants no text.
bool LineSenPageLogic::SetWidthText(const QString &text, QString *message)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        if (message)
            *message = QStringLiteral("整数を入力してください。");
        return false;
    }
    if (value < 0 || value > kMaxLineWidth) {
        if (message)
            *message = QStringLiteral("%1 から %2 までの値を入力してください。")
                           .arg(0)
                           .arg(kMaxLineWidth);
        return false;
    }
    lineWidth = value;
    return true;
}

// Copies the join value and nothing else, so the shape code and joinsAllowed in the sheet stay as
// other pages set them.
void LineSenPageLogic::Leave(ShapeSheetItems &sheet) const
{
    sheet.sharpJoin = sharpJoin;
}

void LineColorPageLogic::Activate(const ShapeSheetItems &sheet)
{
    objectKind = sheet.objectKind;
    // A free line's shape code is its open flag; the other kinds' is the shape.
    m_canFill = objectKind == 7 ? sheet.shapeCode == 0 : sheet.shapeCode != 0;
    // The fill colour is dropped for good: returning to a fillable shape starts without fill.
    // fillChoice keeps its old value here, which is why refresh() asks canFill() before it shows
    // it.
    if (!m_canFill) {
        fill = kColorNotSet;
        return;
    }
    fillChoice = fill != kColorNotSet ? 1 : 0;
}

// The pattern is kept, but with no fill colour showSecondColor() turns false, so a gradient's
// extra controls disappear too.
void LineColorPageLogic::ChooseNoFill()
{
    fillChoice = 0;
    fill = kColorNotSet;
    second = kColorNotSet;
}

// Both colours restart at white whatever they held before. Any colour other than kColorNotSet
// counts as filled and so enables the colour button and the pattern list.
void LineColorPageLogic::ChooseFill()
{
    fillChoice = 1;
    fill = RGB(255, 255, 255);
    second = RGB(255, 255, 255);
}

// A code outside 0 to 15 is ignored, so the -1 of a combo box without a selection keeps the
// present pattern.
void LineColorPageLogic::ChoosePattern(int code)
{
    if (code >= 0 && code < kPatternCount)
        pattern = code;
}

// ---------------------------------------------------------------- widgets

namespace {

QLabel *makeSwatch(QWidget *parent)
{
    auto *swatch = new QLabel(parent);
    swatch->setFixedSize(40, 18);
    swatch->setFrameShape(QFrame::Box);
    // The swatch shows its colour through the palette's window role, which a label paints only
    // with this switched on.
    swatch->setAutoFillBackground(true);
    return swatch;
}

// An unset colour hides the swatch and returns before the conversion, since kColorNotSet is a
// marker and no colour to paint.
void showSwatch(QLabel *swatch, COLORREF colour, bool visible)
{
    swatch->setVisible(visible && colour != kColorNotSet);
    if (colour == kColorNotSet)
        return;
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, platform::ToQColor(colour));
    swatch->setPalette(palette);
}

// The id is the value the logic stores, so checkedId() can be taken over without translation; its
// -1 for an empty group means that nothing is chosen.
QRadioButton *addRadio(QButtonGroup *group, QBoxLayout *layout, const QString &text, int id)
{
    auto *button = new QRadioButton(text);
    group->addButton(button, id);
    layout->addWidget(button);
    return button;
}

} // namespace

// The order is fixed by the stored codes. Entries 10 to 15 are the gradients and must stay in step
// with kFirstGradient, as the length must with kPatternCount.
const QStringList &FillPatternNames()
{
    static const QStringList names = {
        QStringLiteral("標準"), QStringLiteral("左下がり"), QStringLiteral("クロス"),
        QStringLiteral("網掛け"), QStringLiteral("右下がり"), QStringLiteral("横線"),
        QStringLiteral("縦線"), QStringLiteral("塗潰し(中)"), QStringLiteral("塗潰し(濃)"),
        QStringLiteral("塗潰し(中濃)"), QStringLiteral("左から右"), QStringLiteral("右から左"),
        QStringLiteral("中央から左右"), QStringLiteral("上から下"), QStringLiteral("下から上"),
        QStringLiteral("中央から上下")};
    return names;
}

// Returns a copy, so changes reach the sheet only through StoreShapeItems(). The values are
// matched by position and must follow the field order of ShapeSheetItems.
ShapeSheetItems ShapeItemsOf(const EditSheetValues &values)
{
    return ShapeSheetItems{values.objectKind, values.shapeCode, values.sharpJoin,
                           values.joinsAllowed};
}

void StoreShapeItems(const ShapeSheetItems &items, EditSheetValues &values)
{
    values.objectKind = items.objectKind;
    values.shapeCode = items.shapeCode;
    values.sharpJoin = std::uint8_t(items.sharpJoin);
    values.joinsAllowed = items.joinsAllowed;
}

// ---------------------------------------------------------------- line page

CLineSenPropPage::CLineSenPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 321, QStringLiteral("線"), kPageCodeLine)
{
    auto *layout = new QVBoxLayout(this);
    auto *kindBox = new QGroupBox(QStringLiteral("線種"), this);
    auto *kindRow = new QHBoxLayout(kindBox);
    m_kind = new QButtonGroup(this);
    addRadio(m_kind, kindRow, QStringLiteral("実線"), 0);
    addRadio(m_kind, kindRow, QStringLiteral("点線"), 1);
    addRadio(m_kind, kindRow, QStringLiteral("破線"), 2);
    layout->addWidget(kindBox);

    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("線幅 (0.1mm)"), this));
    m_width = new QSpinBox(this);
    // The box cannot hold a value past this range, which is why ShowValues() hands it shownWidth()
    // instead of the stored width.
    m_width->setRange(0, LineSenPageLogic::kMaxLineWidth);
    m_width->setObjectName(QStringLiteral("lineWidth"));
    widthRow->addWidget(m_width);
    widthRow->addStretch(1);
    layout->addLayout(widthRow);

    m_sharp = new QCheckBox(QStringLiteral("結合部を鋭角に描画"), this);
    layout->addWidget(m_sharp);

    m_arrowBox = new QGroupBox(QStringLiteral("矢印"), this);
    auto *arrowColumn = new QVBoxLayout(m_arrowBox);
    m_arrow = new QButtonGroup(this);
    addRadio(m_arrow, arrowColumn, QStringLiteral("矢印無"), 0);
    addRadio(m_arrow, arrowColumn, QStringLiteral("開始点に矢印"), 1);
    addRadio(m_arrow, arrowColumn, QStringLiteral("終了点に矢印"), 2);
    addRadio(m_arrow, arrowColumn, QStringLiteral("両端に矢印"), 3);
    layout->addWidget(m_arrowBox);
    layout->addStretch(1);
    // Both start hidden; OnSetActive() shows them once the shape is known.
    m_sharp->hide();
    m_arrowBox->hide();
}

// Picks the record by the object's real type. A polyline has no arrow value to read here and gets
// 0; an object of another type, or null, leaves the logic as it was.
void CLineSenPropPage::Seed(CDrawObj *object)
{
    if (auto *line = dynamic_cast<CLinePrntObj *>(object)) {
        m_logic.lineKind = line->m_data.m_nLineKind;
        m_logic.lineWidth = line->m_data.m_nLineWidth;
        m_logic.arrow = line->m_data.m_nArrow;
    } else if (auto *poly = dynamic_cast<CPolyLinePrntObj *>(object)) {
        m_logic.lineKind = poly->m_data.m_nLineKind;
        m_logic.lineWidth = poly->m_data.m_nLineWidth;
        m_logic.arrow = 0;
    }
}

// A fresh logic object has the line kind and the arrow at -1, so neither radio group shows a
// choice. It also clears the flags for the join box and the arrows, which the next Activate() sets
// again.
void CLineSenPropPage::SeedUnchanged()
{
    m_logic = LineSenPageLogic();
}

void CLineSenPropPage::ShowValues()
{
    CheckRadioOrNone(m_kind, m_logic.lineKind);
    m_width->setValue(m_logic.shownWidth());
    m_sharp->setChecked(m_logic.sharpJoin != 0);
    CheckRadioOrNone(m_arrow, m_logic.arrow);
}

bool CLineSenPropPage::ReadValues()
{
    // With no radio checked the old value stays, so -1 survives for a selection in which the user
    // chose nothing.
    if (m_kind->checkedId() >= 0)
        m_logic.lineKind = m_kind->checkedId();
    // An untouched width stays as the object keeps it (a form may leave it unset).
    QString message;
    // A stored 255 shows as 127: reading back 127 counts as untouched and keeps 255, while a typed
    // 50 differs, is checked and is stored.
    if (m_width->value() != m_logic.shownWidth()
        && !m_logic.SetWidthText(m_width->text(), &message)) {
        QMessageBox::warning(this, QString(), message);
        m_width->setFocus();
        return false;
    }
    // A box that is not offered counts as 0, even if it still carries a check mark.
    m_logic.sharpJoin = m_logic.showSharpJoin() && m_sharp->isChecked() ? 1 : 0;
    if (m_arrow->checkedId() >= 0)
        m_logic.arrow = m_arrow->checkedId();
    return true;
}

// A refused width returns false before the shared values are touched. Otherwise the items make a
// round trip in which just the join flag can change.
bool CLineSenPropPage::OnKillActive()
{
    if (!ReadValues())
        return false;
    ShapeSheetItems items = ShapeItemsOf(Values());
    m_logic.Leave(items);
    StoreShapeItems(items, Values());
    return true;
}

void CLineSenPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Must run before ShowValues(), which displays the join value that this call loads from the
    // sheet.
    m_logic.Activate(ShapeItemsOf(Values()));
    m_sharp->setVisible(m_logic.showSharpJoin());
    m_arrowBox->setVisible(m_logic.showArrows());
    m_width->setEnabled(true);
    ShowValues();
}

void CLineSenPropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    // A free line has no arrow heads, whatever the page holds.
    const bool freeLine = Values().objectKind == 7;
    // Taken from the sheet's shared values and not from the page, so the flag is also right when
    // this page was never opened; where joins are not allowed it is 0.
    const int sharp = Values().joinsAllowed ? Values().sharpJoin : 0;
    ApplyLineStyleToSelection(*engine, m_logic.lineKind, m_logic.lineWidth, sharp,
                              freeLine ? 0 : m_logic.arrow);
}

// ---------------------------------------------------------------- colour page

CLineColorPropPage::CLineColorPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 322, QStringLiteral("色"), kPageCodeColor)
{
    auto *layout = new QVBoxLayout(this);
    auto *fillBox = new QGroupBox(QStringLiteral("塗りつぶし"), this);
    auto *fillGrid = new QGridLayout(fillBox);
    m_fill = new QButtonGroup(this);
    auto *none = new QRadioButton(QStringLiteral("なし"), fillBox);
    auto *some = new QRadioButton(QStringLiteral("あり"), fillBox);
    m_fill->addButton(none, 0);
    m_fill->addButton(some, 1);
    fillGrid->addWidget(none, 0, 0);
    fillGrid->addWidget(some, 0, 1);
    m_fillButton = new QPushButton(QStringLiteral("塗りつぶし色"), fillBox);
    m_fillSwatch = makeSwatch(fillBox);
    fillGrid->addWidget(m_fillButton, 1, 0);
    fillGrid->addWidget(m_fillSwatch, 1, 1);
    fillGrid->addWidget(new QLabel(QStringLiteral("塗りつぶしパターン"), fillBox), 2, 0);
    m_pattern = new QComboBox(fillBox);
    // The combo's index is used directly as the pattern code, so its entries must stand in code
    // order.
    designer::FillLineImageCombo(m_pattern, false);
    fillGrid->addWidget(m_pattern, 2, 1);
    m_secondButton = new QPushButton(QStringLiteral("前景色"), fillBox);
    m_secondSwatch = makeSwatch(fillBox);
    fillGrid->addWidget(m_secondButton, 3, 0);
    fillGrid->addWidget(m_secondSwatch, 3, 1);
    layout->addWidget(fillBox);

    auto *lineRow = new QHBoxLayout;
    m_lineButton = new QPushButton(QStringLiteral("罫線色"), this);
    m_lineSwatch = makeSwatch(this);
    lineRow->addWidget(m_lineButton);
    lineRow->addWidget(m_lineSwatch);
    lineRow->addStretch(1);
    layout->addLayout(lineRow);
    layout->addStretch(1);

    // The clicked signal comes from the user, not from setChecked(), so the radio update in
    // refresh() cannot run ChooseFill() again and reset the colours to white.
    connect(none, &QRadioButton::clicked, this, [this] {
        m_logic.ChooseNoFill();
        refresh();
    });
    connect(some, &QRadioButton::clicked, this, [this] {
        m_logic.ChooseFill();
        refresh();
    });
    connect(m_fillButton, &QPushButton::clicked, this, [this] { pick(m_logic.fill); });
    connect(m_secondButton, &QPushButton::clicked, this, [this] { pick(m_logic.second); });
    connect(m_lineButton, &QPushButton::clicked, this, [this] { pick(m_logic.line); });
    connect(m_pattern, &QComboBox::activated, this, [this](int index) {
        m_logic.ChoosePattern(index);
        refresh();
    });
}

void CLineColorPropPage::Seed(CDrawObj *object)
{
    // The two record types have the same field names, so one generic lambda reads either.
    auto seedFrom = [this](const auto &data) {
        m_logic.fill = data.m_crFill;
        m_logic.second = data.m_crPattern;
        m_logic.line = data.m_crLine;
        m_logic.pattern = data.m_nPattern;
    };
    if (auto *line = dynamic_cast<CLinePrntObj *>(object))
        seedFrom(line->m_data);
    else if (auto *poly = dynamic_cast<CPolyLinePrntObj *>(object))
        seedFrom(poly->m_data);
    // The pattern becomes a combo index, so a stored code outside 0 to 15, such as 16 or -1, falls
    // back to 0.
    if (m_logic.pattern < 0 || m_logic.pattern >= LineColorPageLogic::kPatternCount)
        m_logic.pattern = 0;
}

void CLineColorPropPage::ShowValues()
{
    m_pattern->setCurrentIndex(m_logic.pattern);
    refresh();
}

// Only the pattern is read here, because the radios and the colour buttons write into the logic at
// the moment they are clicked.
bool CLineColorPropPage::ReadValues()
{
    m_logic.ChoosePattern(m_pattern->currentIndex());
    return true;
}

void CLineColorPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Comes before ShowValues() so that a shape that cannot be filled has already lost its fill
    // when the controls are drawn.
    m_logic.Activate(ShapeItemsOf(Values()));
    ShowValues();
}

void CLineColorPropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    // A shape that cannot be filled (a straight or open line) keeps no fill,
    // also when the page was never shown.
    m_logic.Activate(ShapeItemsOf(Values()));
    ApplyLineColorsToSelection(*engine, m_logic.fill, m_logic.second, m_logic.line,
                               m_logic.pattern);
}

// Takes a reference to the logic's own field, so a chosen colour lands there at once; an empty
// answer leaves it as it was.
void CLineColorPropPage::pick(COLORREF &colour)
{
    if (const std::optional<COLORREF> chosen = PickPageColour(this, colour))
        colour = *chosen;
    refresh();
}

void CLineColorPropPage::refresh()
{
    // The -1 clears both radios for a shape that cannot be filled, because fillChoice may still
    // hold an earlier choice.
    CheckRadioOrNone(m_fill, m_logic.canFill() ? m_logic.fillChoice : -1);
    for (QAbstractButton *button : m_fill->buttons())
        button->setEnabled(m_logic.fillRadiosEnabled());
    m_fillButton->setEnabled(m_logic.fillButtonEnabled());
    m_pattern->setEnabled(m_logic.patternEnabled());
    showSwatch(m_fillSwatch, m_logic.fill, m_logic.showFillSwatch());
    // With a fill colour set, pattern 10 shows the second colour and pattern 9 hides it.
    m_secondButton->setVisible(m_logic.showSecondColor());
    showSwatch(m_secondSwatch, m_logic.second, m_logic.showSecondColor());
    showSwatch(m_lineSwatch, m_logic.line, true);
}

CPropPage *MakeLineSenPropPage(CEditPropSheet &sheet)
{
    return new CLineSenPropPage(sheet);
}

CPropPage *MakeLineColorPropPage(CEditPropSheet &sheet)
{
    return new CLineColorPropPage(sheet);
}
