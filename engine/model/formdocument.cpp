// FormDocument: the font table, the object lists and the grouped selections
// and ladder groups that the form file states.

#include "engine/model/formdocument.h"

#include "engine/base/textvalues.h"
#include "engine/model/printobjs.h"
#include "platform/dc/gdiobjects.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

FormDocument::FormDocument()
{
    // Every object knows the form it is in from the moment it enters it,
    // whichever way it came (read, made, pasted, undone).
    auto link = [this](CDrawObj *object, bool entering) {
        object->m_pForm = entering ? this : nullptr;
    };
    // The links hold this document's address, so they are valid only while it stays in place. The
    // other two lists hand over their own object types and need a wrapper each.
    m_objects.SetLink(link);
    m_dataObjects.SetLink([link](CDataObj *object, bool entering) { link(object, entering); });
    m_tiles.SetLink([link](CTyleObject *tile, bool entering) { link(tile, entering); });
    // The design font: 3.9 mm Mincho in the Shift-JIS character set.
    m_pDefaultFont = std::make_shared<CFont>();
    m_pDefaultFont->CreateFont(39, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                               QStringLiteral("ＭＳ 明朝"));
}

FormDocument::~FormDocument()
{
    // Done here, while the locks, groups and all three lists still exist, because DeleteObjects
    // touches them all.
    DeleteObjects();
    DeleteFonts();
}

// ---------------------------------------------------------------- fonts

int FormDocument::AppendFont(CFont *font, int addedLeading)
{
    if (!font)
        return -1;
    // Ownership passes at once: with a full table the font is deleted on return, so the caller
    // must not use it after -1.
    std::shared_ptr<CFont> owned(font);
    if (int(m_fontTable.size()) >= kMaxFonts)
        return -1;
    // Both vectors grow together, because one index names a font and its leading.
    m_fontTable.push_back(std::move(owned));
    m_fontLeading.push_back(addedLeading);
    return int(m_fontTable.size()) - 1;
}

int FormDocument::FindFontIndex(const CFont *font) const
{
    if (!font)
        return -1;
    // Compares identity, not description: an equal font made elsewhere is not found. The default
    // font is not searched here, so it gives -1 just as an unknown font does.
    for (size_t i = 0; i < m_fontTable.size(); ++i) {
        if (m_fontTable[i].get() == font)
            return int(i);
    }
    return -1;
}

CFont *FormDocument::FontAt(int index) const
{
    // -1 names the default font; any other index outside the table gives null.
    if (index == -1)
        return m_pDefaultFont.get();
    if (index < 0 || index >= int(m_fontTable.size()))
        return nullptr;
    return m_fontTable[size_t(index)].get();
}

FontRef FormDocument::FontRefAt(int index) const
{
    if (index == -1)
        return FontRef(m_pDefaultFont);
    if (index < 0 || index >= int(m_fontTable.size()))
        return FontRef();
    return FontRef(m_fontTable[size_t(index)]);
}

FontRef FormDocument::FontRefOf(const CFont *font) const
{
    if (!font)
        return FontRef();
    // Looks up the existing share for a plain pointer. Wrapping the pointer in a new shared_ptr
    // would create a second owner and delete the font twice. The default font is tested first
    // because the table search cannot tell it from an unknown one.
    if (font == m_pDefaultFont.get())
        return FontRef(m_pDefaultFont);
    const int index = FindFontIndex(font);
    return index >= 0 ? FontRef(m_fontTable[size_t(index)]) : FontRef();
}

int FormDocument::FontLeading(int index) const
{
    if (index < 0 || index >= int(m_fontLeading.size()))
        return 0;
    return m_fontLeading[size_t(index)];
}

CFont *FormDocument::PaletteFont() const
{
    return m_fontTable.empty() ? m_pDefaultFont.get() : m_fontTable.front().get();
}

void FormDocument::DeleteFonts()
{
    // Drops only the table's shares: fonts still held by a FontRef live on, while plain pointers
    // from FontAt may dangle. The default font stays.
    m_fontTable.clear();
    m_fontLeading.clear();
}

int FormDocument::FontHeightOf(const CFont *font)
{
    if (!font)
        return 0;
    LOGFONT description;
    font->GetLogFont(&description);
    return description.lfHeight;
}

