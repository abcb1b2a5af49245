/*
 * Holds the fixed table of picture buttons, works out the toolbar's state from plain numbers and
 * paints the button pictures. The state functions touch no widget: they return a number, text or
 * flags, and the caller applies them. A picture is built in two layers, a rounded face and then a
 * glyph chosen by command id. A button does no drawing of its own beyond copying the pixmap that
 * fits its state, so it stays blank until it has been given its pictures.
 */
#include "control/window/toolbar.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace toolbar {

namespace {

// The close button's place is set when the toolbar is laid out (x = 0 here).
constexpr std::array<ButtonSpec, 12> kButtons{{
    {kInfo, u"バージョン情報", 3, 3, 103, 29, true},
    {kMargin, u"マージン", 106, 3, 185, 29, true},
    {kSavePdf, u"PDF", 188, 3, 214, 29, false},
    {kOutput, u"出力", 217, 3, 243, 29, true},
    {kPrint, u"印刷", 248, 3, 273, 29, true},
    {kZoomIn, u"拡大", 463, 3, 488, 29, true},
    {kZoomOut, u"縮小", 491, 3, 516, 29, true},
    {kFitHeight, u"縦高さに合わせる", 519, 3, 544, 29, true},
    {kFitWidth, u"横幅に合わせる", 547, 3, 572, 29, true},
    {kNextReport, u"次ﾚﾎﾟｰﾄ", 580, 3, 647, 29, false},
    {kPreviousReport, u"前ﾚﾎﾟｰﾄ", 650, 3, 717, 29, false},
    {kQuit, u"終了", 0, 3, 26, 29, false},
}};

} // namespace

// The span views a table with static lifetime, so it and pointers into it stay valid for the whole
// run.
std::span<const ButtonSpec> Buttons()
{
    return kButtons;
}

