#pragma once
// Two small text helpers shared by the object drawers and the engine: the
// attribute label the designer shows instead of an object's content, and the
// parser of a data object's "first:second:[third.]name[(fourth:fifth)]" lines.

#include <QList>
#include <QString>

// One font of the engine's font table, as the attribute labels need it.
struct AttributeLabelFont {
    QString faceName;
    int height = 0;        // 0.1 mm
    int addedLeading = 0;  // internal leading the engine added when it made the font
};

// The label for one attribute of an object: 0 face name, 1 size in points,
// 2 style flags, 3 vertical alignment, 4 horizontal alignment, 5 wrap mode,
// 6 a mark (markFlag), 7 tag state, 8 hidden state; anything else is empty.
// fontIndex -1 counts as 0; an index outside the table gives an empty label.
QString FormatTextAttributeNames(const QList<AttributeLabelFont> &fonts, int attribute,
                                 int fontIndex, int styleFlags, int layoutFlags, int markFlag,
                                 int tagState, int hiddenState);

// Splits "first:second:[third.]name[(fourth:fifth)]". Returns 1 when the line
// has that shape, else 0; outputs (any may be null) are written as far as the
// line was read. fourth and fifth are written only when the line has "(".
// Lines of 256 characters or more, or with a part after the second ":" of 128
// or more, are refused with nothing written.
int SplitColonFields(const QString &line, int *first, int *second, int *third, QString *name,
                     int *fourth, int *fifth);
