#pragma once
// The predefined format texts the format picker offers, by kind: 10 number
// formats, 20 date and time formats of text fields, 21 the date formats and
// 22 the time formats of static texts. Any other kind offers none.

#include <QStringList>

QStringList FormatPickerTexts(int kind);
