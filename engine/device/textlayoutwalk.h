#pragma once
// The general line-breaking walk of LayoutTextBox, which the layout of one-line
// texts (no tags, no wrapping, no line feed that ends a line) takes a short
// way around; the tests hold both to the same result.

#include "engine/device/textlayout.h"

TextBoxLayout LayoutTextBoxByWalk(TextDevice &device, QStringView text, int width, UINT flags,
                                  int tags, int charSpacing, int lineSpacing, int kinsoku);
