/*
 * Converts stored sticker layout values into what two dialogs show, and back. StickerTypeLogic
 * works on integers: LoadSettings fills it, edits and spins apply the rules for a single column or
 * sticker, and Check is meant to pass before GetSettings is used. The same shifts must go to all
 * three calls, because they are added on load and taken off again on return. DisplayAreaLogic
 * keeps its fields as text, so a blank field stays blank, and turns them into numbers in Check and
 * GetSettings.
 */
#include "ui/run/stickerlogic.h"

#include "engine/model/formdocument.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rundialogs {

namespace {

// The limits are long long so that a difference of two ints can be compared before it is narrowed.
constexpr long long kShortMin = std::numeric_limits<std::int16_t>::min();
constexpr long long kShortMax = std::numeric_limits<std::int16_t>::max();

bool FitsShort(long long v) { return v >= kShortMin && v <= kShortMax; }

}  // namespace

// Only remembers the values; the shown fields change later, when an edit or a spin leaves one row
// and one column.
void StickerTypeLogic::SetSingleStickerDefaults(int hstart, int vstart, int width, int height)
{
    m_defHStart = hstart;
    m_defVStart = vstart;
    m_defWidth = width;
    m_defHeight = height;
}

void StickerTypeLogic::LoadSettings(const LayoutSettings &layout, int xshift, int yshift)
{
    m_columns = layout.m_nStickerCols;
    m_rows = layout.m_nStickerRows;
    m_width = layout.m_nStickerWidth;
    // The form stores the height negative: a stored -5000 is shown as 5000, and GetSettings turns
    // the sign back.
    m_height = -layout.m_nStickerHeight;
    m_hstart = layout.m_nStickerStartX + xshift;
    m_vstart = layout.m_nStickerStartY + yshift;
    m_direction = layout.m_nStickerOrder;
    if (m_columns <= 1)
        m_direction = 0;
}

// Overwrites size and start, including typed ones, as soon as both counts are 1. Going from 2
// columns to 1 with 1 row fills the defaults in; with 3 rows nothing changes.
void StickerTypeLogic::FillDefaultsForOne()
{
    if (m_rows == 1 && m_columns == 1) {
        m_width = m_defWidth;
        m_height = m_defHeight;
        m_hstart = m_defHStart;
        m_vstart = m_defVStart;
    }
}

void StickerTypeLogic::ColumnsChanged()
{
    FillDefaultsForOne();
    // One column prints only one way.
    if (m_columns <= 1)
        m_direction = 0;
}

void StickerTypeLogic::RowsChanged() { FillDefaultsForOne(); }

void StickerTypeLogic::EditColumns(int columns)
{
    m_columns = columns;
    ColumnsChanged();
}

void StickerTypeLogic::EditRows(int rows)
{
    m_rows = rows;
    RowsChanged();
}

// From 1 column a step of -1 gives 0, which is raised to 1. ColumnsChanged still runs then, so
// with one row the defaults are filled in again.
void StickerTypeLogic::SpinColumns(int step)
{
    m_columns = std::max(1, m_columns + step);
    ColumnsChanged();
}

void StickerTypeLogic::SpinRows(int step)
{
    m_rows = std::max(1, m_rows + step);
    RowsChanged();
}

// The order of the tests decides which field is reported when several are wrong.
Refusal StickerTypeLogic::Check(int xshift, int yshift) const
{
    if (m_columns < 1)
        return {Columns, QStringLiteral("列数は１以上に設定してください。")};
    if (m_rows < 1)
        return {Rows, QStringLiteral("行数は１以上に設定してください。")};
    if (m_height < 1)
        return {Height, QStringLiteral("高さは１以上に設定してください。")};
    if (m_width < 1)
        return {Width, QStringLiteral("幅は１以上に設定してください。")};
    // The counts and starts live in 16-bit fields: a larger value would be
    // stored wrapped round, so it is refused instead.
    if (m_columns > kShortMax)
        return {Columns, QStringLiteral("列数は１から%1の間で設定してください。").arg(kShortMax)};
    if (m_rows > kShortMax)
        return {Rows, QStringLiteral("行数は１から%1の間で設定してください。").arg(kShortMax)};
    // The stored value has to fit, not the shown one, so the shift comes off first and the message
    // limits are moved by it. With a shift of 100, 32867 passes as 32767 and 32868 is refused.
    if (!FitsShort(static_cast<long long>(m_hstart) - xshift))
        return {HStart, QStringLiteral("横開始位置は%1から%2の間で設定してください。")
                            .arg(kShortMin + xshift).arg(kShortMax + xshift)};
    if (!FitsShort(static_cast<long long>(m_vstart) - yshift))
        return {VStart, QStringLiteral("縦開始位置は%1から%2の間で設定してください。")
                            .arg(kShortMin + yshift).arg(kShortMax + yshift)};
    return {};
}

