// CShowCtrl: control forms. A switch form (type 1) prints each group of data
// lines on the form its form column selects; a multi-page form (type 2)
// prints each group on every form of its list. Before drawing, the run is
// laid out as stretches of pages, each a form and a range of data lines; a
// page is drawn by opening its stretch's form and feeding it those lines.
// The control form's own settings are kept apart while its forms are open.

#include "engine/run/showctrl.h"

#include "engine/data/csvsplit.h"
#include "engine/run/objectkinds.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The "://" test sets real URLs apart from the plain folder paths that IsPathOrUrl may accept as
// well.
bool isUrl(const QString &folder)
{
    return CShowCtrl::IsPathOrUrl(folder) && folder.contains(u"://");
}

} // namespace

// Turns a form name from the control form's list into a path under m_ctrl.folder. An empty result
// means the name was refused, and OpenControlEntry relies on that to tell a refusal from a form
// that fails to open.
QString CShowCtrl::ResolveControlEntry(const QString &name) const
{
    // Entries name forms beside the control form: nothing above its folder,
    // no absolute path, drive or other scheme.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'/') || trimmed.startsWith(u'\\')
        || drive.match(trimmed).hasMatch() || scheme.match(trimmed).hasMatch())
        return QString();
    // Both separators split the name and '/' joins it again, so "sub\a" and "sub/a" give the same
    // path. The ".." test looks at whole parts: "a/../b" is refused while "a..b" passes.
    const QStringList parts = trimmed.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return QString();
    const QString &folder = m_ctrl.folder;
    if (isUrl(folder))
        return folder.endsWith(u'/') ? folder + parts.join(u'/')
                                     : folder + u'/' + parts.join(u'/');
    return QDir(folder).filePath(parts.join(u'/'));
}

// Returns 1 with the form open and emptied of sample data, or 0 when the name is refused or the
// form does not open. lastFailed belongs to the caller and holds just the latest failed path, so a
// run of lines naming the same bad form tries it once.
int CShowCtrl::OpenControlEntry(CFDC *device, const QString &name, QString &lastFailed)
{
    const QString path = ResolveControlEntry(name);
    if (path.isEmpty()) {
        // The flag keeps one message from being repeated for each line or page that names a
        // refused form.
        if (!m_ctrl.refusalShown) {
            m_ctrl.refusalShown = 1;
            ShowMessage(QStringLiteral("[%1] はコントロールフォームのフォルダの外を指すため"
                                       "使用できません")
                            .arg(name));
        }
        return 0;
    }
    if (path == lastFailed)
        return 0;
    if (!OpenForm(device, path)) {
        lastFailed = path;
        return 0;
    }
    // The stretch's lines come next: no sample data of the opened form may
    // stay beside them (a chart would draw its samples with the run's values).
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        // Either hook may be missing for a kind of object, so each is tested on its own.
        if (kind && kind->clearRun)
            kind->clearRun(*object);
        if (kind && kind->clearRows)
            kind->clearRows(*object, m_rowValues);
    }
    return 1;
}

// The quote and trim options are read from m_doc at the time of the call, so they are those of the
// form open at that moment.
QStringList CShowCtrl::SplitControlLine(const QString &line) const
{
    QStringList fields;
    QString text = line;
    SplitCsvLine(fields, DataRunState::kMaxColumns, text, m_runState.tabSeparated,
                 m_doc.options.m_bDoubleQuote == 1, m_doc.options.m_bCsvTrim == 1);
    return fields;
}

void CShowCtrl::FeedControlLine(const QStringList &fields)
{
    PutDistributedRecord(0, DataFields(fields.constData(), size_t(fields.size())));
}

// Ends the feeding of a stretch and returns its page count. The order matters: the open record has
// to be advanced and the sub data loaded before CountPages, or they would be missing from the
// count. At least 1 is returned, so a stretch never gets a last page before its first.
int CShowCtrl::CloseControlStretch(CFDC *device, int firstPage)
{
    // The open record is the last of the stretch.
    const int layout = m_doc.layout.m_nSheetType;
    if ((layout == 1 || layout == 2) && m_bRecordOpen)
        AdvanceRecord();
    LoadSubDataFiles(firstPage);
    CountPages(device, 1);
    return std::max(GetPageCount(1), 1);
}

// Records one stretch. Page and line ranges are inclusive: first page 4 with 3 pages ends at page
// 6. The meaning of formCount depends on the caller: a switch form passes the number of lines in
// the stretch and position -1, a multi-page form passes the number of forms in its list and a
// position counted from 1.
void CShowCtrl::AddCtrlFormInfo(int position, int firstPage, int pages, int formCount,
                                int firstLine, int lastLine, const QString &form)
{
    CTRLFORMINFO entry;
    entry.nFormPosition = position;
    entry.nFirstPage = firstPage;
    entry.nLastPage = firstPage + pages - 1;
    entry.nFormCount = formCount;
    entry.nFirstPage2 = firstPage;
    entry.nFirstLine = firstLine;
    entry.nLastLine = lastLine;
    entry.strForm = form;
    m_ctrl.pages.push_back(entry);
}

