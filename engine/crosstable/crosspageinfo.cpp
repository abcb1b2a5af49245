// Output pages of a cross table: a run counts sheets, while a row page with
// its column pages folded onto sheets is what the table lays out. Output runs
// go from a sheet to its row page and back.

#include "engine/crosstable/crossobj.h"

#include <algorithm>
#include <limits>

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

bool CClossTblObj::UsesFirstLayout(int page) const
{
    if (page <= 1)
        return true;
    if (!GroupStartsLikePage1 || page > int(PageList.size()))
        return false;
    return PageList[size_t(page - 2)].GroupNo != PageList[size_t(page - 1)].GroupNo;
}

std::vector<SEELPAGEINFO> CClossTblObj::SideBySideSheets(int perSheet) const
{
    std::vector<SEELPAGEINFO> out;
    perSheet = std::clamp(perSheet, 1, int(std::numeric_limits<std::int16_t>::max()));
    int first = 0, count = 0;
    const auto close = [&] {
        if (count > 0)
            out.push_back(SEELPAGEINFO{first, std::int16_t(count), 0, 0});
        first += count;
        count = 0;
    };
    const int pages = int(PageList.size());
    for (int i = 1; i <= pages; ++i) {
        for (int k = SheetsForPage(i); k > 0; --k) {
            if (++count == perSheet)
                close();
        }
        // A new page group starts on a paper sheet of its own.
        if (i == pages || PageList[size_t(i)].GroupNo != PageList[size_t(i - 1)].GroupNo)
            close();
    }
    return out;
}
