#pragma once
// What the text pages share without widgets: reading a number typed into an
// edit box the way the pages' validation does, and the prompts it shows.

#include <QString>

#include <optional>

// Reads a whole decimal number, optionally with a leading minus sign; an empty
// text reads as `emptyValue`. No value for any other text.
std::optional<int> ReadPageNumber(const QString &text, int emptyValue = 0);

// The prompt for a number outside its range, and for a text that is no number.
QString PageRangePrompt(int minimum, int maximum);
QString PageNumberPrompt();
// The prompt for a text longer than its field allows.
QString PageLengthPrompt(int maximum);

// A page's answer when it is left: stay (with the control that takes the
// focus) or go.
enum class PageFocus {
    None,          // the page may be left
    Tag,
    Accumulation,
    Width,
    CharSpace,
    LineSpace,
    Rotation,
    EvenCount,
    Decimals,
    OffsetX,
    OffsetY,
    Title,
};
