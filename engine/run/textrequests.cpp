// The apply operations of the text and stamp sheets.

#include "engine/run/textrequests.h"

#include "engine/model/propaccess.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

namespace {

// A number typed as text (degrees, counts); empty and other texts read 0.
int numberOf(const QString &text)
{
    bool ok = false;
    // Only whole numbers parse: "12" gives 12 and "-1" gives -1, while "12.5" fails and reads 0.
    const int degrees = text.toInt(&ok);
    return ok ? degrees : 0;
}

// Since -1 stands for "leave alone", a property that must be set to -1 itself has to go through
// SubmitValue directly, as the even count does.
void submitUnlessUnset(CShowCtrl &engine, PropertyId id, int value)
{
    if (value != -1)
        SubmitValue(engine, id, value);
}

// A request whose change needs the layout prepared and the data read again.
void submitReloading(CShowCtrl &engine, PropertyId id, int value)
{
    // The form is marked changed and its data due for reading only when SubmitValue reports a
    // nonzero result, so a request without effect costs no reload. There is no test for -1 here;
    // callers make it first.
    if (SubmitValue(engine, id, value)) {
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
    }
}

} // namespace

void ApplyTextOffsetToSelection(CShowCtrl &engine, const TextOffsetBlock &block)
{
    // The flag goes ahead of the values and is sent even when it is 0, which is how a selection
    // returns to automatic offsets.
    SubmitValue(engine, PropertyId::Offset, block.offsetSet);
    // Automatic offsets carry no values (the drawer insets by the font), so
    // the stored ones are left alone: a sheet that changed nothing then
    // records nothing, whatever automatic values it was seeded with.
    if (block.offsetSet == 0)
        return;
    SubmitValue(engine, PropertyId::OffsetX, block.x);
    SubmitValue(engine, PropertyId::OffsetY, block.y);
}

void ApplyFrameToSelection(CShowCtrl &engine, int lineKind, int width, int frameKind,
                           COLORREF colour)
{
    submitUnlessUnset(engine, PropertyId::LineKind, lineKind);
    submitUnlessUnset(engine, PropertyId::LineWidth, width);
    submitUnlessUnset(engine, PropertyId::FrameKind, frameKind);
    // Colours have their own unset marker, kColorNotSet, so the -1 helper does not serve for them.
    if (colour != kColorNotSet)
        SubmitColour(engine, 1, colour);
}

void ApplyStaticPropsToSelection(CShowCtrl &engine, const QString &rotation, const QString &text,
                                 int dateTime, const QString &format, int htmlTags)
{
    // The angle is submitted in tenths of a degree: "90" becomes 900. An empty text leaves the
    // angle alone, but a text that is not a number submits 0.
    if (!rotation.isEmpty())
        SubmitValue(engine, PropertyId::Angle, numberOf(rotation) * 10);
    // An empty text means no change, so this operation cannot blank the text of the selected
    // objects.
    if (!text.isEmpty())
        SubmitText(engine, PropertyId::TextOrTag, text);
    submitUnlessUnset(engine, PropertyId::DateTime, dateTime);
    if (!format.isEmpty())
        SubmitText(engine, PropertyId::DateFormat, format);
    submitUnlessUnset(engine, PropertyId::Tags, htmlTags);
}

void ApplyTextFieldPropsToSelection(CShowCtrl &engine, const QString &rotation, int dataSet,
                                    int htmlTags, int frameAlways, int sumKind, int hidden)
{
    if (!rotation.isEmpty())
        SubmitValue(engine, PropertyId::Angle, numberOf(rotation) * 10);
    // The data set is the one property here that goes through submitReloading, because it decides
    // what data the fields show.
    if (dataSet != -1)
        submitReloading(engine, PropertyId::DataSet, dataSet);
    submitUnlessUnset(engine, PropertyId::FrameAlways, frameAlways);
    submitUnlessUnset(engine, PropertyId::SumKind, sumKind);
    submitUnlessUnset(engine, PropertyId::Hidden, hidden);
    submitUnlessUnset(engine, PropertyId::Tags, htmlTags);
}

void ApplyTextFontToSelection(CShowCtrl &engine, CFont *font)
{
    if (!font)
        return;
    PROPVALUE p;
    p.id = int(PropertyId::Font);
    p.subId = -1;
    // The request carries the caller's pointer, not a copy made here, so the font must stay valid
    // until SubmitPropertyRequest returns.
    p.font = font;
    SubmitPropertyRequest(engine, p);
}

void ApplyStampPropsToSelection(CShowCtrl &engine, int sealKind, int dateAsPrint,
                                const QString &tag, const QString &person, COLORREF colour,
                                const QString &title)
{
    // Tag, person and title are submitted even when empty, unlike the texts in
    // ApplyStaticPropsToSelection, so an empty entry reaches the objects as an empty text.
    SubmitText(engine, PropertyId::ConditionOrTag, tag);
    SubmitText(engine, PropertyId::Person, person);
    submitUnlessUnset(engine, PropertyId::SealKind, sealKind);
    submitUnlessUnset(engine, PropertyId::DateAsPrint, dateAsPrint);
    if (colour != kColorNotSet)
        SubmitColour(engine, 1, colour);
    SubmitText(engine, PropertyId::Title, title);
}

