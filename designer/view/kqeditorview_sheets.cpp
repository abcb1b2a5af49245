// CKQEditorView: the property sheet command (32801), the double click, the
// sheet a drawing tool opens after it made an object, the form's image list
// (32809); the chart kind (32849), the font palette (32802) and the conversion of statics into text
// fields (32820).

#include "designer/view/kqeditorview.h"

#include "designer/view/commandids.h"

#include "designer/props/propertysheets.h"
#include "engine/edit/formeditor.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "ui/image/imagedialogs.h"

#include <QMouseEvent>

namespace designer {

void CKQEditorView::OpenPropertySheet(int chartKindFlag, bool justCreated)
{
    if (!formLoaded() || m_engine.Editor().Selection().empty())
        return;
    EndInPlaceEdit();
    const QPoint origin = rulerOrigin();
    OpenPropertySheetFor(m_engine, this, chartKindFlag, justCreated,
                         POINT{origin.x(), origin.y()});
    m_engine.Editor().RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
}

bool CKQEditorView::SheetCommandEnabled(int id, bool *enabled) const
{
    switch (id) {
    case cmd::kProperties: *enabled = formLoaded() && CanOpenPropertySheet(m_engine); return true;
    case cmd::kImageList: *enabled = formLoaded(); return true;
    case cmd::kFontPalette: *enabled = formLoaded(); return true;
    case cmd::kChartKind: *enabled = formLoaded(); return true;
    case cmd::kCaptionChooser: *enabled = true; return true;
    case cmd::kStaticsToText:
        *enabled = formLoaded() && m_engine.Editor().CanConvertStaticsToText();
        return true;
    default: return false;
    }
}

bool CKQEditorView::RunSheetCommand(int id)
{
    bool enabled = false;
    if (!SheetCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    if (id == cmd::kProperties)
        OpenPropertySheet();
    else if (id == cmd::kChartKind)
        chooseChartKind();
    else if (id == cmd::kImageList)
        openImageList();
    else if (id == cmd::kFontPalette)
        openFontPalette();
    else if (id == cmd::kCaptionChooser) {
        if (openCaptionChooser)
            openCaptionChooser();
    }
    else
        convertStaticsToText();
    return true;
}

void CKQEditorView::chooseChartKind()
{
    EndInPlaceEdit();
    // The kind changed: the chart's sheet follows in the same undo step.
    if (!RunChartKindCommand(m_engine, this))
        return;
    SetModified();
    OpenPropertySheet(1);
    viewport()->update();
}

void CKQEditorView::openImageList()
{
    EndInPlaceEdit();
    CImageListDlg dialog(this, m_engine);
    // The list opens no undo step: a changed list marks the form changed
    // and the canvas draws the new pictures.
    if (dialog.exec() == QDialog::Accepted && dialog.replaced()) {
        SetModified();
        viewport()->update();
        changed();
    }
}

void CKQEditorView::openFontPalette()
{
    const bool paletteChanged = ::RunFontPaletteDialog(m_engine, this);
    m_engine.SetFormChanged();
    InvalidateAll();
    if (paletteChanged) {
        SetModified();
        // The frame's font boxes list the palette again.
        SyncFontCombos();
    }
    changed();
}

void CKQEditorView::convertStaticsToText()
{
    // Asked once a run: whoever said Yes knows what the command does.
    static bool confirmed = false;
    if (!confirmed) {
        if (!AskQuestion(QString(), FormEditor::ConvertQuestion(), QuestionButtons::YesNo))
            return;
        confirmed = true;
    }
    m_engine.Editor().ConvertStaticsToText();
    ShowSelectionPosition();
    changed();
}

void CKQEditorView::openSheetOnDoubleClick(QPoint client)
{
    const QPoint form = clientToForm(client);
    FormEditor &editor = m_engine.Editor();
    CDrawObj *hit = editor.HitTest(POINT{form.x(), form.y()});
    if (!hit)
        return;
    // The first press of a double click selects the object; a double click
    // that arrives alone selects it here.
    if (!editor.IsSelected(hit))
        editor.Select(hit, 0);
    OpenPropertySheet();
}

} // namespace designer
