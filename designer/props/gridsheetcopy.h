#pragma once
// The grid sheet's shared values: what the general, line, colour and text
// pages of a grid read and write while the sheet is open, and the facts of
// the form they need (layout mode, the table, its break levels). In a sheet
// for several grids every value starts at -1 ("unchanged"). The display
// page and the cross-tab split display are the sheet's dispPage and
// crossDisp (EditSheetValues).

#include "engine/grid/gridobj.h"
#include "engine/table/design/tablesheet.h"
#include "engine/table/tablerecords.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <vector>

// The grid's columns as every page of its sheet edits them, the one copy
// of everything tied to a column: the grid's settings (count, per-column
// values, titles, fixed texts) and, in the records the shared pages work on,
// its per-column attribute lists, column data controls, separators and group
// titles (`g` keeps no lists of its own while the sheet is open). An insert
// or delete moves all of them at once.
struct GridColumnCopy {
    GRIDDEFAULT g;
    std::vector<FONTINFO> TytlFont, MeiFont;
    std::vector<VERCOLORINFO> TytlClmTxColor, TytlClmPsColor, VerTxColor, VerPsColor;
    std::vector<COLMKAZARI> TytlColmVpos, TytlDrawColmTyp, ColmVpos, DrawColmTyp;
    std::vector<COLMKAZARI> MojiTate, DrawMode, Kinsok;
    std::vector<COLMOFFSET> colmOffset;
    std::vector<CNTROL> Cntrol;
    std::vector<KUGIRI> Kugiri;
    std::vector<TYTLKEISENINFO> TytlKeisen;
    // The inserts and deletes in the order made: the form's bindings of the
    // grid's cells follow them after OK.
    std::vector<tabledesign::ColumnLogEntry> columnLog;
    // A column was inserted or deleted: the form's test data no longer fits.
    bool columnsChanged = false;
};

struct GridSheetCopy {
    int colmCnt = 0;             // -1 for several grids
    int Rows = 0;                // 0-99; -1 for several grids
    int RowExpFG = 0;
    int UnDispFG = 0;
    int existColmLine = 0;
    int flexgrid = 0;
    int DATAKAIPG = 0;
    int AddCsvNo = 0;            // 0 none, 2-6
    int AddCsvSkipFirst = 0;
    int AddCsvTitleRow = 0;
    int AddCsvStartColumn = 0;   // 0-based
    int AddCsvSwapXY = 0;
    QString AddCsvFile;
    std::array<int, 3> InpTableDat{};  // from subtotals, level index, titles too
    int GyoSenSyu = 0;           // row line kind: 0, 1, 2, 10 band
    COLORREF BandColor = kColorNotSet;
    int DrawTypeTitle = 0;
    int CharPitch = 0;
    int RowPitch = 0;

    // The form: layout mode (0 normal, 1 sticker, 2 ladder, 4 cross-tab),
    // whether it has a table and how many break levels that table has, the
    // form file (for the test-data folder) and the view's display offsets.
    int layoutMode = 0;
    bool hasTable = false;
    int breakLevels = 0;
    QString formPath;
    POINT viewOffset{};

    GridColumnCopy columns;
};
