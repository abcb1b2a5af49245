#pragma once
// The view's way to the property sheets: opens the sheet of the engine's
// selection (command 32801, double click, context menu, a new object).

#include "platform/wintypes.h"

class CShowCtrl;
class QWidget;

// chartKindFlag: 1 when the sheet lets the user change a chart's kind;
// justCreated: the selected object was drawn just before (image and barcode
// sheets then open on their first page).
// displayOffset: the view's display offsets while they are on (0.1 mm).
void OpenPropertySheetFor(CShowCtrl &engine, QWidget *parent, int chartKindFlag = 0,
                          bool justCreated = false, POINT displayOffset = POINT{0, 0});

// Command 32802: the font palette dialog "フォントパレット設定" as one undo
// step (marker 101 when it recorded anything). True when the palette changed.
bool RunFontPaletteDialog(CShowCtrl &engine, QWidget *parent);

// Command 32849: the chart-type dialog on the one selected chart; its choice
// becomes the chart's kind (one undo step the chart's sheet joins when the
// caller opens it with chart flag 1). 1 when the kind was chosen.
int RunChartKindCommand(CShowCtrl &engine, QWidget *parent);
