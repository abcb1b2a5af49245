/*
 * Backs two property pages that change character settings of a mixed selection: text layout and
 * conversion on one, a character count on the other. Widget signals call setters on a plain logic
 * object, which updates its values and enable flags; the page then redraws itself from that
 * object. Offsets are copied to the sheet's shared values at each redraw, the even spacing when
 * the page is left, and applying sends the result to the engine. When both pages are present, the
 * first applies the count for both, so the selection is written once.
 */
#include "designer/props/mixedtextpages.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/sheetdata.h"
#include "designer/props/textwidgets.h"
#include "engine/run/showctrl.h"
#include "engine/run/sheetrequests.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

// Needs offsets and fontHeight loaded beforehand, since the automatic state is derived from the
// offset block. A block with offsetSet 1, x 12 and y 6 gives the editable texts "12" and "6";
// offsetSet 0 shows "0" in both fields and locks them.
void MixedTextPageLogic::Activate()
{
    enables.evenCount = false;
    enables.turned90 = false;
    enables.address = false;
    offsetAuto = offsets.offsetSet == 0;
    if (offsetAuto) {
        offsetXText = QStringLiteral("0");
        offsetYText = QStringLiteral("0");
    } else {
        offsetXText = QString::number(offsets.x);
        offsetYText = QString::number(offsets.y);
    }
    // The automatic box can be changed just while the update flag is on; whether the X and Y
    // fields are open depends on the automatic state alone.
    enables.offsetAuto = offsets.update != 0;
    enables.offsets = !offsetAuto;
    resetTextChange();
}

void MixedTextPageLogic::resetTextChange()
{
    numberFormat.clear();
    dateFormat.clear();
    decimalsText = QStringLiteral("0");
    enables.numberFormat = false;
    enables.dateFormat = false;
    enables.decimals = false;
    enables.rounding = false;
    enables.numberReference = false;
    enables.dateReference = false;
}

// Choice 0 drops the count and frees the vertical and shrink rows. Choice 1 opens the count field,
// and the other rows stay free until a count exists, because the lock follows the count and not
// the choice.
void MixedTextPageLogic::ChooseEvenSpacing(int choice)
{
    evenChoice = choice;
    if (choice == 0) {
        evenCountText.clear();
        enables.evenCount = false;
        enables.verticalChoices = true;
        enables.shrinkChoices = true;
        return;
    }
    enables.evenCount = true;
    if (!evenCountText.isEmpty()) {
        // An even count and shrinking exclude each other, so a count already present locks the
        // shrink row and puts shrink back to -1, no choice.
        enables.shrinkChoices = false;
        shrink = -1;
    }
}

void MixedTextPageLogic::SetEvenCount(const QString &text)
{
    // A lone "0" is treated as no count, so typing it empties the field at the next refresh, while
    // "10" is kept. Other text is stored unchecked; Leave tests it later.
    evenCountText = text == QStringLiteral("0") ? QString() : text;
    if (!evenCountText.isEmpty()) {
        // A count rules out vertical writing, so the row and both of its sub-options lock
        // together; emptying the count opens the row again.
        enables.verticalChoices = false;
        enables.turned90 = false;
        enables.address = false;
        enables.shrinkChoices = false;
        return;
    }
    enables.verticalChoices = true;
    enables.turned90 = false;
    enables.address = false;
    enables.shrinkChoices = false;
}

// Rotation and address conversion are refinements of vertical writing, so they open with choice 1.
// Their ticks are kept under choice 0, where DirectionCode returns 0 without looking at them.
void MixedTextPageLogic::ChooseVertical(int choice)
{
    verticalChoice = choice;
    enables.turned90 = choice == 1;
    enables.address = choice == 1;
}

// Rotation and address conversion exclude each other: turning one on clears the other, turning one
// off leaves the other alone. SetAddress mirrors this, so both can be off but these setters don't
// leave both on.
void MixedTextPageLogic::SetTurned90(bool on)
{
    turned90 = on;
    if (on)
        address = false;
}

void MixedTextPageLogic::SetAddress(bool on)
{
    address = on;
    if (on)
        turned90 = false;
}