StickerSheet StickerTypeLogic::GetSettings(int xshift, int yshift) const
{
    StickerSheet s;
    s.columns = m_columns;
    s.rows = m_rows;
    s.width = m_width;
    s.height = -m_height;
    s.hstart = m_hstart - xshift;
    s.vstart = m_vstart - yshift;
    // The direction is -1 until something sets it, and is then handed back as row by row.
    s.order = m_direction < 0 ? 0 : m_direction;
    return s;
}

// ---------------------------------------------------------------- display area

int DisplayAreaLogic::TextValue(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are ignored. Text such as "12.5" or a number too large for int fails to
    // convert and counts as 0.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// The sticker's values are kept in stored form, height still negative, for FillDefaults to use
// later.
void DisplayAreaLogic::Load(const PaperSettings &paper, const LayoutSettings &layout)
{
    m_stickerWidth = layout.m_nStickerWidth;
    m_stickerHeight = layout.m_nStickerHeight;
    m_stickerHStart = layout.m_nStickerStartX;
    m_stickerVStart = layout.m_nStickerStartY;
    m_hstart.clear();
    m_vstart.clear();
    m_width.clear();
    m_height.clear();
    m_corner.clear();
    m_shape = 0;
    // A zero width or height means no area is stored, so the fields stay blank and the shape stays
    // 0.
    if (paper.m_nLabelWidth != 0 && paper.m_nLabelHeight != 0) {
        m_hstart = QString::number(paper.m_nLabelLeft);
        m_vstart = QString::number(paper.m_nLabelTop);
        m_width = QString::number(paper.m_nLabelWidth);
        m_height = QString::number(paper.m_nLabelHeight);
        m_shape = paper.m_nLabelShape;
        if (paper.m_nLabelCorner != 0)
            m_corner = QString::number(paper.m_nLabelCorner);
    }
}

void DisplayAreaLogic::FillDefaults()
{
    // Sticker values are in 0.01 mm, the display area in 0.1 mm; the area
    // sits 5 mm in from the sticker's corner and 1 mm short of its size.
    m_height = QString::number(-m_stickerHeight / 10 - 10);
    // Division drops the remainder: a width of 8005 gives 800 - 10 = 790. A stored height of -5000
    // gives 490, and a start of 300 gives 80. Shape and corner are left alone.
    m_width = QString::number(m_stickerWidth / 10 - 10);
    m_hstart = QString::number(m_stickerHStart / 10 + 50);
    m_vstart = QString::number(m_stickerVStart / 10 + 50);
}

void DisplayAreaLogic::ClearAll()
{
    m_hstart.clear();
    m_vstart.clear();
    m_width.clear();
    m_height.clear();
    m_corner.clear();
    m_shape = 0;
}

void DisplayAreaLogic::ChooseShape(int shape)
{
    m_shape = shape;
    // Only a blank corner gets the default of 10 mm, so a typed size survives switching between
    // shapes.
    if (shape == 2 && m_corner.isEmpty())
        m_corner = QStringLiteral("100");
}

Refusal DisplayAreaLogic::Check() const
{
    const auto range = [](const char *name) {
        return QStringLiteral("%1は%2から%3の間で設定してください。")
            .arg(QString::fromUtf8(name)).arg(kShortMin).arg(kShortMax);
    };
    if (!FitsShort(TextValue(m_hstart)))
        return {HStart, range("横開始位置")};
    if (!FitsShort(TextValue(m_vstart)))
        return {VStart, range("縦開始位置")};
    if (!FitsShort(TextValue(m_corner)))
        return {Corner, range("角丸の大きさ")};
    return {};
}

// Blank texts become 0, so after ClearAll the result has width and height 0, which Load reads as
// no area.
DisplayArea DisplayAreaLogic::GetSettings() const
{
    DisplayArea a;
    a.left = TextValue(m_hstart);
    a.top = TextValue(m_vstart);
    a.height = TextValue(m_height);
    a.width = TextValue(m_width);
    a.shape = m_shape;
    a.corner = TextValue(m_corner);
    return a;
}

}  // namespace rundialogs
