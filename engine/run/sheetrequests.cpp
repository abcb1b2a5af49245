// Property-change requests of the property sheets and their apply operations.

#include "engine/run/sheetrequests.h"

#include "engine/edit/formeditor.h"
#include "engine/edit/sheettags.h"
#include "engine/model/designhost.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <algorithm>
#include <type_traits>

namespace {

// Objects read from a file do not all know the form's undo list yet (cross
// tables among them); a request's records must reach it.
void attachRecorders(CShowCtrl &engine)
{
    for (CDrawObj *object : engine.Editor().Selection()) {
        const ObjectKindDescriptor *kind = engine.Kinds().Find(object);
        // The recorder stays null when the object has no registered kind or its kind supplies no
        // recorder hook; such objects are skipped.
        CUndoItem *recorder = kind && kind->undoRecorder ? kind->undoRecorder(*object) : nullptr;
        // A recorder that already has a history keeps it, so running this before each request is
        // harmless.
        if (recorder && !recorder->History())
            recorder->SetHistory(&engine.UndoList());
    }
}

} // namespace

// A function-local static gives one observer for the whole process, shared by the requests of
// every engine.
std::function<void(const PROPVALUE &)> &requestObserver()
{
    static std::function<void(const PROPVALUE &)> observer;
    return observer;
}

void SetRequestObserver(std::function<void(const PROPVALUE &)> observer)
{
    requestObserver() = std::move(observer);
}

int SubmitPropertyRequest(CShowCtrl &engine, PROPVALUE request)
{
    // The observer hears the request before it is applied, so it also sees requests that end up
    // changing nothing.
    if (requestObserver())
        requestObserver()(request);
    // Must come before the request is applied, because the setters write their undo records during
    // that call.
    attachRecorders(engine);
    UndoHistory &history = engine.UndoList();
    // The dialog's step is open once the counter left the base: the setter's
    // own step then reopens it instead of opening the next number.
    bool steppedBack = false;
    // Example: with base 5 and counter 5, the first change opens step 6. The next request finds 6,
    // steps back to 5, and its setter opens 6 again, so one undo takes back both.
    if (history.step != history.dialogBaseStep) {
        --history.step;
        steppedBack = true;
    }
    const int changed = engine.Editor().ApplyPropertyToSelection(&request);
    // No setter reopened the step, so the counter returns from 5 to 6; otherwise it would stay
    // behind the changes already recorded under 6.
    if (!changed && steppedBack)
        ++history.step;
    return changed;
}

int SubmitValue(CShowCtrl &engine, PropertyId id, int value)
{
    PROPVALUE p;
    p.id = int(id);
    p.subId = -1;
    p.value = value;
    return SubmitPropertyRequest(engine, p);
}

int SubmitText(CShowCtrl &engine, PropertyId id, const QString &text)
{
    PROPVALUE p;
    p.id = int(id);
    p.subId = -1;
    p.text = text;
    return SubmitPropertyRequest(engine, p);
}

// The number travels in the colour field, not in value, and the selector picks which of the
// object's colours it replaces; this file uses 1 for line, 2 for fill and 3 for second.
int SubmitColour(CShowCtrl &engine, int selector, COLORREF colour)
{
    PROPVALUE p;
    p.id = int(PropertyId::Color);
    p.subId = selector;
    p.colour = int(colour);
    return SubmitPropertyRequest(engine, p);
}

void JoinDialogStep(CShowCtrl &engine)
{
    UndoHistory &history = engine.UndoList();
    // While a session is open every step of an operation joins the dialog's
    // own (UndoStep asks the history), so nothing needs stepping back.
    if (history.dialogOpen)
        return;
    // With base 5 and counter 6 this gives 5, and the operation's own step becomes 6 again. At the
    // base nothing is open yet, so the counter stays. Unlike SubmitPropertyRequest, nothing here
    // puts it back afterwards.
    if (history.step > history.dialogBaseStep)
        --history.step;
}

RECT ShiftRectBySection(const CShowCtrl &engine, RECT rect, int oldType, int newType)
{
    const PrintInfo &info = engine.LayoutInfo();
    return ShiftRectBySection(rect, oldType, newType, info.nTableEndShift, info.nTableHeadShift);
}

void ApplyDisplayPageToSelection(CShowCtrl &engine, int pageDisp, int dispType, int crossDisp)
{
    if (pageDisp != -1)
        SubmitValue(engine, PropertyId::PageDisp, pageDisp);
    if (dispType != -1)
        SubmitValue(engine, PropertyId::TablePos, dispType);
    if (crossDisp != -1)
        SubmitValue(engine, PropertyId::CrossDisp, crossDisp);
}

