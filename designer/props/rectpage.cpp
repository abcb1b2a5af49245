/*
 * Implements the position page and the corner page of the property sheet, each a widget over a
 * plain logic object. Seed loads the logic from the edited object, OnSetActive fills the controls
 * from it, OnKillActive reads them back and Apply sends the logic's values to the selection. On
 * the position page the edit fields hold the current state while the page is active, and the logic
 * catches up on leaving. The corner page writes user changes to its logic at once, because its
 * sample paints from there. An updating flag on each page marks changes made by the code itself,
 * so that handlers can ignore them.
 */
#include "designer/props/rectpage.h"

#include "designer/props/editpropsheet.h"
#include "engine/base/formgrammar.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/model/designhost.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/painterdc.h"
#include "ui/common/updownbuttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---- position logic

void RectPageLogic::Set(const RECT &rect, int offsetX, int offsetY, int characters)
{
    // The rectangle stays in the engine's coordinates, where y grows upwards; only Show and Read
    // convert to and from what the user sees.
    m_rect = rect;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_characters = characters;
}

// Adds the view offset and turns y round so that it grows downwards. With offsetY 50, a top of
// -100 and a bottom of -250 show as 150 and 300, and the height comes out as 150.
RectPageLogic::Shown RectPageLogic::Show() const
{
    Shown s;
    s.left = m_rect.left + m_offsetX;
    s.right = m_rect.right + m_offsetX;
    s.top = m_offsetY - m_rect.top;
    s.bottom = m_offsetY - m_rect.bottom;
    CoordinatesTyped(&s);
    return s;
}

// Derives the size from the edges without swapping them, so a right edge left of the left edge
// gives a negative width.
void RectPageLogic::CoordinatesTyped(Shown *s)
{
    s->width = s->right - s->left;
    s->height = s->bottom - s->top;
}

// Keeps the edge the text is aligned to and moves the other. With left 100 and right 300, a width
// of 150 puts right at 250, or left at 150 when right-aligned.
void RectPageLogic::WidthTyped(Shown *s, int width, bool rightAligned)
{
    s->width = width;
    if (rightAligned)
        s->left = s->right - width;
    else
        s->right = s->left + width;
}

// The vertical counterpart of WidthTyped: the top edge stays put unless the text is
// bottom-aligned.
void RectPageLogic::HeightTyped(Shown *s, int height, bool bottomAligned)
{
    s->height = height;
    if (bottomAligned)
        s->top = s->bottom - height;
    else
        s->bottom = s->top + height;
}

// The inverse of Show: with offsetY 50, a shown top of 150 goes back to -100. Width and height are
// not read, because the edges already carry them; whoever changes a size must have moved an edge
// first.
void RectPageLogic::Read(const Shown &s)
{
    m_rect.left = s.left - m_offsetX;
    m_rect.right = s.right - m_offsetX;
    m_rect.top = m_offsetY - s.top;
    m_rect.bottom = m_offsetY - s.bottom;
}

// Takes the sample as 34 half-width units and rounds the product up to a whole unit. A sample of
// 690 gives about 20.29 per character, so 10 characters need 202.94, which becomes 203.
int RectPageLogic::WidthForCharacters(int count, double sampleWidth, bool outerFrame,
                                      int fontHeight)
{
    const double halfWidth = sampleWidth / 34.0;
    int width = int(count * halfWidth + 0.9999);
    // The frame takes a third of the font height on each side, divided before doubling: a height
    // of 50 adds 2 * 16 = 32, not 33.
    if (outerFrame)
        width += 2 * (fontHeight / 3);
    return width;
}

// Unlike the width, the height gets a single third for the frame: a font height of 40 gives 53
// with a frame and 40 without.
int RectPageLogic::HeightForFont(bool outerFrame, int fontHeight)
{
    return fontHeight + (outerFrame ? fontHeight / 3 : 0);
}

int RectPageLogic::LeadingNumber(const QString &text)
{
    // Nine digits at most, so that widths and heights stay within an int.
    return std::clamp(formfile::parseInt(text), -999999999, 999999999);
}

