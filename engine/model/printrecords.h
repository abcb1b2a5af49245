#pragma once
// The attribute records of the print objects: everything the form file stores
// for an object and everything its drawer reads. A default-constructed record
// is the cleared record (every number 0, every text empty); the engine
// constructors of the classes then set the defaults that differ.
//
// Coordinates are 0.1 mm with y up. Colours are COLORREF, kColorNotSet (-1)
// meaning "not set". Byte fields are signed bytes: requests and the form file
// compare and write them as signed numbers.

#include "engine/model/fontref.h"
#include "platform/wintypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class CFont;

// A number with a text: one per-row value of a data-bound object.
struct STR_ITEM {
    int nRow = 0;
    QString strValue;
    friend bool operator==(const STR_ITEM &, const STR_ITEM &) = default;
};

// A stamp's per-row value: the name and the date.
struct STAMP_ITEM {
    int nRow = 0;
    QString strName;
    QString strDate;
    friend bool operator==(const STAMP_ITEM &, const STAMP_ITEM &) = default;
};

struct PAGE_PRNT_DATA {
    std::int8_t m_nShowMode = 0;   // 0 not printed, 1 from page 2, 10-19 every page, -3 (253) report footer
    std::int8_t m_nTablePos = 0;   // position mode: 0 as given, 1/2 at the table's right end
    RECT m_rcPrint{};
    std::int8_t m_nFormat = 0;     // 0 "Page = %d", 1 "頁 %d", 2 "- %d -", 3-5 user format
    FontRef m_pFont;
    COLORREF m_crText = 0;
    std::int8_t m_nStyle = 0;      // 1 bold, 2 italic, 4 underline, 8 strike-out
    QString m_strFormat;
    friend bool operator==(const PAGE_PRNT_DATA &, const PAGE_PRNT_DATA &) = default;
};

struct LINE_PRNT_DATA {
    int m_nRowNo = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    std::int8_t m_nShape = 0;      // 0 straight line, 1 rectangle, 2 ellipse
    std::int8_t m_bSharpCorner = 0;
    RECT m_rcPrint{};              // a straight line's two corners are its end points
    std::int8_t m_nLineKind = 0;   // 0 solid, 1 dotted, 2 dashed
    std::uint8_t m_nLineWidth = 0;  // 0.1 mm, 0 to 255
    std::uint16_t m_nCornerSize = 0;
    COLORREF m_crLine = 0;
    COLORREF m_crFill = 0;
    COLORREF m_crPattern = 0;
    std::int8_t m_nArrow = 0;      // 1 start, 2 end, 3 both
    std::int8_t m_nCornerFlags = 0;
    std::int8_t m_nPattern = 0;
    std::int8_t m_nTablePos = 0;   // 0 as given, 1 after the table's end, 2 at its head
    std::int8_t m_bReportFooter = 0;
    QString m_strCondition;
    friend bool operator==(const LINE_PRNT_DATA &, const LINE_PRNT_DATA &) = default;
};

struct POLYLINE_PRNT_DATA {
    int m_nRowNo = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    std::int8_t m_bOpen = 0;       // 0 closed figure, 1 open line
    std::int8_t m_bSharpCorner = 0;
    std::int8_t m_nLineKind = 0;
    std::uint8_t m_nLineWidth = 0;
    COLORREF m_crLine = 0;
    COLORREF m_crFill = 0;
    COLORREF m_crPattern = 0;
    std::int8_t m_nPattern = 0;
    std::int8_t m_nTablePos = 0;
    std::int8_t m_bReportFooter = 0;
    std::vector<POINT> m_aPoints;  // record coordinates (table-relative when anchored)
    QString m_strCondition;
    friend bool operator==(const POLYLINE_PRNT_DATA &, const POLYLINE_PRNT_DATA &) = default;
};

struct STATIC_PRNT_DATA {
    std::int8_t m_bTags = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    RECT m_rcPrint{};
    std::int8_t m_nEvenCount = 0;
    FontRef m_pFont;
    std::int8_t m_nHAlign = 0;
    std::int8_t m_nVAlign = 0;
    std::int8_t m_nVertical = 0;
    COLORREF m_crText = 0;
    COLORREF m_crFrame = 0;
    COLORREF m_crBack = 0;
    std::int8_t m_nDispType = 0;   // 0 one line, 1 line breaks, 2 word wrap, 3 automatic wrap
    std::int8_t m_nFrameKind = 0;  // 0 none, 1 box, 2 underline
    std::int8_t m_nLineKind = 0;
    std::uint8_t m_nLineWidth = 0;
    std::int16_t m_nAngle = 0;     // tenths of a degree
    std::int8_t m_bShrink = 0;
    std::int8_t m_nPattern = 0;
    std::int8_t m_nTablePos = 0;
    std::int8_t m_nStyle = 0;
    std::int8_t m_nDateTime = 0;   // 0 the text, 1 current date, 2 current time
    std::int8_t m_nCharSpace = 0;
    std::int8_t m_nLineSpace = 0;
    std::int8_t m_bReportFooter = 0;
    std::int8_t m_bOffset = 0;
    std::int16_t m_nOffsetX = 0;
    std::int16_t m_nOffsetY = 0;
    QString m_strFormat;
    QString m_strText;
    QString m_strMacro;
    friend bool operator==(const STATIC_PRNT_DATA &, const STATIC_PRNT_DATA &) = default;
};

