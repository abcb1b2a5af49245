// FormEditor: what the canvas's in-place edit box edits for the selection, the
// walk to the next static or text field (Tab and Return in the box), and the
// checks a tag typed into the box must pass.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/edit/sheettags.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/model/printobjs_p.h"
#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"

#include <algorithm>

namespace {

// Line mode 1 keeps the text's line breaks; 2 and 3 wrap it.
constexpr int kDispLineBreaks = 1;
constexpr int kDispWordWrap = 2;
constexpr int kDispAutoWrap = 3;

// Whether an object of display-page `code` shows on the page the canvas shows.
bool showsOnPage(int code, const FormEditor::InPlacePage &page, bool everyPageLayout)
{
    switch (code) {
    case 0: return page.number == 1;
    case 1: return page.number != 1;
    case 2: return page.number == 1 || everyPageLayout;
    case 3: return page.last;
    default: return true;
    }
}

} // namespace

FormEditor::InPlaceTagCheck FormEditor::CheckInPlaceTag(const QString &tag, bool usedByOther)
{
    if (tag.isEmpty())
        return InPlaceTagCheck::Empty;
    if (usedByOther)
        return InPlaceTagCheck::Duplicate;
    // The same characters the property sheets refuse: tags live in ","-,
    // "/"- and ":"-separated binding lines.
    return TagHasForbiddenCharacter(tag) ? InPlaceTagCheck::Forbidden : InPlaceTagCheck::Ok;
}

QString FormEditor::InPlaceTagMessage(InPlaceTagCheck check)
{
    switch (check) {
    case InPlaceTagCheck::Empty: return QStringLiteral("タグを入力してください");
    case InPlaceTagCheck::Duplicate: return QStringLiteral("タグが重複しています");
    case InPlaceTagCheck::Forbidden: return QStringLiteral("禁則文字が入っています。");
    case InPlaceTagCheck::Ok: break;
    }
    return QString();
}

int FormEditor::IsTagUsedByOther(const CDrawObj *object, const QString &tag) const
{
    return IsTagUsedByOther(object, tag, -1, 1);
}

int FormEditor::SelectNextSameKind(CDrawObj *current, int direction, const InPlacePage &page)
{
    if (!current)
        return 0;
    const std::vector<CDrawObj *> all = m_doc.m_objects.pointers();
    const auto found = std::find(all.begin(), all.end(), current);
    if (found == all.end())
        return 0;
    const int sheet = m_doc.layout.m_nSheetType;
    const bool everyPage = sheet == 1 || sheet == 2 || sheet == 4;
    const qsizetype count = qsizetype(all.size());
    const qsizetype start = found - all.begin();
    const qsizetype stride = direction == 1 ? 1 : count - 1;
    // One lap from after the current object round to it.
    for (qsizetype n = 1; n < count; ++n) {
        CDrawObj *candidate = all[size_t((start + n * stride) % count)];
        if (candidate->m_nPrintType != current->m_nPrintType)
            continue;
        const std::int8_t *code = editfields::PageDisplayOf(candidate);
        if (!showsOnPage(code ? *code : 4, page, everyPage))
            continue;
        Select(candidate, 0);
        return 1;
    }
    return 0;
}

CFont *FormEditor::InPlaceEditInfo(InPlaceEditTarget *target, int direction,
                                   const InPlacePage &page)
{
    if (!target || m_state.m_selection.size() != 1)
        return nullptr;
    CDrawObj *object = m_state.m_selection.front();
    const int type = object->m_nPrintType;
    if (const ObjectKindDescriptor *kind = m_host.Kinds().Find(object); kind && kind->editCell) {
        // A fresh edit starts a new step; Tab and Shift+Tab keep adding to it.
        if (direction == 0 || m_cellObject != object) {
            m_cellStep = 0;
            if (direction != 0)
                return nullptr;
        }
        m_cellObject = nullptr;
        InPlaceCell cell;
        if (!kind->editCell(*object, m_cellPoint, direction, cell))
            return nullptr;
        m_cellObject = object;
        *target = InPlaceEditTarget{};
        target->object = object;
        target->printType = type;
        target->rect = MakeNormalRect(cell.rect);
        target->text = cell.text;
        target->maxLength = kInPlaceCellLimit;
        target->font = cell.font;
        return cell.font;
    }
    m_cellObject = nullptr;
    if (type != kPrintStatic && type != kPrintText)
        return nullptr;
    if (direction != 0) {
        if (!SelectNextSameKind(object, direction, page))
            return nullptr;
        object = m_state.m_selection.front();
    }
    *target = InPlaceEditTarget{};
    target->object = object;
    target->printType = type;
    target->rect = object->NormalRect();
    if (type == kPrintStatic || type == kPrintText) {
        // Where the page shown draws it: after or before the table the
        // stored rectangle moves with the table's end or start.
        VisitPrintObject(object, [&](auto &typed) {
            if constexpr (requires { typed.m_data.m_rcPrint; typed.m_data.m_nTablePos; })
                target->rect = MakeNormalRect(printobj::editorRectFromRecord(
                    typed.m_data.m_rcPrint, typed.m_data.m_nTablePos, m_host.LayoutInfo()));
        });
    }
    int dispType = 0;
    FontRef font;
    if (type == kPrintStatic) {
        const auto *text = static_cast<CStaticPrntObj *>(object);
        target->text = text->m_data.m_strText;
        target->align = text->m_data.m_nHAlign;
        target->maxLength = kInPlaceStaticLimit;
        dispType = text->m_data.m_nDispType;
        target->multiLine = dispType == kDispLineBreaks;
        // The form keeps a static's line breaks as the two characters "\n";
        // the box shows them as breaks.
        if (target->multiLine)
            target->text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        font = text->m_data.m_pFont;
    } else {
        const auto *field = static_cast<CStrPrntObj *>(object);
        target->text = field->m_data.m_strTag;
        target->align = field->m_data.m_nHAlign;
        target->maxLength = kInPlaceTagLimit;
        if (m_host.TestDataShown() && m_shownText) {
            // The value the page shows; the box shows it and stores nothing,
            // since the box's text of a text field is its tag.
            const int layout = m_doc.layout.m_nSheetType;
            const bool hasTable = m_doc.m_pTable || m_doc.m_pCrossTables[0];
            int dataPage = 1;
            if ((layout == 0 || layout == 4) && hasTable && field->m_data.m_nTablePos == 1)
                dataPage = page.number;
            else if (layout == 1)
                dataPage = page.number;
            target->text = m_shownText(*field, dataPage).left(kInPlaceDataLimit);
            target->maxLength = kInPlaceDataLimit;
            target->readOnly = true;
        }
        dispType = field->m_data.m_nDispType;
        font = field->m_data.m_pFont;
    }
    target->wrap = dispType == kDispWordWrap || dispType == kDispAutoWrap;
    target->font = font.get();
    return font.get();
}

