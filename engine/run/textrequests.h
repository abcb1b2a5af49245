#pragma once
// The apply operations of the text and stamp sheets: the values of their
// pages turned into property-change requests on the selection, in each
// operation's fixed order, inside the sheet's undo step (SubmitPropertyRequest).
// "Unless -1" skips a request whose value is -1 (a colour: not set).

#include "platform/wintypes.h"

#include <QString>

class CFont;
class CShowCtrl;

// The text offset from the frame: flag 0 with both values -9999 is automatic.
struct TextOffsetBlock {
    static constexpr int kAutomatic = -9999;
    int update = 0;  // several objects: applied only when set
    int offsetSet = 0;
    int x = 0;       // 0.1 mm
    int y = 0;
    friend bool operator==(const TextOffsetBlock &, const TextOffsetBlock &) = default;
};

// 109 with the offset-set flag; 110 with x and 111 with y when it is set.
void ApplyTextOffsetToSelection(CShowCtrl &engine, const TextOffsetBlock &block);
// 18, 19, 15 and 0 selector 1, each unless -1.
void ApplyFrameToSelection(CShowCtrl &engine, int lineKind, int width, int frameKind,
                           COLORREF colour);
// 21 (degrees × 10) when the rotation text is not empty; 22 when the text is
// not empty; 23 unless -1; 24 when the format is not empty; 25 unless -1.
void ApplyStaticPropsToSelection(CShowCtrl &engine, const QString &rotation, const QString &text,
                                 int dateTime, const QString &format, int htmlTags);
// 21 as above; 41, 55, 58, 57, 25 unless -1. A changed data set-up makes the
// form prepare its layout and reload its data.
void ApplyTextFieldPropsToSelection(CShowCtrl &engine, const QString &rotation, int dataSet,
                                    int htmlTags, int frameAlways, int sumKind, int hidden);
// 11 with the palette font, when one is given.
void ApplyTextFontToSelection(CShowCtrl &engine, CFont *font);
// 27 and 38 always; 36, 37 unless -1; 0 selector 1 unless -1; 112. The face
// name goes separately (ApplyFaceNameToSelection) after the position.
void ApplyStampPropsToSelection(CShowCtrl &engine, int sealKind, int dateAsPrint,
                                const QString &tag, const QString &person, COLORREF colour,
                                const QString &title);
// 11 with the face name in the text, when it is not empty.
void ApplyFaceNameToSelection(CShowCtrl &engine, const QString &face);

// The decoration page's values and what the user touched.
struct TextDecorationValues {
    QString rotation;       // whole degrees; a rotated text is one left-aligned line
    QString evenSpacing;    // "" off, "-1" all characters, n characters
    int layout = -1;
    int hAlign = -1;
    COLORREF textColour = kColorNotSet;
    COLORREF background = kColorNotSet;
    int vAlign = -1;
    int convert = -1;
    int diagonal = -1;
    QString dateFormat;
    QString numberFormat;
    int roundingCode = 0xFF;  // decimals × 10 + mode, 0 none, 0xFF unchanged
    int direction = -1;
    int shrink = -1;
    bool textChangeEnabled = true;
    int charSpace = 0;
    int lineSpace = 0;
    int kinsoku = -1;
    bool evenChanged = false;
    bool backgroundChanged = false;
    bool shrinkChanged = false;
    bool lineSpaceChanged = false;
    bool charSpaceChanged = false;
};
// 10, 14, 13, 0 selector 5, 0 selector 2, 39, 26, 67, 68, 94, then with the
// text change 52, 54, 53, 59, 60, 16, as the values say.
void ApplyTextDecorationToSelection(CShowCtrl &engine, const TextDecorationValues &values);

// The two text pages of the mixed sheet.
struct CharacterSettings {
    QString evenSpacing = QStringLiteral("NotSelect");
    int frameAlways = -1;
    int direction = 0xFF;
    int shrink = -1;
    int convert = -1;
    QString dateFormat;
    QString numberFormat;
    int decimals = 0;
    int rounding = 0;
    QString countText;
    TextOffsetBlock offsets;
};
// 10 (then 13, 14, 21 with 0 unless "-1"), 55, 26, 16, 52, 54, 59, 60, 75 and
// the offsets when their update flag is set. An evenly spaced count also
// keeps shrink and vertical writing off.
void ApplyCharacterSettingsToSelection(CShowCtrl &engine, const CharacterSettings &settings);
