#include "control/core/dispatch.h"

#include <cstring>
#include <limits>

namespace control {

namespace {

// Dispatch ids are table positions from 1, except the stock AboutBox.
constexpr DispatchEntry kTable[] = {
    {1, u"open", "S", ResultKind::Bool},
    {2, u"printReport", "I", ResultKind::Bool},
    {3, u"setData", "S", ResultKind::Bool},
    {4, u"SetHomePath", "S", ResultKind::Bool},
    {5, u"setArchiveData", "S", ResultKind::Bool},
    {6, u"setPreviewZoom", "I", ResultKind::None},
    {7, u"showCloseButton", "", ResultKind::None},
    {8, u"setData2", "S", ResultKind::Bool},
    {9, u"setData3", "S", ResultKind::Bool},
    {10, u"setData4", "S", ResultKind::Bool},
    {11, u"setData5", "S", ResultKind::Bool},
    {12, u"setData6", "S", ResultKind::Bool},
    {13, u"ArcivesPasswordDlg", "", ResultKind::None},
    {14, u"setSubForm", "S", ResultKind::None},
    {15, u"setCommand", "SSSSS", ResultKind::Bool},
    {-552, u"AboutBox", "", ResultKind::None},
};

} // namespace

int DispatchEntry::paramCount() const
{
    return int(std::strlen(params));
}

ParamKind DispatchEntry::param(int index) const
{
    return params[index] == 'I' ? ParamKind::Short : ParamKind::Text;
}

std::span<const DispatchEntry> DispatchTable()
{
    return kTable;
}

const DispatchEntry *FindMethod(const QString &name)
{
    for (const DispatchEntry &entry : kTable) {
        if (name.compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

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
    return text.mid(start, i - start).toInt();
}

} // namespace control