int FormDocument::AddFont(const QString &face, double size, int italic, int bold, int strikeOut,
                          int underline, int sizeInPoints, const FontMeasure &measure)
{
    // Points are given in tenths cut to an integer (10.5 pt -> 105). A size
    // from a file may be anything: it is kept within a metre first.
    size = std::isfinite(size) ? std::clamp(size, -10000.0, 10000.0) : 0.0;
    // A point is 1/72 inch and an inch is 254 units, so 10.5 pt becomes 105 * 254 / 720, about 37
    // units. Without the limit above, converting a huge or non-finite size to int would be
    // undefined.
    const int height = sizeInPoints ? MulDivRounded(int(size * 10), 254, 720) : int(size);
    const int found = measure.charsetOf ? measure.charsetOf(face) : SHIFTJIS_CHARSET;
    // The charset found is remembered even when the option below keeps the font in Shift-JIS.
    options.m_nLastFontCharset = std::uint8_t(found);
    const BYTE charset = options.m_nUpdateFontCharset ? BYTE(found) : SHIFTJIS_CHARSET;
    const int weight = bold ? FW_BOLD : 0;

    int leading = 0;
    if (options.m_bFontSizeOriented && measure.leadingOf) {
        // The probe is measured at the plain height, and its leading is then added to the real
        // font: height 37 with leading 5 makes a font of 42. A negative leading counts as 0.
        CFont probe;
        probe.CreateFont(height, 0, 0, 0, weight, BYTE(italic ? 1 : 0), BYTE(underline ? 1 : 0),
                         BYTE(strikeOut ? 1 : 0), charset, 0, 0, 0, 0, face);
        leading = std::max(measure.leadingOf(probe), 0);
    }

    auto *font = new CFont;
    const BOOL made = font->CreateFont(height + leading, 0, 0, 0, weight, BYTE(italic ? 1 : 0),
                                       BYTE(underline ? 1 : 0), BYTE(strikeOut ? 1 : 0), charset,
                                       0, 0, 0, 0, face);
    // AppendFont stands first so that the font gets an owner even when CreateFont failed. Such a
    // font keeps its table index although the result is 0.
    return AppendFont(font, leading) >= 0 && made ? 1 : 0;
}

// ---------------------------------------------------------------- objects

CDrawObj *FormDocument::ObjectAt(int index) const
{
    if (index < 0 || index >= int(m_objects.size()))
        return nullptr;
    return m_objects[size_t(index)];
}

void FormDocument::DeleteObjects()
{
    // Locks, groups and tile members only refer to objects: they go first.
    locks.m_lockedObjects.clear();
    for (auto &group : groups.m_groupSelect)
        group.clear();
    groups.m_groupMoves.fill(GRPMOVEINFO{});
    groups.m_nGroupSelectCount = 0;
    for (CTyleObject *tile : m_tiles)
        tile->m_members.clear();

    m_objects.clear();
    m_dataObjects.clear();
    m_tiles.clear();
    // Reset together with the lists, so that no pointer or flag speaks of an object that is gone.
    m_pTable = nullptr;
    m_pCrossTables = {};
    m_bHasTable = 0;
}

void FormDocument::ResetForm(bool keepFonts)
{
    // Copied out because the assignment below overwrites every section, these values included.
    const QString homePath = header.m_strHomePath;
    const QString productVersion = header.m_szProductVersion;
    const QString editorVersion = header.m_szEditorVersion;
    // What the host lets forms name is the host's, not the form's: the next
    // form is read under it (an untrusted page's gets no local name looked up).
    const bool imageUrls = imageList.m_images.allowUrls;
    const bool localNames = imageList.m_images.allowLocalNames;

    DeleteObjects();
    if (!keepFonts)
        DeleteFonts();
    m_nObjectCounter = 0;
    // Assigns only the FormSections base, which puts all its sections back to their defaults. The
    // document's own members are untouched by it, so the lists, fonts and counter are handled
    // separately above.
    static_cast<FormSections &>(*this) = FormSections{};

    header.m_strHomePath = homePath;
    header.m_szProductVersion = productVersion;
    header.m_szEditorVersion = editorVersion;
    imageList.m_images.allowUrls = imageUrls;
    imageList.m_images.allowLocalNames = localNames;
}

// ---------------------------------------------------------- paper and groups

void FormDocument::GetPaperSize(QString *name, std::int16_t *orientation, int *height,
                                int *width) const
{
    if (orientation)
        *orientation = paper.m_nOrientation;
    // Without a stored name the paper is A4 with height and width 0, whatever sizes are stored;
    // the orientation is still the stored one. Callers pass null for values they do not want.
    const bool none = paper.m_szPaperName.isEmpty();
    if (name)
        *name = none ? QStringLiteral("A4") : paper.m_szPaperName;
    if (height)
        *height = none ? 0 : paper.m_nPaperHeight;
    if (width)
        *width = none ? 0 : paper.m_nPaperWidth;
}

