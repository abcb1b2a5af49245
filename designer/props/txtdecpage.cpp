/*
 * Keeps the text decoration settings of a print object consistent while they are edited.
 * TxtDecPageLogic holds the state without any widget: its setters reset settings that exclude one
 * another, and Enables and Visible derive what may be used. CStrTxtDecPropPage sends user input to
 * it, mostly through edit, which then redraws the controls from the state. Seed or SeedUnchanged
 * starts the state, OnSetActive adds the values shared through the sheet, and OnKillActive checks
 * and stores those again. DecorationValues gathers the result and needs a successful OnKillActive
 * before it, because Leave sets the spacing numbers it hands over.
 */
#include "designer/props/txtdecpage.h"

#include "designer/props/pagehelpers.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/sheetdata.h"
#include "designer/props/textwidgets.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

// Packs the three flags into decimal digits: units for vertical, tens for turned, hundreds for
// address. Without vertical the other two are dropped. Turned wins over address, so the possible
// results are 0, 1, 11 and 101.
int DirectionCodeOf(bool vertical, bool turned90, bool address)
{
    if (!vertical)
        return 0;
    return turned90 ? 11 : address ? 101 : 1;
}

// Each flag is one decimal digit: 101 gives vertical and address, 11 gives vertical and turned.
// Digits above the hundreds are ignored.
void SplitDirectionCode(int code, bool *vertical, bool *turned90, bool *address)
{
    *vertical = code % 10 != 0;
    *turned90 = code / 10 % 10 != 0;
    *address = code / 100 % 10 != 0;
}

namespace {

QString spun(const QString &text, int step, int minimum, int maximum)
{
    // The step is subtracted, so a step of -1 counts up: text 5 becomes 6. Text that is no number
    // counts as 0, and the clamp pulls an outlying value back into range in one press.
    const int typed = ReadPageNumber(text).value_or(0);
    return QString::number(std::clamp(typed - step, minimum, maximum));
}

// Reads a number in range; on failure fills the prompt.
bool readInRange(const QString &text, int minimum, int maximum, int *value, QString *prompt)
{
    // The value is written only on success, so a failed check leaves the earlier number in place.
    // A readable number outside the range gets the range prompt, other text the number prompt.
    const std::optional<int> typed = ReadPageNumber(text);
    if (typed && *typed >= minimum && *typed <= maximum) {
        *value = *typed;
        return true;
    }
    if (prompt)
        *prompt = typed ? PageRangePrompt(minimum, maximum) : PageNumberPrompt();
    return false;
}

} // namespace

void TxtDecPageLogic::LoadDirection(int code)
{
    SplitDirectionCode(code, &vertical, &turned90, &address);
}

// An empty text means even spacing is off, -1 means on without a count, anything else is the count
// itself. EvenSpacingText writes the same three forms back.
void TxtDecPageLogic::LoadEvenSpacing(const QString &sheetText)
{
    evenOn = !sheetText.isEmpty();
    evenCountText = sheetText == QStringLiteral("-1") ? QString() : sheetText;
}

// With offsetSet at 0 the x and y of the block are not real offsets, since Offsets stores
// kAutomatic there, so the fields show 0 instead.
void TxtDecPageLogic::LoadOffsets(const TextOffsetBlock &block)
{
    updateOffsets = block.update != 0;
    offsetAuto = block.offsetSet == 0;
    offsetXText = QString::number(offsetAuto ? 0 : block.x);
    offsetYText = QString::number(offsetAuto ? 0 : block.y);
}

// Remembers the spacing as it is shown on entry, for Leave to compare against. The texts must be
// loaded before this call; otherwise an untouched spacing could count as changed.
void TxtDecPageLogic::Activate()
{
    m_shownCharSpace = ReadPageNumber(charSpaceText).value_or(0);
    m_shownLineSpace = ReadPageNumber(lineSpaceText).value_or(0);
}

bool TxtDecPageLogic::rotated() const
{
    // Compares the text, not a number: empty and 0 count as unturned, while 00 or a lone minus
    // sign counts as turned. A half-typed angle therefore acts at once.
    return !rotationText.isEmpty() && rotationText != QStringLiteral("0");
}

TxtDecEnables TxtDecPageLogic::Enables() const
{
    TxtDecEnables e;
    const bool turn = rotated();
    const bool count = counted();
    e.layouts = !turn && !count && !(multiSelection && evenOn);
    e.alignments = !turn;
    e.evenCheck = !turn && layout <= 0;
    e.evenCount = evenOn && !turn;
    e.spacing = !turn && !count;
    e.vertical = !turn && !count;
    e.verticalOptions = e.vertical && vertical;
    e.shrink = !count;
    // The angle is open only while nothing that conflicts with it is on. The reverse holds through
    // turn above, which closes layouts, alignments, even spacing, both spacings and vertical
    // writing; shrinking is not closed by it.
    e.rotation = !evenOn && !vertical && shrink != 1 && layout <= 0;
    e.kinsoku = layout == 2 || layout == 3;
    e.background = !multiSelection;
    e.backgroundColour = e.background && background != kColorNotSet;
    e.numberFormat = convert == 1;
    e.dateFormat = convert == 2;
    e.rounding = convert == 1;
    e.decimals = convert == 1 && rounding > 0;
    e.diagonal = pageMode != 0 && convert != 2;
    // For several objects the offsets open only once the update box is ticked; Offsets passes that
    // tick on in the block.
    e.offsetAuto = !multiSelection || updateOffsets;
    e.offsets = e.offsetAuto && !offsetAuto;
    return e;
}

