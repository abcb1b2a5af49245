// FormEditor: the form's font palette: the standard palette of a new form,
// which objects use a font, and the palette changes of the designer's font
// list with their undo snapshots.

#include "engine/edit/formeditor.h"

#include "engine/base/textvalues.h"
#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/defaultfonts.h"
#include "engine/edit/edithost.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

namespace {

// Points to form units: 254 units and 72 points both make an inch, so a unit is a tenth of a
// millimetre. 10 points give 2540 / 72 = 35.28, rounded to 35; PaletteFontPoints goes the other
// way.
int heightOfPoints(int points)
{
    return MulDivRounded(points, 254, 72);
}

// Builds the description by way of a temporary CFont, so it holds what CreateFont stores for these
// arguments rather than a LOGFONT filled by hand.
LOGFONT plainFont(const QString &face, int height, BYTE charset)
{
    CFont font;
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face);
    return font.description();
}

// The one font of a static, text field, barcode or page number.
const FontRef *recordFontOf(const CDrawObj *object)
{
    // The result points into the object itself, so it is valid only as long as the object lives.
    // Kinds without a single record font give null.
    if (auto *text = dynamic_cast<const CStaticPrntObj *>(object))
        return &text->m_data.m_pFont;
    if (auto *field = dynamic_cast<const CStrPrntObj *>(object))
        return &field->m_data.m_pFont;
    if (auto *code = dynamic_cast<const CBarCodePrntObj *>(object))
        return &code->m_data.m_pFont;
    if (auto *page = dynamic_cast<const CPagePrntObj *>(object))
        return &page->m_data.m_pFont;
    return nullptr;
}

// A font the designer registers: the dialog's face and height, no weight or
// styles, the face's character set when the form asks for it and, on forms
// sized by the character cell, the face's internal leading on top.
LOGFONT registeredFont(const FormOptions &options, const QString &face, int height,
                       const FontMeasure &measure, int *leading)
{
    // The face's own character set needs both the form option and a charsetOf callback; if either
    // is absent, Shift-JIS is used.
    const BYTE charset = options.m_nUpdateFontCharset && measure.charsetOf
                             ? BYTE(measure.charsetOf(face))
                             : SHIFTJIS_CHARSET;
    LOGFONT description = plainFont(face, height, charset);
    // plainFont sets FW_NORMAL; registered fonts carry 0, which leaves the weight open.
    description.lfWeight = 0;
    *leading = 0;
    if (options.m_bFontSizeOriented && measure.leadingOf) {
        // The leading is measured on a font of the requested height, before the height grows. A
        // height of 35 with a leading of 5 gives lfHeight 40; a negative leading counts as 0. The
        // caller must store the leading with the font, since PaletteFontPoints subtracts it again.
        CFont probe;
        probe.CreateFontIndirect(&description);
        *leading = std::max(measure.leadingOf(probe), 0);
        description.lfHeight += *leading;
    }
    return description;
}

} // namespace

QStringList FormEditor::DefaultFontFaces()
{
    return defaultfonts::StandardFaces();
}

// The label is the face and the raw lfHeight, leading included. Weight, styles and character set
// are left out, so fonts that differ only in these share a label and FindMatchingFont takes them
// for the same font.
QString FormEditor::FontLabel(const CFont *font)
{
    if (!font)
        return {};
    const LOGFONT &logical = font->description();
    return QStringLiteral("%1 %2").arg(QString::fromUtf16(logical.lfFaceName),
                                       QString::number(logical.lfHeight));
}

// Replaces the whole palette, so numbers that objects held into the former one no longer mean the
// same fonts. No undo snapshot is recorded here.
void FormEditor::CreateDefaultFonts(const QStringList &faces)
{
    m_doc.DeleteFonts();
    defaultfonts::ForEachFont(faces, [this](const QString &face, int points) {
        const LOGFONT description = plainFont(face, heightOfPoints(points), SHIFTJIS_CHARSET);
        auto *font = new CFont;
        font->CreateFontIndirect(&description);
        m_doc.AppendFont(font);
    });
    // Set after the loop: the standard fonts are made with Shift-JIS, while fonts registered later
    // ask for their face's character set.
    m_doc.options.m_nUpdateFontCharset = 1;
}