// Code 0 is no conversion, 1 a number format, and any other code takes the date path. Each path
// clears the format text of the kind it leaves, so a stale format isn't passed on to the engine.
void MixedTextPageLogic::ChooseConvert(int code)
{
    convert = code;
    if (code == 0) {
        resetTextChange();
        return;
    }
    if (code == 1) {
        dateFormat.clear();
        enables.numberFormat = true;
        enables.rounding = true;
        enables.numberReference = true;
        enables.dateFormat = false;
        // The decimals field stays closed at first; ChooseRounding opens it once a mode other than
        // 0 is picked.
        enables.decimals = false;
        enables.dateReference = false;
        return;
    }
    // Dates have no rounding or decimals, so both return to 0 and the apply step sends neutral
    // values.
    decimalsText = QStringLiteral("0");
    rounding = 0;
    numberFormat.clear();
    enables.dateFormat = true;
    enables.dateReference = true;
    enables.numberFormat = false;
    enables.decimals = false;
    enables.rounding = false;
    enables.numberReference = false;
}

// Without rounding there are no digits to keep, so mode 0 resets the text to "0" and closes the
// field.
void MixedTextPageLogic::ChooseRounding(int mode)
{
    rounding = mode;
    if (mode == 0)
        decimalsText = QStringLiteral("0");
    enables.decimals = mode != 0;
}

void MixedTextPageLogic::SetUpdate(bool on)
{
    offsets.update = on ? 1 : 0;
    enables.offsetAuto = on;
}

// Leaving automatic mode proposes offsets from the font height: a third for X, a sixth for Y, in
// whole numbers held to 0..100. A height of 24 gives 8 and 4; a height of 400 gives 100 (from 133)
// and 66.
void MixedTextPageLogic::SetOffsetAuto(bool on)
{
    offsetAuto = on;
    if (on) {
        offsetXText.clear();
        offsetYText.clear();
    } else {
        offsetXText = QString::number(std::clamp(fontHeight / 3, 0, 100));
        offsetYText = QString::number(std::clamp(fontHeight / 6, 0, 100));
    }
    enables.offsets = !on;
    writeOffsets();
}

// The typed text is kept as it is beside the clamped block value. Typing 150 stores 100 in the
// block, yet the text remains "150", so Leave can still refuse it.
void MixedTextPageLogic::SetOffsetText(bool xAxis, const QString &text)
{
    (xAxis ? offsetXText : offsetYText) = text;
    writeOffsets();
}

// Brings the offset block in line with the texts. Automatic mode writes the automatic marker to
// both axes with offsetSet 0; otherwise offsetSet is 1 and text that can't be read as a number
// counts as 0.
void MixedTextPageLogic::writeOffsets()
{
    if (offsetAuto) {
        offsets.offsetSet = 0;
        offsets.x = TextOffsetBlock::kAutomatic;
        offsets.y = TextOffsetBlock::kAutomatic;
        return;
    }
    offsets.offsetSet = 1;
    // Out of range is refused when the page is left; the block never holds it.
    offsets.x = std::clamp(ReadPageNumber(offsetXText).value_or(0), 0, 100);
    offsets.y = std::clamp(ReadPageNumber(offsetYText).value_or(0), 0, 100);
}

// Three states share one string: the not-selected marker when no choice was made, an empty string
// for no even spacing, and the count for even spacing. With even spacing chosen but no count
// typed, the result is "-1".
QString MixedTextPageLogic::EvenSpacingText() const
{
    if (evenChoice < 0)
        return kEvenSpacingNotSelected;
    if (evenChoice == 0)
        return QString();
    return evenCountText.isEmpty() ? QStringLiteral("-1") : evenCountText;
}

// Packs the vertical row and its two sub-options into one code: 0 horizontal, 1 plain vertical, 11
// vertical with rotation, 101 vertical with address conversion. No choice gives the unchanged
// marker.
int MixedTextPageLogic::DirectionCode() const
{
    if (verticalChoice < 0)
        return kDirectionUnchanged;
    if (verticalChoice == 0)
        return 0;
    return turned90 ? 11 : address ? 101 : 1;
}

