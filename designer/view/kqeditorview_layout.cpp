// CKQEditorView: the form's layout settings and the view's display
// settings. Each form dialog is filled from the form (positions shifted by
// the ruler origin while it is on), its OK is written through the editor as
// one undo step, and the rulers, the engine's layout and the canvas follow.

#include "designer/view/kqeditorview.h"

#include "designer/view/kankyousetdlg.h"
#include "designer/view/layoutdialogs.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/layoutsettings.h"
#include "engine/edit/stickerconvert.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "ui/run/grheaddialog.h"
#include "ui/run/ladderareadialog.h"
#include "ui/run/stickerdialogs.h"

#include <QMessageBox>

#include <cstdlib>

namespace designer {

namespace {

constexpr int kStickerSheet = 32822;
constexpr int kDisplayArea = 32843;
constexpr int kLadderArea = 32838;
constexpr int kPaperDisplay = 32840;
constexpr int kSettingsSheet = 32935;
constexpr int kHoleSettings = 9041;
constexpr int kElseSettings = 228;
constexpr int kLogo = 7004;
constexpr int kLadderEvent = 25;
constexpr int kLadderGroups = 7001;
// The ladder parts the canvas shows: all, the headers only, the detail only.
constexpr int kShowAllParts = 32805;
constexpr int kShowHeaders = 32803;
constexpr int kShowDetail = 32804;

int ladderDisplayPart(int id)
{
    return id == kShowHeaders ? 1 : id == kShowDetail ? 2 : 0;
}

bool ownsLayoutCommand(int id)
{
    switch (id) {
    case kStickerSheet:
    case kDisplayArea:
    case kLadderArea:
    case kPaperDisplay:
    case kSettingsSheet:
    case kHoleSettings:
    case kElseSettings:
    case kLogo:
    case kLadderGroups:
    case kShowAllParts:
    case kShowHeaders:
    case kShowDetail: return true;
    default: return false;
    }
}

} // namespace

bool CKQEditorView::LayoutCommandEnabled(int id, bool *enabled) const
{
    if (!ownsLayoutCommand(id))
        return false;
    bool on = formLoaded();
    if (id == kPaperDisplay || id == kSettingsSheet || id == kHoleSettings)
        on = true;
    else if (on && (id == kStickerSheet || id == kDisplayArea))
        on = m_engine.m_doc.layout.m_nSheetType == 1;
    else if (on && id != kElseSettings && id != kLogo)
        on = m_engine.m_doc.layout.m_nSheetType == 2;
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::LayoutCommandChecked(int id, bool *checked) const
{
    if (id != kShowAllParts && id != kShowHeaders && id != kShowDetail)
        return false;
    *checked = formLoaded() && m_engine.m_doc.layout.m_nSheetType == 2
               && m_engine.Editor().State().m_nLadderDisplayPart == ladderDisplayPart(id);
    return true;
}

bool CKQEditorView::RunLayoutCommand(int id)
{
    bool enabled = false;
    if (!LayoutCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    switch (id) {
    case kStickerSheet: openStickerSheet(); break;
    case kDisplayArea: openDisplayArea(); break;
    case kLadderArea: openLadderArea(); break;
    case kPaperDisplay: openPaperDisplay(); break;
    case kSettingsSheet: ShowInitialParameters(-1); break;
    // The binding-hole marks are set on the sheet's paper display page.
    case kHoleSettings: ShowInitialParameters(2); break;
    case kElseSettings: openElseSettings(); break;
    case kLogo: openLogo(); break;
    case kLadderGroups: openLadderGroups(); break;
    case kShowAllParts:
    case kShowHeaders:
    case kShowDetail:
        m_engine.Editor().SetLadderDisplayPart(ladderDisplayPart(id));
        // Parts drawn before stay nowhere: the whole canvas is painted again.
        viewport()->update();
        break;
    default: break;
    }
    emit commandStateChanged();
    return true;
}

bool CKQEditorView::execLayoutDialog(int id, QDialog &dialog)
{
    if (runLayoutDialog)
        return runLayoutDialog(id, dialog);
    return dialog.exec() == QDialog::Accepted;
}

void CKQEditorView::warnLayout(const QString &text)
{
    if (layoutWarning)
        layoutWarning(text);
    else
        QMessageBox::warning(this, QStringLiteral("KQEditor"), text);
}

void CKQEditorView::sendFromView(int code)
{
    if (notifyFromView)
        notifyFromView(code);
    else
        NotifyFrame(code);
}

int CKQEditorView::LayoutContextEvent() const
{
    if (!formLoaded())
        return 0;
    switch (m_engine.Editor().GetContextCode()) {
    case 0: return m_engine.m_doc.m_bHasTable ? 23 : 26;
    case 1: return 24;
    case 2: return kLadderEvent;
    case 3:
    case 8: return 28;
    case 4: return 29;
    case 5: return 30;
    case 6: return 31;
    default: return 0;
    }
}

void CKQEditorView::OnLayoutContextChanged()
{
    // Whether the page parts offer the report footer is the form's own:
    // read from the form just opened or built, never left from the last one.
    if (int *footer = reportFooterFlag ? reportFooterFlag() : nullptr)
        *footer = m_engine.m_doc.layout.m_nLadderValues[ladder::kReportFooterHeight] < -1 ? 1 : 0;
    if (const int code = LayoutContextEvent())
        sendFromView(code);
    UpdateRulers(rulerMode());
    // Opening or building a form is no change of it.
    if (clearModified)
        clearModified();
}

void CKQEditorView::ConvertStickerLayout(int variant)
{
    if (!formLoaded())
        return;
    const QSize paper = FormPaperSize(m_engine);
    if (!stickerconvert::ConvertStickerLayout(m_engine.Editor(), m_engine.m_doc, variant,
                                              paper.width(), paper.height()))
        return;
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    // The sticker's display area no longer sets the rulers' origin.
    UpdateRulerOrigin();
    UpdateRulers(rulerMode());
    sendFromView(variant == 1 ? 23 : kLadderEvent);
    // The new layout is saved with the form: the change must not be closed
    // away unasked.
    SetModified();
    viewport()->update();
    emit commandStateChanged();
}

void CKQEditorView::ShowInitialParameters(int page)
{
    if (showInitialParameters)
        showInitialParameters(page);
}

void CKQEditorView::openStickerSheet()
{
    FormDocument &doc = m_engine.m_doc;
    // Positions are shown from the ruler origin while it is on; otherwise a
    // label may start up to 5 mm outside the printable area.
    const QPoint shift = rulerOrigin() * 10;
    const int startLimit = rulerOriginOn() ? 0 : -500;
    const QSize paper = FormPaperSize(m_engine);
    rundialogs::CSeelTypePropDlg dialog(this);
    dialog.logic().SetSingleStickerDefaults(startLimit, startLimit, paper.width() * 10,
                                            paper.height() * 10);
    // The height runs down the sheet whatever sign a form stored it with;
    // the dialog shows it as a positive length.
    const int storedHeight = doc.layout.m_nStickerHeight;
    LayoutSettings shown;
    shown.m_nStickerCols = doc.layout.m_nStickerCols;
    shown.m_nStickerRows = doc.layout.m_nStickerRows;
    shown.m_nStickerWidth = doc.layout.m_nStickerWidth;
    shown.m_nStickerHeight = -std::abs(storedHeight);
    shown.m_nStickerStartX = doc.layout.m_nStickerStartX;
    shown.m_nStickerStartY = doc.layout.m_nStickerStartY;
    shown.m_nStickerOrder = doc.layout.m_nStickerOrder;
    dialog.LoadSettings(shown, shift.x(), shift.y());
    if (!execLayoutDialog(kStickerSheet, dialog))
        return;
    rundialogs::StickerSheet s = dialog.GetSettings();
    // An unchanged height keeps the sign it was stored with.
    if (s.height == -std::abs(storedHeight))
        s.height = storedHeight;
    if (!layoutsettings::ApplyStickerSheet(
            m_engine.Editor(), doc,
            {s.hstart, s.vstart, s.columns, s.rows, s.width, s.height, s.order}))
        return;
    SetModified();
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    viewport()->update();
    UpdateRulers(1);
}

void CKQEditorView::openDisplayArea()
{
    FormDocument &doc = m_engine.m_doc;
    rundialogs::CPrintSizeDlg dialog(doc.paper, doc.layout, this);
    if (!execLayoutDialog(kDisplayArea, dialog))
        return;
    const rundialogs::DisplayArea a = dialog.GetSettings();
    const bool changed = layoutsettings::ApplyDisplayArea(
        m_engine.Editor(), doc, {a.left, a.top, a.width, a.height, a.shape, a.corner});
    // The origin follows the area; the rulers and the layout follow the origin.
    UpdateRulerOrigin();
    UpdateRulers(rulerMode());
    m_engine.SetFormChanged();
    viewport()->update();
    // The area is saved with the form: a change must not be closed away unasked.
    if (changed)
        SetModified();
    ShowSelectionPosition();
}

void CKQEditorView::openLadderArea()
{
    FormDocument &doc = m_engine.m_doc;
    const QPoint shift = rulerOrigin() * 10;
    const QSize paper = FormPaperSize(m_engine);
    rundialogs::CLadderTypePropDlg dialog(rulerOriginOn(), this);
    if (chooseColour) {
        dialog.chooseColour = [this](QWidget *, COLORREF &colour) { return chooseColour(&colour); };
    }
    dialog.LoadSettings(doc.layout, shift.x(), shift.y());
    // The page, widened by the origin on both sides while positions count
    // from the paper's edge.
    dialog.SetLimits(paper.width() * 10 + 2 * shift.x(), paper.height() * 10 + 2 * shift.y());
    if (!execLayoutDialog(kLadderArea, dialog))
        return;
    const rundialogs::LadderArea a = dialog.GetSettings();
    layoutsettings::LadderAreaValues values;
    values.values = a.values;
    values.colour = a.colour;
    values.stripe = a.stripe;
    values.stripeStart = a.stripeStart;
    const int applied = layoutsettings::ApplyLadderArea(
        m_engine.Editor(), doc, values, reportFooterFlag ? reportFooterFlag() : nullptr);
    if (!applied)
        return;
    m_engine.SetFormChanged();
    viewport()->update();
    UpdateRulers(2);
    SetModified();
    // The folder pane shows the report-footer part while the form has one.
    if (applied == 2 && m_engine.Editor().GetContextCode() == 2)
        sendFromView(kLadderEvent);
}

void CKQEditorView::openLadderGroups()
{
    FormDocument &doc = m_engine.m_doc;
    const bool dataBreak = m_engine.HasDataBreak(0) == 1;
    rundialogs::CGrHeadPropDlg dialog(this);
    dialog.LoadGroups(doc, dataBreak);
    if (!execLayoutDialog(kLadderGroups, dialog))
        return;
    const rundialogs::GrHeadState &state = dialog.state();
    if (!state.changed())
        return;
    if (!layoutsettings::ApplyLadderGroups(m_engine.Editor(), doc, state.Groups(),
                                           state.changeKind(), state.changeIndex(), dataBreak))
        return;
    SetModified();
    m_engine.SetFormChanged();
    UpdateRulers(2);
    viewport()->update();
}

void CKQEditorView::openElseSettings()
{
    const layoutsettings::OtherSettings before = layoutsettings::CurrentOtherSettings(m_engine.m_doc);
    CElseSetDlg dialog(before, this);
    if (!execLayoutDialog(kElseSettings, dialog))
        return;
    const layoutsettings::OtherSettings after = dialog.values();
    if (after.fontHeightMatch != before.fontHeightMatch)
        warnLayout(ElseSettingsLogic::FontHeightWarning());
    if (after.macroRecursion != before.macroRecursion)
        warnLayout(ElseSettingsLogic::MacroWarning(after.macroRecursion != 0));
    if (!layoutsettings::ApplyOtherSettings(m_engine.Editor(), m_engine.m_doc, after).changed)
        return;
    m_engine.SetFormChanged();
    SetModified();
    viewport()->update();
}

void CKQEditorView::openLogo()
{
    FormDocument &doc = m_engine.m_doc;
    COemLogoPropDlg dialog(this);
    dialog.SetValues(doc.underlay.m_nOemLogoMode, doc.underlay.m_strOemLogo,
                     !doc.data.m_strDistHeader.isEmpty() || !doc.data.m_strDistSetting.isEmpty());
    if (!execLayoutDialog(kLogo, dialog))
        return;
    const int mode = dialog.logic().mode() < 0 ? 0 : dialog.logic().mode();
    if (layoutsettings::ApplyLogoSettings(m_engine.Editor(), doc, mode, dialog.logic().text()))
        SetModified();
}

void CKQEditorView::openPaperDisplay()
{
    CKankyouSetDlg dialog(this);
    dialog.SetValues(m_settings);
    if (chooseColour)
        dialog.setColourChooser(chooseColour);
    if (!execLayoutDialog(kPaperDisplay, dialog))
        return;
    // The view's own settings: nothing for undo, the form stays unmodified.
    setViewSettings(dialog.GetValues());
    if (formLoaded())
        m_engine.SetFormChanged();
    viewport()->update();
}

} // namespace designer
