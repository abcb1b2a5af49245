/*
 * Keeps a working copy of the output settings and decides which controls are usable and which
 * values are forced. SetSettings must come first, as it loads the records and the form facts that
 * the rules in UpdateControls read. Choosing a form kind or sheet mode stores the value and runs
 * those rules again, which may overwrite it at once. Texts from the numeric edits enter only
 * through Accept, which takes them all or none, and resultConv then turns them back into stored
 * units.
 */
#include "ui/excel/cnvinfologic.h"

namespace exceldialogs {

namespace {

// The edits together with their spins, to be switched off as one block. An edit left out here
// would stay usable, since a control without an entry counts as enabled.
const int kAllEdits[] = {CnvInfoLogic::MinWidth,     CnvInfoLogic::MinHeight,
                         CnvInfoLogic::StdWidth,     CnvInfoLogic::StdHeight,
                         CnvInfoLogic::ScaleX,       CnvInfoLogic::ScaleY,
                         CnvInfoLogic::SpinMinWidth, CnvInfoLogic::SpinMinHeight,
                         CnvInfoLogic::SpinStdWidth, CnvInfoLogic::SpinStdHeight,
                         CnvInfoLogic::SpinScaleX,   CnvInfoLogic::SpinScaleY};

// Surrounding blanks are allowed; empty text, "1.5" and numbers too large for an int fail. On
// failure the target keeps its old value.
bool parseInt(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

} // namespace

// Copies everything before running the rules, which read the form and may change both records.
// Sizes are divided by 10, so a stored 125 is shown as 12 and handed back as 120.
void CnvInfoLogic::SetSettings(const EXCELCONVINFO &conv, int excelSwitch,
                               const HTMLCONVINFO &html, int csvMode, const CnvInfoForm &form)
{
    m_conv = conv;
    m_switch = excelSwitch ? 1 : 0;
    m_html = html;
    m_form = form;
    m_csvOn = csvMode != 0;
    // An unknown mode such as 3 still counts as switched on, but with neither choice selected.
    m_csvChoice = (csvMode == 1 || csvMode == 2) ? csvMode : 0;
    // Whole millimetres, truncated.
    m_fields = {conv.nCellMinWidth / 10, conv.nCellMinHeight / 10, conv.nCellStdWidth / 10,
                conv.nCellStdHeight / 10, conv.nScaleX, conv.nScaleY};
    UpdateControls(true);
}

// KindHidden is refused before the map is asked, and the CSV controls follow the CSV switch alone.
// Whatever the rules did not mention is enabled.
bool CnvInfoLogic::enabled(int control) const
{
    if (control == KindHidden)
        return false;
    if (control == CsvShown || control == CsvRaw || control == CsvNote)
        return m_csvOn;
    const auto it = m_enabled.find(control);
    return it == m_enabled.end() || it->second;
}

void CnvInfoLogic::set(std::initializer_list<int> controls, bool on)
{
    for (int c : controls)
        m_enabled[c] = on;
}

// Starts from an empty map, so nothing is left over from the former state, and a later entry
// overrides an earlier one. The order of the blocks therefore matters. Besides the states it
// changes values in the two records, so that no choice is left standing on a control that has been
// switched off.
void CnvInfoLogic::UpdateControls(bool opening)
{
    m_enabled.clear();
    const int layout = m_form.layoutMode;
    const bool multiForm = (m_form.flags & 1) != 0;
    if (layout == 0) {
        if (multiForm) {
            m_conv.nFormKind = 0;
            m_html.nListType = 0;
            set({KindList, HtmlList}, false);
        }
        set({VertGrid}, true);
    } else if (layout == 1) {
        m_conv.nFormKind = 0;
        m_html.nListType = 0;
        set({KindList, HtmlList, VertGrid}, false);
    } else if (layout == 2) {
        set({VertGrid}, false);
    } else if (layout == 4) {
        // The split cross table returns at once, with the form kind and sheet mode kept as they
        // came in.
        if (m_form.flags & 8) {
            set({ExcelOutput, KindImage, KindList, KindHidden, SheetOne, SheetSplit, SheetBreaks,
                 NumberRaw, NumberFormatted, NumberText, HtmlImage, HtmlList, VertGrid},
                false);
            for (int c : kAllEdits)
                m_enabled[c] = false;
            return;
        }
        m_conv.nFormKind = 0;
        m_html.nListType = 0;
        // The cross table wants a sheet per page; forced when the dialog
        // opens, so that the user can still pick "普通".
        if (opening)
            m_conv.nSheetMode = 1;
        set({VertGrid, KindList, HtmlList, SheetBreaks, SplitTable}, false);
        set({SheetOne, SheetSplit}, true);
        m_conv.nSplitTableAtBreaks = 0;
        // The general rules below must not run here: with form kind 0 they would enable
        // SheetBreaks again.
        return;
    }

    const bool tableWithHeader = layout == 0 && m_form.hasTable && m_form.tableHeaderCr != 0;
    // Form kind 0 leaves all three sheet radios open. Any other kind loses SheetBreaks if the form
    // has a table with a header, and loses all three if not.
    if (m_conv.nFormKind == 0) {
        set({SheetOne, SheetSplit, SheetBreaks}, true);
    } else if (tableWithHeader) {
        set({SheetOne, SheetSplit}, true);
        set({SheetBreaks}, false);
        // Mode 2 cannot stand once SheetBreaks is off, so it falls back to 0, while mode 1 is
        // kept.
        if (m_conv.nSheetMode == 2)
            m_conv.nSheetMode = 0;
    } else {
        set({SheetOne, SheetSplit, SheetBreaks}, false);
        m_conv.nSheetMode = 0;
    }

    // Compares the whole value and not one bit, so flags of 5 do not match. It comes after the
    // sheet rules because it has to override them.
    if (m_form.flags == 4) {
        set({ExcelOutput, KindImage, SheetSplit}, true);
        set({KindList, HtmlList, SheetOne, SheetBreaks}, false);
        for (int c : kAllEdits)
            m_enabled[c] = false;
        m_conv.nFormKind = 0;
        m_html.nListType = 0;
        m_conv.nSheetMode = 1;
    }

    if (tableWithHeader) {
        // Looks at the sheet mode only now, as the blocks above may have changed it. Flags of 4,
        // for instance, force mode 1 and so make SplitTable available.
        if (m_conv.nSheetMode == 1) {
            set({SplitTable}, true);
        } else {
            set({SheetOne, SheetSplit, SheetBreaks}, true);
            set({SplitTable}, false);
            m_conv.nSplitTableAtBreaks = 0;
        }
    } else {
        set({SplitTable}, false);
        m_conv.nSplitTableAtBreaks = 0;
    }
}

void CnvInfoLogic::ChooseFormKind(int kind)
{
    m_conv.nFormKind = kind;
    UpdateControls();
}

// The chosen mode may not last: with a nonzero form kind and no table header, the rules set it
// straight back to 0.
void CnvInfoLogic::ChooseSheetMode(int mode)
{
    m_conv.nSheetMode = mode;
    UpdateControls();
}

// Switching off forgets the choice and switching on without one picks 2, so a choice of 1 turned
// off and on again comes back as 2.
void CnvInfoLogic::SetCsv(bool on)
{
    m_csvOn = on;
    if (!on)
        m_csvChoice = 0;
    else if (m_csvChoice == 0)
        m_csvChoice = 2;
}

// A step past a limit leaves the value alone: 99999 plus 1 stays 99999. A value already below the
// lower limit is lifted to it, so a minimum width of 0 stepped down becomes 1. The sum is made in
// long long because a typed value near the int limit would overflow.
int CnvInfoLogic::Spin(Field f, int value, int delta)
{
    const int low = f == FMinWidth ? 1 : 0;
    const long long v = static_cast<long long>(value) + delta;
    if (v < low)
        return value < low ? low : value;
    return v > 99999 ? value : static_cast<int>(v);
}

void CnvInfoLogic::SetOptions(const EXCELCONVINFO &edited)
{
    // Only the option fields come from the options dialog.
    m_conv.dHeaderMargin = edited.dHeaderMargin;
    m_conv.dFooterMargin = edited.dFooterMargin;
    m_conv.dMarginLeft = edited.dMarginLeft;
    m_conv.dMarginRight = edited.dMarginRight;
    m_conv.dMarginTop = edited.dMarginTop;
    m_conv.dMarginBottom = edited.dMarginBottom;
    m_conv.szHeaderLeft = edited.szHeaderLeft;
    m_conv.szHeaderCenter = edited.szHeaderCenter;
    m_conv.szHeaderRight = edited.szHeaderRight;
    m_conv.szFooterLeft = edited.szFooterLeft;
    m_conv.szFooterCenter = edited.szFooterCenter;
    m_conv.szFooterRight = edited.szFooterRight;
    m_conv.szLockPassword = edited.szLockPassword;
    m_conv.szLockTags = edited.szLockTags;
    m_conv.szCellNameTags = edited.szCellNameTags;
}

// Every check comes before the first assignment, so a refused input leaves the former values in
// place. The first failure decides the message: unreadable numbers come before the resolution and
// list type ranges, and those before values below 1.
QString CnvInfoLogic::Accept(const std::array<QString, 6> &fields, const QString &resolution)
{
    std::array<int, 6> values{};
    for (int i = 0; i < 6; ++i) {
        if (!parseInt(fields[i], &values[i]))
            return QStringLiteral("整数を入力してください。");
    }
    int res = 0;
    if (!parseInt(resolution, &res))
        return QStringLiteral("整数を入力してください。");
    if (res < 0 || res > 99999)
        return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(0).arg(99999);
    if (m_html.nListType < 0 || m_html.nListType > 1)
        return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(0).arg(1);
    static const char16_t *const kMessages[6] = {
        u"判定最小幅には正の整数を入力してください",
        u"判定最小高さには正の整数を入力してください",
        u"セル標準幅には正の整数を入力してください",
        u"セル標準高さには正の整数を入力してください",
        u"X軸拡大・縮小倍率には正の整数を入力してください",
        u"Y軸拡大・縮小倍率には正の整数を入力してください",
    };
    for (int i = 0; i < 6; ++i) {
        if (values[i] < 1)
            return QString::fromUtf16(kMessages[i]);
    }
    // The cell parameters are stored in tenths; keep them within the field.
    constexpr int kMaxMillimetres = 214748364;
    // Covers the four cell sizes only, because resultConv multiplies these by 10 and leaves the
    // scales alone. 214748364 becomes 2147483640, which still fits an int; one more would
    // overflow.
    for (int i = FMinWidth; i <= FStdHeight; ++i) {
        if (values[i] > kMaxMillimetres)
            return QStringLiteral("%1 から %2 までの整数を入力してください。")
                .arg(1)
                .arg(kMaxMillimetres);
    }
    m_fields = values;
    m_html.nImageResolution = res;
    return {};
}

// Works on a copy, so it can be called repeatedly without scaling the sizes twice. The Excel
// output flag is cleared here because resultSwitch carries that setting.
EXCELCONVINFO CnvInfoLogic::resultConv() const
{
    EXCELCONVINFO out = m_conv;
    out.nExcelOutput = 0;
    out.nCellMinWidth = m_fields[FMinWidth] * 10;
    out.nCellMinHeight = m_fields[FMinHeight] * 10;
    out.nCellStdWidth = m_fields[FStdWidth] * 10;
    out.nCellStdHeight = m_fields[FStdHeight] * 10;
    out.nScaleX = m_fields[FScaleX];
    out.nScaleY = m_fields[FScaleY];
    return out;
}

} // namespace exceldialogs