int MixedTextPageLogic::Decimals() const
{
    return std::clamp(ReadPageNumber(decimalsText).value_or(0), 0, TxtDecPageLogic::kMaxDecimals);
}

// Checks in the order even count, decimals, X, Y, and stops at the first bad field, returning it
// for focus. Fields that don't apply are skipped: an empty count, decimals without number
// conversion or rounding, and offsets in automatic mode. prompt may be null.
PageFocus MixedTextPageLogic::Leave(QString *prompt)
{
    // A value that was read but lies out of range gets the range message; text that isn't a number
    // gets the number message.
    const auto refuse = [prompt](const std::optional<int> &typed, int minimum, int maximum) {
        if (prompt)
            *prompt = typed ? PageRangePrompt(minimum, maximum) : PageNumberPrompt();
    };
    if (evenChoice == 1 && !evenCountText.isEmpty()) {
        const std::optional<int> count = ReadPageNumber(evenCountText);
        if (!count || *count < 1 || *count > 127) {
            refuse(count, 1, 127);
            return PageFocus::EvenCount;
        }
    }
    if (convert == 1 && rounding != 0) {
        const std::optional<int> digits = ReadPageNumber(decimalsText);
        if (!digits || *digits < 0 || *digits > TxtDecPageLogic::kMaxDecimals) {
            refuse(digits, 0, TxtDecPageLogic::kMaxDecimals);
            return PageFocus::Decimals;
        }
    }
    if (!offsetAuto) {
        for (const bool xAxis : {true, false}) {
            const std::optional<int> typed = ReadPageNumber(xAxis ? offsetXText : offsetYText);
            if (!typed || *typed < 0 || *typed > 100) {
                refuse(typed, 0, 100);
                return xAxis ? PageFocus::OffsetX : PageFocus::OffsetY;
            }
        }
    }
    return PageFocus::None;
}

// The step is subtracted, so -1 raises the count: "5" becomes "6". Unreadable text starts from 0,
// and the result stays within 0..999.
void CharCountPageLogic::Spin(int step)
{
    const int typed = ReadPageNumber(countText).value_or(0);
    countText = QString::number(std::clamp(typed - step, 0, 999));
}

// Empty, unreadable, zero and negative input all come out as 0.
int CharCountPageLogic::CountToApply() const
{
    const std::optional<int> count = ReadPageNumber(countText);
    return count && *count > 0 ? *count : 0;
}

// ---------------------------------------------------------------- widgets

namespace {

// The count page is created with this id and the character settings page looks it up by the same
// id when applying, so both uses must stay on this constant.
constexpr int kCharCountPageId = 253;

} // namespace

