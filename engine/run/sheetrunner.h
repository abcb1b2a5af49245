#pragma once
// What the engine asks of the designer when it opens a property sheet. The
// engine decides from the selection which sheet to show and does what
// follows every sheet (table placement, default sizes); the designer builds
// and runs the sheet widgets. The engine library sees no widget, so the
// designer implements this interface and passes it to OpenPropertySheet.

class CDrawObj;
class CShowCtrl;

class PropertySheetRunner {
public:
    virtual ~PropertySheetRunner() = default;
    // Runs the launcher of a print type for one object (multi 0) or for the
    // selection of that type (multi 1, object = the first selected). 1 when
    // the sheet closed with OK, 0 otherwise, -1 when the type has no launcher.
    virtual int RunLauncher(CShowCtrl &engine, int printType, CDrawObj *object, int multi,
                            int chartKindFlag) = 0;
    // Runs the sheet of a mixed selection and applies it on OK; 1 on OK.
    virtual int RunMixedSheet(CShowCtrl &engine, bool chartSelected) = 0;
    // The selection's description in the status bar may have changed.
    virtual void SelectionInfoChanged() {}
};