// Null for an id without a picture button, such as kPageBar or kNextPage, so the result needs a
// check before use.
const ButtonSpec *FindButton(int id)
{
    for (const ButtonSpec &spec : Buttons()) {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

// A width of 800 gives 759. A width of 762 gives 721, which is under the limit of 722, so the
// fixed place 737 is used instead.
int CloseButtonX(int clientWidth)
{
    // Never over the report buttons, which end at 717.
    const int x = clientWidth - 41;
    return x < 722 ? 737 : x;
}

// The spaces go first, then the count, as the numbers grow: page 10000 of 12000 reads
// "10000/12000", page 10001 reads "10001".
QString PageCounterText(int page, int count)
{
    if (count < 1000)
        return QStringLiteral("%1 / %2").arg(page).arg(count);
    if (page <= 10000)
        return QStringLiteral("%1/%2").arg(page).arg(count);
    return QString::number(page);
}

int PageBarTarget(BarMove move, int page, int count, int thumb)
{
    // Without pages the answer is still 1. Leaving early also keeps qBound below from getting an
    // upper limit under its lower one.
    if (count < 1)
        return 1;
    // Integer division: 250 pages give a step of 2, and anything under 200 gives 1. Without the
    // minimum, a page move in a run of under 100 pages would go nowhere.
    const int step = qMax(1, count / 100);
    int target = page;
    switch (move) {
    case BarMove::LineBack: target = page - 1; break;
    case BarMove::LineOn: target = page + 1; break;
    case BarMove::PageBack: target = page - step; break;
    case BarMove::PageOn: target = page + step; break;
    case BarMove::Thumb: target = thumb; break;
    case BarMove::Top: target = 1; break;
    case BarMove::Bottom: target = count; break;
    }
    // Moves may overshoot above and are cut here: PageOn from 249 of 250 aims at 251 and lands on
    // 250.
    return qBound(1, target, count);
}

// Steps run from 0, where only zooming in is possible, to 7, where only zooming out is. Between
// them both are enabled.
std::optional<std::pair<bool, bool>> ZoomButtonsEnabled(int step)
{
    if (step < 0)
        return std::nullopt;
    return std::pair<bool, bool>(step < 7, step > 0);
}

// With 3 reports, current 1 enables only next, 2 enables both and 3 only previous. One report or
// none leaves all the flags false.
ReportButtons ReportButtonsFor(int count, int current)
{
    ReportButtons state;
    if (count <= 1)
        return state;
    state.shown = true;
    state.previousEnabled = current > 1;
    state.nextEnabled = current < count;
    return state;
}

namespace {

// A glyph per command, drawn in a 24 x 24 box.
void drawGlyph(QPainter &p, int id, const QColor &ink)
{
    // The painter arrives with the face's pen and brush still set. Both are replaced, or the
    // shapes would be filled with the face colour.
    QPen pen(ink, 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (id) {
    case kZoomIn:
    case kZoomOut:
        p.drawEllipse(QRectF(4, 4, 12, 12));
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        // The upright stroke turns the minus sign shared by both zoom glyphs into a plus.
        if (id == kZoomIn)
            p.drawLine(QPointF(10, 7), QPointF(10, 13));
        break;
    case kFitHeight:
        p.drawRect(QRectF(7, 3, 10, 18));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        break;
    case kFitWidth:
        p.drawRect(QRectF(3, 7, 18, 10));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case kPrint:
        p.drawRect(QRectF(4, 10, 16, 8));
        p.drawRect(QRectF(7, 4, 10, 6));
        p.drawLine(QPointF(7, 15), QPointF(17, 15));
        break;
    case kOutput:
        p.drawRect(QRectF(5, 3, 12, 17));
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 9), QPointF(21, 12));
        p.drawLine(QPointF(18, 15), QPointF(21, 12));
        break;
    case kSavePdf:
        p.drawRect(QRectF(5, 3, 14, 18));
        p.drawLine(QPointF(8, 9), QPointF(16, 9));
        p.drawLine(QPointF(8, 13), QPointF(16, 13));
        break;
    case kQuit:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case kNextReport:
    case kPreviousReport: {
        QPainterPath arrow;
        const bool next = id == kNextReport;
        // The two arrows mirror each other about x = 12, the middle of the box. The path is left
        // open, so it draws as a chevron and not a triangle.
        arrow.moveTo(next ? 6 : 18, 5);
        arrow.lineTo(next ? 18 : 6, 12);
        arrow.lineTo(next ? 6 : 18, 19);
        p.drawPath(arrow);
        break;
    }
    default:
        // Info and margins: a page with a corner.
        p.drawRect(QRectF(5, 4, 14, 16));
        p.drawLine(QPointF(8, 9), QPointF(16, 9));
        break;
    }
}

} // namespace

// State 1 is pressed, 2 is disabled and any other value normal. Pressed changes the face colour
// and shifts the glyph; disabled changes only the ink.
QPixmap ButtonPicture(int id, QSize size, int state)
{
    QPixmap picture(size);
    // A new pixmap has undefined contents, and the rounded face does not cover its corners.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp
    // under antialiasing.
    const QRectF face(0.5, 0.5, size.width() - 1, size.height() - 1);
    const QColor fill = state == 1 ? QColor(170, 195, 230) : QColor(240, 246, 255);
    p.setPen(QColor(120, 140, 170));
    p.setBrush(fill);
    p.drawRoundedRect(face, 3, 3);
    const QColor ink = state == 2 ? QColor(160, 160, 160) : QColor(30, 50, 90);
    // The glyph sits at the left of wide buttons, centred in narrow ones.
    const int boxX = size.width() > 40 ? 2 : (size.width() - 24) / 2;
    // Moves the origin to the glyph box's corner, so the glyph code can use fixed coordinates. A
    // 26 x 26 button gets an offset of (1, 1), or (2, 2) when pressed.
    p.translate(boxX + (state == 1 ? 1 : 0), (size.height() - 24) / 2 + (state == 1 ? 1 : 0));
    drawGlyph(p, id, ink);
    return picture;
}

} // namespace toolbar

CBitmapButtonX::CBitmapButtonX(int id, const QString &caption, const QRect &rect,
                               QWidget *parent)
    : QAbstractButton(parent), m_id(id)
{
    setGeometry(rect);
    // The Tab key reaches the button, but a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The caption is never drawn: it is what the tooltip says.
    if (!caption.isEmpty())
        setToolTip(caption);
    setAccessibleName(caption);
}

void CBitmapButtonX::SetPictures(const QPixmap &normal, const QPixmap &pressed,
                                 const QPixmap &disabled)
{
    // Missing pictures are replaced here, so painting needs no null check of its own.
    m_normal = normal;
    m_pressed = pressed.isNull() ? normal : pressed;
    m_disabled = disabled.isNull() ? normal : disabled;
    update();
}

void CBitmapButtonX::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Disabled is tested first and wins over pressed. The picture is drawn unscaled, so it should
    // have the button's size.
    const QPixmap &picture = !isEnabled() ? m_disabled : isDown() ? m_pressed : m_normal;
    p.drawPixmap(0, 0, picture);
}