int FormDocument::CollectGroupBits(int start, int kind) const
{
    int sum = 0;
    // Bits beyond the width of an int cannot be named; a file may hold more groups.
    const int count = std::min<int>(int(layout.m_ladderGroups.size()), 31);
    for (int i = 0; i < count; ++i) {
        if (!layout.m_ladderGroups[size_t(i)]->m_bHeaderEachPage)
            continue;
        if (kind == 1)
            start |= 1 << i;
        else
            sum += 1 << i;
    }
    if (kind == 1)
        return start;
    // With groups 0 and 2 flagged the bits are 1 + 4 = 5. For start 1, kind 1 gives 1 | 5 = 5,
    // kind 2 gives 5 and other kinds give 1 + 5 = 6, so a bit already in start carries.
    return kind == 2 ? sum : start + sum;
}

int FormDocument::AddGroupSelectItems(const QString &text, int listNumber)
{
    if (listNumber < 0 || listNumber >= GroupSelections::kLists)
        return 0;
    QString line = text;
    // Strips line ends and other control characters up to 13, blanks and the full-width blank.
    while (!line.isEmpty() && (line.back().unicode() <= 13 || line.back() == QLatin1Char(' ')
                               || line.back() == QChar(0x3000)))
        line.chop(1);
    int added = 0;
    for (const QString &part : line.split(QLatin1Char(','))) {
        // Pieces that are no number are skipped without ending the line: "3,x,5" adds objects 3
        // and 5. A place named twice is added twice.
        bool ok = false;
        const int place = part.trimmed().toInt(&ok);
        // A place past the end of the list names no object.
        CDrawObj *object = ok ? ObjectAt(place) : nullptr;
        if (!object)
            continue;
        groups.m_groupSelect[size_t(listNumber)].push_back(object);
        added = 1;
    }
    // Counts the lists in use afresh, since several calls may fill the same list.
    groups.m_nGroupSelectCount =
        int(std::count_if(groups.m_groupSelect.begin(), groups.m_groupSelect.end(),
                          [](const auto &group) { return !group.empty(); }));
    return added;
}

int FormDocument::AddGroupSelectLine(const QString &line, int groupNumber)
{
    const int added = AddGroupSelectItems(line.trimmed(), groupNumber);
    UpdateGroupSelectRects(1);
    return added;
}

void FormDocument::UpdateGroupSelectRects(int refresh)
{
    for (int i = 0; i < GroupSelections::kLists; ++i) {
        const auto &group = groups.m_groupSelect[size_t(i)];
        GRPMOVEINFO &move = groups.m_groupMoves[size_t(i)];
        move.slot = i;
        if (group.empty()) {
            move.rect = RECT{};
            continue;
        }
        // Starts from the first member, because an empty rectangle would stretch the bounds to the
        // origin. With y up, the top is the maximum: tops 500 and 800 with bottoms 300 and 600
        // give 800 and 300.
        RECT bounds = MakeNormalRect(group.front()->m_rect);
        for (const CDrawObj *object : group) {
            const RECT r = MakeNormalRect(object->m_rect);
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::max(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::min(bounds.bottom, r.bottom);
        }
        move.rect = bounds;
        if (refresh && m_pView)
            m_pView->InvalidateFormRect(bounds, 4);
    }
}

int FormDocument::LayoutLadderGroups()
{
    // Heights come from the form file: summed in 64 bits, bands kept in range.
    const auto band = [](long long value) {
        return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    };
    long long headers = 0;
    long long footers = 0;
    for (const auto &group : layout.m_ladderGroups) {
        headers += group->m_nHeaderHeight;
        footers += group->m_nFooterHeight;
        // Headers stack downward and footers upward from their ladder lines, in group order. From
        // 2000, header heights 100 and 50 give bottoms 1900 and 1850; from 500, footer heights 80
        // and 40 give tops 580 and 620.
        group->m_nHeaderBottom = band(layout.m_nLadderValues[3] - headers);
        group->m_nFooterTop = band(layout.m_nLadderValues[4] + footers);
        int tags = 0;
        // The first empty tag ends the count, so a tag after a gap is not counted.
        while (tags < CRaderGroup::kMaxBreakTags && !group->m_strBreakTags[size_t(tags)].isEmpty())
            ++tags;
        group->m_nBreakTagCount = tags;
    }
    return int(layout.m_ladderGroups.size());
}

CRaderGroup *FormDocument::GetLadderGroup(int n) const
{
    if (n < 0 || layout.m_ladderGroups.empty())
        return nullptr;
    // A number past the end gives the last group: 7 of three groups gives index 2. The empty list
    // is ruled out first, as size() - 1 would wrap around.
    return layout.m_ladderGroups[std::min(size_t(n), layout.m_ladderGroups.size() - 1)].get();
}