// Builds the widgets and their connections without filling them; the state appears when
// OnSetActive calls refresh.
CComnHukuSelPropPage::CComnHukuSelPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 362, QStringLiteral("文字設定"), 0)
{
    auto *grid = new QGridLayout(this);
    // The position of a caption in its row is the code handed to the logic, so reordering captions
    // changes their meaning. In the conversion row, for instance, the third caption is code 2, the
    // date path.
    MakeRadioRow(m_even, {u"割付しない", u"割付する"}, this, grid, 0, 0);
    m_count = new QLineEdit(this);
    grid->addWidget(m_count, 0, 2);
    MakeRadioRow(m_vertical, {u"縦書きしない", u"縦書きする"}, this, grid, 1, 0);
    m_turned = new QCheckBox(QStringLiteral("９０度回転（＠文字対策)"), this);
    m_address = new QCheckBox(QStringLiteral("住所用　縦書文字変換"), this);
    grid->addWidget(m_turned, 1, 2);
    grid->addWidget(m_address, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("データが無い時の外枠"), this), 2, 0);
    MakeRadioRow(m_frame, {u"表示しない", u"表示する"}, this, grid, 2, 1);
    MakeRadioRow(m_shrink, {u"文字縮小しない", u"文字縮小する"}, this, grid, 3, 0);
    MakeRadioRow(m_converts, {u"無し", u"数値書式", u"日付"}, this, grid, 4, 0);
    m_numberFormat = new QLineEdit(this);
    m_numberReference = new QPushButton(QStringLiteral("参照"), this);
    grid->addWidget(m_numberFormat, 5, 0, 1, 2);
    grid->addWidget(m_numberReference, 5, 2);
    m_dateFormat = new QLineEdit(this);
    m_dateReference = new QPushButton(QStringLiteral("参照"), this);
    grid->addWidget(m_dateFormat, 6, 0, 1, 2);
    grid->addWidget(m_dateReference, 6, 2);
    MakeRadioRow(m_roundings, {u"端数処理無", u"切捨", u"四捨五入", u"切上げ"}, this, grid, 7, 0);
    grid->addWidget(new QLabel(QStringLiteral("小数以下有効桁"), this), 8, 0);
    m_decimals = new QLineEdit(this);
    grid->addWidget(m_decimals, 8, 1);
    m_decimalSpins[0] = new QPushButton(QStringLiteral("▲"), this);
    m_decimalSpins[1] = new QPushButton(QStringLiteral("▼"), this);
    grid->addWidget(m_decimalSpins[0], 8, 2);
    grid->addWidget(m_decimalSpins[1], 8, 3);
    m_update = new QCheckBox(QStringLiteral("アップデート"), this);
    m_auto = new QCheckBox(QStringLiteral("自動"), this);
    grid->addWidget(m_update, 9, 0);
    grid->addWidget(m_auto, 9, 1);
    m_offsetX = new QLineEdit(this);
    m_offsetY = new QLineEdit(this);
    grid->addWidget(new QLabel(QStringLiteral("X軸"), this), 10, 0);
    grid->addWidget(m_offsetX, 10, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y軸"), this), 10, 2);
    grid->addWidget(m_offsetY, 10, 3);
    grid->setRowStretch(11, 1);

    // Wraps each handler so that it does nothing during a refresh and is followed by one
    // otherwise. A setter may change other fields and flags, and the refresh is what shows them
    // and copies the offsets to the sheet.
    const auto on = [this](auto *sender, auto signal, auto fn) {
        connect(sender, signal, this, [this, fn](auto... args) {
            if (m_updating)
                return;
            fn(args...);
            refresh();
        });
    };
    for (int i = 0; i < 2; ++i) {
        on(m_even[size_t(i)], &QRadioButton::clicked, [this, i](bool) {
            m_logic.ChooseEvenSpacing(i);
        });
        on(m_vertical[size_t(i)], &QRadioButton::clicked, [this, i](bool) {
            m_logic.ChooseVertical(i);
        });
        on(m_frame[size_t(i)], &QRadioButton::clicked, [this, i](bool) {
            m_logic.ChooseFrameAlways(i);
        });
        on(m_shrink[size_t(i)], &QRadioButton::clicked, [this, i](bool) {
            m_logic.ChooseShrink(i);
        });
    }
    for (int i = 0; i < 3; ++i) {
        on(m_converts[size_t(i)], &QRadioButton::clicked, [this, i](bool) {
            m_logic.ChooseConvert(i);
        });
    }
    for (int i = 0; i < 4; ++i) {
        on(m_roundings[size_t(i)], &QRadioButton::clicked, [this, i](bool) {
            m_logic.ChooseRounding(i);
        });
    }
    on(m_count, &QLineEdit::textEdited, [this](const QString &t) { m_logic.SetEvenCount(t); });
    on(m_turned, &QCheckBox::clicked, [this](bool b) { m_logic.SetTurned90(b); });
    on(m_address, &QCheckBox::clicked, [this](bool b) { m_logic.SetAddress(b); });
    on(m_update, &QCheckBox::clicked, [this](bool b) { m_logic.SetUpdate(b); });
    on(m_auto, &QCheckBox::clicked, [this](bool b) { m_logic.SetOffsetAuto(b); });
    on(m_offsetX, &QLineEdit::textEdited, [this](const QString &t) {
        m_logic.SetOffsetText(true, t);
    });
    on(m_offsetY, &QLineEdit::textEdited, [this](const QString &t) {
        m_logic.SetOffsetText(false, t);
    });
    // Stepping starts from the clamped reading of the text, so unreadable input counts as 0 and ▲
    // turns it into 1. The ends hold: ▲ at 9 stays 9, ▼ at 0 stays 0.
    on(m_decimalSpins[0], &QPushButton::clicked, [this](bool) {
        m_logic.decimalsText = QString::number(std::min(m_logic.Decimals() + 1, 9));
    });
    on(m_decimalSpins[1], &QPushButton::clicked, [this](bool) {
        m_logic.decimalsText = QString::number(std::max(m_logic.Decimals() - 1, 0));
    });
    on(m_decimals, &QLineEdit::textEdited, [this](const QString &t) { m_logic.decimalsText = t; });
    on(m_numberFormat, &QLineEdit::textEdited,
       [this](const QString &t) { m_logic.numberFormat = t; });
    on(m_dateFormat, &QLineEdit::textEdited, [this](const QString &t) { m_logic.dateFormat = t; });
    on(m_numberReference, &QPushButton::clicked, [this](bool) {
        // When nothing is picked, the format already in the field is kept.
        if (const std::optional<QString> picked = CUsingDlg::Pick(this, 10))
            m_logic.numberFormat = *picked;
    });
    on(m_dateReference, &QPushButton::clicked, [this](bool) {
        if (const std::optional<QString> picked = CUsingDlg::Pick(this, 20))
            m_logic.dateFormat = *picked;
    });
}