// Mode 0 is set for fixed text, 1 for a single field and 2 for a multiple selection whose object
// has the type kPrintText; see Seed and SeedUnchanged. A multiple selection of another type also
// gets 0.
TxtDecVisibility TxtDecPageLogic::Visible() const
{
    TxtDecVisibility v;
    v.textChange = pageMode != 0;
    v.references = pageMode != 0;
    v.shrink = pageMode != 0;
    v.diagonal = pageMode != 0;
    v.kinsoku = pageMode == 1;
    v.update = multiSelection;
    return v;
}

// directionChanged is raised only if a flag was really set, because DecorationValues sends -1 as
// direction while it is false.
void TxtDecPageLogic::clearVertical()
{
    if (vertical || turned90 || address)
        directionChanged = true;
    vertical = false;
    turned90 = false;
    address = false;
}

// Runs on each edit of the angle. Empty or 0 stops after vertical writing is ended; any other text
// also sets alignments, layout and both spacings to 0 and even spacing to off, the very controls
// that Enables closes for turned text. Typing the 4 of 45 is already enough for this.
void TxtDecPageLogic::SetRotationText(const QString &text)
{
    rotationText = text;
    // Any change of the angle ends vertical writing and its turned characters.
    if (vertical || turned90)
        directionChanged = true;
    vertical = false;
    turned90 = false;
    if (!rotated())
        return;
    hAlign = 0;
    vAlign = 0;
    layout = 0;
    if (evenOn)
        evenChanged = true;
    evenOn = false;
    evenCountText.clear();
    charSpaceText = QStringLiteral("0");
    lineSpaceText = QStringLiteral("0");
    clearVertical();
}

// Even spacing and layouts above 0 exclude each other, so switching on returns to layout 0.
// Switching off drops the count, so a later switch on begins without one.
void TxtDecPageLogic::SetEvenOn(bool on)
{
    evenOn = on;
    evenChanged = true;
    if (on)
        layout = 0;
    else
        evenCountText.clear();
}

// A count of 0 is treated like an empty field: the count is dropped and the other settings are
// left alone. With a real count such as 5, layout, shrinking, both spacings and vertical writing
// are reset.
void TxtDecPageLogic::SetEvenCount(const QString &text)
{
    evenCountText = text == QStringLiteral("0") ? QString() : text;
    evenChanged = true;
    if (evenCountText.isEmpty())
        return;
    layout = 0;
    if (shrink == 1)
        shrinkChanged = true;
    shrink = 0;
    charSpaceText = QStringLiteral("0");
    lineSpaceText = QStringLiteral("0");
    clearVertical();
}

// Any valid layout choice, 0 included, ends even spacing. Layouts 0 and 1 also drop kinsoku, which
// Enables allows for 2 and 3 only. A code outside 0 to 3 changes nothing.
void TxtDecPageLogic::ChooseLayout(int code)
{
    if (code < 0 || code > 3)
        return;
    layout = code;
    if (evenOn)
        evenChanged = true;
    evenOn = false;
    evenCountText.clear();
    if (code <= 1)
        kinsoku = 0;
}

// The turned and address options depend on vertical writing. Switching it on begins without turned
// characters; switching it off clears both.
void TxtDecPageLogic::SetVertical(bool on)
{
    vertical = on;
    turned90 = false;
    if (!on)
        address = false;
    directionChanged = true;
}

// Turned and address exclude each other, so setting one clears the other, and neither takes hold
// without vertical writing. SetAddress mirrors this.
void TxtDecPageLogic::SetTurned90(bool on)
{
    turned90 = on && vertical;
    if (turned90)
        address = false;
    directionChanged = true;
}

void TxtDecPageLogic::SetAddress(bool on)
{
    address = on && vertical;
    if (address)
        turned90 = false;
    directionChanged = true;
}

void TxtDecPageLogic::SetShrink(bool on)
{
    shrink = on ? 1 : 0;
    shrinkChanged = true;
}

// Choosing a kind starts its settings afresh: rounding and decimals go back to 0, and only the
// format belonging to the chosen kind is kept. Choosing 2 clears the number format, choosing 0
// clears both.
void TxtDecPageLogic::ChooseConvert(int code)
{
    if (code < 0 || code > 2)
        return;
    convert = code;
    rounding = 0;
    decimalsText = QStringLiteral("0");
    if (code != 1)
        numberFormat.clear();
    if (code != 2)
        dateFormat.clear();
    // A date has no empty-field diagonal; the others start without one.
    diagonal = code == 2 ? -1 : 0;
}

void TxtDecPageLogic::ChooseRounding(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    rounding = mode;
    if (mode == 0)
        decimalsText = QStringLiteral("0");
}

