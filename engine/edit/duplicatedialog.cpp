// The duplicate dialog's logic.

#include "engine/edit/duplicatedialog.h"

#include <algorithm>

DuplicateDialogLogic::DuplicateDialogLogic(const DuplicateValues &last, int selectionCount,
                                           bool textFieldSelected)
    : m_values(last), m_selectionCount(selectionCount), m_textLinkVisible(textFieldSelected)
{
    // Without a text field, the link value from the last use is kept.
    if (textFieldSelected)
        m_values.textLink = 1;
}

void DuplicateDialogLogic::SpinCopies(int delta)
{
    // Typed values are not checked: the spin starts from any of them.
    m_values.copies = int(std::clamp(static_cast<long long>(m_values.copies) + delta,
                                     static_cast<long long>(kMinCopies),
                                     static_cast<long long>(kMaxCopies)));
}

void DuplicateDialogLogic::SpinOffset(int delta)
{
    // The sum is made in 64 bits so it cannot overflow before the clamp; a typed 150 spun by -1
    // gives 149 and lands on 99.
    m_values.offset = int(std::clamp(static_cast<long long>(m_values.offset) + delta, 0LL,
                                     static_cast<long long>(kMaxOffset)));
}

void DuplicateDialogLogic::ResetToDefaults()
{
    // The selection count and the visibility of the link box keep what the constructor set.
    m_values = DuplicateValues{};
}
