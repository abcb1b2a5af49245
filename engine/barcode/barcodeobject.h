#pragma once
// The barcode object on a page: its copies, each copy's data text (row
// values, fixed data or what the display condition returns), the text cut to
// the planned length, and the symbol drawn through DrawBarcode, or the text
// itself where no symbol came out. The printer-font kind writes its text in
// the printer's face instead.

#include "engine/drawers/drawerhost.h"
#include "engine/model/objectkind.h"
#include "engine/model/printinfo.h"

#include <QString>

class CBarCodePrntObj;
class CFDC;

// Data of this many characters or more is not encoded ("文字長ｴﾗｰ").
constexpr int kBarcodeTextLimit = 3000;

// Draws every copy of the object on the page; returns the lowest y reached,
// never above 0.
int DrawBarcodeObject(CBarCodePrntObj &object, CFDC *dc, const PrintInfo &info,
                      DrawerHost &host);

// The text a copy hands to the symbol drawers: cut to dataLength display
// columns (padded with blanks) for the bar kinds and the printer-font kind,
// as it is for the two-dimensional codes and the customer barcode and for a
// negative dataLength (the data's own length); trailing blanks trimmed
// unless noTrim.
QString PrepareBarcodeText(const QString &kind, const QString &data, int dataLength,
                           bool noTrim);

// The barcode kind's descriptor with its drawer.
ObjectKindDescriptor BarcodeObjectKind();
