#pragma once
// The logic of the column pages that grids, tables and cross tables share,
// without widgets: "列データコントロール" (column data control),
// "3桁区切罫線" (column separators), "タイトル欄　罫線" (title ruled lines)
// and "まとめ表示" (merged display). Each page edits lists of the sheet's
// working copy in place (the owner writes them into the object after OK);
// the lists and the facts of the edited object reach the logic through
// CommonColumnData, which the widget resolves from the sheet.

#include "designer/props/sheetworkcopy.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace commonpages {

// What the four pages read and write. A null list is not offered by the
// sheet (a grid has no text-display list here, for instance).
struct CommonColumnData {
    std::vector<CNTROL> *controls = nullptr;
    std::vector<KUGIRI> *separators = nullptr;
    std::vector<TYTLKEISENINFO> *titleLines = nullptr;
    std::vector<COLMKAZARI> *textDisplay = nullptr;  // column, display code
    ColumnWorkCopy::Merge *merge = nullptr;
    int columnCount = 0;
    bool grid = false;             // grids have 50 columns, no second merge range
    int titleHeight = 0;           // 0.1 mm
    bool multiRowDetail = false;   // a detail record spans several rows
    bool crossTabForm = false;     // layout mode 4
};

// Insertion sort by column keeping entries of one column in their order;
// negative columns first.
template <class Entry>
void SortByColumn(std::vector<Entry> &list)
{
    for (size_t i = 1; i < list.size(); ++i) {
        Entry moved = list[i];
        size_t j = i;
        while (j > 0 && list[j - 1].nColumn > moved.nColumn) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = moved;
    }
}

// The list cell of a column: "%d列" with the column + 1.
QString ColumnCell(int column);

// A page's list with its selected entry; the list stays sorted by column.
template <class Entry>
class EntryList {
public:
    int selected = -1;

    int Count() const { return m_list ? int(m_list->size()) : 0; }
    Entry *Current()
    {
        return selected >= 0 && selected < Count() ? &(*m_list)[size_t(selected)] : nullptr;
    }
    const Entry *Current() const
    {
        return selected >= 0 && selected < Count() ? &(*m_list)[size_t(selected)] : nullptr;
    }
    const std::vector<Entry> &Entries() const { return *m_list; }
    void SelectEntry(int index) { selected = Count() ? std::clamp(index, 0, Count() - 1) : -1; }

protected:
    // Sorts the list and keeps the selection within it.
    void bindList(std::vector<Entry> *list)
    {
        m_list = list;
        if (m_list)
            SortByColumn(*m_list);
        SelectEntry(selected < 0 ? 0 : selected);
    }
    // Appends, sorts and selects the new entry: the last one of its column.
    void appendEntry(const Entry &entry)
    {
        m_list->push_back(entry);
        SortByColumn(*m_list);
        for (int i = 0; i < Count(); ++i)
            if ((*m_list)[size_t(i)].nColumn == entry.nColumn)
                selected = i;
    }
    // Removes the selected entry and selects the one before it (the first
    // when it was the first); false without a selection.
    bool removeEntry()
    {
        if (!Current())
            return false;
        m_list->erase(m_list->begin() + selected);
        const int previous = std::max(selected - 1, 0);
        SortByColumn(*m_list);
        SelectEntry(previous);
        return true;
    }
    std::vector<Entry> *m_list = nullptr;
};

// ---------------------------------------------------------------- column data control

class ControlPageLogic : public EntryList<CNTROL> {
public:
    static constexpr int kMaxEntries = 70;
    static constexpr int kMaxMacroText = 1000;
    static constexpr int kMinDecimals = -12, kMaxDecimals = 12;
    enum Type : int {
        NumberFormat = 1, DateFormat, Barcode, Image, EmptyDiagonal, ShrinkFont, LinkColumn,
        LoadMacro, DisplayMacro, RunningTotal
    };

    // Names by type code 1-10: the radio's, the list's, the messages'
    // (which also names 11 "図形描画"; other codes give empty texts).
    static QString ChoiceName(int type);
    static QString ListName(int type);
    static QString MessageName(int type);
    static const QStringList &BarcodeKinds();
    // 13, 8, 12 or 8 for the kinds of fixed length, else 0.
    static int FixedLength(const QString &kind);
    // Whether two types may not share a column (outer entry first).
    static bool Conflicts(int outerType, int innerType);
    // The macro panel's context for a macro type (8 load time, 9 display).
    static int MacroContext(int type, bool grid);

