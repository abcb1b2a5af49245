#pragma once
// The control's PDF preferences: resolution, first save folder, font
// embedding and the three save confirmations, kept in the user settings
// under "Tavrin\PDF\PDF_PropData" (values stored as decimal texts). The page
// range travels with the block but is never stored.

#include <QString>

struct PDFPROPINFO {
    int nDpi = 0;            // 100 to 2000
    QString szSaveFolder;    // at most 500 characters
    int nFontEmbedded = 0;
    int nFirstPage = 0;
    int nLastPage = 0;
    int nSaveCheck = 0;      // confirm the destination with a file dialog
    int nFileOverwrite = 0;  // ask before overwriting
    int nSaveToOpen = 0;     // open the file after saving
};

namespace output::pdf {

inline constexpr int kMinPdfDpi = 100;
inline constexpr int kMaxPdfDpi = 2000;
inline constexpr int kDefaultPdfDpi = 600;
inline constexpr int kMaxSaveFolderLength = 500;

// Resolution out of range -> 600; an empty folder -> the user's desktop
// folder; the three confirmations on.
void SetPdfDefaults(PDFPROPINFO *info);
// Defaults, then the stored values; a stored resolution out of range loads
// as 600 and an empty stored folder as the home folder.
void LoadPdfSettings(PDFPROPINFO *info);
// Replaces the stored block with the six values.
void SavePdfSettings(const PDFPROPINFO *info);

} // namespace output::pdf