// Compares labels, not pointers, and returns the first match, so duplicates in the palette share
// the lowest index. A null font or no match gives -1.
int FormEditor::FindMatchingFont(const CFont *font, int count) const
{
    if (!font)
        return -1;
    const QString wanted = FontLabel(font);
    // A count larger than the palette is cut down, so FontAt stays within it.
    count = std::min(count, m_doc.FontCount());
    for (int i = 0; i < count; ++i) {
        if (FontLabel(m_doc.FontAt(i)) == wanted)
            return i;
    }
    return -1;
}

// Returns 0 when the object does not use the font, else the use code that FontUseMessage turns
// into text. Objects refer to fonts in different ways, hence three tests: by label for single
// fonts and charts, by pointer for a grid's font entries, and by palette number where only a
// number is stored.
int FormEditor::ObjectFontUse(const CDrawObj *object, const CFont *font) const
{
    if (!object || !font)
        return 0;
    const int count = m_doc.FontCount();
    const int wanted = FindMatchingFont(font, count);
    // Two fonts are the same if their labels lead to the same first palette entry, even when they
    // are separate CFont objects.
    auto same = [&](const CFont *own) { return FindMatchingFont(own, count) == wanted; };
    const int index = m_doc.FindFontIndex(font);
    // The check on index keeps a font outside the palette from matching a stored number of -1.
    auto sameNumber = [&](int number) { return index >= 0 && number == index; };
    // The kinds that hold one palette font: print type and use code.
    static constexpr std::pair<int, int> kOneFont[] = {
        {kPrintStatic, 1}, {kPrintText, 2}, {kPrintBarcode, 3}, {kPrintPage, kFontUsePageNumber}};
    for (const auto &[type, use] : kOneFont) {
        // The print type alone decides the branch: once it matches, the answer is final and the
        // switch below is not reached.
        if (object->m_nPrintType == type) {
            const FontRef *own = recordFontOf(object);
            return own && *own && same(*own) ? use : 0;
        }
    }
    switch (object->m_nPrintType) {
    case kPrintChart:
        if (auto *chart = dynamic_cast<const CGraphObj *>(object)) {
            const GRAPH_SETTING &s = chart->Data.Setting;
            for (const FontRef &own : {s.XScaleFont, s.YScaleFont, s.LegendFont})
                if (own && same(own))
                    return kFontUseChart;
        }
        return 0;
    case kPrintGrid:
        if (auto *grid = dynamic_cast<const CGridObj *>(object)) {
            // Detail entries are tested before title entries, so a font found in both lists
            // reports 4. The stored numbers are looked at only after both lists.
            for (const grid::FONTINFO &f : grid->d.MeiFont)
                if (f.font.get() == font)
                    return 4;
            for (const grid::FONTINFO &f : grid->d.TytlFont)
                if (f.font.get() == font)
                    return 5;
            if (sameNumber(grid->d.DetailFontNo))
                return 4;
            if (sameNumber(grid->d.TitleFontNo))
                return 5;
        }
        return 0;
    case kPrintTable:
        if (auto *table = dynamic_cast<const CTblPrtObj *>(object)) {
            // The table's own answer goes first; the levels' caption and row fonts are tried only
            // when it is 0.
            if (const int use = table->GetFontUse(font))
                return use;
            for (const SYOUKEI &level : table->s.Syoukei)
                if (sameNumber(level.nCaptionFont) || sameNumber(level.nRowFont))
                    return 8;
        }
        return 0;
    case kPrintCrossTable:
        if (auto *cross = dynamic_cast<const CClossTblObj *>(object)) {
            // A column's own font counts as its area's.
            const auto listed = [&](const std::vector<CrossColumnValue> &list) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const CrossColumnValue &e) { return sameNumber(e.value); });
            };
            // The order decides the code when a font has several uses: the MeiFont list (6) wins
            // over the title fonts (7), and those win over font[1], font[2] and the levels (6).
            if (listed(cross->s.MeiFont))
                return 6;
            if (listed(cross->s.TytlFont) || sameNumber(cross->s.font[0]))
                return 7;
            if (sameNumber(cross->s.font[1]) || sameNumber(cross->s.font[2]))
                return 6;
            for (const SYOUKEI &level : cross->s.Syoukei)
                if (sameNumber(level.nCaptionFont) || sameNumber(level.nRowFont))
                    return 6;
        }
        return 0;
    default:
        return 0;
    }
}

