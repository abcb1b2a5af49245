#pragma once
// The input method of a page's window: the pages switch it off when they
// become active, so that numbers are typed without conversion.

class QWidget;

// Opens or closes the input method for the window where the platform
// allows it; nothing when the window takes no input-method input. Input
// itself is never disabled.
void SetImeOpen(QWidget *window, bool open);