// A present background begins as white, even if another colour was set before; the colour button
// changes it from there.
void TxtDecPageLogic::ChooseBackground(bool present)
{
    background = present ? COLORREF(0xFFFFFF) : kColorNotSet;
    backgroundChanged = true;
}

void TxtDecPageLogic::SetBackgroundColour(COLORREF colour)
{
    background = colour;
    backgroundChanged = true;
}

// Going back to automatic shows zeros; going to manual proposes a start from the font height. A
// height of 24 gives 8 and 4 if kMaxOffset allows, and the clamp turns a negative height into 0.
void TxtDecPageLogic::SetOffsetAuto(bool on)
{
    offsetAuto = on;
    if (on) {
        offsetXText = QStringLiteral("0");
        offsetYText = QStringLiteral("0");
        return;
    }
    // A third and a sixth of the font height sit the text well inside a frame.
    offsetXText = QString::number(std::clamp(fontHeight / 3, 0, kMaxOffset));
    offsetYText = QString::number(std::clamp(fontHeight / 6, 0, kMaxOffset));
}

void TxtDecPageLogic::SetUpdateOffsets(bool on)
{
    updateOffsets = on;
}

void TxtDecPageLogic::SpinCharSpace(int step)
{
    charSpaceText = spun(charSpaceText, step, kMinSpace, kMaxSpace);
}

void TxtDecPageLogic::SpinLineSpace(int step)
{
    lineSpaceText = spun(lineSpaceText, step, kMinSpace, kMaxSpace);
}

void TxtDecPageLogic::SpinDecimals(int step)
{
    decimalsText = spun(decimalsText, step, 0, kMaxDecimals);
}

QString TxtDecPageLogic::EvenSpacingText() const
{
    if (!evenOn)
        return QString();
    return evenCountText.isEmpty() ? QStringLiteral("-1") : evenCountText;
}

// Numbers are clamped here although Leave checks them too, because the page also calls this on
// every edit of an offset, when the text may be unfinished. Unreadable text then yields 0.
TextOffsetBlock TxtDecPageLogic::Offsets() const
{
    TextOffsetBlock block;
    block.update = updateOffsets ? 1 : 0;
    if (offsetAuto) {
        block.x = TextOffsetBlock::kAutomatic;
        block.y = TextOffsetBlock::kAutomatic;
        return block;
    }
    block.offsetSet = 1;
    block.x = std::clamp(ReadPageNumber(offsetXText).value_or(0), 0, kMaxOffset);
    block.y = std::clamp(ReadPageNumber(offsetYText).value_or(0), 0, kMaxOffset);
    return block;
}

// Packs decimals times 10 plus mode: 2 decimals with mode 3 give 23. A negative mode gives 0xFF,
// which is 255 and cannot clash with a code for modes 1 to 3, since those end in the mode's own
// digit.
int TxtDecPageLogic::RoundingCode() const
{
    if (rounding < 0)
        return 0xFF;
    if (rounding == 0)
        return 0;
    return std::clamp(ReadPageNumber(decimalsText).value_or(0), 0, kMaxDecimals) * 10
        + rounding;
}

// Checks the fields in a fixed order and returns the first one that fails, with its prompt; None
// means all passed. Numbers parsed before the failure are already stored, so they are to be relied
// on only after None. Even count, decimals and offsets are checked only while their settings are
// in use.
PageFocus TxtDecPageLogic::Leave(QString *prompt)
{
    if (!readInRange(charSpaceText, kMinSpace, kMaxSpace, &charSpace, prompt))
        return PageFocus::CharSpace;
    if (!readInRange(lineSpaceText, kMinSpace, kMaxSpace, &lineSpace, prompt))
        return PageFocus::LineSpace;
    if (evenOn && !evenCountText.isEmpty()) {
        // The record keeps the count in one signed byte.
        int count = 0;
        if (!readInRange(evenCountText, 1, 127, &count, prompt))
            return PageFocus::EvenCount;
    }
    if (rounding > 0 && !readInRange(decimalsText, 0, kMaxDecimals, &decimals, prompt))
        return PageFocus::Decimals;
    if (rounding <= 0)
        decimals = 0;
    if (!offsetAuto) {
        int x = 0;
        int y = 0;
        if (!readInRange(offsetXText, 0, kMaxOffset, &x, prompt))
            return PageFocus::OffsetX;
        if (!readInRange(offsetYText, 0, kMaxOffset, &y, prompt))
            return PageFocus::OffsetY;
    }
    // The flags are only ever raised here, so a change made on an earlier visit survives a later
    // one that begins from the new value. A spacing changed from 0 to 3, then left again at 3,
    // still counts as changed.
    charSpaceChanged = charSpaceChanged || charSpace != m_shownCharSpace;
    lineSpaceChanged = lineSpaceChanged || lineSpace != m_shownLineSpace;
    // The angle is tested apart from readInRange because its range message has its own wording.
    const std::optional<int> angle = ReadPageNumber(rotationText);
    if (!angle || *angle < -kMaxRotation || *angle > kMaxRotation) {
        if (prompt)
            *prompt = angle ? QStringLiteral("回転角度は-180度～180度の間に設定してください。")
                            : PageNumberPrompt();
        return PageFocus::Rotation;
    }
    rotation = *angle;
    return PageFocus::None;
}