// Stops at the first object using the font, in the order of the form's list, so the code names one
// use even if there are more.
int FormEditor::FindFontUse(const CFont *font) const
{
    for (CDrawObj *object : m_doc.m_objects) {
        if (const int use = ObjectFontUse(object, font))
            return use;
    }
    return 0;
}

// Takes the codes of ObjectFontUse; 0 or an unknown code gives an empty string.
QString FormEditor::FontUseMessage(int use)
{
    switch (use) {
    case 1: return QStringLiteral(u"スタティックプロパティにセットされています。削除できません。");
    case 2: return QStringLiteral(u"テキストプロパティにセットされています。削除できません。");
    case 3: return QStringLiteral(u"バーコードプロパティにセットされています。削除できません。");
    case 4: return QStringLiteral(u"グリッドフォントプロパティにセットされています。削除できません。");
    case 5:
        return QStringLiteral(u"グリッドタイトルフォントプロパティにセットされています。削除できません。");
    case 6: return QStringLiteral(u"テーブルフォントプロパティにセットされています。削除できません。");
    case 7:
        return QStringLiteral(u"テーブルタイトルフォントプロパティにセットされています。削除できません。");
    case 8:
        return QStringLiteral(u"テーブルボトムフォントプロパティにセットされています。削除できません。");
    case kFontUsePageNumber:
        return QStringLiteral(u"ページプロパティにセットされています。削除できません。");
    case kFontUseChart:
        return QStringLiteral(u"グラフプロパティにセットされています。削除できません。");
    default: return {};
    }
}

QString FormEditor::PaletteFullMessage()
{
    return QStringLiteral(u"フォント登録最大数をこえています。\n不要なフォントを削除してください。");
}

QString FormEditor::FontRegisteredMessage()
{
    return QStringLiteral(u"指定のフォントは既に登録されています");
}

// The leading comes off before the conversion, so the dialog's size returns: lfHeight 40 with
// leading 5 is 35, and 35 * 72 / 254 = 9.92 rounds to 10. An index without a font gives 0.
int FormEditor::PaletteFontPoints(int index) const
{
    const CFont *font = m_doc.FontAt(index);
    if (!font)
        return 0;
    return MulDivRounded(font->description().lfHeight - m_doc.FontLeading(index), 72, 254);
}

// ---------------------------------------------------------------- changes

void FormEditor::RecordFontPaletteUndo(int kind)
{
    // The caller's step (a dialog session's, or the operation's own).
    UndoHistory &history = m_doc.m_undoHistory;
    // The history entry carries only the kind and the step; the contents go on the matching
    // snapshot stack below. Entry and snapshot must be added as a pair, because restoreFontPalette
    // takes the newest snapshot of the kind.
    history.AddIndex(kind, nullptr, history.step);
    if (kind == kUndoFontDescriptions) {
        // Descriptions are stored by value because a font change rewrites the CFont in place; a
        // kept pointer would show the new font.
        FontDescSnapshot snapshot;
        for (const auto &font : m_doc.m_fontTable)
            snapshot.fonts.push_back(font->description());
        snapshot.leading = m_doc.m_fontLeading;
        m_fontDescSnapshots.push_back(std::move(snapshot));
    } else {
        // A list change leaves the fonts themselves alone, so copying the table is enough: undo
        // puts the same font objects back in their old places.
        m_fontListSnapshots.push_back(FontListSnapshot{m_doc.m_fontTable, m_doc.m_fontLeading});
    }
}

void FormEditor::restoreFontPalette(int kind)
{
    if (kind == kUndoFontDescriptions) {
        if (m_fontDescSnapshots.empty())
            return;
        FontDescSnapshot snapshot = std::move(m_fontDescSnapshots.back());
        m_fontDescSnapshots.pop_back();
        // The fonts are changed in place: every record holding one follows.
        const size_t n = std::min(snapshot.fonts.size(), m_doc.m_fontTable.size());
        for (size_t i = 0; i < n; ++i)
            m_doc.m_fontTable[i]->CreateFontIndirect(&snapshot.fonts[i]);
        m_doc.m_fontLeading = std::move(snapshot.leading);
        // Keeps one leading per font when the table's length differs from the snapshot's.
        m_doc.m_fontLeading.resize(m_doc.m_fontTable.size(), 0);
    } else {
        if (m_fontListSnapshots.empty())
            return;
        FontListSnapshot snapshot = std::move(m_fontListSnapshots.back());
        m_fontListSnapshots.pop_back();
        m_doc.m_fontTable = std::move(snapshot.fonts);
        m_doc.m_fontLeading = std::move(snapshot.leading);
    }
    m_host.SetFormChanged();
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
}