void ApplyFaceNameToSelection(CShowCtrl &engine, const QString &face)
{
    // This uses the same property id as ApplyTextFontToSelection, but the request carries a text
    // instead of a CFont.
    if (!face.isEmpty())
        SubmitText(engine, PropertyId::Font, face);
}

void ApplyTextDecorationToSelection(CShowCtrl &engine, const TextDecorationValues &v)
{
    const int even = numberOf(v.evenSpacing);
    // The rotation only steers the layout and alignment below; no angle is submitted here. Empty,
    // "0" and non-numeric texts all count as unrotated.
    const bool rotated = numberOf(v.rotation) != 0;
    if (v.evenChanged)
        SubmitValue(engine, PropertyId::EvenCount, even);
    // A rotated text is always one line, left aligned.
    if (v.layout != -1)
        SubmitValue(engine, PropertyId::DispType, rotated ? 0 : v.layout);
    // Rotation replaces a value that is being sent but does not cause a request: with `hAlign` at
    // -1 nothing goes out, even for a rotated text.
    if (v.hAlign != -1)
        SubmitValue(engine, PropertyId::HAlign, rotated ? 0 : v.hAlign);
    if (v.textColour != kColorNotSet)
        SubmitColour(engine, 5, v.textColour);
    // The flag decides here, not the colour, so kColorNotSet can itself be submitted as the
    // background.
    if (v.backgroundChanged)
        SubmitColour(engine, 2, v.background);
    submitUnlessUnset(engine, PropertyId::VAlign, v.vAlign);
    submitUnlessUnset(engine, PropertyId::Vertical, v.direction);
    if (v.charSpaceChanged)
        SubmitValue(engine, PropertyId::CharSpace, v.charSpace);
    if (v.lineSpaceChanged)
        SubmitValue(engine, PropertyId::LineSpace, v.lineSpace);
    submitUnlessUnset(engine, PropertyId::Kinsoku, v.kinsoku);
    if (!v.textChangeEnabled)
        return;
    if (v.convert != -1) {
        SubmitValue(engine, PropertyId::Convert, v.convert);
        // Both kinds of format share one property: `convert` 1 sends the number format, any other
        // value, 0 included, the date format.
        SubmitText(engine, PropertyId::NumberFormat,
                   v.convert == 1 ? v.numberFormat : v.dateFormat);
    }
    submitUnlessUnset(engine, PropertyId::OptX, v.diagonal);
    // Decimals and mode are packed in one number: 23 gives 2 digits and mode 3. Only the low byte
    // is tested, so -1 counts as unchanged just as 0xFF does.
    if ((v.roundingCode & 0xFF) != 0xFF) {
        SubmitValue(engine, PropertyId::Digits, v.roundingCode / 10);
        SubmitValue(engine, PropertyId::RoundMode, v.roundingCode % 10);
    }
    if (v.shrinkChanged)
        SubmitValue(engine, PropertyId::Shrink, v.shrink);
}

void ApplyCharacterSettingsToSelection(CShowCtrl &engine, const CharacterSettings &s)
{
    // Local copies, because even spacing may override both before they are submitted further down.
    int shrink = s.shrink;
    int direction = s.direction;
    if (s.evenSpacing != QStringLiteral("NotSelect")) {
        const int count = numberOf(s.evenSpacing);
        SubmitValue(engine, PropertyId::EvenCount, count);
        // With "5" the count 5 is sent, then the three zeros, and shrink and direction become 0.
        // With "-1" only the count goes out and the other settings keep their own values.
        if (s.evenSpacing != QStringLiteral("-1")) {
            // An evenly spaced text is one left-aligned, unrotated line.
            SubmitValue(engine, PropertyId::HAlign, 0);
            SubmitValue(engine, PropertyId::DispType, 0);
            SubmitValue(engine, PropertyId::Angle, 0);
            if (count != 0) {
                // Setting 0 rather than leaving the unset marker makes the later requests go out,
                // so shrink and vertical writing are actively turned off.
                shrink = 0;
                direction = 0;
            }
        }
    }
    submitUnlessUnset(engine, PropertyId::FrameAlways, s.frameAlways);
    // Both -1 and 0xFF have a low byte of 0xFF, so either leaves the direction unchanged.
    if ((direction & 0xFF) != 0xFF)
        SubmitValue(engine, PropertyId::Vertical, direction);
    submitUnlessUnset(engine, PropertyId::Shrink, shrink);
    if (s.convert != -1) {
        // Convert goes first and marks the data for reading again if it took effect; format,
        // digits and rounding follow only when a conversion was chosen.
        submitReloading(engine, PropertyId::Convert, s.convert);
        SubmitText(engine, PropertyId::NumberFormat,
                   s.convert == 1 ? s.numberFormat : s.dateFormat);
        SubmitValue(engine, PropertyId::Digits, s.decimals);
        SubmitValue(engine, PropertyId::RoundMode, s.rounding);
    }
    const int count = numberOf(s.countText);
    // Empty, non-numeric, zero and negative counts are all ignored, so this cannot switch the
    // fitting off.
    if (count > 0)
        submitReloading(engine, PropertyId::FitToCharacters, count);
    // The update flag is tested here because ApplyTextOffsetToSelection does not look at it.
    if (s.offsets.update == 1)
        ApplyTextOffsetToSelection(engine, s.offsets);
}
