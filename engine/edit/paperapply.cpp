// The paper dialog's and the operation-settings dialog's
// write-back, one undo step per OK.

#include "engine/edit/formeditor.h"

#include "engine/edit/papersettings.h"
#include "engine/edit/recordedwriter.h"
#include "engine/model/formdocument.h"

#include <algorithm>
#include <functional>

namespace {

// The view's recorder keeps the paper (the paper dialog's values), the
// engine's the operation settings.
constexpr int kUndoViewPaper = 11;
constexpr int kUndoOperationSettings = 36;
constexpr int kMarkerPaper = 102;

// The file a template picture was read from travels with its pixels.
const char *const kPictureSource = "norvale-template-source";

// Sticker layout values are the engine's own records (kind 13).
constexpr int kUndoLayout = 13;

// A sheet of one label that fills the page as it lies now (within 10 mm,
// starts between -5 mm and 0) turns with the paper: its width and height
// exchange, recorded in the paper's step. Sizes in 0.01 mm.
void turnSingleLabel(FormEditor &editor, FormDocument &doc, int currentOrientation, int step)
{
    LayoutSettings &l = doc.layout;
    if (editor.GetContextCode() != 1 || l.m_nStickerCols != 1 || l.m_nStickerRows != 1)
        return;
    const int sx = l.m_nStickerStartX;
    const int sy = l.m_nStickerStartY;
    if (sx < -500 || sx > 0 || sy < -500 || sy > 0)
        return;
    // The paper's own width and length, not its shorter and longer side: a
    // paper wider than long (a double postcard) lies wide in portrait.
    const long long paperWidth = doc.paper.m_nPaperWidth * 10LL;
    const long long paperLength = doc.paper.m_nPaperHeight * 10LL;
    const long long width = l.m_nStickerWidth;
    const long long height = -(long long)l.m_nStickerHeight;
    auto fills = [](long long extent, long long page) {
        return page - 1000 <= extent && extent <= page;
    };
    const bool fillsPage = currentOrientation == 1
                               ? fills(width + sx, paperLength) && fills(height + sy, paperWidth)
                               : fills(height + sx, paperLength) && fills(width + sy, paperWidth);
    if (!fillsPage)
        return;
    CUndoItem &recorder = editor.State().m_undo;
    recorder.RecordInt(kUndoLayout, &l.m_nStickerWidth, nullptr, step);
    recorder.RecordInt(kUndoLayout, &l.m_nStickerHeight, nullptr, step);
    l.m_nStickerWidth = int(height);
    l.m_nStickerHeight = int(-width);
}

} // namespace

