#pragma once
// The sales fixture run through the engine (sales.qvf fed with sales.csv and
// its pages counted), shared by the drawing tests, and a guard that changes
// one setting of it for one test.

#include "tabletesting.h"

#include "engine/base/diagnostics.h"
#include "engine/run/showctrl.h"

namespace tabletest {

struct SalesRun {
    CollectingDiagnostics diagnostics;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;

    SalesRun()
    {
        engine.m_pDiagnostics = &diagnostics;
        engine.m_bControlHost = 1;
        if (!engine.OpenForm(nullptr, fixturePath("sales.qvf")))
            return;
        table = engine.FormTable();
        engine.LoadDataFile(fixturePath("sales.csv"));
        engine.CountPages(nullptr, 0);
    }
};

// One run for the tests that only read it or change it through Setting.
inline SalesRun &salesRun()
{
    static SalesRun run;
    return run;
}

// Changes a setting of the shared run for one test.
template <class T>
struct Setting {
    T &place;
    T kept;
    Setting(T &p, T value) : place(p), kept(p) { place = value; }
    ~Setting() { place = kept; }
};

} // namespace tabletest