// ---- corner logic

void RoundPageLogic::Set(int diameter, std::uint8_t flags, int sliderMaximum)
{
    // The slider maximum never drops below 0, which keeps the slider's range valid. It does not
    // limit the diameter, which is stored here as given.
    m_maximum = std::max(0, sliderMaximum);
    m_diameter = diameter;
    m_flags = flags;
}

void RoundPageLogic::SetDiameter(int diameter)
{
    // Keeps the diameter within 16 bits. The slider maximum plays no part, so a typed diameter may
    // exceed it.
    m_diameter = std::clamp(diameter, 0, 0xFFFF);
}

// Packs the boxes into one byte: the low four bits mark rounded corners, the high four mark sides
// without a line, so the side boxes are stored inverted. Corners 0 and 2 rounded give 5; side 3
// unchecked gives 8 in the high half, together 0x85. Square corners with all sides drawn give 0.
std::uint8_t RoundPageLogic::FlagsFrom(const std::array<bool, 4> &corners,
                                       const std::array<bool, 4> &sides)
{
    int corner = 0;
    int noLine = 0;
    for (int i = 0; i < 4; ++i) {
        if (corners[size_t(i)])
            corner |= 1 << i;
        if (!sides[size_t(i)])
            noLine |= 1 << i;
    }
    return std::uint8_t((noLine << 4) | corner);
}

// ---- position page

namespace {

// The text alignments of a static text or text field: right, bottom.
bool alignedRight(const CDrawObj *object)
{
    // A null pointer or an object of another type passes both casts and ends at false, so a new
    // width then moves the right edge.
    if (auto *t = dynamic_cast<const CStrPrntObj *>(object))
        return t->m_data.m_nHAlign == 2;
    if (auto *s = dynamic_cast<const CStaticPrntObj *>(object))
        return s->m_data.m_nHAlign == 2;
    return false;
}

bool alignedBottom(const CDrawObj *object)
{
    if (auto *t = dynamic_cast<const CStrPrntObj *>(object))
        return t->m_data.m_nVAlign == 2;
    if (auto *s = dynamic_cast<const CStaticPrntObj *>(object))
        return s->m_data.m_nVAlign == 2;
    return false;
}

} // namespace

CComnRectPropPage::CComnRectPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 320, QStringLiteral("位置情報"), 2)
{
    auto *grid = new QGridLayout(this);
    const QString labels[] = {QStringLiteral("Left="), QStringLiteral("Top="),
                              QStringLiteral("Right="), QStringLiteral("Bottom="),
                              QStringLiteral("Width"), QStringLiteral("Height")};
    // The index order left, top, right, bottom, width, height is shared with shownFromFields and
    // showFields; the three must change together. Only the first four, the coordinates, get
    // arrows.
    for (int i = 0; i < 6; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setFont(sheet.EditFont());
        m_fields[size_t(i)] = edit;
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        grid->addWidget(edit, i, 1);
        if (i < 4) {
            // Each arrow moves its coordinate by one unit.
            auto *spin = new UpDownButtons(this);
            spin->setObjectName(QStringLiteral("spin%1").arg(i));
            m_spins[size_t(i)] = spin;
            grid->addWidget(spin, i, 2, Qt::AlignLeft);
            connect(spin, &UpDownButtons::stepped, this, [this, i](int direction) {
                // Starts from the fields and not from m_logic, which does not yet know of edits
                // made since the page became active.
                RectPageLogic::Shown s = shownFromFields();
                int *coordinates[] = {&s.left, &s.top, &s.right, &s.bottom};
                *coordinates[i] = std::clamp(*coordinates[i] + direction, -999999999, 999999999);
                RectPageLogic::CoordinatesTyped(&s);
                showFields(s);
            });
        }
        // Qt emits textEdited for user input only, not for setText, so the correction made by
        // showFields does not come back through here.
        connect(edit, &QLineEdit::textEdited, this, [this, i] {
            if (m_updating)
                return;
            RectPageLogic::Shown s = shownFromFields();
            // A typed edge recalculates the size, while a typed size moves an edge. Which edge
            // moves depends on the alignment of the edited object.
            if (i < 4)
                RectPageLogic::CoordinatesTyped(&s);
            else if (i == 4)
                RectPageLogic::WidthTyped(&s, s.width, alignedRight(Values().object));
            else
                RectPageLogic::HeightTyped(&s, s.height, alignedBottom(Values().object));
            showFields(s);
        });
    }
    m_widthButton = new QPushButton(QStringLiteral("幅調整"), this);
    m_heightButton = new QPushButton(QStringLiteral("高さ調整"), this);
    m_characters = new QSpinBox(this);
    // The same limits as in DefaultCharacterCount, so the seeded count always fits the box.
    m_characters->setRange(0, 200);
    m_notes = new QLabel(QStringLiteral("文字数"), this);
    grid->addWidget(m_widthButton, 6, 0);
    grid->addWidget(m_notes, 6, 1);
    grid->addWidget(m_characters, 6, 2);
    grid->addWidget(m_heightButton, 7, 0);
    grid->setRowStretch(8, 1);
    connect(m_widthButton, &QPushButton::clicked, this, [this] { fitWidth(); });
    connect(m_heightButton, &QPushButton::clicked, this, [this] { fitHeight(); });
}

