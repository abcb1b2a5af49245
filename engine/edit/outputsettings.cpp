/*
 * Supplies the file output dialog with its starting values, stores its result in the form as one
 * dialog step, and finds objects whose cells may collide in Excel. PrepareFileOutputSettings
 * gathers the input and ApplyFileOutputSettings writes back only the values that differ. The
 * collision check is separate: ExcelCellCandidates turns objects into cells, and
 * FindExcelCellOverlaps compares them in pairs.
 */
#include "engine/edit/outputsettings.h"

#include "engine/edit/formeditor.h"
#include "engine/edit/placement.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>

namespace {

constexpr int kUndoFileOutput = 38;
constexpr int kFileOutputMarker = 111;

// Records each changed value on the view's recorder under the dialog's step.
class OutputWriter {
public:
    // Holds references only, so the recorder and the history must outlive the writer. It is used
    // between BeginDialog and EndDialog, since each set asks the history for the dialog's step.
    OutputWriter(CUndoItem &recorder, UndoHistory &history)
        : m_recorder(recorder), m_history(history)
    {
    }
    void set(int &field, int value)
    {
        // An equal value leaves no undo entry and does not raise changed. Otherwise the field is
        // recorded before it is overwritten, while it still holds the old value.
        if (field == value)
            return;
        m_recorder.RecordInt(kUndoFileOutput, &field, nullptr, m_history.DialogStep());
        field = value;
        changed = true;
    }
    void set(double &field, double value)
    {
        // The comparison is exact, so even a difference in the last bit counts as a change.
        if (field == value)
            return;
        m_recorder.RecordDouble(kUndoFileOutput, &field, nullptr, m_history.DialogStep());
        field = value;
        changed = true;
    }
    void set(QString &field, const QString &value)
    {
        if (field == value)
            return;
        m_recorder.RecordString(kUndoFileOutput, &field, nullptr, m_history.DialogStep());
        field = value;
        changed = true;
    }
    // The element type picks the matching set overload, and the shared N makes arrays of different
    // length a compile error.
    template <class T, size_t N>
    void setAll(std::array<T, N> &fields, const std::array<T, N> &values)
    {
        for (size_t i = 0; i < N; ++i)
            set(fields[i], values[i]);
    }
    bool changed = false;

private:
    CUndoItem &m_recorder;
    UndoHistory &m_history;
};

bool hasChart(const FormDocument &doc)
{
    return std::any_of(doc.m_objects.begin(), doc.m_objects.end(),
                       [](const CDrawObj *o) { return o->m_nPrintType == kPrintChart; });
}

// A normal form's table that starts its later pages at another x.
bool tableStartsElsewhere(const FormDocument &doc)
{
    if (doc.layout.m_nSheetType != 0)
        return false;
    const auto *table = dynamic_cast<const CTblPrtObj *>(doc.m_pTable);
    // The cast gives null when the form has no table, and the answer is then false.
    return table && table->s.pnt.x != table->s.nextpnt.x;
}

// The special flag byte of an object's kind: a page number placed by the
// table, any other object shown by page display rules.
bool specialFlag(const CDrawObj *object)
{
    // ExcelCellCandidates leaves out the objects for which this is true.
    if (object->m_nPrintType == kPrintPage)
        return object->m_bTableAnchored != 0;
    return DisplayTypeOf(object) > 0;
}

// Sorts the edges and flips y, so top is the smaller value: left 100, top -50, right 200, bottom
// -80 becomes 100, 50, 200, 80, and after the shrinking 101, 51, 199, 79.
RECT cellOf(RECT r)
{
    // Form units run y up; the cells run y down.
    RECT c{std::min(r.left, r.right), std::min(-r.top, -r.bottom), std::max(r.left, r.right),
           std::max(-r.top, -r.bottom)};
    // Taking one unit off each side lets neighbours overlap by up to two units without being
    // reported: edges at 200 and 198 both become 199, which intersect does not count.
    c.left += 1;
    c.top += 1;
    c.right -= 1;
    c.bottom -= 1;
    return c;
}

bool intersect(const RECT &a, const RECT &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

QString FileOutputTitle(const QString &paperName, int orientation)
{
    // Any orientation other than 1 is titled as portrait.
    return orientation == 1 ? paperName + QStringLiteral("\t横") : paperName + QStringLiteral("　縦");
}

// The bits add up, so a form with folds and ladder groups gives 3. Bit 8 needs sheet type 4 and
// both cross tables.
int FileOutputFlags(const FormDocument &doc)
{
    int flags = 0;
    if (doc.paper.m_nFoldCount > 0)
        flags |= 1;
    if (!doc.layout.m_ladderGroups.empty())
        flags |= 2;
    if (doc.control.m_nCtrlFormType != 0)
        flags |= 4;
    if (doc.layout.m_nSheetType == 4 && doc.m_pCrossTables[0] && doc.m_pCrossTables[1])
        flags |= 8;
    return flags;
}

FileOutputInput PrepareFileOutputSettings(FormEditor &editor, FormDocument &doc)
{
    EXCELCONVINFO conv = ExcelConvInfoOf(doc.output);
    // With Excel output off and no cell width stored, the editor puts its default cells into the
    // form. conv is a copy, so it is read again afterwards.
    if (conv.nExcelOutput == 0 && conv.nCellStdWidth == 0) {
        editor.SetDefaultOutputCells();
        conv = ExcelConvInfoOf(doc.output);
    }
    // Only negative margins are replaced; 0 is kept. The 0.6 goes into the copy for the dialog,
    // not into the form.
    for (double *value : {&conv.dHeaderMargin, &conv.dFooterMargin}) {
        if (*value < 0)
            *value = 0.6;
    }
    FileOutputInput in;
    in.conv = conv;
    in.excelSwitch = conv.nExcelOutput;
    in.html = HtmlConvInfoOf(doc.output);
    in.csvMode = doc.options.m_bCsvOut;
    in.title = FileOutputTitle(doc.paper.m_szPaperName, doc.paper.m_nOrientation);
    in.hasChart = hasChart(doc);
    in.flags = FileOutputFlags(doc);
    return in;
}

QString CsvWithoutDistributorMessage()
{
    return QStringLiteral("ディストリビュータ設定をしていないとCSV出力がされません。\n"
                          "ディストリビュータの設定を行ってください。");
}

QString ExcelLayoutAdvice(bool tableStart)
{
    QString text = QStringLiteral("「編集外枠」+「格子モード」でオブジェクトを配置することをお勧めします。");
    if (tableStart)
        text += QStringLiteral("\n又、テーブルの1ページ目と２ページ目とのX軸開始位置を同じにするとをお勧めします。");
    return text;
}

FileOutputOutcome ApplyFileOutputSettings(FormEditor &editor, FormDocument &doc,
                                          const EXCELCONVINFO &conv, int excelSwitch,
                                          const HTMLCONVINFO &html, int csvMode)
{
    FileOutputOutcome outcome;
    // Has to be read before the writes below, as it is compared with the state after them.
    const bool wasOn = ExcelConvInfoOf(doc.output).nExcelOutput != 0;
    // Starting from a copy of the present settings, whatever the two Store calls leave alone
    // compares equal later and is not recorded.
    OutputSettings wanted = doc.output;
    EXCELCONVINFO stored = conv;
    // The separate switch decides, whatever conv.nExcelOutput holds, and is reduced to 0 or 1.
    stored.nExcelOutput = excelSwitch ? 1 : 0;
    StoreExcelConvInfo(stored, &wanted);
    StoreHtmlConvInfo(html, &wanted);

    UndoHistory &history = doc.m_undoHistory;
    history.BeginDialog();
    OutputWriter w(editor.State().m_view.m_undo, history);
    w.setAll(doc.output.m_excelConv, wanted.m_excelConv);
    w.setAll(doc.output.m_excelOptionValues, wanted.m_excelOptionValues);
    w.setAll(doc.output.m_excelOptionTexts, wanted.m_excelOptionTexts);
    w.setAll(doc.output.m_htmlConv, wanted.m_htmlConv);
    // CSV mode 1 needs a distributor header. Without one the old mode stays and the refusal is
    // reported, while the Excel and HTML values above remain stored. Other modes are clamped, so 5
    // is stored as 2.
    if (csvMode == 1 && doc.data.m_strDistHeader.isEmpty())
        outcome.csvRefused = true;
    else
        w.set(doc.options.m_bCsvOut, std::clamp(csvMode, 0, 2));
    history.EndDialog(kFileOutputMarker);
    outcome.changed = w.changed;
    const bool nowOn = ExcelConvInfoOf(doc.output).nExcelOutput != 0;
    // Set only on the change from off to on, so saving again with Excel already on brings no table
    // advice.
    outcome.excelSwitchedOn = nowOn && !wasOn;
    outcome.tableStartAdvice = outcome.excelSwitchedOn && tableStartsElsewhere(doc);
    return outcome;
}

// Builds one cell per page number, static, text or grid that qualifies. A continue inside the
// switch goes on to the next object, so nothing is added for it.
std::vector<ExcelCellCandidate> ExcelCellCandidates(const FormDocument &doc)
{
    std::vector<ExcelCellCandidate> out;
    for (CDrawObj *object : doc.m_objects) {
        if (specialFlag(object))
            continue;
        ExcelCellCandidate c;
        c.object = object;
        switch (object->m_nPrintType) {
        case kPrintPage: {
            const auto *page = dynamic_cast<const CPagePrntObj *>(object);
            if (!page)
                continue;
            const int setting = page->m_data.m_nShowMode;
            // Only these two settings take part: 1 gives frame kind 1, and 11 gives 4, which
            // FindExcelCellOverlaps matches with every kind.
            if (setting != 1 && setting != 11)
                continue;
            c.frameKind = setting == 1 ? 1 : 4;
            c.cell = cellOf(object->m_rect);
            break;
        }
        case kPrintStatic:
            if (const auto *s = dynamic_cast<const CStaticPrntObj *>(object))
                c.frameKind = s->m_data.m_nFrameKind;
            c.cell = cellOf(object->m_rect);
            break;
        case kPrintText:
            if (const auto *t = dynamic_cast<const CStrPrntObj *>(object))
                c.frameKind = t->m_data.m_nFrameKind;
            c.cell = cellOf(object->m_rect);
            break;
        case kPrintGrid: {
            const auto *grid = dynamic_cast<const CGridObj *>(object);
            if (!grid)
                continue;
            // y runs up, so the bottom is found by subtracting 20 units per row: y -100 with 5
            // rows ends at -200, and cellOf turns that into 101 to 199.
            const RECT r{grid->d.pnt.x, grid->d.pnt.y, grid->d.pnt.x + grid->d.WIDTH,
                         grid->d.pnt.y - grid->d.Rows * 20};
            c.cell = cellOf(r);
            c.frameKind = grid->d.FRAMEDIDP;
            break;
        }
        default: continue;
        }
        out.push_back(c);
    }
    return out;
}

// Returns each colliding object once, in the order found. The pointers are those of the
// candidates, so they stay valid only as long as the form keeps the objects.
std::vector<CDrawObj *> FindExcelCellOverlaps(const std::vector<ExcelCellCandidate> &candidates)
{
    std::vector<CDrawObj *> found;
    auto add = [&found](CDrawObj *o) {
        if (std::find(found.begin(), found.end(), o) == found.end())
            found.push_back(o);
    };
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Each pair comes up in both orders; add ignores the repeats. The work grows with the
        // square of the number of candidates.
        for (size_t j = 0; j < candidates.size(); ++j) {
            const ExcelCellCandidate &a = candidates[i];
            const ExcelCellCandidate &b = candidates[j];
            if (i == j || a.object == b.object || !intersect(a.cell, b.cell))
                continue;
            // Cells of different frame kinds may overlap unless one is 4: kinds 1 and 2 are passed
            // over, 1 and 4 are reported.
            if (a.frameKind != b.frameKind && a.frameKind != 4 && b.frameKind != 4)
                continue;
            add(a.object);
            add(b.object);
        }
    }
    return found;
}

QString ExcelCellOverlapMessage()
{
    return QStringLiteral("EXCELにコンバートしたときセルの重複する可能性ものがあります");
}