// Puts the logic back to its initial values; the widgets follow at the next refresh.
void CComnHukuSelPropPage::SeedUnchanged()
{
    m_logic = MixedTextPageLogic();
}

void CComnHukuSelPropPage::OnSetActive()
{
    // No page code: the mixed sheet always opens on its first page.
    CPropPage::OnSetActive();
    const EditSheetValues &v = Values();
    // Font height and offsets must be in place before Activate, which reads the block to decide
    // between automatic and typed offsets.
    m_logic.fontHeight = v.fontHeight;
    m_logic.offsets = TextOffsetBlock{v.offset.update, v.offset.set, v.offset.x, v.offset.y};
    m_logic.Activate();
    refresh();
}

void CComnHukuSelPropPage::writeOffsets()
{
    EditSheetValues::Offset &o = Values().offset;
    o.update = std::uint8_t(m_logic.offsets.update);
    o.set = std::uint8_t(m_logic.offsets.offsetSet);
    o.x = std::int16_t(m_logic.offsets.x);
    o.y = std::int16_t(m_logic.offsets.y);
}

// One-way copy from logic to widgets. m_updating is raised throughout so that signals from these
// changes can't run the handlers and start another refresh.
void CComnHukuSelPropPage::refresh()
{
    m_updating = true;
    const MixedTextEnables &e = m_logic.enables;
    ShowRadioChoice(m_even, m_logic.evenChoice, true);
    // setText moves the caret to the end, so it's skipped when the text already matches; this lets
    // the user type in the middle of the count.
    if (m_count->text() != m_logic.evenCountText)
        m_count->setText(m_logic.evenCountText);
    m_count->setEnabled(e.evenCount);
    ShowRadioChoice(m_vertical, m_logic.verticalChoice, e.verticalChoices);
    m_turned->setChecked(m_logic.turned90);
    m_address->setChecked(m_logic.address);
    m_turned->setEnabled(e.turned90);
    m_address->setEnabled(e.address);
    ShowRadioChoice(m_frame, m_logic.frameAlways, true);
    ShowRadioChoice(m_shrink, m_logic.shrink, e.shrinkChoices);
    ShowRadioChoice(m_converts, m_logic.convert, true);
    m_numberFormat->setText(m_logic.numberFormat);
    m_dateFormat->setText(m_logic.dateFormat);
    m_numberFormat->setEnabled(e.numberFormat);
    m_dateFormat->setEnabled(e.dateFormat);
    m_numberReference->setEnabled(e.numberReference);
    m_dateReference->setEnabled(e.dateReference);
    // While no conversion has been chosen, the row receives -1 in place of the stored rounding
    // mode.
    ShowRadioChoice(m_roundings, m_logic.convert == -1 ? -1 : m_logic.rounding, e.rounding);
    m_decimals->setText(m_logic.decimalsText);
    m_decimals->setEnabled(e.decimals);
    for (QPushButton *spin : m_decimalSpins)
        spin->setEnabled(e.decimals);
    m_update->setChecked(m_logic.offsets.update != 0);
    m_auto->setChecked(m_logic.offsetAuto);
    m_auto->setEnabled(e.offsetAuto);
    m_offsetX->setText(m_logic.offsetXText);
    m_offsetY->setText(m_logic.offsetYText);
    m_offsetX->setEnabled(e.offsets);
    m_offsetY->setEnabled(e.offsets);
    m_updating = false;
    // Hands the offsets to the sheet's shared values, which is where Apply and the next
    // OnSetActive read them from.
    writeOffsets();
}