// ---------------------------------------------------------------- widget

namespace {

// setText puts the cursor at the end, so writing back an equal text while the user types in the
// middle would move it. Skipping the call keeps the cursor.
void setTextKeepingCursor(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

CStrTxtDecPropPage::CStrTxtDecPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 332, QStringLiteral("文字装飾"), kDecorationPageCode)
{
    build();
    connectControls();
}

void CStrTxtDecPropPage::build()
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("フォント"), this), row, 0);
    m_face = new QComboBox(this);
    m_size = new QComboBox(this);
    grid->addWidget(m_face, row, 1, 1, 2);
    grid->addWidget(m_size, row, 3);
    m_textColour = new ColourSwatchButton(QStringLiteral("文字色"), this);
    grid->addWidget(m_textColour, row, 4);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("背景"), this), row, 0);
    MakeRadioRow(m_background, {u"なし", u"あり"}, this, grid, row, 1);
    m_backColour = new ColourSwatchButton(QStringLiteral("背景色"), this);
    grid->addWidget(m_backColour, row, 3);
    ++row;
    m_even = new QCheckBox(QStringLiteral("割付あり"), this);
    grid->addWidget(m_even, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("文字数"), this), row, 1);
    m_evenCount = new QLineEdit(this);
    grid->addWidget(m_evenCount, row, 2);
    ++row;
    MakeRadioRow(m_layouts, {u"１行分", u"改行のある複数行", u"ワードラップ有り", u"自動折返し"},
               this, grid, row, 0);
    m_kinsoku = new QCheckBox(QStringLiteral("禁則処理有り"), this);
    grid->addWidget(m_kinsoku, row, 4);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("文字間隔"), this), row, 0);
    m_charSpace = new QLineEdit(this);
    grid->addWidget(m_charSpace, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("行間隔"), this), row, 3);
    m_lineSpace = new QLineEdit(this);
    grid->addWidget(m_lineSpace, row, 4);
    ++row;
    // Spins 0 and 1 belong to the character spacing, 2 and 3 to the line spacing, with even
    // indexes going up. They land in columns 1, 2, 4 and 5, leaving column 3 free.
    for (size_t i = 0; i < m_spaceSpins.size(); ++i) {
        m_spaceSpins[i] = new QPushButton(i % 2 == 0 ? QStringLiteral("▲") : QStringLiteral("▼"),
                                          this);
        grid->addWidget(m_spaceSpins[i], row, i < 2 ? 1 + int(i) : 2 + int(i));
    }
    ++row;
    MakeRadioRow(m_hAligns, {u"左", u"中央", u"右"}, this, grid, row, 0);
    ++row;
    MakeRadioRow(m_vAligns, {u"上", u"中央", u"下"}, this, grid, row, 0);
    ++row;
    m_rotation = new QLineEdit(this);
    grid->addWidget(m_rotation, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("度"), this), row, 1);
    m_shrink = new QCheckBox(QStringLiteral("文字縮小"), this);
    grid->addWidget(m_shrink, row, 2);
    m_html = new QCheckBox(QStringLiteral("HTMLTAG編集表示有り"), this);
    grid->addWidget(m_html, row, 3, 1, 2);
    ++row;
    m_vertical = new QCheckBox(QStringLiteral("縦書き"), this);
    m_turned = new QCheckBox(QStringLiteral("９０度回転（＠文字対策)"), this);
    m_address = new QCheckBox(QStringLiteral("住所用　縦書文字変換"), this);
    grid->addWidget(m_vertical, row, 0);
    grid->addWidget(m_turned, row, 1, 1, 2);
    grid->addWidget(m_address, row, 3, 1, 2);
    ++row;
    MakeRadioRow(m_diagonal, {u"無し", u"あり"}, this, grid, row, 0);
    m_diagonalNote = new QLabel(QStringLiteral("外枠有の時有効"), this);
    grid->addWidget(m_diagonalNote, row, 2);
    ++row;

    // These controls get a widget and grid of their own, so that refresh can hide the whole group
    // with one setVisible call.
    auto *box = new QWidget(this);
    m_textChangeBox = box;
    auto *inner = new QGridLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    MakeRadioRow(m_converts, {u"無し", u"数値書式", u"日付"}, box, inner, 0, 0);
    inner->addWidget(new QLabel(QStringLiteral("書式"), box), 1, 0);
    m_numberFormat = new QLineEdit(box);
    inner->addWidget(m_numberFormat, 1, 1, 1, 2);
    m_numberReference = new QPushButton(QStringLiteral("参照"), box);
    inner->addWidget(m_numberReference, 1, 3);
    m_dateFormat = new QLineEdit(box);
    inner->addWidget(m_dateFormat, 2, 1, 1, 2);
    m_dateReference = new QPushButton(QStringLiteral("参照"), box);
    inner->addWidget(m_dateReference, 2, 3);
    MakeRadioRow(m_roundings, {u"端数処理無", u"切捨", u"四捨五入", u"切上げ"}, box, inner, 3, 0);
    inner->addWidget(new QLabel(QStringLiteral("小数以下有効桁"), box), 4, 0);
    m_decimals = new QLineEdit(box);
    inner->addWidget(m_decimals, 4, 1);
    m_decimalSpins[0] = new QPushButton(QStringLiteral("▲"), box);
    m_decimalSpins[1] = new QPushButton(QStringLiteral("▼"), box);
    inner->addWidget(m_decimalSpins[0], 4, 2);
    inner->addWidget(m_decimalSpins[1], 4, 3);
    grid->addWidget(box, row, 0, 1, 5);
    ++row;

    m_offsetAuto = new QCheckBox(QStringLiteral("自動"), this);
    grid->addWidget(m_offsetAuto, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("X軸"), this), row, 1);
    m_offsetX = new QLineEdit(this);
    grid->addWidget(m_offsetX, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y軸"), this), row, 3);
    m_offsetY = new QLineEdit(this);
    grid->addWidget(m_offsetY, row, 4);
    ++row;
    m_update = new QCheckBox(QStringLiteral("アップデート"), this);
    grid->addWidget(m_update, row, 0);
    grid->setRowStretch(row + 1, 1);
}

