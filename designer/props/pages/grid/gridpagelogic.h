#pragma once
// The logic of the grid sheet's general ("固有項目"), ruled-line ("罫線"),
// colour ("色設定"), position ("表示位置") and character ("文字設定") pages,
// without widgets: what each page loads from the grid and the sheet's
// shared values, its enabling rules, its radio and spin effects, its leave
// check (a message text, empty when the page may go) and what OK sends.

#include "designer/props/gridsheetcopy.h"
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

#include <array>

class CFont;
class CGridObj;
class CShowCtrl;

namespace gridpages {

// The number a text starts with (a sign, then digits; blanks before it are
// skipped); 0 when it starts with none.
int LeadingNumber(const QString &text);

// What a grid sheet knows of the form when it opens.
void SeedFormFacts(GridSheetCopy &copy, CShowCtrl &engine);
// The shared values from one grid (with the form's facts).
void SeedGridCopy(GridSheetCopy &copy, const CGridObj &grid, CShowCtrl &engine);
// Every shared value "unchanged" for several grids (the form's facts stay).
void SeedUnchangedCopy(GridSheetCopy &copy);

// ---------------------------------------------------------------- "固有項目"
class GridMainPageLogic {
public:
    // The six switches, in the order of their controls 1059, 1068, 1070,
    // 1069, 1275, 1276.
    enum Switch { DataPerPage, FrameAlways, Hidden, Pack, RowsToData, ColumnsToData, kSwitches };
    static constexpr int kMaxTag = 30;
    static constexpr int kMaxRows = 99;
    static constexpr int kMaxStartColumn = 99;

    struct Fields {
        QString tag;
        QString columns;          // shown only; empty for several grids
        QString rows;             // empty reads as 0
        int flexgrid = 0;         // 0 normal, 1 flexible; -1 none chosen
        std::array<int, kSwitches> switches{};
        int csvNo = 0;
        QString csvFile;
        int skipFirst = 0;
        int titleRow = 0;
        int swap = 0;
        int startColumn = 1;      // 1-based on the page
        int fromSubtotal = 0;
        int level = 0;
        int titlesFromTable = 0;
    };
    Fields f;
    // Several grids: a switch never clicked stays -1 when applied.
    std::array<bool, kSwitches> clicked{};
    bool multi = false;
    int layoutMode = 0;
    bool hasTable = false;
    int breakLevels = 0;

    // The page's own members from the grid (tag, frame and pack switches).
    void Seed(const CGridObj &grid);
    // Several grids: nothing chosen yet.
    void SeedUnchanged();
    // Activation: the shared values (and the 1059 rule without a table).
    void Load(const GridSheetCopy &copy);
    // "改ページ毎データ変更可" may be set only with a table or in a ladder form.
    bool DataPerPageEnabled() const { return hasTable || layoutMode == 2; }

    struct Visibility {
        bool csvDetails = false;     // number, name, flags, "CSV", "解除", start column
        bool csvEnabled = false;     // the whole added-CSV group, "ｲﾝﾎﾟｰﾄ" too
        bool fileNameEnabled = false;
        bool skipEnabled = true;
        bool titleRowEnabled = true;
        bool subtotalShown = false;  // the table-subtotal group
        bool subtotalCheckEnabled = false;
        bool subtotalDetailsEnabled = false;
        bool dataPerPageEnabled = true;
        bool singleOnly = true;      // tag, rows and their spin
    };
    Visibility Visible() const;

    void Click(Switch which, int value);
    // "解除": no added CSV any more.
    void Release() { f.csvNo = 0; }
    // The row spin: one step, never below 1.
    static QString SpinRows(const QString &text, int steps);
    // The start column spin: kept within 1 to 99.
    static int SpinStartColumn(int value, int steps);
    // "ﾗﾝｸ_1" ... for the table's break levels.
    static QStringList LevelItems(int breakLevels);

    static QString RowsTooSmallMessage();
    static QString RowsTooLargeMessage();
    // Leaving: `tagProblem` is the tag check's message (empty when the tag
    // may be used). The message that keeps the page, else empty after the
    // shared values (and, with 1059, the display page) were written.
    QString Leave(GridSheetCopy &copy, int &dispPage, const QString &tagProblem) const;
    // The switch's value as OK applies it (-1 unchanged for several grids).
    int Applied(Switch which) const;
    // What OK sends to the selection.
    void Apply(CShowCtrl &engine, const GridSheetCopy &copy) const;
};

// ---------------------------------------------------------------- "罫線"
class GridLinePageLogic {
public:
    // The grid stores line widths in a byte.
    static constexpr int kMaxWidth = 127;
    struct Fields {
        int Keisendot = 0;
        QString DefVertDot;       // empty when 0 or less
        int TytlHi = 0;
        int titleKind = 0;        // 0 solid, 9 double, -1 none shown
        int titleWidth = 0;
        int SpDot = 0;
        QString GYODOT;
        int rowKind = 0;          // 0, 1, 2, 10
    };
    Fields f;

