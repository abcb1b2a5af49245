#pragma once
// What a new form takes besides its layout once it is built: the page
// settings of a fresh form, Excel output switched on, and the designer's
// start-up choices (palette faces, line drawing, ladder height check, macro
// recursion). Nothing here is recorded for undo: the form is new.

#include "engine/edit/defaultfonts.h"
#include "platform/wintypes.h"

#include <QStringList>

class FormDocument;
struct ControlFormSettings;

struct NewFormDefaults {
    QStringList paletteFaces = defaultfonts::StandardFaces();
    int drawLineOld = 0;        // 1: lines drawn the old way
    int ladderHeightCheck = 1;  // ladder bands checked against the page height
    int macroRecursive = 0;
    // The fill of the framed captions the wizard's layout makes.
    COLORREF wizardLabelColour = 0xE1E1E1;
};

// No paper fill, first page 1, no shrinking, no template picture, no
// printer or paper source; Excel output on unless the form is an
// Excel-template control form; the form options from `defaults`.
void ApplyNewFormSettings(FormDocument &doc, const NewFormDefaults &defaults);

// A new control form: the settings its dialog made, of control-form type
// `type` (1 switch, 2 multi-page, 3 Excel template, 4 outside data).
void ApplyNewControlForm(FormDocument &doc, const ControlFormSettings &control, int type);