int FormEditor::ApplyInPlaceText(const QString &text, bool multiLine)
{
    PROPVALUE request;
    request.id = int(PropertyId::TextOrTag);
    request.text = text;
    if (multiLine)
        request.text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    CDrawObj *cellObject = m_cellObject;
    if (!cellObject || m_state.m_selection.size() != 1
        || m_state.m_selection.front() != cellObject)
        return ApplyPropertyToSelection(&request);
    // The cells edited one after the other make one step: a later cell's
    // text joins the step the first changed cell opened while it is newest.
    UndoHistory &history = m_doc.m_undoHistory;
    if (m_cellStep != 0 && history.step == m_cellStep && history.HoldsStep(m_cellStep))
        return ApplyPropertyToObject(cellObject, request);
    UndoStep step(history);
    const int changed = ApplyPropertyToObject(cellObject, request);
    if (changed)
        m_cellStep = step.Number();
    return changed;
}

// ---------------------------------------------------------------- queries

int FormEditor::GetContextCode() const
{
    switch (m_doc.control.m_nCtrlFormType) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 6;
    case 4: return 8;
    default: break;
    }
    return m_doc.layout.m_nSheetType;
}

int FormEditor::DefaultDisplayPage(const InPlacePage &page) const
{
    if (!m_doc.m_pTable && !m_doc.m_pCrossTables[0])
        return 4;
    if (page.last)
        return 3;
    return page.number > 1 ? 1 : 0;
}

namespace {

// The data source number of a grid or chart; 0 for other kinds.
int sourceNumberOf(const CDrawObj *object)
{
    if (const auto *grid = dynamic_cast<const CGridObj *>(object))
        return grid->d.AddCsvNo;
    if (const auto *chart = dynamic_cast<const CGraphObj *>(object))
        return chart->Data.Setting.CsvAddType;
    return 0;
}

} // namespace

int FormEditor::ListFreeSourceNumbers(std::vector<int> &out, int current,
                                      const CDrawObj *object) const
{
    constexpr int kLast = 6;
    std::array<bool, kLast + 1> used{};
    used[1] = true;
    if (m_doc.data.m_nAddCsvCount > 0)
        used[2] = true;
    for (CDrawObj *other : m_doc.m_objects) {
        if (other == object)
            continue;
        const int number = sourceNumberOf(other);
        if (number >= 2 && number <= kLast)
            used[size_t(number)] = true;
    }
    int highest = 0;
    for (int s = 2; s <= kLast; ++s)
        if (used[size_t(s)])
            highest = s;
    const int t = highest > 0 ? highest - 1 : 0;
    const int limit = t < 5 ? t + 1 : 5;
    const size_t start = out.size();
    if (current > 1)
        out.push_back(current);
    int counted = 0;
    for (int s = 2; s <= limit + 1 && s <= kLast; ++s) {
        if (used[size_t(s)]) {
            if (++counted >= 5)
                break;
        } else if (s != current) {
            out.push_back(s);
        }
    }
    const int written = int(out.size() - start);
    return written == 0 && counted >= 5 ? -1 : written;
}

int FormEditor::CountSourceUsers(int stopAtFirst, const CDrawObj *object) const
{
    int count = 0;
    for (CDrawObj *other : m_doc.m_objects) {
        if (other == object || sourceNumberOf(other) <= 1)
            continue;
        ++count;
        if (stopAtFirst)
            break;
    }
    return count;
}

int FormEditor::LookupColumnSetting(std::int16_t key) const
{
    for (const auto &[entryKey, value] : m_columnSettings)
        if (entryKey == key)
            return value;
    return -1;
}
