#pragma once
// Small steps of a run's state that hosts take between the engine's larger
// operations: the record count started again, and the printing flag around
// a page count made for a print.

class CShowCtrl;

namespace runstate {

// No record ended and none open: where a run that reads its data again, or
// an output made from the data already read, starts counting.
void RestartRecordCount(CShowCtrl &engine);

// Whether the engine counts and draws for a printed run (a page draw sets
// it again for its own device).
void SetPrinting(CShowCtrl &engine, bool printing);

} // namespace runstate
