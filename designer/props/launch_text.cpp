// The sheets of static texts (print type 5), text fields (6) and approval
// stamps (13): what each loads into the sheet before it runs and what its OK
// applies, in the kind's order.

#include "designer/props/textlaunchers.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/proppage.h"
#include "designer/props/stamppage.h"
#include "designer/props/strsenpage.h"
#include "designer/props/textpages.h"
#include "designer/props/txtdecpage.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

namespace {

constexpr int kDispPage = 335;
constexpr int kRectPage = 320;
constexpr int kConditionPage = 146;
constexpr int kStaticPage = 136;
constexpr int kTextPage = 194;
constexpr int kRuledLinesPage = 323;
constexpr int kDecorationPage = 332;
constexpr int kStampPage = 480;

template <class Page>
Page *pageOf(CEditPropSheet &sheet, int dialogId)
{
    return dynamic_cast<Page *>(sheet.Page(dialogId));
}

void applyPage(CEditPropSheet &sheet, int dialogId)
{
    if (CPropPage *page = sheet.Page(dialogId))
        page->Apply();
}

// The pages both text kinds share, in their order, after the kind's own page.
std::vector<int> textPages(const LaunchRequest &request, int mainPage)
{
    std::vector<int> pages{mainPage};
    if (SheetShowsDisplayPage(*request.engine, true))
        pages.push_back(kDispPage);
    if (!request.multi)
        pages.push_back(kRectPage);
    pages.push_back(kRuledLinesPage);
    pages.push_back(kDecorationPage);
    pages.push_back(kConditionPage);
    return pages;
}

// What the two text kinds seed alike: rotation, flags, font height, even
// spacing and the offset block.
template <class Data>
void seedText(EditSheetValues &v, const Data &d)
{
    v.rotation = QString::number(d.m_nAngle / 10);
    v.htmlTags = d.m_bTags;
    v.fontHeight = CShowCtrl::FontHeightOf(d.m_pFont.get());
    v.evenSpacing = d.m_nEvenCount == 0 ? QString() : QString::number(d.m_nEvenCount);
    v.offset = EditSheetValues::Offset{};
    if (d.m_bOffset) {
        v.offset.set = 1;
        v.offset.x = d.m_nOffsetX;
        v.offset.y = d.m_nOffsetY;
    }
}

void seedUnchangedText(EditSheetValues &v)
{
    v.updateOffsets = 0;
    v.evenSpacing.clear();
    v.rotation.clear();
    v.htmlTags = -1;
    v.kinsoku = -1;
    v.offset = EditSheetValues::Offset{};
}

// Frame, decoration, font and (one object, or several with "アップデート")
// the offsets: the requests both text kinds end with.
void applyTextLook(CEditPropSheet &sheet, CShowCtrl &engine, bool multi)
{
    if (auto *frame = pageOf<CStrSenPropPage>(sheet, kRuledLinesPage)) {
        const StrSenPageLogic &f = frame->Logic();
        ApplyFrameToSelection(engine, f.lineKind, f.width, f.frameKind, f.colour);
    }
    if (auto *decoration = pageOf<CStrTxtDecPropPage>(sheet, kDecorationPage)) {
        ApplyTextDecorationToSelection(engine, decoration->DecorationValues());
        ApplyFontAndTextToSelection(engine, decoration->Font(), QString(), 0);
    }
    const EditSheetValues &v = sheet.Values();
    if (multi && !v.updateOffsets)
        return;
    TextOffsetValues offset{v.offset.update, v.offset.set, v.offset.x};
    int y = v.offset.y;
    // Automatic offsets carry no values (the drawer insets by the font): one
    // object keeps its stored ones, so that an unchanged sheet records nothing.
    if (!multi && offset.set == 0) {
        VisitPrintObject(v.object, [&](auto &o) {
            if constexpr (requires { o.m_data.m_nOffsetX; }) {
                offset.x = o.m_data.m_nOffsetX;
                y = o.m_data.m_nOffsetY;
            }
        });
    }
    ApplyTextOffsetToSelection(engine, offset, y);
}

// One object: display requests, then the position converted to the chosen
// display type. Several: the selection moved for that type first.
void applyPlacement(CEditPropSheet &sheet, CShowCtrl &engine, bool multi)
{
    if (multi) {
        ShiftSelectionForDisplayType(engine, sheet.Values().chosenDispType);
        applyPage(sheet, kDispPage);
        return;
    }
    applyPage(sheet, kDispPage);
    applyPage(sheet, kRectPage);
}

} // namespace

int LaunchStaticSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *text = dynamic_cast<CStaticPrntObj *>(request.object);
    if (!text || !request.engine)
        return 0;
    CShowCtrl &engine = *request.engine;
    const bool multi = request.multi != 0;
    SheetSpec spec;
    spec.title = multi ? QStringLiteral("複数選択スタティックプロパティ")
                       : QStringLiteral("スタティックプロパティ");
    spec.pages = textPages(request, kStaticPage);
    spec.reopenCodes = {1, 2, 8, 11, 13, 14};
    spec.seed = [text](CEditPropSheet &s) {
        EditSheetValues &v = s.Values();
        v.objectKind = text->m_nObjectKind;
        seedText(v, text->m_data);
        v.condition = text->m_data.m_strMacro;
    };
    if (multi)
        seedUnchangedText(sheet.Values());
    spec.apply = [&engine, text, multi](CEditPropSheet &s) {
        const EditSheetValues &v = s.Values();
        if (multi)
            ShiftSelectionForDisplayType(engine, v.chosenDispType);
        if (auto *page = pageOf<CStaticPropPage>(s, kStaticPage)) {
            const StaticPropPageLogic &p = page->Logic();
            ApplyStaticPropsToSelection(engine, v.rotation, p.text, p.dateTime, p.format,
                                        v.htmlTags);
        }
        applyPage(s, kDispPage);
        if (!multi)
            applyPage(s, kRectPage);
        applyTextLook(s, engine, multi);
        if (multi) {
            // The condition page applies itself when it was changed.
            applyPage(s, kConditionPage);
            return;
        }
        JoinDialogStep(engine);
        text->SetMacroText(v.condition);
    };
    return RunSheetProtocol(sheet, request, spec);
}

int LaunchTextSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *field = dynamic_cast<CStrPrntObj *>(request.object);
    if (!field || !request.engine)
        return 0;
    CShowCtrl &engine = *request.engine;
    const bool multi = request.multi != 0;
    const bool accumulation = TextPropPageLogic::AllowsAccumulation(
        engine.m_doc.layout.m_nSheetType, field->m_nBand);
    SheetSpec spec;
    spec.title = multi ? QStringLiteral("複数選択テキストプロパティ")
                       : QStringLiteral("テキストプロパティ");
    spec.pages = textPages(request, kTextPage);
    spec.reopenCodes = {1, 2, 8, 11, 13, 14};
    spec.seed = [field, accumulation](CEditPropSheet &s) {
        EditSheetValues &v = s.Values();
        const STR_PRNT_DATA &d = field->m_data;
        seedText(v, d);
        v.dataSetMethod = d.m_nDataSet;
        v.kinsoku = d.m_bKinsoku;
        v.accumulationTags = accumulation ? d.m_strSumTags : QString();
        v.condition = d.m_strMacro;
        v.loadMacro = d.m_strLoadMacro;
    };
    if (multi)
        seedUnchangedText(sheet.Values());
    spec.apply = [&engine, field, multi, accumulation](CEditPropSheet &s) {
        const EditSheetValues &v = s.Values();
        auto *page = pageOf<CTextPropPage>(s, kTextPage);
        applyPlacement(s, engine, multi);
        if (page) {
            TextPropPageLogic &p = page->Logic();
            ApplyTextFieldPropsToSelection(engine, v.rotation, v.dataSetMethod, v.htmlTags,
                                           multi ? p.FrameResult() : p.frameAlways,
                                           p.sumKind, multi ? p.HiddenResult() : p.hidden);
            if (!multi)
                ApplyTagToSelection(engine, p.tag);
        }
        if (!multi && accumulation) {
            JoinDialogStep(engine);
            field->SetAccumulationTags(v.accumulationTags);
        }
        applyTextLook(s, engine, multi);
        if (multi) {
            // A load-time macro typed for several fields is not applied: each
            // keeps its own, and the condition page sends the display macro.
            applyPage(s, kConditionPage);
            return;
        }
        JoinDialogStep(engine);
        field->SetMacros(v.condition, v.loadMacro);
    };
    return RunSheetProtocol(sheet, request, spec);
}

int LaunchStampSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *stamp = dynamic_cast<CStampPrntObj *>(request.object);
    if (!stamp || !request.engine || request.multi)
        return 0;
    CShowCtrl &engine = *request.engine;
    SheetSpec spec;
    spec.title = QStringLiteral("印鑑プロパティ");
    // The display page stays in sticker forms too.
    spec.pages = {kStampPage, kDispPage, kRectPage, kConditionPage};
    spec.reopenCodes = {1, 2, 8, 11};
    spec.seed = [stamp](CEditPropSheet &s) { s.Values().condition = stamp->m_data.m_strCondition; };
    spec.apply = [&engine, stamp](CEditPropSheet &s) {
        auto *page = pageOf<CStampSetPropPage>(s, kStampPage);
        if (page) {
            const StampPageLogic &p = page->Logic();
            ApplyStampPropsToSelection(engine, p.sealKind, p.dateAsPrint, p.tag, p.person,
                                       p.colour, p.face, p.title);
        }
        applyPage(s, kDispPage);
        applyPage(s, kRectPage);
        // An empty face keeps the stamp's own: no font request.
        if (page)
            ApplyFontToSelection(engine, page->Logic().face);
        JoinDialogStep(engine);
        stamp->SetConditionText(s.Values().condition);
    };
    return RunSheetProtocol(sheet, request, spec);
}
