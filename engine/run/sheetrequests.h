#pragma once
// Property-change requests of the property sheets: how one request is
// submitted inside the sheet's undo step, the conversion of a rectangle to
// another display type, and the apply operations that turn a page's values
// into requests on the selection. Each apply operation sends its requests in
// a fixed order; "unless -1" means the request is skipped when its value is
// -1 (for byte-sized values when the low byte is 0xFF).

#include "engine/edit/placement.h"
#include "engine/model/propaccess.h"
#include "platform/wintypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CDrawObj;
class CFont;
class CShowCtrl;

// Submits one request to every selected object inside the open dialog step
// (the first change opens it, later ones join it); a request that changes
// nothing leaves the step counter as it was. 1 when anything changed.
int SubmitPropertyRequest(CShowCtrl &engine, PROPVALUE request);
// A request with only an id and a value (selector -1).
int SubmitValue(CShowCtrl &engine, PropertyId id, int value);
int SubmitText(CShowCtrl &engine, PropertyId id, const QString &text);
int SubmitColour(CShowCtrl &engine, int selector, COLORREF colour);

// Before a direct object operation that opens a step of its own: steps the
// counter back by one when the dialog's step is already open, so that the
// operation's new step is the dialog's step.
void JoinDialogStep(CShowCtrl &engine);

// The rectangle moved from one display type (0 as placed, 1 after the table's
// end, 2 before its start) to another: top and bottom shift by the table band
// offsets, left and right stay. Any other pair changes nothing.
RECT ShiftRectBySection(const CShowCtrl &engine, RECT rect, int oldType, int newType);
// The plain form with explicit band offsets, and DisplayTypeOf, are in
// engine/edit/placement.h.

// ---- apply operations (requests in the listed order)
// 1, 2, 85, each unless -1.
void ApplyDisplayPageToSelection(CShowCtrl &engine, int pageDisp, int dispType, int crossDisp);
// 5.
void ApplyPositionToSelection(CShowCtrl &engine, int left, int top, int right, int bottom);
// 8, 9 (corner diameter, rounding flags byte).
void ApplyTwoPropsToSelection(CShowCtrl &engine, int diameter, int flags);
// 18, 19, 4, 69.
void ApplyLineStyleToSelection(CShowCtrl &engine, int lineKind, int width, int sharpJoins,
                               int arrows);
// 0 selector 2 (fill), 0 selector 3 (second), 0 selector 1 (line), 17.
void ApplyLineColorsToSelection(CShowCtrl &engine, COLORREF fill, COLORREF second,
                                COLORREF line, int pattern);
// 27, also with an empty text.
void ApplyTagToSelection(CShowCtrl &engine, const QString &text);
// 66.
void ApplyConditionToSelection(CShowCtrl &engine, const QString &text);

// ---- a multiple selection
// Moves every selected image, static text, text field and barcode for a new
// display type (position requests straight to each object), inside the
// dialog's step. -1 changes nothing.
void ShiftSelectionForDisplayType(CShowCtrl &engine, int newType);
// The mixed sheet's display page: 1, 41, 85 unless -1; then, for a new
// display type, every shape, image, text and barcode is moved and retyped and
// a chart retyped (page numbers, tables, cross tables, tiles and stamps stay).
void ApplyMixedDisplayPageToSelection(CShowCtrl &engine, int pageDisp, int dataSet,
                                      int newType, int crossDisp);

// ---- the sheet session
// The page code of the last single-object sheet closed with OK (-1 none).
int LastPageCode(const CShowCtrl &engine);
void StoreLastPageCode(CShowCtrl &engine, int code);
// Copies the step counter into the dialog base step (a sheet opens).
void CopyStepToDialogBase(CShowCtrl &engine);

// ---- the property command
// Whether the sheet of a selection of these print types may open: one
// object; several grids (their sheet for several); other selections of
// several only when none is a grid, table, chart or cross table (their
// sheets edit one object).
bool SheetOpensFor(const std::vector<int> &printTypes);
bool CanOpenPropertySheet(const CShowCtrl &engine);

// ---- tags
// 1 when `tag` may become the object's tag, else 0 after the message:
// "タグ名を入力してください。" (empty), "重複しているタグのためタグが変更できません。"
// (another object's tag), "禁則文字が入っています。" (a forbidden character).
int ValidateTagName(CShowCtrl &engine, const CDrawObj *object, const QString &tag);
// The message of a refused tag, empty when the tag may be used.
QString TagNameProblem(const CShowCtrl &engine, const CDrawObj *object, const QString &tag);

// ---- the other apply operations (requests in the listed order)
// Tests watch every submitted request here (null: nobody watches).
void SetRequestObserver(std::function<void(const PROPVALUE &)> observer);

// 3.
void ApplyPolylineShapeToSelection(CShowCtrl &engine, int openFlag);
// 1, 2, 41.
void ApplyChartDisplayToSelection(CShowCtrl &engine, int pageDisp, int dispType, int dataSet);
// The text offset block of a sheet.
struct TextOffsetValues {
    std::uint8_t update = 0;
    std::uint8_t set = 0;     // 0 automatic
    int x = 0;                // 0.1 mm
};
// 109, 110, 111.
void ApplyTextOffsetToSelection(CShowCtrl &engine, const TextOffsetValues &offset, int y);
// 21 (rotation x 10) when the text is not empty; 41, 55, 58, 57, 25 unless -1.
void ApplyTextFieldPropsToSelection(CShowCtrl &engine, const QString &rotation, int dataSet,
                                    int htmlTags, int frameAlways, int sumKind, int hidden);
