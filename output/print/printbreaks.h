#pragma once
// What the print run reads of the engine's pagination: where break groups
// begin (ladder pages, the table's groups) and, on cross-tab forms, which page
// of the run a printed page draws.

class CFDC;
class CShowCtrl;

// The page DrawPage is asked for when page `page` of an output run is drawn:
// on a cross-tab form the row page of that sheet, with the sheet's place in
// it kept in the engine; else the page itself.
int CrossTabPageToDraw(CShowCtrl &engine, CFDC *device, int page);
// Forgets the cross-table page value after a run.
void ClearCrossTabPage(CShowCtrl &engine);
