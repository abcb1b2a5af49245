#pragma once
// The view's way to the property sheets: opens the sheet of the engine's
// selection (command 32801, double click, context menu, a new object).

#include <QPoint>

class CShowCtrl;
class QWidget;

// chartKindFlag: 1 when the sheet lets the user change a chart's kind;
// justCreated: the selected object was drawn just before (image and barcode
// sheets then open on their first page); displayOffset: the view's display
// offsets (0.1 mm), null while the view shows none.
void OpenPropertySheetFor(CShowCtrl &engine, QWidget *parent, int chartKindFlag = 0,
                          bool justCreated = false, QPoint displayOffset = QPoint());

// Command 32802: the font palette dialog "フォントパレット設定" as one undo
// step (marker 101 when it recorded anything). True when the palette changed.
bool RunFontPaletteDialog(CShowCtrl &engine, QWidget *parent);
