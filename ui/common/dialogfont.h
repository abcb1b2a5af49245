#pragma once
// The face the designer's windows and dialogs are laid out in: "MS UI Gothic"
// at 9 points, through the face table to the installed Japanese face. Every
// label, button and menu then draws Latin letters and Japanese alike in that
// one face; with the desktop's Latin default each Japanese label went
// through the font fallback, which laid it out twice and looked up and
// loaded a second face at the start.
#include <QFont>

namespace ui {

QFont DialogFont();

// Makes DialogFont the application's font; call before any window is made.
void UseDialogFont();

} // namespace ui