// Expects the caller to have opened an undo step. Returns the new index, or -1 for a full palette,
// in which case nothing is recorded.
int FormEditor::appendPaletteFont(const LOGFONT &description, int leading)
{
    if (m_doc.FontCount() >= FormDocument::kMaxFonts)
        return -1;
    // Must come before AppendFont, or the snapshot would already contain the new font.
    RecordFontPaletteUndo(kUndoFontList);
    auto *font = new CFont;
    font->CreateFontIndirect(&description);
    const int index = m_doc.AppendFont(font, leading);
    if (m_doc.m_pView)
        m_doc.m_pView->SetModified();
    return index;
}

int FormEditor::AddPaletteFont(const QString &face, int height, const FontMeasure &measure)
{
    // The full palette is tested here too, so that no step is opened and no font measured for
    // nothing.
    if (face.isEmpty() || height <= 0 || m_doc.FontCount() >= FormDocument::kMaxFonts)
        return -1;
    int leading = 0;
    const LOGFONT description = registeredFont(m_doc.options, face, height, measure, &leading);
    UndoStep step(m_doc.m_undoHistory);
    return appendPaletteFont(description, leading);
}

// Keeps the source's face, weight, styles and character set and changes only the height. The
// height is taken as final, so the leading is stored as 0.
int FormEditor::AddPaletteFontCopy(int index, int height)
{
    const CFont *source = m_doc.FontAt(index);
    if (!source || index < 0 || height <= 0)
        return -1;
    LOGFONT description = source->description();
    description.lfHeight = height;
    UndoStep step(m_doc.m_undoHistory);
    return appendPaletteFont(description, 0);
}

// Changes the CFont in place, so objects holding it by reference follow without being touched.
// Returns 1 when changed and 0 for a bad index, an empty face or a height that is not positive.
int FormEditor::ChangePaletteFont(int index, const QString &face, int height,
                                  const FontMeasure &measure)
{
    if (index < 0 || index >= m_doc.FontCount() || face.isEmpty() || height <= 0)
        return 0;
    CFont *font = m_doc.FontAt(index);
    // Read before CreateFontIndirect overwrites the font, because MarkFontUsers needs the old
    // label.
    const QString former = FontLabel(font);
    UndoStep step(m_doc.m_undoHistory);
    RecordFontPaletteUndo(kUndoFontDescriptions);
    int leading = 0;
    const LOGFONT description = registeredFont(m_doc.options, face, height, measure, &leading);
    font->CreateFontIndirect(&description);
    m_doc.m_fontLeading[size_t(index)] = leading;
    MarkFontUsers(index, former);
    m_host.SetFormChanged();
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return 1;
}

// Returns 0 when the font was deleted, -1 for a bad index, or the positive use code when an object
// still uses it; then the palette is left as it was.
int FormEditor::DeletePaletteFont(int index)
{
    if (index < 0 || index >= m_doc.FontCount())
        return -1;
    if (const int use = FindFontUse(m_doc.FontAt(index)))
        return use;
    UndoStep step(m_doc.m_undoHistory);
    RecordFontPaletteUndo(kUndoFontList);
    m_doc.m_fontTable.erase(m_doc.m_fontTable.begin() + index);
    // The table and the leadings run in parallel; erasing from only one would give later fonts the
    // wrong leading.
    m_doc.m_fontLeading.erase(m_doc.m_fontLeading.begin() + index);
    // Stored palette numbers must follow: after font 2 is deleted, the former font 3 is number 2.
    AdjustFontIndexesAfterDelete(index);
    m_host.SetFormChanged();
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return 0;
}

// Properties 0 to 8 switch the captions on; other values switch them off. Property 0 also has mode
// 0, so only the option (5 or 0) tells it from off.
void FormEditor::SetCaptionDisplay(int property)
{
    const bool shown = property >= 0 && property <= 8;
    m_state.m_nItemLabelOption = shown ? 5 : 0;
    m_state.m_nItemLabelMode = shown ? property : 0;
    m_host.SetFormChanged();
}
