#pragma once
// EAN-13, EAN-8, UPC-A and UPC-E (JAN13, JAN8, UPC-A and UPC-E here): check
// digits, the UPC-E expansion and the bar lists of the four symbols with the
// patterns, parities and guard bars of ISO/IEC 15420.

#include "engine/barcode/barlist.h"

#include <QString>

// The modulo-10 check digit over the digits of `digits` (ASCII '0'-'9' only),
// weighting the last digit 3, the one before it 1, and so on; -1 when a
// character is not a digit.
int Modulo10CheckDigit(QStringView digits);

// The UPC-A number (11 digits, no check digit) that the six UPC-E digits of
// number system 0 stand for; empty when they are not six digits.
QString ExpandUpcE(QStringView sixDigits);

// plannedLength: the length the data must have, negative for the data's own.
// extendedGuards: the guard bars reach below the data bars ("JAN13" and not
// "JAN13_Flat"). The symbols carry their human-readable text and, with
// extended guards, how the drawer shifts its frame.
BarSymbol EncodeJan13(const QString &data, int plannedLength, bool extendedGuards);
BarSymbol EncodeJan8(const QString &data, int plannedLength, bool extendedGuards);
BarSymbol EncodeUpcA(const QString &data, int plannedLength, bool extendedGuards);
BarSymbol EncodeUpcE(const QString &data, int plannedLength, bool extendedGuards);

// Module counts that divide the frame length into the module width.
constexpr int kJan13ModuleCount = 100;
constexpr int kJan8ModuleCount = 67;
constexpr int kUpcAModuleCount = 113;
// UPC-E's elements span 67 modules; its trailing space reaches 3 beyond the frame.
constexpr int kUpcEModuleCount = 64;

// The guard extension e for a module width: 4 modules truncated to whole units.
double GuardExtension(double moduleWidth, bool extendedGuards);
