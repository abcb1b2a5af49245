#pragma once
// Property requests: every change the designer makes to a print object
// arrives as a PROPVALUE that the object's SetProperty compares, records for
// undo under the current step and applies. The setters themselves are members
// of the print-object classes (printobjs.h); this header holds the request and
// the undo kinds they record under.

#include "platform/wintypes.h"

#include <QString>

class CFont;

// Property ids of a PROPVALUE request (the designer's and the dialogs' codes).
// Where one id means different fields for different kinds, the name says both.
enum class PropertyId : int {
    Color = 0,            // colour request: sub-id says which colour
    PageDisp = 1,
    TablePos = 2,
    ShapeOrOpen = 3,      // line family: shape; free line: open flag
    SharpCorner = 4,
    Rect = 5,             // the printing rectangle
    CornerSize = 8,
    CornerFlags = 9,
    EvenCount = 10,
    Font = 11,            // palette font; stamp: face name text
    Style = 12,           // toggles style bits
    HAlign = 13,
    DispType = 14,
    FrameKind = 15,
    Shrink = 16,
    Pattern = 17,
    LineKind = 18,
    LineWidth = 19,
    PagePosition = 20,    // page number: its table position mode
    Angle = 21,
    TextOrTag = 22,       // static text: the text; text field: its tag (renamed)
    DateTime = 23,
    DateFormat = 24,
    Tags = 25,
    Vertical = 26,
    ConditionOrTag = 27,  // line family, free line: condition; others: the tag
    SizeMode = 28,
    ImageFile = 29,
    Direction = 30,
    CodeText = 31,
    BarcodeKind = 32,
    ShowMode = 33,
    PageFormat = 34,
    PageFormatText = 35,
    SealKind = 36,
    DateAsPrint = 37,
    Person = 38,
    VAlign = 39,
    DataLength = 40,
    DataSet = 41,
    PrintOnly = 51,
    Convert = 52,
    OptX = 53,
    NumberFormat = 54,    // text field: its picture; static text: formats its number
    FrameAlways = 55,
    Hidden = 57,
    SumKind = 58,
    Digits = 59,
    RoundMode = 60,
    QrVersion = 61,
    QrAutoVersion = 62,
    QrMask = 63,
    QrLevel = 64,
    NoTrim = 65,
    MacroOrCondition = 66,  // texts: display macro; others: display condition
    CharSpace = 67,
    LineSpace = 68,
    Arrow = 69,
    PrinterFont = 70,
    PrinterPoint = 71,
    FixedData = 72,
    FitFrame = 73,
    Ratio = 74,
    FitToCharacters = 75,
    CrossDisp = 85,
    Kinsoku = 94,
    PdfRows = 96,
    PdfCols = 97,
    PdfLevel = 98,
    MatrixSize = 99,
    Offset = 109,
    OffsetX = 110,
    OffsetY = 111,
    Title = 112,
    QrBinary = 113,

    // ---- property sheets: grids, tables and cross tables
    GridRows = 42,            // grid: data rows (0-99)
    GridRowsToData = 43,      // grid: frame and row lines only down to the last data row
    MergeStart = 44,          // merged display: first merge, 0-based columns
    MergeEnd = 45,
    MergeInterval = 46,       // -1 off, 0 variable, n fixed groups of n rows
    MergeLineKind = 47,       // 0 solid, 1 dotted, 9 double
    MergeLineWidth = 48,      // 0.1 mm, -1 not given
    MergeStart2 = 49,         // second merge, 0-based columns
    MergeEnd2 = 50,
    GridPackRows = 56,        // grid: rows without data are closed up
    CrossFixedEveryPage = 76, // cross table: the fixed part on every page
    CrossFixedColumns = 77,
    CrossTitleRows = 78,
    CrossRepeatColumns = 79,  // number of data kinds
    CrossSplitTitleRow = 80,  // counted from the bottom, 0-based
    CrossGroupColumn = 81,    // detail column of the vertical split, 0-based, -1 none
    CrossColumnLineWidth = 82,  // -1 none
    CrossLineBothEnds = 84,   // column lines at the right end (0) or both ends (1)
    CrossWrapParts = 86,      // split parts wrapped within the page
    CrossWiden = 87,          // columns widened by this many characters
    CrossWrapGap = 88,        // 0.1 mm after wrapping, -1 none
    GridColumnsToData = 89,   // grid: lines only up to the last column with data
    CrossEmphasisColor = 90,  // -1 none
    CrossTotalTitleRow = 91,  // 0 all rows, n the n-th row from the bottom
    CrossEmphasisTitleRow = 92,
    CrossVerticalTitle = 93,
    GridType = 95,            // 0 fixed row height, 1 flexible
    GridCsvNumber = 100,      // additional CSV: file number 0-6
    GridCsvFile = 101,
    GridCsvSkipFirst = 102,
    GridCsvTitleRow = 103,
    GridCsvSwap = 104,        // rows and columns exchanged
    GridFromSubtotal = 105,   // data from a table subtotal
    GridSubtotalLevel = 106,
    GridTitlesFromTable = 107,
    GridCsvFirstColumn = 108, // 0-based
};

struct PROPVALUE {
    int id = 0;        // property id (PropertyId)
    int subId = 0;     // id 0: which colour (1, 2, 3 or 5)
    int value = 0;     // byte, 16-bit and int properties, compared as a signed number
    int colour = 0;    // id 0: the new COLORREF
    RECT rect{};       // id 5
    QString text;      // text properties; ids 54 (number picture) and 74 (number as text)
    CFont *font = nullptr;  // id 11: the palette font
};

// Undo kinds of the object setters.
enum ObjectUndoKind : int {
    kUndoCreated = 1,
    kUndoDeleted = 2,
    kUndoRectMoved = 3,
    kUndoRectResized = 4,
    kUndoCorner = 5,
    kUndoText = 6,
    kUndoSetting = 9,
    kUndoZOrder = 12,
};

// Value kind of a free line's point-list snapshot (read back with PeekLast).
constexpr int kUndoPointSnapshot = 100;
