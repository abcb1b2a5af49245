/*
 * Translates between a cross table's stored settings and the values its property page shows, and
 * sends the page's values back as one request per property. Stored columns count from 0 with a
 * negative value for none, while the page counts from 1 and shows an empty text, so each direction
 * shifts by one. The split rows, both end texts and the raw bytes and shorts are filled for the
 * page but not sent from here.
 */
#include "engine/run/crosspagedata.h"

#include "engine/crosstable/crossobj.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <algorithm>

namespace {

constexpr int kNoLineWidth = 255;  // the file's "no width" of the total-span lines

} // namespace

CrossPageData CrossPageDataOf(CShowCtrl &engine, int index)
{
    const CClossTblObj *cross = engine.FormCrossTable(index);
    return cross ? CrossPageDataFromSettings(cross->s) : CrossPageData();
}

// Copies the settings into a fresh page, leaving defaults where the stored lists are shorter than
// the page's arrays.
CrossPageData CrossPageDataFromSettings(const CrossSettings &s)
{
    CrossPageData d;
    d.wrapParts = s.Orikaesi;
    d.fixedEveryPage = s.FixColumnMode;
    d.fixedColumns = s.FixedColumns;
    d.titleRows = s.TitleRows;
    d.repeatColumns = s.RepeatColumns;
    d.splitTitleRow = s.SplitTitleRow + 1;
    // Stored column 2 shows as "3", and -1 as an empty text.
    d.groupColumn = s.GroupColumn >= 0 ? QString::number(s.GroupColumn + 1) : QString();
    for (size_t i = 0; i < d.splits.size() && i < s.sumRows.size(); ++i) {
        const CrossSumRow &row = s.sumRows[i];
        CrossPageData::Split &split = d.splits[i];
        split.title = row.text;
        // Column 0 becomes 1 and counts as set; a negative column stays -1 and is left out of
        // `splitCount`, so that count can be lower than the number of rows copied.
        split.column = row.column >= 0 ? row.column + 1 : -1;
        if (row.column >= 0)
            ++d.splitCount;
        split.textColour = int(row.textColor);
        split.bandColour = int(row.bandColor);
        split.lineWidth = std::uint8_t(row.lineWidth);
        split.linePosition = std::uint8_t(row.linePosition);
        split.mark = std::uint8_t(row.mark);
    }
    d.totalTitleRow = s.SumLabelMode;
    d.totalEndText = s.SumLabel;
    // Both 0 or less and 255 mean no width and give an empty text, which is sent back as -1.
    d.columnLineWidth = s.SumClmInf5 > 0 && s.SumClmInf5 != kNoLineWidth
                            ? QString::number(s.SumClmInf5)
                            : QString();
    d.lineBothEnds = s.SumClmInf6;
    d.widen = s.SumColumnWiden;
    d.emphasisColour = s.SumColor;
    d.emphasisTitleRow = s.SumKeyMode;
    d.verticalTitle = s.ClossInf10;
    d.emphasisEndText = s.SumKey;
    d.bytes = {std::uint8_t(s.SubLinkMode), std::uint8_t(s.KEISKIPSAME),
               std::uint8_t(s.FixColumnMode)};
    for (size_t i = 0; i < d.shorts.size() && i < s.PageSepaClm.size(); ++i)
        d.shorts[i] = std::int16_t(s.PageSepaClm[i]);
    d.wrapGap = s.Taile_High >= 0 ? QString::number(s.Taile_High) : QString();
    return d;
}

// Undoes the page's shifts before submitting: a split title row of 1 goes out as 0.
void ApplyCrossTablePropsToSelection(CShowCtrl &engine, const CrossPageData &d)
{
    using P = PropertyId;
    SubmitValue(engine, P::CrossWrapParts, d.wrapParts);
    SubmitValue(engine, P::CrossFixedEveryPage, d.fixedEveryPage);
    SubmitValue(engine, P::CrossFixedColumns, d.fixedColumns);
    SubmitValue(engine, P::CrossTitleRows, d.titleRows);
    SubmitValue(engine, P::CrossRepeatColumns, d.repeatColumns);
    SubmitValue(engine, P::CrossSplitTitleRow, d.splitTitleRow - 1);
    SubmitValue(engine, P::CrossVerticalTitle, d.verticalTitle);
    SubmitValue(engine, P::CrossTotalTitleRow, d.totalTitleRow);
    // An empty or non-numeric text converts to 0, so it ends up as -1 just like a typed 0.
    const int width = d.columnLineWidth.trimmed().toInt();
    SubmitValue(engine, P::CrossColumnLineWidth, width == 0 ? -1 : width);
    SubmitValue(engine, P::CrossLineBothEnds, d.lineBothEnds);
    SubmitValue(engine, P::CrossEmphasisTitleRow, d.emphasisTitleRow);
    SubmitValue(engine, P::CrossWiden, d.widen);
    SubmitValue(engine, P::CrossEmphasisColor, int(d.emphasisColour));
    // Here 0 is a real gap, so emptiness is tested before the conversion, which would otherwise
    // turn an empty text into 0.
    const int gap = d.wrapGap.trimmed().isEmpty() ? -1 : d.wrapGap.trimmed().toInt();
    SubmitValue(engine, P::CrossWrapGap, gap < 0 ? -1 : gap);
    const QString column = d.groupColumn.trimmed();
    // Text "3" is sent as 2; an empty text, "0" or a non-number all give -1.
    SubmitValue(engine, P::CrossGroupColumn, column.isEmpty() ? -1 : column.toInt() - 1);
}
