#pragma once
// What the print run reads of the engine's pagination: where break groups
// begin (ladder pages, the table's groups) and, on cross-tab forms, which page
// of the run a printed page draws.

class CShowCtrl;

// The page DrawPage is asked for when page `page` of the run prints: on a
// cross-tab form the registered paging's answer, else the page itself.
int CrossTabPageToDraw(CShowCtrl &engine, int page);
// Forgets the cross-table page value after a run.
void ClearCrossTabPage(CShowCtrl &engine);