// Builds m_ctrl.pages by opening each form, feeding it its lines and counting the pages that
// result. Stretches are appended in page order without gaps, because next moves on by exactly the
// pages recorded; a line or form that is skipped takes no page number.
void CShowCtrl::BuildControlFormPages(CFDC *device)
{
    // Settings and lines are copied so that the loops do not depend on m_ctrl while forms are
    // being opened.
    const ControlFormSettings s = m_ctrl.settings;
    const QStringList lines = m_ctrl.lines;
    m_ctrl.pages.clear();
    m_ctrl.subData.clear();
    m_ctrl.openEntry = -1;
    // While this is set, GetClossTablePageInfo does not look pages up in the unfinished list.
    m_ctrl.building = 1;
    m_ctrl.formSwitched = 0;
    QString lastFailed;
    int next = 1;
    // Returns false for a column that is unset (negative) or beyond the line's end, and then
    // leaves *value as it was.
    const auto fieldAt = [](const QStringList &fields, int column, QString *value) {
        if (column < 0 || column >= fields.size())
            return false;
        *value = fields[column];
        return true;
    };
    if (s.m_nCtrlFormType == 1) {
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = SplitControlLine(lines[i]);
            QString key;
            if (!fieldAt(fields, s.m_nFormColm, &key))
                continue;
            // The first entry whose data equals the key exactly wins; the default form serves keys
            // that match none.
            QString form = s.m_strDefaultForm.trimmed();
            for (const CTRLFORM &entry : s.m_ctrlForms) {
                if (entry.data == key) {
                    form = entry.formFile;
                    break;
                }
            }
            if (form.isEmpty())
                continue;
            QString shift;
            const bool shiftSet = s.m_nShiftColm >= 0;
            if (shiftSet)
                fieldAt(fields, s.m_nShiftColm, &shift);
            if (!OpenControlEntry(device, form, lastFailed))
                continue;
            FeedControlLine(fields);
            int last = i;
            while (last + 1 < lines.size()) {
                const QStringList following = SplitControlLine(lines[last + 1]);
                QString value, shiftValue;
                if (!fieldAt(following, s.m_nFormColm, &value) || value != key)
                    break;
                if (shiftSet && (!fieldAt(following, s.m_nShiftColm, &shiftValue)
                                 || shiftValue != shift))
                    break;
                FeedControlLine(following);
                ++last;
            }
            const int pages = CloseControlStretch(device, next);
            AddCtrlFormInfo(-1, next, pages, last - i + 1, i, last, form);
            next += pages;
            // The loop's own increment then moves on to the first line after the stretch.
            i = last;
        }
    } else if (s.m_nCtrlFormType == 2) {
        const int entries = int(s.m_ctrlForms.size());
        const bool grouped = s.m_nMultBreakColm >= 0 || s.m_nMultBreakColm2 != 0;
        if (!grouped) {
            // One page per line and form; nothing is opened now.
            for (int i = 0; i < lines.size(); ++i) {
                for (int e = 0; e < entries; ++e) {
                    AddCtrlFormInfo(e + 1, next, 1, entries, i, i,
                                    s.m_ctrlForms[size_t(e)].formFile);
                    ++next;
                }
            }
        } else {
            // Groups of lines: equal break values, or the whole data.
            std::vector<std::pair<int, int>> groups;
            // Without a break column the second setting alone asked for grouping, so the whole
            // data is one group.
            if (s.m_nMultBreakColm < 0) {
                if (!lines.isEmpty())
                    groups.emplace_back(0, int(lines.size()) - 1);
            } else {
                int start = -1;
                QString key;
                for (int i = 0; i < lines.size(); ++i) {
                    QString value;
                    const bool has =
                        fieldAt(SplitControlLine(lines[i]), s.m_nMultBreakColm, &value);
                    // A line without the break column closes the open group and joins none. Values
                    // A, A, none, A give the groups 0 to 1 and 3 to 3, as equal values group only
                    // when adjacent.
                    if (start >= 0 && (!has || value != key)) {
                        groups.emplace_back(start, i - 1);
                        start = -1;
                    }
                    if (has && start < 0) {
                        start = i;
                        key = value;
                    }
                }
                if (start >= 0)
                    groups.emplace_back(start, int(lines.size()) - 1);
            }
            // Forms run inside groups, so one group is printed on its whole list before the next
            // group starts.
            for (const auto &[first, last] : groups) {
                for (int e = 0; e < entries; ++e) {
                    const CTRLFORM &entry = s.m_ctrlForms[size_t(e)];
                    if (!OpenControlEntry(device, entry.formFile, lastFailed))
                        continue;
                    // Read after OpenControlEntry, since the layout wanted is that of the form
                    // just opened.
                    const LayoutSettings &l = m_doc.layout;
                    const bool firstOnly = entry.kind == 2 && l.m_nSheetType == 1
                        && l.m_nStickerCols == 1 && l.m_nStickerRows == 1;
                    const int end = firstOnly ? first : last;
                    for (int i = first; i <= end; ++i)
                        FeedControlLine(SplitControlLine(lines[i]));
                    const int pages = CloseControlStretch(device, next);
                    AddCtrlFormInfo(e + 1, next, pages, entries, first, last, entry.formFile);
                    next += pages;
                }
            }
        }
    }
    m_ctrl.building = 0;
}