// Reads all six numbers independently, so right after a keystroke the size may not match the
// edges. The caller settles that with one of the Typed helpers before showing the values again.
RectPageLogic::Shown CComnRectPropPage::shownFromFields() const
{
    RectPageLogic::Shown s;
    int *fieldValues[] = {&s.left, &s.top, &s.right, &s.bottom, &s.width, &s.height};
    for (int i = 0; i < 6; ++i)
        *fieldValues[i] = RectPageLogic::LeadingNumber(m_fields[size_t(i)]->text());
    return s;
}

void CComnRectPropPage::showFields(const RectPageLogic::Shown &s)
{
    m_updating = true;
    const int values[] = {s.left, s.top, s.right, s.bottom, s.width, s.height};
    for (int i = 0; i < 6; ++i) {
        const QString text = QString::number(values[i]);
        // Equal text is left alone because setText would move the cursor to the end, which would
        // disturb the user in the field being typed in.
        if (m_fields[size_t(i)]->text() != text)
            m_fields[size_t(i)]->setText(text);
    }
    m_updating = false;
}

namespace {

// Falls back to 10 for anything but a text field, without an engine, or when the field has no
// rows. Otherwise the first row decides: an empty value gives 0 and one of 500 characters gives
// 200.
int DefaultCharacterCount(const CShowCtrl *engine, const CDrawObj *object)
{
    constexpr int kDefaultCount = 10;
    const auto *field = dynamic_cast<const CStrPrntObj *>(object);
    if (!field || !engine)
        return kDefaultCount;
    // A text field starts from the length of the value it shows first.
    const RowVector<STR_ITEM> &rows = ShownRows(engine->m_rowValues, *field);
    if (rows.empty())
        return kDefaultCount;
    return std::clamp(int(rows.front().strValue.size()), 0, 200);
}

} // namespace

// Reads the view offsets from the sheet's values, so these must be filled before seeding. An
// object without a print rectangle starts from all zeros.
void CComnRectPropPage::Seed(CDrawObj *object)
{
    const RECT *print = PrintRectOf(object);
    m_logic.Set(print ? *print : RECT{}, Values().viewOffsetX, Values().viewOffsetY,
                DefaultCharacterCount(Values().engine, object));
}

void CComnRectPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // The fitting controls appear for text fields only, since fitWidth and fitHeight work on that
    // type alone. Without an edited object they are hidden too.
    const bool textField = Values().object && Values().object->m_nPrintType == kPrintText;
    m_widthButton->setVisible(textField);
    m_heightButton->setVisible(textField);
    m_characters->setVisible(textField);
    m_notes->setVisible(textField);
    m_characters->setValue(m_logic.Characters());
    // Refills the fields from the logic on every activation; edits survive a change of page
    // because OnKillActive has stored them.
    showFields(m_logic.Show());
}

