/*
 * Sets up a newly built form by plain assignment to its settings. ApplyNewFormSettings looks at
 * the control-form type already in the document, so a type stored afterwards by
 * ApplyNewControlForm does not affect its Excel choice.
 */
#include "engine/edit/newformsettings.h"

#include "engine/model/formdocument.h"

namespace {

// The control-form type of an Excel-template form, whose own template
// settings decide its output.
constexpr int kExcelTemplateForm = 3;

} // namespace

void ApplyNewFormSettings(FormDocument &doc, const NewFormDefaults &defaults)
{
    PaperSettings &paper = doc.paper;
    paper.m_clrPaper = kColorNotSet;
    paper.m_nPaperFillArea = 0;
    paper.m_nFirstPageNumber = 1;
    paper.m_bShrinkOnPrint = 0;
    paper.m_nTemplateShow = 0;

    UnderlaySettings &underlay = doc.underlay;
    underlay.m_strTemplateFile.clear();
    underlay.m_bTemplateLoaded = 0;
    underlay.m_bTemplateEnabled = 0;
    underlay.m_templateImage = {};
    underlay.m_nTemplateOffsetX = 0;
    underlay.m_nTemplateOffsetY = 0;

    FormOptions &options = doc.options;
    options.m_strPrintDevice.clear();
    options.m_nPrintDefaultSource = 0;
    if (doc.control.m_nCtrlFormType != kExcelTemplateForm)
        doc.output.m_excelConv[0] = 1;

    // The default says old and the option says new, so the value is inverted: 0 gives 1, anything
    // else gives 0.
    options.m_bDrawLineNew = defaults.drawLineOld == 0 ? 1 : 0;
    options.m_bLadderHeightError = defaults.ladderHeightCheck;
    options.m_bMacroRecursion = defaults.macroRecursive;
    options.m_bZipBarcodeRectFit = 1;
}

void ApplyNewControlForm(FormDocument &doc, const ControlFormSettings &control, int type)
{
    // The copy overwrites the type too, so the type must be assigned after it.
    doc.control = control;
    doc.control.m_nCtrlFormType = type;
}
