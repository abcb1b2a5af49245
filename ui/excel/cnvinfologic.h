#pragma once
// The logic of the file output settings dialog ("ファイル出力設定"), without
// widgets: the cell parameters shown in whole millimetres, which controls the
// form's layout leaves enabled and which values it forces, the spins, the CSV
// check, what OK refuses and what it hands back. The options of the Excel
// options dialog are kept on this dialog's copy until its own OK.

#include "engine/model/excelsettings.h"

#include <QString>

#include <array>
#include <map>

namespace exceldialogs {

// What the caller hands in besides the two records.
struct CnvInfoForm {
    int layoutMode = 0;   // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation, ...
    int flags = 0;        // 1 multi-form, 2 ladder groups, 4 control form, 8 split cross table
    bool hasTable = false;
    int tableHeaderCr = 0;  // "@tblHedCr"
};

class CnvInfoLogic {
public:
    static constexpr int kDialogId = 158;
    static QString Title() { return QStringLiteral("ファイル出力設定"); }

    // The control numbers of the dialog, used as keys of the enabled states.
    enum Control {
        ExcelOutput = 1019,
        KindImage = 1159, KindList = 1160, KindHidden = 1162,
        SheetOne = 1022, SheetSplit = 1121, SheetBreaks = 1021,
        SplitTable = 1631,
        NumberRaw = 1056, NumberFormatted = 1057, NumberText = 1058,
        MinWidth = 1013, MinHeight = 1014, StdWidth = 1015, StdHeight = 1017,
        ScaleX = 1016, ScaleY = 1018,
        SpinMinWidth = 1048, SpinMinHeight = 1049, SpinStdWidth = 1050,
        SpinStdHeight = 1051, SpinScaleX = 1052, SpinScaleY = 1053,
        VertGrid = 1630,
        HtmlOutput = 1151, HtmlImage = 1023, HtmlList = 1067,
        CsvOutput = 1150, CsvShown = 1006, CsvRaw = 1007, CsvNote = 9999,
    };
    // The six numeric edits in the order OK checks them.
    enum Field { FMinWidth, FMinHeight, FStdWidth, FStdHeight, FScaleX, FScaleY };

    // `excelSwitch` is the form's Excel output; `csvMode` 0 off, 1 shown, 2 raw.
    void SetSettings(const EXCELCONVINFO &conv, int excelSwitch, const HTMLCONVINFO &html,
                     int csvMode, const CnvInfoForm &form);

    // ---- what the dialog shows
    bool enabled(int control) const;
    int excelSwitch() const { return m_switch; }
    int formKind() const { return m_conv.nFormKind; }
    int sheetMode() const { return m_conv.nSheetMode; }
    int splitTable() const { return m_conv.nSplitTableAtBreaks; }
    int numberMode() const { return m_conv.nNumberMode; }
    int vertGrid() const { return m_conv.nVertGridAsRules; }
    int field(Field f) const { return m_fields[f]; }
    const HTMLCONVINFO &html() const { return m_html; }
    bool csvOn() const { return m_csvOn; }
    int csvChoice() const { return m_csvChoice; }  // 0 none, 1 shown, 2 raw
    const EXCELCONVINFO &options() const { return m_conv; }

    // ---- what the user does
    void SetExcelSwitch(int on) { m_switch = on ? 1 : 0; }
    // Radios that run the enabling rules again.
    void ChooseFormKind(int kind);
    void ChooseSheetMode(int mode);
    // The two radio groups as read, without running the rules.
    void SetKindAndSheet(int kind, int sheet)
    {
        m_conv.nFormKind = kind;
        m_conv.nSheetMode = sheet;
    }
    void SetSplitTable(int on) { m_conv.nSplitTableAtBreaks = on ? 1 : 0; }
    void SetNumberMode(int mode) { m_conv.nNumberMode = mode; }
    void SetVertGrid(int on) { m_conv.nVertGridAsRules = on ? 1 : 0; }
    void SetHtml(const HTMLCONVINFO &html) { m_html = html; }
    void SetCsv(bool on);
    void ChooseCsv(int choice) { m_csvChoice = choice; }
    // One spin click on the value as typed; the new value.
    static int Spin(Field f, int value, int delta);
    // The options dialog's result replaces this dialog's copy.
    void SetOptions(const EXCELCONVINFO &edited);

    // OK over the texts of the six edits and the resolution edit: the message
    // to show (the dialog stays open), or empty when the values were taken.
    QString Accept(const std::array<QString, 6> &fields, const QString &resolution);

    // ---- after OK
    EXCELCONVINFO resultConv() const;  // cell parameters x 10, nExcelOutput 0
    int resultSwitch() const { return m_switch; }
    HTMLCONVINFO resultHtml() const { return m_html; }
    int resultCsvMode() const { return m_csvOn ? m_csvChoice : 0; }

    // The enabling rules; `opening` also forces the cross-tab form's sheet
    // mode, which a later click on "普通" may change.
    void UpdateControls(bool opening = false);

private:
    void set(std::initializer_list<int> controls, bool on);

    EXCELCONVINFO m_conv;
    HTMLCONVINFO m_html;
    CnvInfoForm m_form;
    int m_switch = 0;
    bool m_csvOn = false;
    int m_csvChoice = 0;
    std::array<int, 6> m_fields{};
    std::map<int, bool> m_enabled;
};

} // namespace exceldialogs
