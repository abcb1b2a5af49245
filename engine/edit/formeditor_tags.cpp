// FormEditor: tags and fonts of new and copied objects, and the data settings
// that follow a copied or deleted tag.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "platform/dc/gdiobjects.h"

namespace {

// The distributor header and the fixed-cell text as the data dialogs record them.
constexpr int kUndoDistributeSetting = 21;
constexpr int kUndoFixedCellText = 32;

// The number a tag uses after the base: 1 for the bare base, else its leading
// digits (0 without any); -1 when the tag does not begin with the base.
int numberAfterBase(const QString &tag, const QString &base)
{
    if (tag.isEmpty() || !tag.startsWith(base))
        return -1;
    if (tag.size() == base.size())
        return 1;
    int number = 0;
    for (qsizetype i = base.size(); i < tag.size() && tag[i].isDigit(); ++i) {
        const int digit = tag[i].digitValue();
        // Tags longer than an int's digits stay at the largest number.
        number = number > (0x7fffffff - digit) / 10 ? 0x7fffffff - 1 : number * 10 + digit;
    }
    return number;
}

QString joinLines(const QStringList &lines)
{
    QString text = lines.join(QStringLiteral("\r\n"));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The tag a fixed-cell line ("row:column:tag", the tag possibly with a data
// set number and an item) names; empty when the line cannot be read.
QString cellLineTag(const QString &line)
{
    const qsizetype first = line.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
    if (second < 0)
        return {};
    return BindingTag(QStringView(line).mid(second + 1), false);
}

} // namespace

int FormEditor::DefaultDisplayPage() const
{
    int page = 0;
    if (m_doc.m_bHasTable) {
        switch (m_state.m_nEditedPage) {
        case 2: page = 1; break;
        case 3: page = 3; break;
        default: page = 0; break;
        }
    }
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 2 && m_state.m_nEditedPage == 4)
        return -3;
    if (layout == 0 || layout == 4)
        return page;
    return 4;
}

int FormEditor::MakeUniqueTag(const CDrawObj *object, QString &tag, int mode) const
{
    const QString base = tag;
    int highest = -1;
    for (CDrawObj *other : m_doc.m_objects) {
        const QString *otherTag = editfields::TagOf(other);
        if (!otherTag || otherTag->isEmpty() || !otherTag->startsWith(base))
            continue;
        // An object that is already in the form keeps the tag it has.
        const int type = other->m_nPrintType;
        if (other == object && type != kPrintGrid && type != kPrintChart)
            return 1;
        highest = std::max(highest, numberAfterBase(*otherTag, base));
    }
    for (const CDataObj *data : m_doc.m_dataObjects)
        highest = std::max(highest, numberAfterBase(data->m_data.m_strText, base));
    if (mode == 0 || (mode == 1 && highest > 0))
        tag = base + QString::number(highest == -1 ? 1 : qint64(highest) + 1);
    return 1;
}

int FormEditor::FindFontByFace(int height, const QString &face) const
{
    for (int i = 0; i < m_doc.FontCount(); ++i) {
        const CFont *font = m_doc.FontAt(i);
        if (!font)
            continue;
        const LOGFONT &logical = font->description();
        if (logical.lfHeight == height
            && QString::fromUtf16(logical.lfFaceName) == face)
            return i;
    }
    return -1;
}

void FormEditor::BindCopiedTag(const QString &oldTag, const QString &newTag)
{
    QString &header = m_doc.data.m_strDistHeader;
    QStringList lines = SplitDistributeText(header);
    for (QString &line : lines) {
        bool found = line == oldTag;
        for (const QString &binding : line.split(u'/')) {
            if (found)
                break;
            found = binding == oldTag;
        }
        if (!found)
            continue;
        line += u'/' + newTag;
        const QString joined = joinLines(lines);
        if (joined == header)
            return;
        // The binding is the caller's next change: it opens the step the
        // caller's additions then join.
        const int step = ++m_doc.m_undoHistory.step;
        m_state.m_undo.RecordString(kUndoDistributeSetting, &header, nullptr, step);
        header = joined;
        m_host.RereadDistributeHeader();
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
        return;
    }
}

void FormEditor::UnbindTag(const QString &tag, int step)
{
    QString &header = m_doc.data.m_strDistHeader;
    if (tag.isEmpty() || header.isEmpty())
        return;
    const QString removed = RemoveTagFromHeaderText(header, tag);
    if (removed == header)
        return;
    UndoHistory &history = m_doc.m_undoHistory;
    if (history.step == step)
        ++history.step;
    m_state.m_undo.RecordString(kUndoDistributeSetting, &header, nullptr, history.step);
    header = removed;
    m_host.RereadDistributeHeader();
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

void FormEditor::UnbindTagFromCells(const QString &tag, int step)
{
    QString &cells = m_doc.data.m_strDistSetting;
    if (tag.isEmpty() || cells.isEmpty())
        return;
    QStringList kept;
    for (const QString &line : SplitDistributeText(cells)) {
        const QString lineTag = cellLineTag(line);
        if (!lineTag.isEmpty() && lineTag != tag)
            kept.push_back(line);
    }
    const QString text = kept.join(QStringLiteral("\r\n"));
    if (text == cells)
        return;
    UndoHistory &history = m_doc.m_undoHistory;
    if (history.step == step)
        ++history.step;
    m_state.m_undo.RecordString(kUndoFixedCellText, &cells, nullptr, history.step);
    cells = text;
    m_host.RereadDistributeSetting();
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}
