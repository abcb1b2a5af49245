#pragma once
// The symbology type names a barcode carries and what each selects.

#include <QString>

#include <array>

enum class BarcodeKind {
    Unknown,        // draws nothing
    ITF,
    NW7,
    JAN13,          // extended guard bars
    JAN13Flat,
    JAN8,
    JAN8Flat,
    Code128A,
    Code128B,
    Code128C,
    Code39,
    EAN128,
    QrModel1,
    QrModel2,
    Customer,       // any name beginning with "カスタマバーコード"
    CustomerF,      // any name beginning with "カスタマバーコードＦ": pitch from the frame
    PDF417,
    UPCA,
    UPCE,
    DataMatrix,
    GS1DataMatrix,
    PrinterFont,    // "ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ": printed as text in the printer's barcode font
};

// The kind a type name selects; names compare exactly (case-sensitive).
BarcodeKind BarcodeKindOfTypeName(const QString &typeName);

// The 20 names the barcode property page lists, in its order
// ("カスタマバーコードＦ" is not among them).
void GetBarcodeTypeNames(std::array<QString, 20> &names);

// True for the kinds the bar painter draws (all but the customer barcode and
// the two-dimensional codes).
bool IsBarListKind(BarcodeKind kind);

// The module size of a two-dimensional symbol of rows x columns modules in a
// rectangle width x height (drawing units): the smaller of |width| / columns
// and |height| / rows, before the module-width rule.
double MatrixModuleSize(double width, double height, int rows, int columns);
