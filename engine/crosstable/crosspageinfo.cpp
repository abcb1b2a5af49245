// Output pages of a cross table: a run counts sheets, while a row page with
// its column pages folded onto sheets is what the table lays out. Output runs
// go from a sheet to its row page and back.

#include "engine/crosstable/crossobj.h"

#include <algorithm>

int CClossTblObj::GetClossTablePageInfo(int *sheet) const
{
    if (!sheet)
        return 0;
    int index = 0;
    const int page = SheetToPage(*sheet, &index);
    // Past the last sheet no row page holds it: the sheet stays as it was.
    if (page < 1)
        return 0;
    *sheet = page;
    return index;
}

int CClossTblObj::SheetOfPage(int page, int index) const
{
    const int pages = int(PageList.size());
    page = std::max(1, page);
    int before = 0;
    for (int i = 1; i < std::min(page, pages + 1); ++i)
        before += SheetsForPage(i);
    // A sheet past the last one stays as GetClossTablePageInfo left it;
    // other pages past the last row page land past the last sheet too.
    if (page > pages)
        return page > before ? page : before + page - pages;
    const int here = std::max(1, SheetsForPage(page));
    return before + std::clamp(index, 0, here - 1) + 1;
}
