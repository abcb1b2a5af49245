#pragma once
// The form's paper settings and operation settings as the designer's two
// settings dialogs hand them back, what the editor writes of them (each
// changed field recorded for undo, one step per OK), the fold-over object
// check, and the template picture: where it may come from and how large it is.

#include "engine/image/imageload.h"
#include "platform/wintypes.h"

#include <QString>

class FormDocument;
class FormEditor;

// The paper of a form, in the dialog's terms (sizes in 0.1 mm, portrait).
struct PaperValues {
    QString paperName = QStringLiteral("A4");
    int paperLength = 2970;
    int paperWidth = 2100;
    int orientation = 0;             // 0 portrait, 1 landscape
    COLORREF fillColour = kColorNotSet;
    int fillPrinterArea = 0;
    int firstPage = 1;
    int shrink = 0;
    int templateDisplay = 0;         // 0 hidden, 1 preview, 2 print
    int foldCount = 0;               // 0 off
    int showInEditor = 0;
    int offsetX = 0;                 // 0.1 mm
    int offsetY = 0;                 // 0.1 mm, as stored (up is positive)
    QString templatePath;            // full path; empty: none
    friend bool operator==(const PaperValues &, const PaperValues &) = default;
};

// The form's paper values.
PaperValues ReadPaperValues(const FormDocument &doc);

// 0 no fold-over printing, 1 the form has a table, 2 ladder form.
int FoldOverAvailability(const FormDocument &doc);

// The objects whose display page is "全頁に１（折返用)" (9) stop fold-over
// printing from being switched off: the message naming the first such text
// field, image, stamp, barcode or chart, or counting the lines and
// rectangles, free lines or static texts of the first such kind; empty when
// there is none.
QString FoldOverObjectMessage(const FormDocument &doc);

// The template picture of a paper.
struct TemplateLoad {
    enum Status { Loaded, Refused, Failed };
    Status status = Failed;
    imageload::DecodedImage image;   // physWidth/physHeight: the size it is shown at
    QString message;                 // for Refused and Failed
};

// The message of a template that cannot be read.
QString TemplateFailedMessage();
// Loads `path` as a form's template: only from the form's folder or its
// image folders (by real path), since the form reader loads it from nowhere
// else. A bitmap takes its size from its resolution, else the paper as it
// lies (paperWidth x paperHeight, oriented); another picture (JPEG) its
// density, else its pixels at screen size.
TemplateLoad LoadTemplatePicture(const FormDocument &doc, const QString &path, int paperWidth,
                                 int paperHeight);

// The operation settings of a form: the lock passwords as the engine holds
// them (verifiers or newly typed text), the printer switch and its options.
struct OperationValues {
    QString printPassword;
    QString selectLockPassword;
    int dataEdits = 1;               // the inverse of the lock-update flag
    int cache = 0;
    int copies = 0;                  // 0 not set
    int duplex = 0;                  // 0 not set, 1 one-sided, 2 long edge, 3 short edge
    QString printer;
    int tray = 0;                    // bin number; 0 none
    int spoolSplit = 0;
    friend bool operator==(const OperationValues &, const OperationValues &) = default;
};

OperationValues ReadOperationValues(const FormDocument &doc);

// ---- the write-back of the two dialogs (formeditor_paper.cpp)

// What the paper dialog does with the template picture.
enum class TemplatePicture { Keep, Replace, Free };
// What the paper dialog's OK writes: every changed value recorded on the
// view's recorder (paper kind) in one step closed by the paper dialog's
// marker; the picture kept, replaced by `picture`, or freed. 1 when anything
// changed (the caller marks the form changed).
int ApplyPaperValues(FormEditor &editor, FormDocument &doc, const PaperValues &values,
                     TemplatePicture action, imageload::DecodedImage *picture = nullptr);
// After an undo of the paper: the template picture follows the restored path
// and loaded flag.
void SyncTemplatePicture(FormDocument &doc);
// What the operation-settings dialog's OK writes, in one step on the
// engine's recorder. 1 when anything changed.
int ApplyOperationValues(FormEditor &editor, FormDocument &doc, const OperationValues &values);