// Returning false reports that the page can't be left. On success the even spacing is stored in
// the shared values, and Apply takes it from there, so this has to run before Apply for a new
// choice to count.
bool CComnHukuSelPropPage::OnKillActive()
{
    QString prompt;
    const PageFocus focus = m_logic.Leave(&prompt);
    if (focus != PageFocus::None) {
        ShowPageMessage(this, prompt);
        return false;
    }
    Values().evenSpacing = m_logic.EvenSpacingText();
    return true;
}

void CComnHukuSelPropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    CharacterSettings settings;
    settings.evenSpacing = Values().evenSpacing;
    settings.frameAlways = m_logic.frameAlways;
    const int direction = m_logic.DirectionCode();
    settings.direction = direction == kDirectionUnchanged ? -1 : direction;
    settings.shrink = m_logic.shrink;
    settings.convertKind = m_logic.convert;
    settings.dateFormat = m_logic.dateFormat;
    settings.numberFormat = m_logic.numberFormat;
    settings.digits = m_logic.Decimals();
    settings.rounding = m_logic.rounding;
    // The count page may be absent, in which case characterCount keeps its default. When present,
    // it is read afresh first, because typed text reaches its logic only through ReadValues or a
    // spin button.
    if (auto *count = dynamic_cast<CComnLenSetPropPage *>(Sheet().Page(kCharCountPageId))) {
        count->ReadValues();
        settings.characterCount = QString::number(count->Logic().CountToApply());
    }
    const EditSheetValues::Offset &o = Values().offset;
    settings.offset = TextOffsetValues{o.update, o.set, o.x};
    settings.offsetY = o.y;
    ApplyCharacterSettingsToSelection(*engine, settings);
}

CComnLenSetPropPage::CComnLenSetPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, kCharCountPageId, QStringLiteral("文字数設定"), 0)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("文字数"), this), 0, 0);
    m_count = new QLineEdit(this);
    grid->addWidget(m_count, 0, 1);
    auto *up = new QPushButton(QStringLiteral("▲"), this);
    auto *down = new QPushButton(QStringLiteral("▼"), this);
    grid->addWidget(up, 0, 2);
    grid->addWidget(down, 0, 3);
    grid->setRowStretch(1, 1);
    const auto spin = [this](int step) {
        m_logic.countText = m_count->text();
        m_logic.Spin(step);
        m_count->setText(m_logic.countText);
    };
    // Spin subtracts its step, hence -1 for the up button and 1 for the down button.
    connect(up, &QPushButton::clicked, this, [spin] { spin(-1); });
    connect(down, &QPushButton::clicked, this, [spin] { spin(1); });
}

bool CComnLenSetPropPage::ReadValues()
{
    m_logic.countText = m_count->text();
    return true;
}

void CComnLenSetPropPage::Apply()
{
    ReadValues();
    CShowCtrl *engine = Values().engine;
    // If the character settings page (362) is in the sheet, its Apply already sends this count, so
    // sending it here too would write the selection twice.
    if (!engine || Sheet().Page(362))
        return;
    CharacterSettings settings;
    settings.characterCount = QString::number(m_logic.CountToApply());
    ApplyCharacterSettingsToSelection(*engine, settings);
}

CPropPage *MakeMixedTextPage(CEditPropSheet &sheet)
{
    return new CComnHukuSelPropPage(sheet);
}

CPropPage *MakeCharCountPage(CEditPropSheet &sheet)
{
    return new CComnLenSetPropPage(sheet);
}
