// The apply operations of the property sheets: each turns a page's values
// into requests in a fixed order, skipping unchanged values.

#include "engine/run/sheetrequests.h"

#include "engine/run/showctrl.h"

namespace {

using P = PropertyId;

// -1 stands for a choice the page left unset, so no request goes out for it. Zero is a real value:
// hidden = 0 sends a request, hidden = -1 sends none. A property that takes -1 as a setting cannot
// go through here.
void sendUnlessUnset(CShowCtrl &engine, PropertyId id, int value)
{
    if (value != -1)
        SubmitValue(engine, id, value);
}

// Whole degrees as typed, in tenths of a degree.
int rotationTenths(const QString &text)
{
    // The text must be a whole number: " 45 " gives 450, while "12.5" gives 0, as unreadable text
    // does. Callers test for an empty text first where that means unchanged.
    return text.trimmed().toInt() * 10;
}

// A number typed on a page: empty or unreadable texts read as 0.
int numberOf(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

void ApplyPolylineShapeToSelection(CShowCtrl &engine, int openFlag)
{
    SubmitValue(engine, P::ShapeOrOpen, openFlag);
}

// No value is tested for -1 here, so the caller must pass three real settings.
void ApplyChartDisplayToSelection(CShowCtrl &engine, int pageDisp, int dispType, int dataSet)
{
    SubmitValue(engine, P::PageDisp, pageDisp);
    SubmitValue(engine, P::TablePos, dispType);
    SubmitValue(engine, P::DataSet, dataSet);
}

// offset.update is not looked at here; ApplyCharacterSettingsToSelection tests it before it calls.
// The y offset comes as an argument of its own, not from the struct.
void ApplyTextOffsetToSelection(CShowCtrl &engine, const TextOffsetValues &offset, int y)
{
    SubmitValue(engine, P::Offset, offset.set);
    SubmitValue(engine, P::OffsetX, offset.x);
    SubmitValue(engine, P::OffsetY, y);
}

void ApplyTextFieldPropsToSelection(CShowCtrl &engine, const QString &rotation, int dataSet,
                                    int htmlTags, int frameAlways, int sumKind, int hidden)
{
    // Empty means leave the angle alone; a typed "0" is sent and sets the angle to 0.
    if (!rotation.isEmpty())
        SubmitValue(engine, P::Angle, rotationTenths(rotation));
    // The order of the test matters: -1 stops before any request is made, and the reload is marked
    // only when the request answers non-zero.
    if (dataSet != -1 && SubmitValue(engine, P::DataSet, dataSet)) {
        // The data are set up differently: the run must read them again.
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
    }
    sendUnlessUnset(engine, P::FrameAlways, frameAlways);
    sendUnlessUnset(engine, P::SumKind, sumKind);
    sendUnlessUnset(engine, P::Hidden, hidden);
    sendUnlessUnset(engine, P::Tags, htmlTags);
}

void ApplyFrameToSelection(CShowCtrl &engine, int lineKind, int width, int frameKind,
                           COLORREF colour)
{
    sendUnlessUnset(engine, P::LineKind, lineKind);
    sendUnlessUnset(engine, P::LineWidth, width);
    sendUnlessUnset(engine, P::FrameKind, frameKind);
    // COLORREF(-1) is 0xFFFFFFFF, which no RGB colour equals because its top byte is 0. White,
    // 0x00FFFFFF, is therefore still sent.
    if (colour != COLORREF(-1))
        SubmitColour(engine, 1, colour);
}

// Each value is tested on its own: rows = 5 with -1 for all the others sends a single request.
void ApplyGridMainToSelection(CShowCtrl &engine, int rows, int rowsToData, int dataSet,
                              int frameAlways, int pack, int hidden, int columnsToData,
                              int gridType)
{
    sendUnlessUnset(engine, P::GridRows, rows);
    sendUnlessUnset(engine, P::GridRowsToData, rowsToData);
    sendUnlessUnset(engine, P::DataSet, dataSet);
    sendUnlessUnset(engine, P::FrameAlways, frameAlways);
    sendUnlessUnset(engine, P::GridPackRows, pack);
    sendUnlessUnset(engine, P::Hidden, hidden);
    sendUnlessUnset(engine, P::GridColumnsToData, columnsToData);
    sendUnlessUnset(engine, P::GridType, gridType);
}

// All seven values go out on every call, so a -1 passed here reaches the engine as a value instead
// of being skipped.
void ApplySheetPropsToSelection(CShowCtrl &engine, int start, int end, int interval,
                                int lineKind, const QString &width, int start2, int end2)
{
    SubmitValue(engine, P::MergeStart, start);
    SubmitValue(engine, P::MergeEnd, end);
    SubmitValue(engine, P::MergeInterval, interval);
    SubmitValue(engine, P::MergeLineKind, lineKind);
    // Blank has to be told apart before numberOf, which would turn it into 0: "" sends -1, "0"
    // sends 0 and "3" sends 3.
    SubmitValue(engine, P::MergeLineWidth, width.trimmed().isEmpty() ? -1 : numberOf(width));
    SubmitValue(engine, P::MergeStart2, start2);
    SubmitValue(engine, P::MergeEnd2, end2);
}

// With multi = 0 an empty file name is sent as well, so a single image can have its name emptied.
// The other values keep the -1 rule.
void ApplyImagePropsToSelection(CShowCtrl &engine, const QString &file, int sizeMode,
                                int dataSet, int printOnly, int multi)
{
    // Several images keep their own files unless a name was typed.
    if (!file.isEmpty() || multi == 0)
        SubmitText(engine, P::ImageFile, file);
    sendUnlessUnset(engine, P::SizeMode, sizeMode);
    sendUnlessUnset(engine, P::DataSet, dataSet);
    // Any non-zero choice is folded to 1, so the engine receives only 0 or 1.
    if (printOnly != -1)
        SubmitValue(engine, P::PrintOnly, printOnly != 0 ? 1 : 0);
}

// Empty strings mean unchanged for rotation, text and format, so this call cannot set any of them
// to empty.
void ApplyStaticPropsToSelection(CShowCtrl &engine, const QString &rotation,
                                 const QString &text, int dateTime, const QString &format,
                                 int htmlTags)
{
    if (!rotation.isEmpty())
        SubmitValue(engine, P::Angle, rotationTenths(rotation));
    if (!text.isEmpty())
        SubmitText(engine, P::TextOrTag, text);
    sendUnlessUnset(engine, P::DateTime, dateTime);
    if (!format.isEmpty())
        SubmitText(engine, P::DateFormat, format);
    sendUnlessUnset(engine, P::Tags, htmlTags);
}

// Unchanged is told in two ways: plain choices use -1, while values with a Changed flag are judged
// by that flag alone and may hold any number, -1 included.
void ApplyTextDecorationToSelection(CShowCtrl &engine, const TextDecorationValues &v)
{
    // Read only to steer the layout and alignment below; the angle itself is not sent from this
    // function.
    const int rotation = numberOf(v.rotation);
    if (v.evenSpacingChanged)
        SubmitValue(engine, P::EvenCount, numberOf(v.evenSpacing));
    // A rotated text is always one line, left aligned.
    if (v.layout != -1)
        SubmitValue(engine, P::DispType, rotation != 0 ? 0 : v.layout);
    // With rotation "90" and hAlign 2 the request carries 0. With hAlign -1 nothing is sent, even
    // for a rotated text.
    if (v.hAlign != -1)
        SubmitValue(engine, P::HAlign, rotation != 0 ? 0 : v.hAlign);
    if (v.textColour != COLORREF(-1))
        SubmitColour(engine, 5, v.textColour);
    if (v.backChanged)
        SubmitColour(engine, 2, v.backColour);
    sendUnlessUnset(engine, P::VAlign, v.vAlign);
    sendUnlessUnset(engine, P::Vertical, v.direction);
    if (v.charSpaceChanged)
        SubmitValue(engine, P::CharSpace, v.charSpace);
    if (v.lineSpaceChanged)
        SubmitValue(engine, P::LineSpace, v.lineSpace);
    sendUnlessUnset(engine, P::Kinsoku, v.kinsoku);
    // Everything below, the shrink setting included, is sent only while conversion is enabled. A
    // value that must go out regardless belongs above this line.
    if (!v.convertEnabled)
        return;
    if (v.convertKind != -1) {
        SubmitValue(engine, P::Convert, v.convertKind);
        // Kind 1 takes the number format; every other kind, 0 included, takes the date format,
        // even when that is empty.
        SubmitText(engine, P::NumberFormat, v.convertKind == 1 ? v.numberFormat : v.dateFormat);
    }
    sendUnlessUnset(engine, P::OptX, v.diagonal);
    // Only the low byte tells whether rounding is set: -1 and 0x1FF both end in 0xFF and are
    // skipped, while 0x102 passes and is sent whole. The digits have no unset value of their own
    // and follow this test.
    if ((v.rounding & 0xFF) != 0xFF) {
        SubmitValue(engine, P::Digits, v.digits);
        SubmitValue(engine, P::RoundMode, v.rounding);
    }
    if (v.shrinkChanged)
        SubmitValue(engine, P::Shrink, v.shrink);
}

void ApplyGridLayoutToSelection(CShowCtrl &engine, int csvNumber, const QString &csvText,
                                int skipFirst, int titleRow, int fromSubtotal, int level,
                                int titlesFromTable, int firstColumn, int swap)
{
    // The file text depends on the number, not on its own content: with csvNumber 0 an empty text
    // is still sent, with -1 neither is. The seven settings after this block go out on every call.
    if (csvNumber != -1) {
        SubmitValue(engine, P::GridCsvNumber, csvNumber);
        SubmitText(engine, P::GridCsvFile, csvText);
    }
    SubmitValue(engine, P::GridCsvSkipFirst, skipFirst);
    SubmitValue(engine, P::GridCsvTitleRow, titleRow);
    SubmitValue(engine, P::GridFromSubtotal, fromSubtotal);
    SubmitValue(engine, P::GridSubtotalLevel, level);
    SubmitValue(engine, P::GridTitlesFromTable, titlesFromTable);
    SubmitValue(engine, P::GridCsvFirstColumn, firstColumn);
    SubmitValue(engine, P::GridCsvSwap, swap);
}

void ApplyPageNumberPropsToSelection(CShowCtrl &engine, int style, const QString &format,
                                     int shown, int position, COLORREF colour)
{
    sendUnlessUnset(engine, P::PageFormat, style);
    if (!format.isEmpty())
        SubmitText(engine, P::PageFormatText, format);
    sendUnlessUnset(engine, P::ShowMode, shown);
    sendUnlessUnset(engine, P::PagePosition, position);
    if (colour != COLORREF(-1))
        SubmitColour(engine, 5, colour);
}

void ApplyFontToSelection(CShowCtrl &engine, const QString &face)
{
    if (!face.isEmpty())
        SubmitText(engine, P::Font, face);
}

// The font request carries the caller's pointer, so the font must live at least until the request
// returns. ApplyFontToSelection sends the same property as a face name instead.
void ApplyFontAndTextToSelection(CShowCtrl &engine, CFont *font, const QString &printerFont,
                                 int printerSize)
{
    if (font) {
        PROPVALUE p;
        p.id = int(P::Font);
        p.subId = -1;
        p.font = font;
        SubmitPropertyRequest(engine, p);
    }
    if (!printerFont.isEmpty())
        SubmitText(engine, P::PrinterFont, printerFont);
    // Here 0 means unchanged, not -1 as for most values of these pages.
    if (printerSize != 0)
        SubmitValue(engine, P::PrinterPoint, printerSize);
}

void ApplyBarcodePropsToSelection(CShowCtrl &engine, const BarcodeValues &v)
{
    if (!v.typeName.isEmpty())
        SubmitText(engine, P::BarcodeKind, v.typeName);
    sendUnlessUnset(engine, P::CodeText, v.codeText);
    sendUnlessUnset(engine, P::Direction, v.orientation);
    sendUnlessUnset(engine, P::DataLength, v.length);
    sendUnlessUnset(engine, P::DataSet, v.dataSet);
    sendUnlessUnset(engine, P::QrVersion, v.qrVersion);
    sendUnlessUnset(engine, P::QrAutoVersion, v.qrAuto);
    // -1 is "automatic" for the mask; only -2 means unchanged.
    if (v.qrMask >= -1)
        SubmitValue(engine, P::QrMask, v.qrMask);
    sendUnlessUnset(engine, P::QrLevel, v.qrLevel);
    // The page's choice is the reverse of the property: trim 1 sends NoTrim 0, trim 0 sends NoTrim
    // 1.
    if (v.trim != -1)
        SubmitValue(engine, P::NoTrim, v.trim != 1 ? 1 : 0);
    // The edited flag decides, not the text, so fixed data that was emptied on the page is sent as
    // an empty string.
    if (v.fixedDataEdited == 1)
        SubmitText(engine, P::FixedData, v.fixedData);
    sendUnlessUnset(engine, P::FitFrame, v.fit);
    if (!v.ratio.isEmpty())
        SubmitText(engine, P::Ratio, v.ratio);
    sendUnlessUnset(engine, P::PdfRows, v.pdfRows);
    sendUnlessUnset(engine, P::PdfCols, v.pdfColumns);
    sendUnlessUnset(engine, P::PdfLevel, v.pdfLevel);
    sendUnlessUnset(engine, P::MatrixSize, v.matrixSize);
    sendUnlessUnset(engine, P::QrBinary, v.base64);
}

// Tag, person and title are sent even when empty; only the seal kind, the date choice and the
// colour can be left unset.
void ApplyStampPropsToSelection(CShowCtrl &engine, int sealKind, int datePrint,
                                const QString &tag, const QString &person, COLORREF colour,
                                const QString &face, const QString &title)
{
    (void)face;  // the launcher sends the face as its font request
    SubmitText(engine, P::ConditionOrTag, tag);
    SubmitText(engine, P::Person, person);
    sendUnlessUnset(engine, P::SealKind, sealKind);
    sendUnlessUnset(engine, P::DateAsPrint, datePrint);
    if (colour != COLORREF(-1))
        SubmitColour(engine, 1, colour);
    SubmitText(engine, P::Title, title);
}

void ApplyCharacterSettingsToSelection(CShowCtrl &engine, const CharacterSettings &v)
{
    int shrink = v.shrink;
    int direction = v.direction;
    // "NotSelect" alone means unchanged. "5" sends the count, resets alignment, layout and angle,
    // and holds back shrink and direction. "0" or an empty text sends 0 and the same resets, but
    // leaves those two choices alone. "-1" sends only the count.
    if (v.evenSpacing != u"NotSelect") {
        const int n = numberOf(v.evenSpacing);
        SubmitValue(engine, P::EvenCount, n);
        if (v.evenSpacing.trimmed() != u"-1") {
            // Even spacing lays out one left-aligned line without rotation.
            SubmitValue(engine, P::HAlign, 0);
            SubmitValue(engine, P::DispType, 0);
            SubmitValue(engine, P::Angle, 0);
            // Evenly spaced text stays horizontal and unshrunk: the choices
            // of those pages are not sent.
            if (n != 0) {
                // The local copies become -1 so that the sends below skip them, which is why this
                // block must come before those calls.
                shrink = -1;
                direction = -1;
            }
        }
    }
    sendUnlessUnset(engine, P::FrameAlways, v.frameAlways);
    sendUnlessUnset(engine, P::Vertical, direction);
    sendUnlessUnset(engine, P::Shrink, shrink);
    if (v.convertKind != -1) {
        // Only the reload depends on the answer; the format, digits and rounding follow whenever a
        // kind is chosen.
        if (SubmitValue(engine, P::Convert, v.convertKind)) {
            engine.SetFormChanged();
            engine.SetDataReloadNeeded();
        }
        SubmitText(engine, P::NumberFormat, v.convertKind == 1 ? v.numberFormat : v.dateFormat);
        SubmitValue(engine, P::Digits, v.digits);
        SubmitValue(engine, P::RoundMode, v.rounding);
    }
    // Empty, unreadable, zero and negative counts all end here without a request.
    if (const int count = numberOf(v.characterCount); count > 0) {
        if (SubmitValue(engine, P::FitToCharacters, count)) {
            engine.SetFormChanged();
            engine.SetDataReloadNeeded();
        }
    }
    if (v.offset.update == 1)
        ApplyTextOffsetToSelection(engine, v.offset, v.offsetY);
}