// All four coordinates are sent as they are; -1 is an ordinary coordinate here, not a mark to
// skip.
void ApplyPositionToSelection(CShowCtrl &engine, int left, int top, int right, int bottom)
{
    PROPVALUE p;
    p.id = int(PropertyId::Rect);
    p.subId = -1;
    p.rect = RECT{left, top, right, bottom};
    SubmitPropertyRequest(engine, p);
}

void ApplyTwoPropsToSelection(CShowCtrl &engine, int diameter, int flags)
{
    SubmitValue(engine, PropertyId::CornerSize, diameter);
    SubmitValue(engine, PropertyId::CornerFlags, flags);
}

// No value is filtered: a -1 is submitted like any other number.
void ApplyLineStyleToSelection(CShowCtrl &engine, int lineKind, int width, int sharpJoins,
                               int arrows)
{
    SubmitValue(engine, PropertyId::LineKind, lineKind);
    SubmitValue(engine, PropertyId::LineWidth, width);
    SubmitValue(engine, PropertyId::SharpCorner, sharpJoins);
    SubmitValue(engine, PropertyId::Arrow, arrows);
}

void ApplyLineColorsToSelection(CShowCtrl &engine, COLORREF fill, COLORREF second,
                                COLORREF line, int pattern)
{
    SubmitColour(engine, 2, fill);
    SubmitColour(engine, 3, second);
    SubmitColour(engine, 1, line);
    SubmitValue(engine, PropertyId::Pattern, pattern);
}

// The tag is not checked here; ValidateTagName is a separate call. Tag and condition use different
// ids with similar names, ConditionOrTag here and MacroOrCondition below.
void ApplyTagToSelection(CShowCtrl &engine, const QString &text)
{
    SubmitText(engine, PropertyId::ConditionOrTag, text);
}

void ApplyConditionToSelection(CShowCtrl &engine, const QString &text)
{
    SubmitText(engine, PropertyId::MacroOrCondition, text);
}

namespace {

bool movesWithDisplayType(int printType)
{
    return printType == kPrintBitmap || printType == kPrintStatic || printType == kPrintText
        || printType == kPrintBarcode;
}

// Gives one object a request straight to its own setter inside the open step.
int applyToObject(CShowCtrl &engine, CDrawObj *object, PropertyId id, int value,
                  const RECT *rect = nullptr)
{
    // This path goes around SubmitPropertyRequest, so the observer is not told and the step
    // counter is not touched; callers run inside inDialogStep.
    PROPVALUE p;
    p.id = int(id);
    p.subId = -1;
    p.value = value;
    if (rect)
        p.rect = *rect;
    return engine.Editor().ApplyPropertyToObject(object, p);
}

// A free line keeps its place on the page under a new display type: its
// points are taken to the page, the type changes, and the points are stored
// again relative to the new type's band.
int movePolyLineToDisplayType(CShowCtrl &engine, CPolyLinePrntObj &line, int newType)
{
    const PrintInfo &info = engine.LayoutInfo();
    std::vector<POINT> onPage;
    onPage.reserve(line.m_data.m_aPoints.size());
    // The page positions must be taken while the line still has its old display type, since the
    // conversion depends on it.
    for (const POINT &p : line.m_data.m_aPoints)
        onPage.push_back(line.AdjustPointForArea(p.x, p.y, 0, info.nTableEndShift,
                                                 info.nTableHeadShift, 0));
    int changed = applyToObject(engine, &line, PropertyId::TablePos, newType);
    // Copied after the type change, so the comparison below shows only what SetPoints altered. It
    // can raise the result to 1 but never clears a change reported by the type request.
    const std::vector<POINT> before = line.m_data.m_aPoints;
    line.SetPoints(&engine, onPage);
    if (line.m_data.m_aPoints != before)
        changed = 1;
    return changed;
}

// Runs `body` inside the dialog's step (joined, or opened) and gives the
// step back when nothing changed.
template <class Body>
void inDialogStep(CShowCtrl &engine, Body &&body)
{
    UndoHistory &history = engine.UndoList();
    const int before = history.step;
    // At base 5 the counter goes to 6 for the whole body; if it is already 6, the body joins that
    // step. A body that returns 0 puts back the value found on entry.
    if (history.step == history.dialogBaseStep)
        ++history.step;
    if (body()) {
        if (DesignHost *view = engine.DesignView()) {
            view->SetModified();
            view->InvalidateAll();
        }
    } else {
        history.step = before;
    }
}

} // namespace