// 18, 19, 15, 0 selector 1, each unless -1.
void ApplyFrameToSelection(CShowCtrl &engine, int lineKind, int width, int frameKind,
                           COLORREF colour);
// 42, 43, 41, 55, 56, 57, 89, 95, each unless -1.
void ApplyGridMainToSelection(CShowCtrl &engine, int rows, int rowsToData, int dataSet,
                              int frameAlways, int pack, int hidden, int columnsToData,
                              int gridType);
// 44, 45, 46, 47, 48 (the width text's number, -1 when empty), 49, 50.
void ApplySheetPropsToSelection(CShowCtrl &engine, int start, int end, int interval,
                                int lineKind, const QString &width, int start2, int end2);
// 29 when the name is not empty or multi is 0; 28, 41 unless -1; 51 unless -1
// (1 for any non-zero value).
void ApplyImagePropsToSelection(CShowCtrl &engine, const QString &file, int sizeMode,
                                int dataSet, int printOnly, int multi);
// 21 (x 10) when the rotation is not empty; 22 when the text is not empty; 23
// unless -1; 24 when the format is not empty; 25 unless -1.
void ApplyStaticPropsToSelection(CShowCtrl &engine, const QString &rotation,
                                 const QString &text, int dateTime, const QString &format,
                                 int htmlTags);
struct TextDecorationValues {
    QString rotation;
    QString evenSpacing;
    int layout = -1;
    int hAlign = -1;
    COLORREF textColour = COLORREF(-1);
    COLORREF backColour = COLORREF(-1);
    int vAlign = -1;
    int convertKind = -1;
    int diagonal = -1;
    QString dateFormat;
    QString numberFormat;
    int digits = 0;
    int rounding = 0xFF;
    int direction = -1;
    int shrink = 0;
    int convertEnabled = 1;
    int charSpace = 0;
    int lineSpace = 0;
    int kinsoku = -1;
    // The page's changed flags.
    bool evenSpacingChanged = false;
    bool backChanged = false;
    bool shrinkChanged = false;
    bool lineSpaceChanged = false;
    bool charSpaceChanged = false;
};
// 10, 14, 13, 0, 0, 39, 26, 67, 68, 94, 52, 54, 53, 59, 60, 16.
void ApplyTextDecorationToSelection(CShowCtrl &engine, const TextDecorationValues &v);
// 100 and 101 when the number is not -1; then 102, 103, 105, 106, 107, 108, 104.
void ApplyGridLayoutToSelection(CShowCtrl &engine, int csvNumber, const QString &csvText,
                                int skipFirst, int titleRow, int fromSubtotal, int level,
                                int titlesFromTable, int firstColumn, int swap);
// 34 unless -1; 35 when the format is not empty; 33, 20 unless -1; 0 selector 5 unless -1.
void ApplyPageNumberPropsToSelection(CShowCtrl &engine, int style, const QString &format,
                                     int shown, int position, COLORREF colour);
// 11 with the face name in the text, when it is not empty.
void ApplyFontToSelection(CShowCtrl &engine, const QString &face);
// 11 when a font is given; 70 when the name is not empty; 71 when the size is not 0.
void ApplyFontAndTextToSelection(CShowCtrl &engine, CFont *font, const QString &printerFont,
                                 int printerSize);
struct BarcodeValues {
    QString typeName;
    int codeText = -1;
    int orientation = -1;
    int length = -1;
    int dataSet = -1;
    int qrVersion = -1;
    int qrAuto = -1;
    int qrMask = -2;          // -1 automatic, -2 unchanged
    int qrLevel = -1;
    int trim = -1;            // the page's trim switch; the object keeps "no trim"
    QString fixedData;
    int fixedDataEdited = 0;
    int fit = -1;
    QString ratio;
    int pdfRows = -1;
    int pdfColumns = -1;
    int pdfLevel = -1;
    int matrixSize = -1;
    int base64 = -1;
};
void ApplyBarcodePropsToSelection(CShowCtrl &engine, const BarcodeValues &v);
// 27 and 38 (also empty); 36, 37 unless -1; 0 selector 1 unless -1; 112.
void ApplyStampPropsToSelection(CShowCtrl &engine, int sealKind, int datePrint,
                                const QString &tag, const QString &person, COLORREF colour,
                                const QString &face, const QString &title);
struct CharacterSettings {
    QString evenSpacing = QStringLiteral("NotSelect");
    int frameAlways = -1;
    int direction = -1;
    int shrink = -1;
    int convertKind = -1;
    QString dateFormat;
    QString numberFormat;
    int digits = 0;
    int rounding = 0;
    QString characterCount;
    TextOffsetValues offset;
    int offsetY = 0;
};
// The mixed sheet's text pages (see the algorithm of the operation).
void ApplyCharacterSettingsToSelection(CShowCtrl &engine, const CharacterSettings &v);
