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
// asterisks): the symbol without its final narrow space.
double ITFModuleCount(int n, double ratio);
double Code39ModuleCount(int n, double ratio);
// NW7 counts the wide elements its characters really have, so that ":", "/",
// "." and "+" (three wide elements) stay inside the frame; for two-wide data
// characters this is 2R(n-2) + 6(n-2) + 9 + 6R.
double NW7ModuleCount(QStringView characters, double ratio);

// The module width of frame length / count; without fit truncated to whole
// units (before the module-width rule is applied).
double ITFModuleWidth(double frameLength, int n, bool fit, double ratio);
double NW7ModuleWidth(double frameLength, QStringView characters, bool fit, double ratio);
double Code39ModuleWidth(double frameLength, int n, bool fit, double ratio);