void ShiftSelectionForDisplayType(CShowCtrl &engine, int newType)
{
    // Leaves before inDialogStep, so the counter is not touched.
    if (newType == -1)
        return;
    inDialogStep(engine, [&] {
        int changed = 0;
        for (CDrawObj *object : engine.Editor().Selection()) {
            if (!movesWithDisplayType(object->m_nPrintType))
                continue;
            const RECT *print = PrintRectOf(object);
            if (!print)
                continue;
            // Each object is shifted from its own current type, so a mixed selection may move by
            // different amounts. The type itself is not changed here, so this has to run before a
            // request that replaces it.
            const RECT moved = ShiftRectBySection(engine, *print, DisplayTypeOf(object),
                                                  newType);
            changed |= applyToObject(engine, object, PropertyId::Rect, 0, &moved);
        }
        return changed;
    });
}

void ApplyMixedDisplayPageToSelection(CShowCtrl &engine, int pageDisp, int dataSet,
                                      int newType, int crossDisp)
{
    // These three go to the whole selection as ordinary requests; only the display type needs
    // handling object by object.
    if (pageDisp != -1)
        SubmitValue(engine, PropertyId::PageDisp, pageDisp);
    if (dataSet != -1)
        SubmitValue(engine, PropertyId::DataSet, dataSet);
    if (crossDisp != -1)
        SubmitValue(engine, PropertyId::CrossDisp, crossDisp);
    if (newType == -1)
        return;
    // If a request above already opened the dialog's step, the moves join it; otherwise they open
    // it.
    inDialogStep(engine, [&] {
        int changed = 0;
        for (CDrawObj *object : engine.Editor().Selection()) {
            const int type = object->m_nPrintType;
            if (type == kPrintLine || movesWithDisplayType(type)) {
                const RECT *print = PrintRectOf(object);
                if (!print)
                    continue;
                // Computed before the TablePos request below, while DisplayTypeOf still gives the
                // old type.
                const RECT moved = ShiftRectBySection(engine, *print, DisplayTypeOf(object),
                                                      newType);
                changed |= applyToObject(engine, object, PropertyId::Rect, 0, &moved);
                changed |= applyToObject(engine, object, PropertyId::TablePos, newType);
                // Type 0 leaves the flag as it was; it is not cleared.
                if (newType != 0)
                    object->m_bTableAnchored = 1;
            } else if (auto *line = dynamic_cast<CPolyLinePrntObj *>(object)) {
                changed |= movePolyLineToDisplayType(engine, *line, newType);
            } else if (type == kPrintChart) {
                // A chart takes the new type but keeps its rectangle. Kinds matching no branch are
                // left alone.
                changed |= applyToObject(engine, object, PropertyId::TablePos, newType);
            }
        }
        return changed;
    });
}

QString TagNameProblem(const CShowCtrl &engine, const CDrawObj *object, const QString &tag)
{
    // The first problem found is the one reported: a tag that is both taken and holds a forbidden
    // character gets the duplicate message.
    if (tag.isEmpty())
        return QStringLiteral("タグ名を入力してください。");
    if (IsTagUsedByOther(engine.m_doc, object, tag))
        return QStringLiteral("重複しているタグのためタグが変更できません。");
    if (TagHasForbiddenCharacter(tag))
        return QStringLiteral("禁則文字が入っています。");
    return {};
}

int ValidateTagName(CShowCtrl &engine, const CDrawObj *object, const QString &tag)
{
    const QString problem = TagNameProblem(engine, object, tag);
    if (problem.isEmpty())
        return 1;
    // Without a design view the tag is still refused, just without a message.
    if (DesignHost *view = engine.DesignView())
        view->ShowMessage(problem);
    return 0;
}

bool SheetOpensFor(const std::vector<int> &printTypes)
{
    // Settles none (false) and one (true, whatever its type) first; all_of below would answer true
    // for an empty list.
    if (printTypes.size() < 2)
        return printTypes.size() == 1;
    if (std::all_of(printTypes.begin(), printTypes.end(),
                    [](int type) { return type == kPrintGrid; }))
        return true;
    // Two grids have passed above, so a grid here means a mixed selection: grid with text is
    // refused, line with text is accepted.
    return std::none_of(printTypes.begin(), printTypes.end(), [](int type) {
        return type == kPrintGrid || type == kPrintTable || type == kPrintChart
            || type == kPrintCrossTable;
    });
}

bool CanOpenPropertySheet(const CShowCtrl &engine)
{
    std::vector<int> types;
    for (const CDrawObj *object : engine.Editor().Selection())
        types.push_back(object->m_nPrintType);
    return SheetOpensFor(types);
}

int LastPageCode(const CShowCtrl &engine)
{
    return engine.Editor().State().m_nLastPageCode;
}

void StoreLastPageCode(CShowCtrl &engine, int code)
{
    engine.Editor().State().m_nLastPageCode = code;
}

void CopyStepToDialogBase(CShowCtrl &engine)
{
    // Equal counters mean that no step is open: from 7, the sheet's first change opens 8 and later
    // requests join it.
    engine.UndoList().dialogBaseStep = engine.UndoList().step;
}