// Returns the page's offset within its stretch, counted from 0, or -1. For a stretch on pages 4 to
// 6, page 5 gives 1. *entry is written only on a hit, so callers preset it to -1.
int CShowCtrl::FindFormOfPage(int *entry, int page) const
{
    if (!m_ctrl.active)
        return -1;
    for (size_t i = 0; i < m_ctrl.pages.size(); ++i) {
        const CTRLFORMINFO &info = m_ctrl.pages[i];
        if (page >= info.nFirstPage && page <= info.nLastPage) {
            if (entry)
                *entry = int(i);
            return page - info.nFirstPage;
        }
    }
    return -1;
}

// Makes the form of the given page the open one and feeds it the lines of its stretch. Returns 0,
// with nothing changed, when no stretch holds the page.
int CShowCtrl::SelectPageForm(CFDC *device, int page)
{
    int index = -1;
    if (FindFormOfPage(&index, page) < 0)
        return 0;
    m_ctrl.formSwitched = 0;
    const CTRLFORMINFO info = m_ctrl.pages[size_t(index)];
    // Pages of the stretch already open reuse the form and its data; a preview opens and feeds
    // them again each time.
    if (index != m_ctrl.openEntry || m_bPreview) {
        const QString path = ResolveControlEntry(info.strForm);
        // Two neighbouring stretches on the same form file do not count as a switch.
        if (path != m_ctrl.openPath)
            m_ctrl.formSwitched = 1;
        m_ctrl.openPath = path;
        m_ctrl.building = 1;
        QString lastFailed;
        if (!OpenControlEntry(device, info.strForm, lastFailed)) {
            // An empty A4 page stands for a form that cannot be opened.
            OpenForm(device, QString());
        }
        m_ctrl.building = 0;
        m_nFormPosition = info.nFormPosition;
        for (int i = info.nFirstLine; i <= info.nLastLine && i < m_ctrl.lines.size(); ++i)
            FeedControlLine(SplitControlLine(m_ctrl.lines[i]));
        FeedSubData(info.nFirstPage);
        const int layout = m_doc.layout.m_nSheetType;
        if ((layout == 1 || layout == 2) && m_bRecordOpen)
            AdvanceRecord();
        // The lines were fed just now, so no reload is due, but the page layout must be worked out
        // again for them.
        m_bDataReloadNeeded = 0;
        m_bLayoutChanged = 1;
    }
    // Past the last page the lookup leaves -1, which differs from index and so marks the end of
    // the form.
    int nextIndex = -1;
    FindFormOfPage(&nextIndex, page + 1);
    // On sheet type 1 a multi-page form ends after a full round of its list: with three forms,
    // pages 1 and 2 are not the end and page 3 is. A switch form reports the end on every page
    // there.
    if (m_doc.layout.m_nSheetType == 1)
        m_ctrl.endOfForm = !(m_ctrl.settings.m_nCtrlFormType == 2 && info.nFormCount > 0
                             && page % info.nFormCount != 0);
    else
        m_ctrl.endOfForm = nextIndex != index ? 1 : 0;
    m_ctrl.openEntry = index;
    const ControlFormSettings &s = m_ctrl.settings;
    // Serial mode 2 numbers a page by its form's place in the list, mode 1 by its place in the
    // whole run. Otherwise the shown numbers stay as they are.
    if (s.m_nCtrlFormType == 2 && s.m_nSerialPageFg == 2) {
        m_ctrl.shownPage = info.nFormPosition;
        m_ctrl.shownTotal = info.nFormCount;
    } else if (s.m_nSerialPageFg == 1) {
        m_ctrl.shownPage = page;
        m_ctrl.shownTotal = m_ctrl.pages.empty() ? 1 : m_ctrl.pages.back().nLastPage;
    }
    m_bHasData = 1;
    return 1;
}

QString CShowCtrl::SubDataFileName(const QString &dataPath, const QString &insert)
{
    // Every dot of the file name takes the insert ("a.b.csv" names
    // "a_@1@.b_@1@.csv"); dotted folders and host names stay as they are,
    // for the file is looked for beside the data.
    const qsizetype slash = std::max(dataPath.lastIndexOf(u'/'), dataPath.lastIndexOf(u'\\'));
    QString name = dataPath.mid(slash + 1);
    // With no dot to replace, the insert goes at the end without its last character, the dot:
    // "data" with "_@1@." gives "data_@1@".
    if (!name.contains(u'.'))
        return dataPath + insert.chopped(1);
    name.replace(u'.', insert);
    return dataPath.left(slash + 1) + name;
}

// LoadSubDataFiles, FeedSubData: showctrl_subdata.cpp.
