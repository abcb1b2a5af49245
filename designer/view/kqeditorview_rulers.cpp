// CKQEditorView: the rulers' side of the canvas: the layout values they show
// (0.01 mm from the ruler's zero point, growing to the right and downward),
// the page geometry sent after each paint, the marker drags applied through
// the engine and the ruler origin.

#include "designer/view/kqeditorview.h"

#include "designer/view/rulerbar.h"
#include "engine/edit/layoutbands.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"

#include <QScrollBar>

#include <cstdlib>

namespace designer {

// Either pointer may be null, and the loop then skips that ruler. The rulers pull their snap data
// through snapSource when they need it, so they see the view's current grid and origin, and they
// report drags back by signal. Connecting adds to what is already connected: pass the same ruler
// twice and each drag would be applied twice.
void CKQEditorView::setRulers(CRulerBar *horizontal, CRulerBar *vertical)
{
    m_rulerH = horizontal;
    m_rulerV = vertical;
    for (CRulerBar *ruler : {m_rulerH, m_rulerV}) {
        if (!ruler)
            continue;
        ruler->snapSource = [this] { return rulerSnap(); };
        connect(ruler, &CRulerBar::markerMoved, this, &CKQEditorView::ApplyRulerDrag);
        connect(ruler, &CRulerBar::guideLine, this, &CKQEditorView::setGuideLine);
        connect(ruler, &CRulerBar::statusText, this, &CKQEditorView::positionText);
    }
}

int CKQEditorView::rulerMode() const
{
    if (!formLoaded())
        return 0;
    const int code = m_engine.Editor().GetContextCode();
    // Fold marks get the rulers only where the context asks for nothing else; any other context
    // code wins over the fold count.
    if (code == 0 && m_engine.m_doc.paper.m_nFoldCount != 0)
        return 9;
    return code;
}

// Clears the old origin first, so a form without labels doesn't inherit the last one. The paper
// edge setting wins over the label offset. In tenths of a millimetre, a label left of 30 gives an
// x origin of 50 - 30 = 20.
void CKQEditorView::UpdateRulerOrigin()
{
    m_rulerOriginOn = false;
    m_rulerOrigin = QPoint();
    if (m_settings.rulersFromPaperEdge) {
        m_rulerOriginOn = true;
        m_rulerOrigin = QPoint(50, 50);
    } else if (formLoaded() && m_engine.Editor().GetContextCode() == 1) {
        const PaperSettings &p = m_engine.m_doc.paper;
        if (p.m_nLabelWidth != 0 || p.m_nLabelHeight != 0) {
            m_rulerOriginOn = true;
            m_rulerOrigin = QPoint(50 - p.m_nLabelLeft, 50 - p.m_nLabelTop);
        }
    }
}

// Values go to the rulers before SetMode, and both rulers must exist or nothing is sent, not even
// the mode.
void CKQEditorView::UpdateRulers(int mode)
{
    if (!m_rulerH || !m_rulerV)
        return;
    const FormDocument &doc = m_engine.m_doc;
    const LayoutSettings &l = doc.layout;
    const QPoint origin = rulerOrigin();
    // The origin is in tenths of a millimetre, the layout in hundredths: 50 becomes 500.
    const int ox = origin.x() * 10;
    const int oy = origin.y() * 10;
    auto both = [&](auto apply) {
        apply(*m_rulerH);
        apply(*m_rulerV);
    };
    switch (mode) {
    case 1: {
        const int sx = l.m_nStickerStartX + ox;
        const int sy = l.m_nStickerStartY + oy;
        const int ex = l.m_nStickerStartX + l.m_nStickerWidth + ox;
        // The height runs down the sheet whatever sign a form stored it with.
        const int ey = l.m_nStickerStartY + std::abs(l.m_nStickerHeight) + oy;
        both([&](CRulerBar &r) {
            r.SetStartValues(sx, sy);
            r.SetEndValues(ex, ey);
        });
        break;
    }
    case 2: {
        using namespace ladder;
        const auto &v = l.m_nLadderValues;
        // Ladder heights grow upward and ruler values downward, hence the subtraction: an edge
        // stored as -3000 with oy 500 shows at 3500. The two x values keep their sign.
        const std::array<int, 8> values{v[kPaperLeft] + ox,         v[kPaperRight] + ox,
                                        oy - v[kReportHeaderEdge],  oy - v[kDetailTop],
                                        oy - v[kDetailBottom],      oy - v[kDetailLowerLimit],
                                        oy - v[kFooterTop],         oy - v[kReportFooterHeight]};
        // Each group takes two neighbouring slots, header bottom then footer top. Twelve slots
        // hold six groups, so kMaxGroups must not exceed six.
        std::array<int, 12> groups{};
        int count = 0;
        for (const auto &group : l.m_ladderGroups) {
            if (count == RulerModel::kMaxGroups)
                break;
            groups[size_t(2 * count)] = oy - group->m_nHeaderBottom;
            groups[size_t(2 * count + 1)] = oy - group->m_nFooterTop;
            ++count;
        }
        both([&](CRulerBar &r) {
            r.SetLadderValues(values);
            r.SetGroupValues(groups, count);
        });
        break;
    }
    case 4:
        m_rulerH->SetCrossValues(l.m_nCrossWidth + ox, doc.m_pCrossTables[1] != nullptr,
                                 l.m_nCrossSubWidth + ox);
        break;
    case 9: {
        const PaperSettings &p = doc.paper;
        both([&](CRulerBar &r) {
            // Fold values are in tenths here, unlike the layout's: a margin of 100 with ox 500
            // gives 1500.
            r.SetStartValues(p.m_nFoldMargin * 10 + ox, oy);
            r.SetEndValues(p.m_nFoldPitch * 10 + ox, oy);
        });
        break;
    }
    default: break;
    }
    // Keeps the mode asked for, even when the rulers are told 0 below.
    m_rulerModeShown = mode;
    // Several pages per sheet are marked only on the first page's display.
    const int shown = mode == 9 && m_pageDisplayMode != 1 ? 0 : mode;
    m_rulerH->SetMode(shown, m_pageDisplayMode);
    m_rulerV->SetMode(shown, m_pageDisplayMode);
    // The report footer's page shows from the canvas's corner.
    if (mode == 2 && m_pageDisplayMode == 4) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
}

void CKQEditorView::ApplyRulerDrag(int code, int value, int keyFlags)
{
    if (!formLoaded())
        return;
    EndInPlaceEdit();
    const QPoint origin = rulerOrigin();
    // The horizontal markers carry the x offset, the others the y offset.
    const bool horizontal = code == 101 || code == 102 || code == 201 || code == 202
        || code == 302 || code == 303;
    // Takes back the offset UpdateRulers added: 3500 with an origin of 50 becomes 3000. The y
    // direction is not turned round here.
    const int given = value - (horizontal ? origin.x() : origin.y()) * 10;
    LayoutBands bands(m_engine.Editor(), m_engine.m_doc);
    bands.SetGridSnapping(m_snapToGrid);
    // Negative flags mean the caller has no key state, so Ctrl is read now.
    if (keyFlags < 0)
        keyFlags = Modifiers().ctrl ? kModCtrl : 0;
    const int result = bands.ApplyRulerValue(code, given, 1, keyFlags);
    // The bands may settle on another value than the one dragged to; on a ladder form the markers
    // are then sent again to match.
    if (result != given && m_engine.m_doc.layout.m_nSheetType == 2)
        UpdateRulers(2);
    m_engine.SetFormChanged();
    viewport()->update();
    changed();
    emit commandStateChanged();
}

// Until every check has passed the result stays a default geometry; valid is set last.
RulerGeometry CKQEditorView::ComputeRulerGeometry() const
{
    RulerGeometry g;
    if (!formLoaded())
        return g;
    const QSize paper = FormPaperSize(m_engine);
    if (paper.width() <= 0 || paper.height() <= 0)
        return g;
    const int left = m_printable.left;
    const int top = m_printable.top;
    // Form y grows upward. A 2100 by 2970 paper with left and top 50 has its corners at (-50, 50)
    // and (2050, -2920).
    const QPoint topLeft = formToClient(QPoint(-left, top));
    const QPoint bottomRight = formToClient(QPoint(paper.width() - left, top - paper.height()));
    g.paperWidth = bottomRight.x() - topLeft.x();
    g.paperHeight = bottomRight.y() - topLeft.y();
    if (g.paperWidth <= 0 || g.paperHeight <= 0)
        return RulerGeometry{};
    // A centimetre is 100 form units: 2100 units over 840 pixels give 40. Averaging both axes
    // evens out pixel rounding.
    g.pixelsPerCm = (g.paperWidth * 100.0 / paper.width() + g.paperHeight * 100.0 / paper.height())
        * 0.5;
    const QPoint origin = rulerOrigin();
    const QPoint zero = formToClient(QPoint(-origin.x(), origin.y()));
    g.leftMargin = zero.x() - topLeft.x();
    g.topMargin = zero.y() - topLeft.y();
    g.rightMargin = int((paper.width() - m_printable.right - origin.x()) * g.pixelsPerCm / 100.0);
    g.bottomMargin =
        int((paper.height() - m_printable.bottom - origin.y()) * g.pixelsPerCm / 100.0);
    g.paperX = topLeft.x();
    g.paperY = topLeft.y();
    g.valid = 1;
    return g;
}

// An empty geometry is sent too; a hidden ruler gets none until a later call finds it visible.
void CKQEditorView::sendRulerGeometry()
{
    const RulerGeometry g = ComputeRulerGeometry();
    for (CRulerBar *ruler : {m_rulerH, m_rulerV}) {
        if (ruler && ruler->isVisible())
            ruler->SetGeometry(g);
    }
}

void CKQEditorView::setGuideLine(int orientation, int pixel)
{
    int &slot = m_guide[orientation == 0 ? 0 : 1];
    // An unmoved guide line costs no repaint.
    if (slot == pixel)
        return;
    slot = pixel;
    viewport()->update();
}

RulerSnap CKQEditorView::rulerSnap() const
{
    RulerSnap snap;
    snap.snapOn = m_rulerSnap;
    snap.cellMode = m_cellMode;
    const QPoint origin = rulerOrigin();
    snap.offsetX = origin.x() * 10;
    snap.offsetY = origin.y() * 10;
    snap.xs = m_gridLines.xs;
    snap.ys = m_gridLines.ys;
    return snap;
}

} // namespace designer