// The way for user input that can affect other controls: change the state, then redraw from it.
// While refresh is running the call is dropped, so a signal raised by the redraw cannot write back
// into the state.
template <class Fn>
void CStrTxtDecPropPage::edit(Fn &&fn)
{
    if (m_updating)
        return;
    fn();
    refresh();
}

// Uses activated, clicked and textEdited, which Qt sends for user actions but not for setText,
// setChecked or setCurrentIndex. Text fields such as the spacings and formats store their text
// directly, as no other control has to be redrawn for them.
void CStrTxtDecPropPage::connectControls()
{
    connect(m_face, &QComboBox::activated, this, [this](int i) { chooseFace(i); });
    connect(m_size, &QComboBox::activated, this, [this](int i) { chooseSize(i); });
    connect(m_textColour, &QPushButton::clicked, this, [this] {
        if (const std::optional<COLORREF> c = PickPageColour(this, m_logic.textColour))
            edit([&] { m_logic.textColour = *c; });
    });
    connect(m_backColour, &QPushButton::clicked, this, [this] {
        if (const std::optional<COLORREF> c = PickPageColour(this, m_logic.background))
            edit([&] { m_logic.SetBackgroundColour(*c); });
    });
    for (int i = 0; i < 2; ++i) {
        connect(m_background[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([&] { m_logic.ChooseBackground(i == 1); }); });
        connect(m_diagonal[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([&] { m_logic.diagonal = i; }); });
    }
    connect(m_even, &QCheckBox::clicked, this, [this](bool on) {
        edit([&] { m_logic.SetEvenOn(on); });
    });
    connect(m_evenCount, &QLineEdit::textEdited, this, [this](const QString &t) {
        edit([&] { m_logic.SetEvenCount(t); });
    });
    for (int i = 0; i < 4; ++i) {
        connect(m_layouts[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([&] { m_logic.ChooseLayout(i); }); });
        connect(m_roundings[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            edit([&] {
                m_logic.decimalsText = m_decimals->text();
                m_logic.ChooseRounding(i);
            });
        });
    }
    for (int i = 0; i < 3; ++i) {
        connect(m_hAligns[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([&] { m_logic.hAlign = i; }); });
        connect(m_vAligns[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([&] { m_logic.vAlign = i; }); });
        connect(m_converts[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { edit([&] { m_logic.ChooseConvert(i); }); });
    }
    connect(m_charSpace, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_logic.charSpaceText = t; });
    connect(m_lineSpace, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_logic.lineSpaceText = t; });
    connect(m_decimals, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_logic.decimalsText = t; });
    connect(m_numberFormat, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_logic.numberFormat = t; });
    connect(m_dateFormat, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_logic.dateFormat = t; });
    connect(m_spaceSpins[0], &QPushButton::clicked, this,
            [this] { edit([&] { m_logic.SpinCharSpace(-1); }); });
    connect(m_spaceSpins[1], &QPushButton::clicked, this,
            [this] { edit([&] { m_logic.SpinCharSpace(1); }); });
    connect(m_spaceSpins[2], &QPushButton::clicked, this,
            [this] { edit([&] { m_logic.SpinLineSpace(-1); }); });
    connect(m_spaceSpins[3], &QPushButton::clicked, this,
            [this] { edit([&] { m_logic.SpinLineSpace(1); }); });
    connect(m_decimalSpins[0], &QPushButton::clicked, this,
            [this] { edit([&] { m_logic.SpinDecimals(-1); }); });
    connect(m_decimalSpins[1], &QPushButton::clicked, this,
            [this] { edit([&] { m_logic.SpinDecimals(1); }); });
    connect(m_rotation, &QLineEdit::textEdited, this, [this](const QString &t) {
        edit([&] { m_logic.SetRotationText(t); });
    });
    connect(m_shrink, &QCheckBox::clicked, this,
            [this](bool on) { edit([&] { m_logic.SetShrink(on); }); });
    connect(m_vertical, &QCheckBox::clicked, this,
            [this](bool on) { edit([&] { m_logic.SetVertical(on); }); });
    connect(m_turned, &QCheckBox::clicked, this,
            [this](bool on) { edit([&] { m_logic.SetTurned90(on); }); });
    connect(m_address, &QCheckBox::clicked, this,
            [this](bool on) { edit([&] { m_logic.SetAddress(on); }); });
    connect(m_html, &QCheckBox::clicked, this,
            [this](bool on) { edit([&] { m_logic.ClickHtmlTags(on); }); });
    connect(m_kinsoku, &QCheckBox::clicked, this,
            [this](bool on) { edit([&] { m_logic.ClickKinsoku(on); }); });
    // The field pointer refers to a member of m_logic, which lives as long as the page. Cancel
    // changes nothing, while OK without a row stores an empty format. The handlers below copy this
    // lambda because they outlive the function.
    const auto pick = [this](int kind, QString *field) {
        if (const std::optional<QString> picked = CUsingDlg::Pick(this, kind))
            edit([&] { *field = *picked; });
    };
    connect(m_numberReference, &QPushButton::clicked, this,
            [this, pick] { pick(10, &m_logic.numberFormat); });
    connect(m_dateReference, &QPushButton::clicked, this,
            [this, pick] { pick(20, &m_logic.dateFormat); });
    // The offsets reach the sheet at once, as the mixed sheet's do.
    const auto writeOffsets = [this] {
        const TextOffsetBlock block = m_logic.Offsets();
        EditSheetValues::Offset &o = Values().offset;
        o.update = std::uint8_t(block.update);
        o.set = std::uint8_t(block.offsetSet);
        o.x = std::int16_t(block.x);
        o.y = std::int16_t(block.y);
    };
    connect(m_offsetAuto, &QCheckBox::clicked, this, [this, writeOffsets](bool on) {
        edit([&] {
            m_logic.SetOffsetAuto(on);
            writeOffsets();
        });
    });
    connect(m_offsetX, &QLineEdit::textEdited, this, [this, writeOffsets](const QString &t) {
        m_logic.offsetXText = t;
        writeOffsets();
    });
    connect(m_offsetY, &QLineEdit::textEdited, this, [this, writeOffsets](const QString &t) {
        m_logic.offsetYText = t;
        writeOffsets();
    });
    connect(m_update, &QCheckBox::clicked, this, [this, writeOffsets](bool on) {
        edit([&] {
            m_logic.SetUpdateOffsets(on);
            Values().updateOffsets = on ? 1 : 0;
            writeOffsets();
        });
    });
}

