#pragma once
// The view's way to the property sheets: opens the sheet of the engine's
// selection (command 32801, double click, context menu, a new object).

class CShowCtrl;
class QWidget;

// chartKindFlag: 1 when the sheet lets the user change a chart's kind;
// justCreated: the selected object was drawn just before (image and barcode
// sheets then open on their first page).
void OpenPropertySheetFor(CShowCtrl &engine, QWidget *parent, int chartKindFlag = 0,
                          bool justCreated = false);