struct STR_PRNT_DATA {
    int m_nRowNo = 0;
    std::int8_t m_bTags = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    std::int8_t m_nDataSet = 0;
    RECT m_rcPrint{};
    FontRef m_pFont;
    std::int8_t m_nEvenCount = 0;
    std::int8_t m_nHAlign = 0;
    std::int8_t m_nVAlign = 0;
    std::int8_t m_nVertical = 0;
    std::int16_t m_nAngle = 0;
    std::int8_t m_bShrink = 0;
    COLORREF m_crText = 0;
    COLORREF m_crFrame = 0;
    COLORREF m_crBack = 0;
    std::int8_t m_nDispType = 0;
    std::int8_t m_bFrameAlways = 0;
    std::int8_t m_nFrameKind = 0;
    std::int8_t m_nLineKind = 0;
    std::uint8_t m_nLineWidth = 0;
    std::int8_t m_nPattern = 0;
    std::int8_t m_nTablePos = 0;
    std::int8_t m_nStyle = 0;
    std::int8_t m_nConvert = 0;    // 0 none, 1 number format, 2 date format
    std::int8_t m_nOptX = 0;
    std::int8_t m_nDigits = 0;
    std::int8_t m_nRoundMode = 0;  // 0 none, 1 truncate, 2 half up, 3 up
    std::int8_t m_nSumKind = 0;
    std::int8_t m_nCharSpace = 0;
    std::int8_t m_nLineSpace = 0;
    std::int8_t m_bHidden = 0;
    std::int8_t m_bKinsoku = 0;
    std::int8_t m_bReportFooter = 0;
    std::int8_t m_bOffset = 0;
    std::int16_t m_nOffsetX = 0;
    std::int16_t m_nOffsetY = 0;
    QString m_strTag;
    QString m_strFormat;
    QString m_strSumTags;
    QString m_strMacro;
    QString m_strLoadMacro;
    friend bool operator==(const STR_PRNT_DATA &, const STR_PRNT_DATA &) = default;
};

struct BITMAP_PRNT_DATA {
    int m_nRowNo = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    std::int8_t m_nDataSet = 0;
    std::int8_t m_nSizeMode = 0;
    std::int8_t m_bPrintOnly = 0;
    RECT m_rcPrint{};
    std::int8_t m_nTablePos = 0;
    std::uint16_t m_nCornerSize = 0;
    std::int8_t m_nCornerFlags = 0;
    std::int8_t m_bReportFooter = 0;
    QString m_strTag;
    QString m_strFile;
    QString m_strCondition;
    friend bool operator==(const BITMAP_PRNT_DATA &, const BITMAP_PRNT_DATA &) = default;
};

// The planned data length of a barcode, in display columns: the drawer's text
// buffer holds 3000 characters, so lengths are kept within -1 .. 2999 (-1:
// the data's own length).
constexpr int kBarcodeDataLenMax = 2999;

struct BARCODE_PRNT_DATA {
    int m_nRowNo = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    std::int8_t m_nDataSet = 0;
    RECT m_rcPrint{};
    FontRef m_pFont;
    std::int8_t m_nDirection = 0;
    std::int8_t m_nCodeText = 0;
    std::int16_t m_nDataLen = 0;
    std::int8_t m_nTablePos = 0;
    std::int8_t m_bNoTrim = 0;
    int m_nQrVersion = 0;
    int m_bQrAutoVersion = 0;
    int m_nQrLevel = 0;
    int m_nQrMask = 0;
    int m_nPdfRows = 0;
    int m_nPdfCols = 0;
    int m_nPdfLevel = 0;
    int m_nMatrixSize = 0;
    int m_nPrinterPoint = 0;
    int m_bQrBinary = 0;
    int m_bFitFrame = 0;
    double m_dRatio = 0;
    std::int8_t m_bReportFooter = 0;
    QString m_strPrinterFont;
    QString m_strKind;
    QString m_strTag;
    QString m_strCondition;
    QString m_strFixedData;
    friend bool operator==(const BARCODE_PRNT_DATA &, const BARCODE_PRNT_DATA &) = default;
};

struct STAMP_PRNT_DATA {
    std::int8_t m_nSealKind = 0;   // 0 personal seal, 1 approval seal
    std::int8_t m_bDateAsPrint = 0;
    int m_nRowNo = 0;
    std::int8_t m_nPageDisp = 0;
    std::int8_t m_nCrossDisp = 0;
    std::int8_t m_nDataSet = 0;
    RECT m_rcPrint{};
    std::int8_t m_nTablePos = 0;
    std::int8_t m_bReportFooter = 0;
    COLORREF m_crSeal = 0;
    QString m_strTag;
    QString m_strFontFace;
    QString m_strTitle;
    QString m_strCondition;
    QString m_strPerson;
    friend bool operator==(const STAMP_PRNT_DATA &, const STAMP_PRNT_DATA &) = default;
};

struct DATA_PRNT_DATA {
    int m_nRowNo = 0;
    int m_nKind = 0;
    QString m_strText;
    friend bool operator==(const DATA_PRNT_DATA &, const DATA_PRNT_DATA &) = default;
};
