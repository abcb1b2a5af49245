#pragma once
// The logic of the table sheet's position, ruled-line, character and colour
// pages, without widgets: conversions between the working copy and the
// fields, the enabling rules, the radio and spin effects and the leave
// checks. The cross table's sheet shows the same pages on the same working
// copy (printType 11 hides the later-page position controls).

#include "engine/table/design/tablesheet.h"

#include <QString>

#include <array>

namespace tablepages {

using tabledesign::TableSheetCopy;

// A field's text as a decimal integer; anything unreadable counts as 0.
int TextNumber(const QString &text);

// ---------------------------------------------------------------- "表示位置"
class TablePosPageLogic {
public:
    struct Fields {
        QString x1, y1;
        int end1 = 0;
        QString x2, y2;
        int end2 = 0;
        int linked = 0;
    };
    Fields f;

    // The later-page controls are there only for a table (not a cross table).
    static bool LaterPageShown(const TableSheetCopy &copy) { return copy.printType != 11; }
    void LoadPositions(const TableSheetCopy &copy);
    void StorePositions(TableSheetCopy &copy) const;
    // A spin click on a text field: the arrow's step added, no bounds.
    static QString Spin(const QString &text, int step);
    void OnCopyPage1Position();
    // The smallest height of a table area: title, one row and summary.
    static int AreaHeight(const TableSheetCopy &copy);
    // Leaving: the message that keeps the page (empty when it may go); the
    // fields go into the working copy when it may.
    QString Leave(TableSheetCopy &copy) const;
};

// ---------------------------------------------------------------- "罫線"
class TableLinePageLogic {
public:
    struct Fields {
        int Keisendot = 0;
        QString DefVerDot;
        int outlineType = 0;          // radio index 0, 1
        int TytlKeisendot = 0;
        int titleKind = 0;            // TytlKeisensyu: 0, 1, 9
        int TytlHi = 0;
        QString GYODOT;
        int rowKind = 0;              // GyoSenSyu: 0, 1, 2, 10
        int SpDot = 0;
        QString nCount;
        QString nWidth;
        int nKind = 0;                // radio index 0-3 (3 = double)
        int BottomKeisendot = 0;
        int bottomKind = 0;           // BottomKeisensyu: 0, 9
        int BottomHi = 0;
    };
    Fields f;

    struct Enabling {
        bool summary = false;         // summary height, width and kinds
        bool summaryWidth = false;
        bool titleWidth = false;
        bool rowWidth = false;
        bool nWidth = false;
        bool titleHeight = true;
        bool outlineFirst = true;
    };

    // Activation: the fields from the working copy, the summary defaults and
    // the cross-tab form's frame rule.
    void Activate(TableSheetCopy &copy);
    Enabling Enabled(const TableSheetCopy &copy) const;
    // Radio effects (values, not indexes, for the three kind groups).
    void TitleKindChosen(int kind);
    void RowKindChosen(int kind, TableSheetCopy &copy);
    void NKindChosen(int index);
    void BottomKindChosen(int kind);
    // Spins: ints stop at 0, width texts at "0", the N-row count at "1".
    static int SpinWidth(int value, int step) { return value + step < 0 ? 0 : value + step; }
    static QString SpinWidthText(const QString &text, int step);
    static QString SpinCountText(const QString &text, int step);
    QString Leave(TableSheetCopy &copy) const;
    void Store(TableSheetCopy &copy) const;
};

// ---------------------------------------------------------------- "色設定"
class TableColorPageLogic {
public:
    enum Colour {
        TitleText, TitleFill, TitleLine, DetailText, DetailFill, DetailLine, RowLine, BandFill,
        SummaryText, SummaryFill, SummaryLine, Frame, kColours
    };
    // The fill areas with a なし/あり pair and a pattern list.
    enum Fill { FillTitle, FillDetail, FillBand, FillSummary, kFills };
    static constexpr std::array<int, kFills> kPatternCounts{16, 10, 10, 16};
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kBandGrey = 0x999999;

    std::array<COLORREF, kColours> colours{};
    std::array<int, kFills> patterns{};
    int bandStart = 0;
    bool hasSummary = false;
    bool bandRows = false;

    void Load(const TableSheetCopy &copy);
    void Store(TableSheetCopy &copy) const;
    static Colour FillColour(Fill fill);
    bool FillOn(Fill fill) const { return colours[FillColour(fill)] != kColorNotSet; }
    // "なし" (false) or "あり" (true): none, white, or the band's grey.
    void SetFill(Fill fill, bool on);
    bool FillRadiosEnabled(Fill fill) const { return fill != FillSummary || hasSummary; }
    bool ButtonEnabled(Colour colour) const;
    bool PatternEnabled(Fill fill) const { return FillRadiosEnabled(fill) && FillOn(fill); }
    bool BandStartEnabled() const { return bandRows; }
    // A list without a selection (-1) keeps the code it had.
    void ChoosePattern(Fill fill, int index);
};

// ---------------------------------------------------------------- "文字設定"
class TableStrPageLogic {
public:
    enum Area { Title, Detail, Summary, kAreas };
    std::array<int, kAreas> fonts{};       // palette numbers, -1 the default font
    int detailChanged = 0;
    std::array<int, kAreas> drawTypes{};   // 0-3
    std::array<int, kAreas> vpos{};        // 0-2
    int addSpace = 0;
    bool hasSummary = false;

    void Load(const TableSheetCopy &copy);
    void Store(TableSheetCopy &copy) const;
    // A face and size were chosen: the palette font that matched (-1 none).
    void FontChosen(Area area, int number);
    int IsDetailFontChanged() const { return detailChanged; }
    static QString SpaceMessage();
    QString Leave(TableSheetCopy &copy) const;
};

} // namespace tablepages