// Starts from a fresh state, so no change flag of an earlier selection lives on. An object of
// neither kind leaves the state fresh. Rotation, even spacing, kinsoku and offsets are not read
// here; OnSetActive takes them from the sheet.
void CStrTxtDecPropPage::Seed(CDrawObj *object)
{
    const auto load = [this](const auto &d) {
        m_logic.layout = d.m_nDispType;
        m_logic.hAlign = d.m_nHAlign;
        m_logic.vAlign = d.m_nVAlign;
        m_logic.textColour = d.m_crText;
        m_logic.background = d.m_crBack;
        m_logic.charSpaceText = QString::number(d.m_nCharSpace);
        m_logic.lineSpaceText = QString::number(d.m_nLineSpace);
        m_logic.LoadDirection(d.m_nVertical);
        m_font = d.m_pFont.get();
    };
    m_logic = TxtDecPageLogic();
    if (auto *field = dynamic_cast<CStrPrntObj *>(object)) {
        const STR_PRNT_DATA &d = field->m_data;
        load(d);
        m_logic.pageMode = 1;
        m_logic.shrink = d.m_bShrink;
        // One stored format serves both kinds: with 2 it is the date format, otherwise the number
        // format, and the other field stays as the fresh state has it.
        m_logic.convert = d.m_nConvert;
        m_logic.diagonal = d.m_nOptX;
        (d.m_nConvert == 2 ? m_logic.dateFormat : m_logic.numberFormat) = d.m_strFormat;
        m_logic.rounding = d.m_nRoundMode;
        m_logic.decimalsText = QString::number(d.m_nDigits);
    } else if (auto *text = dynamic_cast<CStaticPrntObj *>(object)) {
        load(text->m_data);
        m_logic.pageMode = 0;
        m_logic.shrink = 0;
        m_logic.convert = 0;
        m_logic.rounding = 0;
    }
}

// Nothing is loaded from the selected objects, so apart from the two fields set here the state
// keeps its initial values. The sheet's object only decides the mode, and it may be null, which
// gives mode 0.
void CStrTxtDecPropPage::SeedUnchanged()
{
    m_logic = TxtDecPageLogic();
    m_logic.multiSelection = true;
    m_logic.pageMode = Values().object && Values().object->m_nPrintType == kPrintText ? 2 : 0;
    m_font = nullptr;
}

void CStrTxtDecPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    const EditSheetValues &v = Values();
    m_logic.multiSelection = v.multiSelection != 0;
    m_logic.fontHeight = v.fontHeight;
    // Assigned directly rather than through SetRotationText, which would end vertical writing,
    // reset other settings and raise change flags just by opening the page.
    m_logic.rotationText = v.rotation;
    m_logic.htmlTags = v.htmlTags;
    m_logic.kinsoku = v.kinsoku;
    m_logic.LoadEvenSpacing(v.evenSpacing);
    m_logic.LoadOffsets(TextOffsetBlock{v.offset.update, v.offset.set, v.offset.x, v.offset.y});
    m_logic.Activate();
    m_numberFormat->setFont(Sheet().EditFont());
    m_dateFormat->setFont(Sheet().EditFont());
    fillFaces();
    refresh();
}

// Without an engine there are no fonts to list, so only the entry for other fonts is offered.
// Without a font the sizes shown are those of the first face.
void CStrTxtDecPropPage::fillFaces()
{
    const CShowCtrl *engine = Values().engine;
    m_face->clear();
    m_size->clear();
    if (!engine) {
        m_face->addItem(designer::OtherFontEntry());
        return;
    }
    designer::FillFontFaceCombo(m_face, *engine);
    if (m_font)
        designer::SelectFontInCombos(m_face, m_size, m_font, *engine);
    else
        designer::FillFontSizeCombo(m_size, m_face->itemText(0), *engine);
}

void CStrTxtDecPropPage::chooseFace(int index)
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    m_font = designer::ChooseFontFace(m_face, m_size, index, m_font, *engine, this);
}

void CStrTxtDecPropPage::chooseSize(int index)
{
    const CShowCtrl *engine = Values().engine;
    if (engine && index >= 0)
        m_font = engine->FontAt(m_size->itemData(index).toInt());
}

// Writes the whole state to the controls, with m_updating set meanwhile to hold back edit. Enables
// and Visible are worked out once at the start, so the controls follow one and the same state.
void CStrTxtDecPropPage::refresh()
{
    m_updating = true;
    const TxtDecEnables e = m_logic.Enables();
    const TxtDecVisibility v = m_logic.Visible();
    m_textColour->SetColour(m_logic.textColour);
    ShowRadioChoice(m_background, m_logic.multiSelection ? -1 : m_logic.background == kColorNotSet ? 0 : 1,
             e.background);
    m_backColour->SetColour(m_logic.background);
    m_backColour->setEnabled(e.backgroundColour);
    m_even->setChecked(m_logic.evenOn);
    m_even->setEnabled(e.evenCheck);
    setTextKeepingCursor(m_evenCount, m_logic.evenCountText);
    m_evenCount->setEnabled(e.evenCount);
    ShowRadioChoice(m_layouts, m_logic.layout, e.layouts);
    setTextKeepingCursor(m_charSpace, m_logic.charSpaceText);
    setTextKeepingCursor(m_lineSpace, m_logic.lineSpaceText);
    m_charSpace->setEnabled(e.spacing);
    m_lineSpace->setEnabled(e.spacing);
    for (QPushButton *spin : m_spaceSpins)
        spin->setEnabled(e.spacing);
    ShowRadioChoice(m_hAligns, m_logic.hAlign, e.alignments);
    ShowRadioChoice(m_vAligns, m_logic.vAlign, e.alignments);
    setTextKeepingCursor(m_rotation, m_logic.rotationText);
    m_rotation->setEnabled(e.rotation);
    // Only 1 shows as checked; any other value looks the same as off here but stays as it is in
    // the state.
    m_shrink->setChecked(m_logic.shrink == 1);
    m_shrink->setEnabled(e.shrink);
    m_shrink->setVisible(v.shrink);
    m_vertical->setChecked(m_logic.vertical);
    m_vertical->setEnabled(e.vertical);
    m_turned->setChecked(m_logic.turned90);
    m_address->setChecked(m_logic.address);
    m_turned->setEnabled(e.verticalOptions);
    m_address->setEnabled(e.verticalOptions);
    ShowRadioChoice(m_diagonal, m_logic.diagonal, e.diagonal);
    for (QRadioButton *b : m_diagonal)
        b->setVisible(v.diagonal);
    m_diagonalNote->setVisible(v.diagonal);
    m_html->setChecked(m_logic.htmlTags == 1);
    m_kinsoku->setChecked(m_logic.kinsoku == 1);
    m_kinsoku->setEnabled(e.kinsoku);
    m_kinsoku->setVisible(v.kinsoku);
    m_textChangeBox->setVisible(v.textChange);
    ShowRadioChoice(m_converts, m_logic.convert, true);
    setTextKeepingCursor(m_numberFormat, m_logic.numberFormat);
    setTextKeepingCursor(m_dateFormat, m_logic.dateFormat);
    m_numberFormat->setEnabled(e.numberFormat);
    m_numberReference->setEnabled(e.numberFormat);
    m_dateFormat->setEnabled(e.dateFormat);
    m_dateReference->setEnabled(e.dateFormat);
    ShowRadioChoice(m_roundings, m_logic.rounding, e.rounding);
    setTextKeepingCursor(m_decimals, m_logic.decimalsText);
    m_decimals->setEnabled(e.decimals);
    for (QPushButton *spin : m_decimalSpins)
        spin->setEnabled(e.decimals);
    m_offsetAuto->setChecked(m_logic.offsetAuto);
    m_offsetAuto->setEnabled(e.offsetAuto);
    setTextKeepingCursor(m_offsetX, m_logic.offsetXText);
    setTextKeepingCursor(m_offsetY, m_logic.offsetYText);
    m_offsetX->setEnabled(e.offsets);
    m_offsetY->setEnabled(e.offsets);
    m_update->setChecked(m_logic.updateOffsets);
    m_update->setVisible(v.update);
    m_updating = false;
}

