#pragma once
// The two-width symbologies: ITF (Interleaved 2 of 5, ISO/IEC 16390), NW7
// (Codabar) and CODE39 (ISO/IEC 16388). Narrow elements are one module, wide
// ones the ratio R. No quiet zones and no check characters are added.

#include "engine/barcode/barlist.h"

#include <QString>

// The wide-to-narrow ratio drawn: the object's ratio when fit is set and it
// lies within 2.0 to 3.0, otherwise 3.0.
double EffectiveRatio(double ratio, bool fit);

// plannedLength: the length to encode, negative for the data's own length.
// ratio: R as EffectiveRatio gives it.
BarSymbol EncodeITF(const QString &data, int plannedLength, double ratio);
BarSymbol EncodeNW7(const QString &data, int plannedLength, double ratio);
BarSymbol EncodeCode39(const QString &data, int plannedLength, double ratio);

// Module counts for n characters (ITF digits; CODE39 including both
// asterisks; NW7 including its start and stop characters): the symbol
// without its final narrow space. NW7's count takes every character between
// start and stop for a two-wide one; each ":", "/", "." and "+" (three wide
// elements) draws the symbol R - 1 modules longer.
double ITFModuleCount(int n, double ratio);
double Code39ModuleCount(int n, double ratio);
double NW7ModuleCount(int n, double ratio);

// The module width of frame length / count; without fit truncated to whole
// units (before the module-width rule is applied).
double ITFModuleWidth(double frameLength, int n, bool fit, double ratio);
double NW7ModuleWidth(double frameLength, int n, bool fit, double ratio);
double Code39ModuleWidth(double frameLength, int n, bool fit, double ratio);