// Apply takes the rectangle from the logic, so this step has to run before it. It never holds the
// user on the page, as LeadingNumber always yields a number within its limits.
bool CComnRectPropPage::OnKillActive()
{
    m_logic.Read(shownFromFields());
    return true;
}

void CComnRectPropPage::fitWidth()
{
    auto *text = dynamic_cast<CStrPrntObj *>(Values().object);
    CShowCtrl *engine = Values().engine;
    if (!text || !engine)
        return;
    const CFont *font = text->m_data.m_pFont.get();
    // Without a design view the sample stays 0, and the width then shrinks to the frame allowance,
    // or to 0 without a frame.
    double sample = 0;
    if (DesignHost *view = engine->DesignView()) {
        sample = view->MeasureScreenText(
            font, QStringLiteral("ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ")).width();
    }
    const int fontHeight = CShowCtrl::FontHeightOf(font);
    // The new width goes into the fields only, where the user can still change it; the logic
    // receives it on leaving the page.
    RectPageLogic::Shown s = shownFromFields();
    RectPageLogic::WidthTyped(&s,
                              RectPageLogic::WidthForCharacters(
                                  m_characters->value(), sample,
                                  text->m_data.m_nFrameKind == 1, fontHeight),
                              alignedRight(text));
    showFields(s);
}

// Needs no engine, unlike fitWidth, because the height follows from the font alone and no sample
// text is measured.
void CComnRectPropPage::fitHeight()
{
    auto *text = dynamic_cast<CStrPrntObj *>(Values().object);
    if (!text)
        return;
    const int fontHeight = CShowCtrl::FontHeightOf(text->m_data.m_pFont.get());
    RectPageLogic::Shown s = shownFromFields();
    RectPageLogic::HeightTyped(&s,
                               RectPageLogic::HeightForFont(text->m_data.m_nFrameKind == 1,
                                                            fontHeight),
                               alignedBottom(text));
    showFields(s);
}

void CComnRectPropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    // The rectangle follows the display type chosen on the display page.
    const RECT r = ShiftRectBySection(*engine, m_logic.Rect(), Values().objectDispType,
                                      Values().chosenDispType);
    ApplyPositionToSelection(*engine, r.left, r.top, r.right, r.bottom);
}

// ---- corner page

