#pragma once
// The rules the column pages share, without widgets: a list of columns with
// one row each, per-column values (length, right-line width, alignment) and
// the optional per-column attribute lists switched with "なし" / "あり"
// (font, display type, vertical position, text and fill colour). A concrete
// page names its area's arrays and lists; the table's title, detail and
// summary pages do, and so can the grid's title and column pages, whose
// records are the same.

#include "engine/table/tablerecords.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

class CFont;

namespace tablepages {

// ---- per-column attribute lists: the first entry of a column counts.
template <class T>
T *FindColumnEntry(std::vector<T> &list, int column)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [column](const T &e) { return e.nColumn == column; });
    return it == list.end() ? nullptr : &*it;
}

template <class T>
const T *FindColumnEntry(const std::vector<T> &list, int column)
{
    return FindColumnEntry(const_cast<std::vector<T> &>(list), column);
}

// Removes the column's first entry; false when it had none.
template <class T>
bool RemoveColumnEntry(std::vector<T> &list, int column)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [column](const T &e) { return e.nColumn == column; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// A field's text read as the pages read numbers: its leading decimal number
// (blanks, an optional sign, digits), 0 when it does not start with one.
int LeadingNumber(const QString &text);

constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kMaxLineWidth = 127;

// One area's attribute lists; a list the area lacks stays null.
struct ColumnAttributeLists {
    std::vector<FONTINFO> *fonts = nullptr;
    std::vector<VERCOLORINFO> *textColours = nullptr;
    std::vector<VERCOLORINFO> *fillColours = nullptr;
    std::vector<COLMKAZARI> *vpos = nullptr;
    std::vector<COLMKAZARI> *drawTypes = nullptr;
};

// One area's per-column arrays.
struct ColumnArrays {
    int *lengths = nullptr;
    int *lineWidths = nullptr;   // -1 the default width
    int *alignments = nullptr;   // 0 left, 1 centre, 2 right
};

// What the selected column shows of its attribute lists.
struct ColumnAttributes {
    bool fontOn = false;
    CFont *font = nullptr;
    bool drawTypeOn = false;
    int drawType = -1;
    bool vposOn = false;
    int vpos = -1;
    bool textOn = false;
    COLORREF text = kBlack;      // the swatch: black without an entry
    bool fillOn = false;
    COLORREF fill = kWhite;      // white without an entry
};

class ColumnPageLogic {
public:
    virtual ~ColumnPageLogic() = default;

    // The list's selected row, -1 without one; the stores use Column().
    int selected = -1;
    int Column() const { return selected >= 0 && selected < Count() ? selected : 0; }

    virtual int Count() const = 0;
    // The list's cells of one column.
    virtual QStringList Row(int column) const = 0;
    virtual ColumnAttributeLists Lists() = 0;
    virtual ColumnArrays Arrays() = 0;

    // Insert at the selected column (0 without one), append after the last,
    // delete the selected column: what refused it or reports on it, else
    // empty; the column to show next becomes the selection.
    virtual QString Insert() = 0;
    virtual QString Append() = 0;
    virtual QString Delete() = 0;
    virtual bool DeleteEnabled() const { return Count() >= 2; }

    // Row texts the pages share.
    static QString AlignmentText(int alignment);
    // "中央", "下", "上" from the column's entry; "なし" without one.
    static QString VposText(const std::vector<COLMKAZARI> &list, int column);
    // The text of a column, or "[n]" (1-based) when it holds only blanks.
    static QString TitleOrNumber(const QString &text, int column);

    ColumnAttributes Attributes() const;
    int Length() const;
    // Empty for the default width.
    QString LineWidthText() const;
    int Alignment() const;

    // ---- stores on Column()
    // Lengths are held at 1 or more; the length stored.
    virtual int StoreLength(int length);
    // Every column gets the length.
    virtual void SetAllLengths(int length);
    // An empty text is the default width (-1).
    void StoreLineWidth(const QString &text);
    // The arrows on the line width: by one, never below 0 (empty counts as 0).
    static QString StepLineWidth(const QString &text, int steps);
    void StoreAlignment(int alignment);
    // "あり" adds the first palette font (the default font when the palette
    // is empty) when the column has none; "なし" removes the entry.
    void SetFontOn(bool on, const FontRef &first);
    void SetFont(const FontRef &font);
    virtual void SetDrawTypeOn(bool on);
    void SetDrawType(int type);
    void SetVposOn(bool on);
    void SetVpos(int vpos);
    void SetTextColourOn(bool on);
    void SetTextColour(COLORREF colour);
    void SetFillOn(bool on);
    void SetFill(COLORREF colour);
    // The colour the dialog starts at (none for an entry of -1 or none).
    COLORREF TextColourStart() const;
    COLORREF FillStart() const;

    // A right-line width above 127 on any column: the index, else -1.
    int WideLineColumn() const;
    static QString WideLineMessage();
    static QString NoMoreColumnsMessage();

protected:
    ColumnArrays arrays() const { return const_cast<ColumnPageLogic *>(this)->Arrays(); }
    ColumnAttributeLists lists() const { return const_cast<ColumnPageLogic *>(this)->Lists(); }
};

// The detail cells' own switches beside the attribute lists: vertical
// writing with its rotation, HTML tags, line-break rules and the text
// offset. The table's and the grid's detail pages share them; a page names
// its area's lists and pitches.
struct DetailExtraLists {
    std::vector<COLMKAZARI> *vertical = nullptr;    // MojiTate
    std::vector<COLMKAZARI> *richText = nullptr;    // DrawMode
    std::vector<COLMKAZARI> *lineBreak = nullptr;   // Kinsok
    std::vector<COLMOFFSET> *offsets = nullptr;     // colmOffset
    int halfPitch = 0;   // half the character pitch
    int rowPitch = 0;
};

class DetailColumnBase : public ColumnPageLogic {
public:
    static constexpr int kOffsetLimit = 100;

    virtual DetailExtraLists Extras() = 0;

    // "なし" removes the line-break entry with the display type.
    void SetDrawTypeOn(bool on) override;

    // "縦書き" and "９０度回転": value rotation x 10 + 1, no entry without
    // vertical writing.
    struct Vertical {
        bool vertical = false;
        bool rotated = false;
        bool rotationEnabled = false;
    };
    Vertical VerticalWriting() const;
    void SetVerticalWriting(bool vertical, bool rotated);
    bool RichText() const;
    void SetRichText(bool on);
    // "禁則処理有り": usable for word wrap and automatic wrap only.
    bool LineBreakRulesEnabled() const;
    bool LineBreakRules() const;
    void SetLineBreakRules(bool on);

    // The offset: automatic without an entry.
    struct Offset {
        bool automatic = true;
        int x = 0;
        int y = 0;
    };
    Offset CellOffset() const;
    // "自動" switched: on removes the entry, off proposes half the character
    // pitch and a twelfth of the row pitch and stores them.
    Offset SetAutomatic(bool automatic);
    // Typed offsets, each held to 0-100.
    void StoreOffset(int x, int y);

private:
    DetailExtraLists extras() const { return const_cast<DetailColumnBase *>(this)->Extras(); }
};

} // namespace tablepages
