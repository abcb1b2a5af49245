/*
 * Answers hosts' questions about the control's methods from one constant table and turns loosely
 * typed arguments into integers. A host finds an entry by name, reads its parameter count and
 * kinds from the entry's letter string, and converts the arguments to match. The two number
 * readers differ on purpose of use: ToShort reports text it cannot take, while LeadingInteger
 * gives a number for any text. Nothing here changes shared state, so calls can come in any order.
 */
#include "control/core/dispatch.h"

#include <cstring>
#include <limits>

namespace control {

namespace {

// Dispatch ids are table positions from 1, except the stock AboutBox.
constexpr DispatchEntry kTable[] = {
    {1, u"open", "S", ResultKind::Bool,
     "Open the form: a path (relative to the home path), a pattern like *.qvf, an https "
     "address."},
    {2, u"printReport", "I", ResultKind::Bool,
     "Run the report: 0 or 3 preview, -1 no output, 1 through the dialogs (the PDF file while "
     "PDF output is selected, else the workbook while Excel output is, else print), 2 print or "
     "save directly."},
    {3, u"setData", "S", ResultKind::Bool,
     "Read the main data file (CSV or TSV; a path or an https address)."},
    {4, u"SetHomePath", "S", ResultKind::Bool,
     "The folder or https address that relative names are read from."},
    {5, u"setArchiveData", "S", ResultKind::Bool,
     "Read the main data file from a packed (archived) data file."},
    {6, u"setPreviewZoom", "I", ResultKind::None,
     "The preview's zoom: 3 to 300 per cent, -1 automatic, -2 fit the height, -3 fit the width."},
    {7, u"showCloseButton", "", ResultKind::None,
     "Show a close button on the control's toolbar."},
    {8, u"setData2", "S", ResultKind::Bool,
     "Read the second data file (the form's second data)."},
    {9, u"setData3", "S", ResultKind::Bool,
     "Read the third data file."},
    {10, u"setData4", "S", ResultKind::Bool,
     "Read the fourth data file."},
    {11, u"setData5", "S", ResultKind::Bool,
     "Read the fifth data file."},
    {12, u"setData6", "S", ResultKind::Bool,
     "Read the sixth data file."},
    {13, u"ArcivesPasswordDlg", "", ResultKind::None,
     "Ask for the password of packed data (window hosts)."},
    {14, u"setSubForm", "S", ResultKind::None,
     "Open this form in place of the open one when the run starts."},
    {15, u"setCommand", "SSSSS", ResultKind::Bool,
     "Set one output or print setting: CATEGORY KEY TAG VALUE1 VALUE2 (its words below)."},
    {-552, u"AboutBox", "", ResultKind::None,
     "Show the control's About box (window hosts)."},
};

} // namespace

int DispatchEntry::paramCount() const
{
    // One letter stands for one parameter, so "SSSSS" gives 5 and "" gives 0.
    return int(std::strlen(params));
}

// The index is not checked: it must lie from 0 to paramCount() - 1. Letters other than 'I' read as
// text.
ParamKind DispatchEntry::param(int index) const
{
    return params[index] == 'I' ? ParamKind::Short : ParamKind::Text;
}

std::span<const DispatchEntry> DispatchTable()
{
    return kTable;
}

// The whole name must match, so "PRINTREPORT" finds printReport and "print" finds nothing. The
// pointer leads into the static table: it stays valid and must not be freed.
const DispatchEntry *FindMethod(const QString &name)
{
    for (const DispatchEntry &entry : kTable) {
        if (name.compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// A number outside -32768 to 32767 is refused, not cut down, and *out is then left untouched.
bool ToShort(const QVariant &value, qint16 *out)
{
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Short) {
        const int n = value.toInt();
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            return false;
        *out = qint16(n);
        return true;
    }
    bool ok = false;
    // Other types go through their text, which must be a number as a whole: " 12 " gives 12,
    // "12abc" fails.
    const int n = value.toString().trimmed().toInt(&ok);
    if (!ok || n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        return false;
    *out = qint16(n);
    return true;
}

int LeadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9' && i - start < 10)
        ++i;
    // Reading stops at the first character that is no digit: "12abc" gives 12, and a lone "-"
    // gives 0.
    return text.mid(start, i - start).toInt();
}

} // namespace control