namespace {

// The live sample: the frame with the chosen corners rounded and only the
// sides that carry a line.
class RoundSample : public QWidget {
public:
    // Keeps a reference to the page's logic, not a copy, so after a change the page only has to
    // call update().
    explicit RoundSample(const RoundPageLogic &logic, QWidget *parent)
        : QWidget(parent), m_logic(logic)
    {
        setMinimumSize(120, 80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Drawn as the form draws a rounded frame: in 0.1 mm on a 96 dpi
        // screen, so that the diameter shows at its size on the form.
        constexpr double kSampleDpi = 96.0;
        // 96 pixels make one inch, or 254 tenths of a millimetre; fractions are cut off, so 120
        // pixels become 317.
        const auto tenths = [&](int pixels) { return int(pixels * 254 / kSampleDpi); };
        platform::PainterDC context(&painter, kSampleDpi, kSampleDpi);
        CFDC dc;
        dc.AttachDC(&context);
        // In this mapping mode y grows upwards from the origin at the top, so everything inside
        // the widget has a negative y. That is why bottom is negated below and the top margin is
        // passed as -margin.
        dc.SetMapMode(MM_LOMETRIC);
        const int margin = tenths(4);
        const int right = tenths(width()) - margin;
        const int bottom = -(tenths(height()) - margin);
        // Limits the diameter to the shorter side for drawing only; the logic keeps its own value.
        // At 120 x 80 pixels the margin is 10, right is 307 and bottom is -201, so the limit is
        // min(297, 191) = 191. The minimum size set in the constructor keeps this limit above 0,
        // as std::clamp requires.
        const int diameter =
            std::clamp(m_logic.Diameter(), 0, std::min(right - margin, -bottom - margin));
        DrawStyledRuleLine(&dc, margin, -margin, right, bottom, diameter, 0, 0,
                           BYTE(m_logic.Flags()));
        // The context is a local of this function, so dc lets go of it before either is destroyed.
        dc.DetachDC();
    }

private:
    const RoundPageLogic &m_logic;
};

} // namespace

CComnRoundPropPage::CComnRoundPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 334, QStringLiteral("角丸め"), 3)
{
    auto *grid = new QGridLayout(this);
    const QString corners[] = {QStringLiteral("左上"), QStringLiteral("右上"),
                               QStringLiteral("右下"), QStringLiteral("左下")};
    const QString sides[] = {QStringLiteral("線上側"), QStringLiteral("線右側"),
                             QStringLiteral("線下側"), QStringLiteral("線左側")};
    // Each row's index is the bit number used by FlagsFrom, so the order of the labels must not
    // change: corners run clockwise from the upper left, sides clockwise from the top.
    for (int i = 0; i < 4; ++i) {
        m_corners[size_t(i)] = new QCheckBox(corners[i], this);
        m_sides[size_t(i)] = new QCheckBox(sides[i], this);
        grid->addWidget(m_corners[size_t(i)], i, 0);
        grid->addWidget(m_sides[size_t(i)], i, 1);
        // QCheckBox emits clicked for user actions but not for setChecked, so OnSetActive can fill
        // the boxes one after another without readChecks storing a half-filled state.
        for (QCheckBox *box : {m_corners[size_t(i)], m_sides[size_t(i)]})
            connect(box, &QCheckBox::clicked, this, [this] { readChecks(); });
    }
    m_diameter = new QLineEdit(this);
    m_diameter->setFont(sheet.EditFont());
    m_slider = new QSlider(Qt::Horizontal, this);
    m_sample = new RoundSample(m_logic, this);
    grid->addWidget(new QLabel(QStringLiteral("直径"), this), 4, 0);
    grid->addWidget(m_diameter, 4, 1);
    grid->addWidget(m_slider, 5, 0, 1, 2);
    grid->addWidget(m_sample, 0, 2, 6, 1);
    connect(m_diameter, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_updating)
            return;
        // The limit applies to the stored value only; the typed text stays as it is, so the user
        // can go on typing.
        m_logic.SetDiameter(RectPageLogic::LeadingNumber(text));
        m_updating = true;
        // Qt cuts the value to the slider's range. With a maximum of 300, typing 500 moves the
        // slider to 300 while the logic keeps 500, because the flag stops the slider's handler
        // from writing 300 back.
        m_slider->setValue(m_logic.Diameter());
        m_updating = false;
        m_sample->update();
    });
    // Unlike textEdited, valueChanged also fires when the code moves the slider, so the flag check
    // is essential here.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_updating)
            return;
        m_logic.SetDiameter(value);
        m_updating = true;
        m_diameter->setText(QString::number(value));
        m_updating = false;
        m_sample->update();
    });
}

// Collects all eight boxes at once, whichever was clicked. The test for the side boxes uses
// isHidden, which reports only an explicit hide; isVisible would also be false whenever the page
// itself is not showing.
void CComnRoundPropPage::readChecks()
{
    std::array<bool, 4> corners{};
    std::array<bool, 4> sides{};
    for (int i = 0; i < 4; ++i) {
        corners[size_t(i)] = m_corners[size_t(i)]->isChecked();
        sides[size_t(i)] = m_sides[size_t(i)]->isChecked();
    }
    // Hidden side boxes (images) keep the stored sides.
    const bool sidesShown = !m_sides[0]->isHidden();
    std::uint8_t flags = RoundPageLogic::FlagsFrom(corners, sides);
    // Takes the corners from the boxes and the sides from the logic: stored flags 0x85 with
    // corners 0 and 1 checked become 0x83.
    if (!sidesShown)
        flags = std::uint8_t((flags & 0x0F) | (m_logic.Flags() & 0xF0));
    m_logic.SetFlags(flags);
    m_sample->update();
}