// Copies the texts as they stand without the setters, so reading causes no resets and raises no
// flags. It also picks up text placed by setText, for which textEdited is not sent. No range is
// checked here; Leave does that.
bool CStrTxtDecPropPage::ReadValues()
{
    m_logic.charSpaceText = m_charSpace->text();
    m_logic.lineSpaceText = m_lineSpace->text();
    m_logic.decimalsText = m_decimals->text();
    m_logic.rotationText = m_rotation->text();
    // The same rule as in SetEvenCount; otherwise Leave would refuse a 0, its range starting at 1.
    m_logic.evenCountText = m_evenCount->text() == QStringLiteral("0") ? QString()
                                                                       : m_evenCount->text();
    m_logic.offsetXText = m_offsetX->text();
    m_logic.offsetYText = m_offsetY->text();
    m_logic.numberFormat = m_numberFormat->text();
    m_logic.dateFormat = m_dateFormat->text();
    return true;
}

// A failed check shows the prompt, puts the focus in the field at fault and returns false before
// this method writes anything to the sheet.
bool CStrTxtDecPropPage::OnKillActive()
{
    ReadValues();
    QString prompt;
    const PageFocus focus = m_logic.Leave(&prompt);
    if (focus != PageFocus::None) {
        ShowPageMessage(this, prompt);
        // edits and foci are read by the same index, so both lists must keep the same order and
        // length.
        QLineEdit *edits[] = {m_charSpace, m_lineSpace, m_rotation, m_evenCount, m_decimals,
                              m_offsetX, m_offsetY};
        const PageFocus foci[] = {PageFocus::CharSpace, PageFocus::LineSpace, PageFocus::Rotation,
                                  PageFocus::EvenCount, PageFocus::Decimals, PageFocus::OffsetX,
                                  PageFocus::OffsetY};
        for (size_t i = 0; i < std::size(foci); ++i) {
            if (foci[i] == focus)
                edits[i]->setFocus();
        }
        return false;
    }
    EditSheetValues &v = Values();
    // What is stored here is shared through the sheet; the remaining settings stay in m_logic
    // until DecorationValues collects them.
    v.evenSpacing = m_logic.EvenSpacingText();
    v.rotation = m_logic.rotationText;
    v.updateOffsets = m_logic.updateOffsets ? 1 : 0;
    v.htmlTags = m_logic.htmlTags;
    v.kinsoku = m_logic.kinsoku;
    const TextOffsetBlock block = m_logic.Offsets();
    v.offset.update = std::uint8_t(block.update);
    v.offset.set = std::uint8_t(block.offsetSet);
    v.offset.x = std::int16_t(block.x);
    v.offset.y = std::int16_t(block.y);
    return true;
}

TextDecorationValues CStrTxtDecPropPage::DecorationValues() const
{
    const EditSheetValues &sheet = Sheet().Values();
    TextDecorationValues d;
    d.rotation = sheet.rotation;
    d.evenSpacing = sheet.evenSpacing;
    d.layout = m_logic.layout;
    d.hAlign = m_logic.hAlign;
    d.textColour = m_logic.textColour;
    d.backColour = m_logic.background;
    d.vAlign = m_logic.vAlign;
    d.convertKind = m_logic.convert;
    d.diagonal = m_logic.diagonal;
    d.dateFormat = m_logic.dateFormat;
    d.numberFormat = m_logic.numberFormat;
    // The page's code packs decimals × 10 + mode; the requests take both.
    const int code = m_logic.RoundingCode();
    // 0xFF must be caught before splitting, since 255 would fall apart into 25 decimals and mode
    // 5. A normal code such as 23 gives 2 and 3.
    d.digits = code == 0xFF ? 0 : code / 10;
    d.rounding = code == 0xFF ? 0xFF : code % 10;
    // -1 stands for a direction that was not touched, even if the object is written vertically.
    d.direction = m_logic.directionChanged ? m_logic.DirectionCode() : -1;
    d.shrink = m_logic.shrink;
    d.convertEnabled = 1;
    d.charSpace = m_logic.charSpace;
    d.lineSpace = m_logic.lineSpace;
    d.kinsoku = sheet.kinsoku;
    // The flags tell a setting changed on the page from one that only holds its loaded or initial
    // value.
    d.evenSpacingChanged = m_logic.evenChanged;
    d.backChanged = m_logic.backgroundChanged;
    d.shrinkChanged = m_logic.shrinkChanged;
    d.lineSpaceChanged = m_logic.lineSpaceChanged;
    d.charSpaceChanged = m_logic.charSpaceChanged;
    return d;
}

CPropPage *MakeTxtDecPage(CEditPropSheet &sheet)
{
    return new CStrTxtDecPropPage(sheet);
}
