/*
 * Converts the form's stored output settings between plain value lists and named records, and
 * splits tag lists into single tags. Only the index ties a stored slot to a field, so each Store
 * function has to fill the slots in the order in which its reading counterpart takes them. A
 * changed record reaches the form only through a Store call.
 */
#include "engine/model/excelsettings.h"

#include "engine/model/formdocument.h"

#include <QStringList>

namespace {

// Capacities of the nine texts of "@ExcelOptionInfo", in characters.
constexpr int kTextWidths[9] = {200, 200, 200, 200, 200, 200, 30, 1000, 1001};

} // namespace

EXCELCONVINFO ExcelConvInfoOf(const OutputSettings &stored)
{
    // The slots do not follow the record's declaration order: the standard cell sizes sit in slots
    // 1 and 2, before the minimum sizes in 3 and 4.
    const auto &n = stored.m_excelConv;
    EXCELCONVINFO info;
    info.nExcelOutput = n[0];
    info.nCellStdWidth = n[1];
    info.nCellStdHeight = n[2];
    info.nCellMinWidth = n[3];
    info.nCellMinHeight = n[4];
    info.nScaleX = n[5];
    info.nScaleY = n[6];
    info.nFormKind = n[7];
    info.nSheetMode = n[8];
    info.nNumberMode = n[9];
    info.nVertGridAsRules = n[10];
    info.nSplitTableAtBreaks = n[11];
    const auto &d = stored.m_excelOptionValues;
    info.dHeaderMargin = d[0];
    info.dFooterMargin = d[1];
    info.dMarginLeft = d[2];
    info.dMarginRight = d[3];
    info.dMarginTop = d[4];
    info.dMarginBottom = d[5];
    const auto &t = stored.m_excelOptionTexts;
    info.szHeaderLeft = t[0];
    info.szHeaderCenter = t[1];
    info.szHeaderRight = t[2];
    info.szFooterLeft = t[3];
    info.szFooterCenter = t[4];
    info.szFooterRight = t[5];
    info.szLockPassword = t[6];
    info.szLockTags = t[7];
    info.szCellNameTags = t[8];
    return info;
}

void StoreExcelConvInfo(const EXCELCONVINFO &info, OutputSettings *stored)
{
    stored->m_excelConv = {info.nExcelOutput, info.nCellStdWidth, info.nCellStdHeight,
                           info.nCellMinWidth, info.nCellMinHeight, info.nScaleX, info.nScaleY,
                           info.nFormKind, info.nSheetMode, info.nNumberMode,
                           info.nVertGridAsRules, info.nSplitTableAtBreaks};
    stored->m_excelOptionValues = {info.dHeaderMargin, info.dFooterMargin, info.dMarginLeft,
                                   info.dMarginRight, info.dMarginTop, info.dMarginBottom};
    const QString texts[9] = {info.szHeaderLeft, info.szHeaderCenter, info.szHeaderRight,
                              info.szFooterLeft, info.szFooterCenter, info.szFooterRight,
                              info.szLockPassword, info.szLockTags, info.szCellNameTags};
    // Index i picks both the text and its capacity, so the two arrays share one order. A
    // 35-character password keeps its first 30; shorter texts stay whole.
    for (int i = 0; i < 9; ++i)
        stored->m_excelOptionTexts[size_t(i)] = texts[i].left(kTextWidths[i]);
}

HTMLCONVINFO HtmlConvInfoOf(const OutputSettings &stored)
{
    const auto &n = stored.m_htmlConv;
    // Filled by declaration order, so reordering the fields of HTMLCONVINFO would silently shift
    // the values.
    return HTMLCONVINFO{n[0], n[1], n[2], n[3]};
}

void StoreHtmlConvInfo(const HTMLCONVINFO &info, OutputSettings *stored)
{
    stored->m_htmlConv = {info.nOutput, info.nListType, info.nImageResolution, info.nDrawMode};
}

QStringList SplitSettingTags(const QString &tags)
{
    // "A  B " gives "A" and "B", and an empty text gives an empty list. Tabs and full-width blanks
    // do not split.
    return tags.split(u' ', Qt::SkipEmptyParts);
}
