/*
 * Translates barcode type names into BarcodeKind values, supplies the property page's list of
 * names, and sorts out which kinds are bar symbols. It also works out the module size for
 * two-dimensional symbols. The functions keep no state and can be called in any order.
 */
#include "engine/barcode/barcodetypes.h"

#include <algorithm>
#include <cmath>

namespace {

const char16_t kCustomerName[] = u"カスタマバーコード";
const char16_t kCustomerFName[] = u"カスタマバーコードＦ";

struct NamedKind {
    const char16_t *name;
    BarcodeKind kind;
};

// In the order the drawing entry compares them.
const NamedKind kKinds[] = {
    {u"ITF", BarcodeKind::ITF},
    {u"NW7", BarcodeKind::NW7},
    {u"JAN13", BarcodeKind::JAN13},
    {u"JAN13_Flat", BarcodeKind::JAN13Flat},
    {u"JAN8", BarcodeKind::JAN8},
    {u"JAN8_Flat", BarcodeKind::JAN8Flat},
    {u"CODE128A", BarcodeKind::Code128A},
    {u"CODE128B", BarcodeKind::Code128B},
    {u"CODE128C", BarcodeKind::Code128C},
    {u"CODE39", BarcodeKind::Code39},
    {u"EAN128", BarcodeKind::EAN128},
    {u"QR-Model1", BarcodeKind::QrModel1},
    {u"QR-Model2", BarcodeKind::QrModel2},
    {u"PDF417", BarcodeKind::PDF417},
    {u"UPC-A", BarcodeKind::UPCA},
    {u"UPC-E", BarcodeKind::UPCE},
    {u"DataMatrix", BarcodeKind::DataMatrix},
    {u"GS1-DataMatrix", BarcodeKind::GS1DataMatrix},
    {u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ", BarcodeKind::PrinterFont},
};

} // namespace

BarcodeKind BarcodeKindOfTypeName(const QString &typeName)
{
    // The longer name has to be tested first: it begins with the shorter one, so in the other
    // order CustomerF could never be returned.
    if (typeName.startsWith(QStringView(kCustomerFName)))
        return BarcodeKind::CustomerF;
    if (typeName.startsWith(QStringView(kCustomerName)))
        return BarcodeKind::Customer;
    // Whole names are compared, so "JAN13" does not catch "JAN13_Flat", and "itf" falls through to
    // Unknown.
    for (const NamedKind &k : kKinds) {
        if (typeName == QStringView(k.name))
            return k.kind;
    }
    return BarcodeKind::Unknown;
}

void GetBarcodeTypeNames(std::array<QString, 20> &names)
{
    // Position matters here and differs from kKinds: the customer barcode, which that table lacks,
    // sits at index 14. A new name also needs the array size and the loop bound changed.
    static const char16_t *const kNames[20] = {
        u"ITF",       u"NW7",      u"JAN13",     u"JAN13_Flat",       u"JAN8",
        u"JAN8_Flat", u"CODE128A", u"CODE128B",  u"CODE128C",         u"CODE39",
        u"EAN128",    u"QR-Model1", u"QR-Model2", u"PDF417",          kCustomerName,
        u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ", u"UPC-A",  u"UPC-E",    u"DataMatrix",      u"GS1-DataMatrix"};
    for (int i = 0; i < 20; ++i)
        names[i] = QString::fromUtf16(kNames[i]);
}

bool IsBarListKind(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::ITF:
    case BarcodeKind::NW7:
    case BarcodeKind::JAN13:
    case BarcodeKind::JAN13Flat:
    case BarcodeKind::JAN8:
    case BarcodeKind::JAN8Flat:
    case BarcodeKind::Code128A:
    case BarcodeKind::Code128B:
    case BarcodeKind::Code128C:
    case BarcodeKind::Code39:
    case BarcodeKind::EAN128:
    case BarcodeKind::UPCA:
    case BarcodeKind::UPCE:
        return true;
    // Unknown and PrinterFont also end here, so false does not by itself mean a two-dimensional
    // code.
    default:
        return false;
    }
}

// Absolute values let a rectangle with a negative extent through: 200 by -100 with 10 rows and 40
// columns gives min(5, 10) = 5. A count of zero or less returns 0 before any division.
double MatrixModuleSize(double width, double height, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return 0.0;
    return std::min(std::fabs(width) / columns, std::fabs(height) / rows);
}