    void Seed(const CGridObj &grid);
    // Activation: the row line kind from the shared values.
    void Load(const GridSheetCopy &copy);
    bool RowWidthEnabled() const { return f.rowKind == 0 || f.rowKind == 10; }
    bool TitleWidthEnabled() const { return f.titleKind != 9; }
    // Row line kinds: dotted and dashed force width 1; every kind but the
    // band clears the band colour.
    void RowKindChosen(int kind, GridSheetCopy &copy);
    // Title line kinds: double forces width 1.
    void TitleKindChosen(int kind);
    // Spins and typed widths stay within 0 to 127.
    static int SpinWidth(int value, int steps);
    static QString SpinWidthText(const QString &text, int steps);
    void Store(GridSheetCopy &copy) const;
    void Apply(CGridObj &grid, const GridSheetCopy &copy) const;
};

// ---------------------------------------------------------------- "色設定"
class GridColorPageLogic {
public:
    enum Colour {
        TitleText, TitleFill, TitleLine, DetailText, DetailFill, DetailLine, RowLine, BandFill,
        Frame, kColours
    };
    enum Fill { FillTitle, FillDetail, FillBand, kFills };
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kBandGrey = 0x999999;

    std::array<COLORREF, kColours> colours{};
    std::array<int, kFills> patterns{};
    int bandStart = 0;            // 0 second row, 1 first row
    bool bandRows = false;        // the row line kind is the band

    void Seed(const CGridObj &grid);
    // Activation: the band colour and the row line kind from the shared values.
    void Load(const GridSheetCopy &copy);
    void Store(GridSheetCopy &copy) const;
    static Colour FillColour(Fill fill);
    bool FillOn(Fill fill) const { return colours[FillColour(fill)] != kColorNotSet; }
    // "なし" (false) or "あり" (true): none, white, or the band's grey.
    void SetFill(Fill fill, bool on);
    bool ButtonEnabled(Colour colour) const;
    bool PatternEnabled(Fill fill) const { return FillOn(fill); }
    // A list without a selection (-1) keeps the pattern it had.
    void ChoosePattern(Fill fill, int index);
    void Apply(CGridObj &grid, const GridSheetCopy &copy) const;
};

// ---------------------------------------------------------------- "表示位置"
class GridPosPageLogic {
public:
    struct Fields {
        QString x, y;
        int side = 0;             // TSIDE
        int anchor = 0;           // PrintAt
    };
    Fields f;
    int layoutMode = 0;
    bool hasTable = false;

    // The radios the rules leave enabled and shown.
    struct Enabling {
        std::array<bool, 5> page{true, true, true, true, true};  // 1056 ... 1060
        bool fitInFrame = true;   // 1663 enabled
        bool fitShown = true;     // 1663 shown
        bool tableEdges = true;   // 1030, 1242
        bool tableAnchors = true; // 1011, 1015
        bool split = false;       // 1410 with 1408, 1409
    };

    // X and Y in the view's terms, the placement (0 in a sticker form).
    void Seed(const CGridObj &grid, const GridSheetCopy &copy);
    // The rules 1-7: the display page may change; the enabling that follows.
    Enabling Rules(int &dispPage, const GridSheetCopy &copy) const;
    // "テーブル末尾の枠内に収める": the last page only.
    void FitInFrameChosen(int &dispPage);
    // A table edge sets X to 0.
    void TableEdgeChosen(int side);
    static QString Spin(const QString &text, int steps);
    // Leaving: the display page stays shared; the split display only in a
    // cross-tab form.
    void Leave(int &crossDisp) const;
    // The point the grid takes: X and Y back in form terms.
    POINT Point(const GridSheetCopy &copy) const;
    void Apply(CGridObj &grid, const GridSheetCopy &copy, int dispPage, int crossDisp) const;
};

// ---------------------------------------------------------------- "文字設定"
class GridStrPageLogic {
public:
    static constexpr int kMaxAddSpace = 10;
    CFont *titleFont = nullptr;
    int titleFontNo = -1;
    CFont *detailFont = nullptr;
    int detailFontNo = -1;
    int titleType = 0;            // shared with the title page
    int titleVpos = 0;
    int detailType = 0;
    int detailVpos = 0;
    int addSpace = 0;

    void Seed(const CGridObj &grid);
    void Load(const GridSheetCopy &copy) { titleType = copy.DrawTypeTitle; }
    // A font chosen for an area: its palette number, -1 for the form's default.
    void TitleFontChosen(CFont *font, int number);
    void DetailFontChosen(CFont *font, int number);
    static QString SpaceMessage();
    QString Leave(GridSheetCopy &copy) const;
    void Apply(CGridObj &grid) const;
};

} // namespace gridpages