int ApplyPaperValues(FormEditor &editor, FormDocument &doc, const PaperValues &v,
                     TemplatePicture action, imageload::DecodedImage *picture)
{
    PaperSettings &paper = doc.paper;
    UnderlaySettings &underlay = doc.underlay;
    EditViewSettings &view = editor.State().m_view;
    // The view's copy of the paper mirrors the form: an undo applies it back.
    view.m_strPaperName = paper.m_szPaperName;
    view.m_nPaperWidth = paper.m_nPaperWidth;
    view.m_nPaperHeight = paper.m_nPaperHeight;
    view.m_nOrientation = paper.m_nOrientation;
    const int currentOrientation = paper.m_nOrientation;

    UndoHistory &history = doc.m_undoHistory;
    UndoDialogSession session(history);
    RecordedWriter w(view.m_undo, kUndoViewPaper, [&history] { return history.DialogStep(); });
    w.set(view.m_strPaperName, v.paperName);
    w.set(view.m_nPaperWidth, v.paperWidth);
    w.set(view.m_nPaperHeight, v.paperLength);
    w.set(view.m_nOrientation, v.orientation);
    paper.m_szPaperName = view.m_strPaperName;
    paper.m_nPaperWidth = view.m_nPaperWidth;
    paper.m_nPaperHeight = view.m_nPaperHeight;
    paper.m_nOrientation = view.m_nOrientation;

    w.setColour(paper.m_clrPaper, v.fillColour);
    w.set(paper.m_nPaperFillArea, v.fillPrinterArea);
    w.set(paper.m_nFirstPageNumber, v.firstPage);
    w.set(paper.m_bShrinkOnPrint, v.shrink);
    w.set(paper.m_nTemplateShow, v.templateDisplay);
    if (paper.m_nFoldCount != v.foldCount) {
        w.set(paper.m_nFoldCount, v.foldCount);
        // A new count divides the sheet anew, as the reader does for a
        // count stored without its pitch.
        if (v.foldCount > 0 && paper.m_nFoldMargin == 0) {
            const long long length = paper.m_nOrientation ? paper.m_nPaperHeight
                                                          : paper.m_nPaperWidth;
            w.set(paper.m_nFoldPitch, int((length - 100) / (v.foldCount + 1LL)));
        }
    }
    w.set(underlay.m_bTemplateEnabled, v.showInEditor);
    w.set(underlay.m_nTemplateOffsetX, v.offsetX);
    w.set(underlay.m_nTemplateOffsetY, v.offsetY);
    w.set(underlay.m_strTemplateFile, v.templatePath);
    if (action == TemplatePicture::Replace && picture) {
        w.set(underlay.m_bTemplateLoaded, 1);
        underlay.m_templateImage = std::move(*picture);
        underlay.m_templateImage.pixels.setText(QString::fromLatin1(kPictureSource),
                                                underlay.m_strTemplateFile);
        w.changed = true;
    } else if (action == TemplatePicture::Free) {
        w.set(underlay.m_bTemplateLoaded, 0);
        underlay.m_templateImage = {};
    }
    if (v.orientation != currentOrientation)
        turnSingleLabel(editor, doc, currentOrientation, history.DialogStep());
    if (!w.changed)
        return 0;
    session.End(kMarkerPaper);
    return 1;
}

void SyncTemplatePicture(FormDocument &doc)
{
    UnderlaySettings &underlay = doc.underlay;
    if (!underlay.m_bTemplateLoaded) {
        underlay.m_templateImage = {};
        return;
    }
    if (!underlay.m_templateImage.isNull()
        && underlay.m_templateImage.pixels.text(QString::fromLatin1(kPictureSource))
               == underlay.m_strTemplateFile)
        return;
    const PaperSettings &paper = doc.paper;
    const bool landscape = paper.m_nOrientation != 0;
    TemplateLoad load = LoadTemplatePicture(doc, underlay.m_strTemplateFile,
                                            landscape ? paper.m_nPaperHeight : paper.m_nPaperWidth,
                                            landscape ? paper.m_nPaperWidth : paper.m_nPaperHeight);
    underlay.m_templateImage = std::move(load.image);
    underlay.m_templateImage.pixels.setText(QString::fromLatin1(kPictureSource),
                                            underlay.m_strTemplateFile);
}

int ApplyOperationValues(FormEditor &editor, FormDocument &doc, const OperationValues &v)
{
    UndoHistory &history = doc.m_undoHistory;
    UndoStep step(history);
    RecordedWriter w(editor.State().m_undo, kUndoOperationSettings, [&step] { return step.Number(); });
    FormOptions &o = doc.options;
    w.set(doc.locks.m_strPrintPassword, v.printPassword);
    w.set(doc.locks.m_strSelectLockPassword, v.selectLockPassword);
    w.set(o.m_bDisableLockUpdate, v.dataEdits ? 0 : 1);
    w.set(o.m_bCache, v.cache);
    w.set(o.m_nPrintCopies, v.copies);
    w.set(o.m_nPrintPhase, v.duplex);
    w.set(o.m_strPrintDevice, v.printer);
    w.set(o.m_nPrintDefaultSource, v.tray);
    w.set(o.m_bSpoolSep, v.spoolSplit);
    return w.changed ? 1 : 0;
}