    // What the page shows for the selected entry.
    struct Shown {
        int column = 1;            // 1-based
        int type = NumberFormat;
        QString numberFormat, dateFormat, loadMacro, displayMacro;
        int rounding = 0;          // 0 none .. 3 up
        QString decimals = QStringLiteral("0");
        int barcode = -1;          // index in BarcodeKinds, -1 none
        int dataLength = 0;
        bool trim = false;
        int shrink = 0;
    };
    struct Enabled {
        bool column = false, types = false, linkColumn = false, remove = false, copy = false;
        bool paste = false, numberFormat = false, numberRef = false, rounding = false;
        bool decimals = false, dateFormat = false, dateRef = false, barcode = false;
        bool dataLength = false, loadMacro = false, displayMacro = false, evaluate = false;
        bool shrink = false;
        // Hidden choices: the running total in cross-tab forms and grids,
        // the link column (with its note) in grids.
        bool runningTotalShown = true, linkColumnShown = true;
    };

    CommonColumnData data;
    Shown shown;

    // Activation: sorts the list and shows the selected entry.
    void Activate(const CommonColumnData &d);
    void Select(int index);
    // The fields of the selected entry (after every change of selection or type).
    void ShowEntry();
    Enabled Available() const;

    // ---- edits, each stored at once
    void SetColumn(int shown1Based);
    void ChooseType(int type);
    void SetNumberFormat(const QString &text);
    void ChooseRounding(int rounding);
    // A typed or stepped decimals text: the text to show (the previous one
    // when refused).
    QString TypeDecimals(const QString &text);
    // The spin of the decimals field (steps up positive).
    QString StepDecimals(int steps);
    void SetDateFormat(const QString &text);
    void ChooseBarcode(int index);
    void SetDataLength(int length);
    void SetTrim(bool trim);
    void SetShrink(int mode);
    void SetMacroText(const QString &text);   // of the chosen macro type

    // ---- list commands
    // False with the message when the list is full.
    bool Add(QString *message);
    void Delete();
    void Copy();
    void Paste();
    bool HasClipboard() const { return m_hasClip; }

    // Leaving the page: the first failing check's message, empty to leave.
    QString Leave() const;

private:
    void updateRoundingCode();
    bool m_hasClip = false;
    CNTROL m_clip;
};

// ---------------------------------------------------------------- separators

class SeparatorPageLogic : public EntryList<KUGIRI> {
public:
    enum Field { NoField, Column, Decimals, Shift };
    CommonColumnData data;

    void Activate(const CommonColumnData &d);
    int MaxColumn() const { return data.grid ? 50 : 70; }
    // A field's new value: false (nothing stored) when out of its range.
    bool SetField(Field field, int value);
    // The selected entry's field as the page shows it (0 without one).
    int Value(Field field) const;
    void SetColour(COLORREF colour);
    bool Add(QString *message = nullptr);
    void Delete() { removeEntry(); }
    // The list's cells of one entry.
    static QStringList Cells(const KUGIRI &entry);
    // Leaving: the message and the field to focus; empty to leave.
    QString Leave(Field *focus) const;
};

// ---------------------------------------------------------------- title ruled lines

class TitleLinePageLogic : public EntryList<TYTLKEISENINFO> {
public:
    static constexpr int kMaxEntries = 70;
    static constexpr int kMaxText = 255;
    enum Field { NoField, Column, Range, Height, Width };
    CommonColumnData data;

    void Activate(const CommonColumnData &d);
    int MaxColumn() const { return data.grid ? 50 : 70; }
    bool SetField(Field field, int value);
    int Value(Field field) const;
    void SetText(const QString &text);
    void SetColour(COLORREF colour);
    bool Add(QString *message);
    void Delete() { removeEntry(); }
    static QStringList Cells(const TYTLKEISENINFO &entry);
    QString Leave(Field *focus) const;
};

// ---------------------------------------------------------------- merged display

class MergePageLogic {
public:
    enum Kind { None, Variable, Fixed };
    enum Field { NoField, Start, End, Interval, Width, Start2, End2 };
    CommonColumnData data;
    // The page's fields as texts.
    Kind kind = None;
    QString start, end, interval, width, start2, end2;
    int lineKind = 0;              // radio 0 solid, 1 dotted, 2 double (stored 9)

    struct Enabled {
        bool fixedChoice = true;   // off while a link column entry exists
        bool ranges = false, interval = false, lineKinds = false, width = false;
        bool second = false;
        bool secondShown = true;   // grids have no second range
    };

    void Activate(const CommonColumnData &d);
    Enabled Available() const;
    void ChooseKind(Kind k);
    void ChooseLineKind(int radio);
    // A typed width: the text to show (the previous one when refused).
    QString TypeWidth(const QString &text);
    QString StepWidth(int steps);
    // Spin buttons of the ranges: the new text.
    static QString StepFirst(const QString &text, int steps);
    static QString StepSecond(const QString &text, int steps);
    // Leaving: checks, then writes the working copy; the message and the
    // field to focus when the page must stay.
    QString Leave(Field *focus);

private:
    // A stored line kind the radios do not show stays unless one is chosen.
    int m_storedLineKind = 0;
    int m_shownLineKind = 0;
};

} // namespace commonpages