// Picks the source of diameter, flags and slider maximum by the object's type. A line object is
// bounded by the height of its rectangle, taken as an absolute value because top lies above bottom
// in upward coordinates. An object of any other type leaves the logic as it was.
void CComnRoundPropPage::Seed(CDrawObj *object)
{
    if (auto *line = dynamic_cast<CLinePrntObj *>(object)) {
        const RECT &r = line->m_data.m_rcPrint;
        m_logic.Set(line->m_data.m_nCornerSize, std::uint8_t(line->m_data.m_nCornerFlags),
                    std::abs(r.top - r.bottom));
    } else if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
        // A table's corners are bounded by its title height.
        m_logic.Set(table->s.round, std::uint8_t(table->s.roundLetters), table->s.TytlHi);
    } else if (auto *cross = dynamic_cast<CClossTblObj *>(object)) {
        // So are a cross table's.
        const CrossStyle style = CrossStyleOf(cross->s);
        m_logic.Set(style.round, std::uint8_t(style.roundFlags), cross->s.TytlHi);
    } else if (auto *image = dynamic_cast<CBitmapPrntObj *>(object)) {
        // An image is bounded by its shorter side: 300 wide and 200 high gives a maximum of 200.
        const RECT &r = image->m_data.m_rcPrint;
        m_logic.Set(image->m_data.m_nCornerSize, std::uint8_t(image->m_data.m_nCornerFlags),
                    std::min(std::abs(r.right - r.left), std::abs(r.top - r.bottom)));
    }
}

void CComnRoundPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_updating = true;
    // The range must be set before the value, or Qt would cut the diameter to the previous range.
    // Both calls can fire valueChanged, which the flag set above silences.
    m_slider->setRange(0, m_logic.SliderMaximum());
    m_slider->setValue(m_logic.Diameter());
    m_diameter->setText(QString::number(m_logic.Diameter()));
    // Images offer no side lines. Hiding their boxes is also what tells readChecks to keep the
    // stored side bits.
    const bool image = Values().object && Values().object->m_nObjectKind == kKindBitmap;
    for (int i = 0; i < 4; ++i) {
        m_corners[size_t(i)]->setChecked(m_logic.CornerRounded(i));
        m_sides[size_t(i)]->setChecked(m_logic.SideDrawn(i));
        m_sides[size_t(i)]->setVisible(!image);
    }
    m_updating = false;
    m_sample->update();
}

// Only the boxes are read again; the diameter is already in the logic, put there by the edit and
// slider handlers.
bool CComnRoundPropPage::OnKillActive()
{
    readChecks();
    return true;
}

void CComnRoundPropPage::Apply()
{
    if (CShowCtrl *engine = Values().engine)
        ApplyTwoPropsToSelection(*engine, m_logic.Diameter(), m_logic.Flags());
}

CPropPage *MakeRectPage(CEditPropSheet &sheet)
{
    return new CComnRectPropPage(sheet);
}

CPropPage *MakeRoundPage(CEditPropSheet &sheet)
{
    return new CComnRoundPropPage(sheet);
}

// Replaces the logic's values without touching the controls, which pick them up at the next
// OnSetActive.
void SetRectPageData(CComnRectPropPage &page, int left, int top, int right, int bottom,
                     int offsetX, int offsetY, int characters)
{
    page.Logic().Set(RECT{left, top, right, bottom}, offsetX, offsetY, characters);
}

// The 16-bit parameter already lies within the range SetDiameter enforces, so Set can store it as
// it comes.
void SetRoundPageData(CComnRoundPropPage &page, std::uint16_t diameter, std::uint8_t flags,
                      int sliderMaximum)
{
    page.Logic().Set(diameter, flags, sliderMaximum);
}
