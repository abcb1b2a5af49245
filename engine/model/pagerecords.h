#pragma once
// Page lists of an output run that the object drawers read: the sheet list
// (sticker sheets, or groups of form pages printed on one sheet) and the
// ladder page list (where each band row of a ladder form lands on a page).
// The engine's pagination fills them; positions are 0.1 mm, y up.

#include <QString>

#include <cstdint>
#include <vector>

// One sheet: the first record of a sticker sheet (or the first page of a group
// of pages printed on one sheet), counted from 0; how many stickers or pages
// it holds; the first sticker cell used.
struct SEELPAGEINFO {
    int nFirst = 0;
    std::int16_t nCount = 0;
    std::int16_t nStartCell = 0;
    // Sticker sheets: 1 when the sheet ended at a new-sheet mark or is the
    // last, 0 when it ended full.
    std::uint8_t nKind = 0;
    friend bool operator==(const SEELPAGEINFO &, const SEELPAGEINFO &) = default;
};

// One band row placed on a ladder page: its band code, the y of the band row
// on the page and the data row it shows.
struct LADERELEMENT {
    int nBand = 0;
    int nY = 0;
    int nRow = 0;
};

// One page of a ladder form: its number (from 1), the detail rows on it, its
// number within its break block (1 on the first page and on every page a
// page break began), and whether a page break or the end of the run closed it.
struct CLaderPage {
    int nPage = 0;
    std::vector<LADERELEMENT> elements;
    int nRows = 0;
    int nPageInBlock = 0;
    int bEndsAtBreak = 0;
};

// One stretch of pages of a control-form run: the form that prints them and
// the data lines it is fed (indexes from 0).
struct CTRLFORMINFO {
    int nFormPosition = -1;  // place in the form list from 1 (multi-page), -1 (switch)
    int nFirstPage = 1;      // from 1, over the whole run
    int nLastPage = 0;
    int nFormCount = 0;      // list entries (multi-page) or data lines (switch)
    int nFirstPage2 = 1;
    int nReserved1 = -1;
    int nFirstLine = 0;
    int nLastLine = 0;
    int nReserved2 = 0;
    int bHasForm = 1;
    QString strForm;
    int nReserved3 = 1;
};
