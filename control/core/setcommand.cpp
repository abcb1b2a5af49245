// setCommand: the control's general settings entry, one table of words
// (category and item, compared exactly: case matters) that the hosts' --help
// lists too. Calls before start are queued and replayed in call order right
// after the form is opened. An item the table does not hold is refused
// (FALSE) and changes nothing.

#include "control/core/tavrinxctrl.h"

#include "control/core/dispatch.h"
#include "output/print/printerdefaults.h"

#include <optional>

namespace {

// The copies a script asks for, read as the control reads its numbers (the
// leading digits): no number is 0, which leaves the form's copies; any other
// count outside the print dialogs' range is refused (the scheduler refuses a
// huge one, and takes a negative one as one copy).
std::optional<int> scriptCopies(const QString &text)
{
    // Examples: " +007x" gives 7, "abc" gives 0, "-5" and "1000" are refused.
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t.at(i) == u'-';
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        ++i;
    // Leading zeros are skipped so that they do not count towards the three-digit limit below.
    while (i < t.size() && t.at(i) == u'0')
        ++i;
    const qsizetype start = i;
    while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
        ++i;
    // Reached for a plain zero as well as for no digits, and before the sign is judged, so "-0" is
    // 0 and not a refusal.
    if (i == start)
        return 0;
    // More than three digits are refused by their count, so toInt never sees a number that could
    // overflow.
    if (negative || i - start > 3)
        return std::nullopt;
    const int copies = t.mid(start, i - start).toInt();
    if (copies < kMinCopies || copies > kMaxCopies)
        return std::nullopt;
    return copies;
}

using control::SetCommandValues;

// The name is stored as given, then replaced by the internal device name when it means a file
// output. printReport compares with those internal names to choose its route. open resets the
// device name, so a script must set it again after each open.
bool deviceName(CTavrinXCtrl &c, const SetCommandValues &v)
{
    c.m_strDeviceName = v.value1;
    if (v.value1.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0) {
        c.m_strDeviceName = CTavrinXCtrl::kPdfDevice;
        c.m_strPdfPath = v.value2;
    } else if (v.value1.compare(QStringLiteral("EXCEL"), Qt::CaseInsensitive) == 0) {
        // Without Excel settings the typed name stays in m_strDeviceName; printReport knows it as
        // a file-output name and will not print it on paper. The answer is TRUE all the same, and
        // the user gets the message.
        if (c.ExcelOutputAllowed()) {
            c.m_strDeviceName = CTavrinXCtrl::kExcelDevice;
            c.m_strExcelPath = v.value2;
            c.m_bExcelOutput = 1;
        } else {
            c.ShowMessage(QStringLiteral("フォームにEXCEL出力設定が無いので出力できません"));
        }
    }
    return true;
}

bool copies(CTavrinXCtrl &c, const SetCommandValues &v)
{
    // A refused count leaves the earlier m_nCopies in force. ResolveJobPrintValues uses the value
    // only when the current report's entry has no count above 0, and reads 0 as "take the form's".
    const std::optional<int> n = scriptCopies(v.value1);
    if (!n)
        return false;
    c.m_nCopies = *n;
    return true;
}

bool margin(CTavrinXCtrl &c, const SetCommandValues &v)
{
    // Both offsets are replaced on each call; one cannot be set alone. open puts them back to 0.
    c.m_nMarginX = control::LeadingInteger(v.value1);
    c.m_nMarginY = control::LeadingInteger(v.value2);
    return true;
}

bool dataCharSet(CTavrinXCtrl &c, const SetCommandValues &v)
{
    // Names match exactly, so "utf8" is refused and the code set before stays. open resets the
    // code to -1, so the word belongs after open and before the data are read.
    static const std::pair<const char16_t *, int> kCodes[] = {
        {u"UTF8", 3}, {u"SJIS", 1}, {u"EUC", 2}, {u"AUTO", 8}};
    for (const auto &[name, code] : kCodes) {
        if (v.value1 == QStringView(name)) {
            c.m_nDataCharSet = code;
            return true;
        }
    }
    return false;
}

// A text value stored as it is, or the leading integer of value 1.
template <QString CTavrinXCtrl::*member>
bool storeText(CTavrinXCtrl &c, const SetCommandValues &v)
{
    c.*member = v.value1;
    return true;
}
// The member is a template argument, so that each use in the table is a plain function of the one
// type that `apply` needs. No range is checked here: a reader of the member must cope with any
// integer.
template <int CTavrinXCtrl::*member>
bool storeNumber(CTavrinXCtrl &c, const SetCommandValues &v)
{
    c.*member = control::LeadingInteger(v.value1);
    return true;
}
// The value is fixed by the table row and the script's values are ignored; that is why "true" and
// "false" are separate rows.
template <int CTavrinXCtrl::*member, int value>
bool setFlag(CTavrinXCtrl &c, const SetCommandValues &)
{
    c.*member = value;
    return true;
}

// The path is value 1 here, whereas DeviceName EXCEL takes it from value 2. open clears it, so it
// must be given after the form is opened.
bool excelPath(CTavrinXCtrl &c, const SetCommandValues &v)
{
    c.m_bExcelOutput = 1;
    c.m_strExcelPath = v.value1;
    return true;
}

// Serves a word that must answer TRUE without effect; with no row in the table, setCommand would
// answer FALSE.
bool accepted(CTavrinXCtrl &, const SetCommandValues &) { return true; }

// The per-object verbs and the record selection: the objects of the loaded
// form answer (objectcommands.cpp).
template <const char16_t *category>
bool objectCommand(CTavrinXCtrl &c, const SetCommandValues &v)
{
    // setCommand hands over the property, tag and values but not the operation, so the category
    // comes from the template argument and must agree with the row's first column.
    return c.ApplyObjectCommand(v.tag, QString::fromUtf16(category), v.item, v.value1, v.value2)
        != 0;
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char16_t kCsvData[] = u"csvdata";
constexpr char16_t kObject[] = u"object";

using C = CTavrinXCtrl;

// In the order the control compares them: categories, then within
// "printer" its items.
constexpr control::SetCommandWord kWords[] = {
    {u"printer", u"DeviceName", "\"\" NAME OUT",
     "printReport 2 prints on printer NAME, or writes the PDF file OUT (NAME PDF) or the "
     "workbook OUT (NAME EXCEL; the form must have Excel output).",
     deviceName},
    {u"printer", u"DefaultSource", "\"\" BIN",
     "The paper bin: a number, or a name from the queue's InputSlot choices.",
     storeText<&C::m_strDefaultSource>},
    {u"printer", u"Copies", "\"\" N", "Copies, 1 to 999 (0 keeps the form's).", copies},
    {u"printer", u"Duplex", "\"\" N", "Duplex printing: 2 long edge, 3 short edge, else one-sided.",
     storeNumber<&C::m_nDuplex>},
    {u"printer", u"Margin", "\"\" X Y", "The print offset, in 0.1 mm.", margin},
    {u"printer", u"DisableElectronicPrinter", "\"\" N",
     "1 refuses printers that write files (PDF output too), 2 allows only them.",
     storeNumber<&C::m_nNoElectronicPrinter>},
    {u"printer", u"NoActionZerosizeData", "\"\" N",
     "1: a run over data without a record makes no output.",
     storeNumber<&C::m_bNoActionZeroSizeData>},
    {u"pdf", u"DeSelect", "", "Turns the form's PDF output off: printReport 1 then prints.",
     setFlag<&C::m_bPdfOutput, 0>},
    {u"pdf", u"DisAble", "", "Accepted; changes nothing.", accepted},
    {u"excel", u"path", "\"\" OUT",
     "Selects Excel output into the workbook OUT: printReport 1 writes it once PDF output is off "
     "(pdf DeSelect).",
     excelPath},
    {u"csvdata", u"CharSet", "\"\" CODE",
     "The text code of the data files read later: UTF8, SJIS, EUC or AUTO.", dataCharSet},
    {u"csvdata", u"where", "\"\" EXPRESSION",
     "The record selection (forms of editor 5 and later).", objectCommand<kCsvData>},
    {u"object", u"Move", "TAG DX DY",
     "Moves the image, text field, bar code or grid named TAG by DX, DY (0.1 mm).",
     objectCommand<kObject>},
    {u"object", u"Hide", "TAG", "Hides the image, text field, bar code or grid named TAG.",
     objectCommand<kObject>},
    {u"object", u"ElementRatio", "TAG RATIO",
     "The wide-to-narrow ratio of the bar code named TAG, 2.0 to 3.0.",
     objectCommand<kObject>},
    {u"object", u"MoveT", "Table N1 N2",
     "Moves the table's top edge: N1 on the first page, N2 on later ones (0.1 mm).",
     objectCommand<kObject>},
    {u"object", u"MoveB", "Table N1 N2",
     "Moves the table's bottom edge: N1 on the first page, N2 on later ones (0.1 mm).",
     objectCommand<kObject>},
    {u"object", nullptr, "TAG",
     "Any other verb changes nothing (TRUE when TAG names an image, text field or bar code).",
     objectCommand<kObject>},
    {u"process", u"ShutDown", "", "Closes the host after the run.", setFlag<&C::m_bShutDown, 1>},
    {u"PrintingMessage", u"true", "", "Shows the printing progress.",
     setFlag<&C::m_bPrintingMessage, 1>},
    {u"PrintingMessage", u"false", "", "Shows no printing progress.",
     setFlag<&C::m_bPrintingMessage, 0>},
    {u"CtrlFormConfirm", u"true", "",
     "Asks to confirm the paper between the forms of a switch form.",
     setFlag<&C::m_nCtrlFormConfirm, 1>},
    {u"CtrlFormConfirm", u"false", "", "Does not ask between the forms of a switch form.",
     setFlag<&C::m_nCtrlFormConfirm, 0>},
};

} // namespace

// The span points into a constant table that lives as long as the program. It is the same table
// setCommand searches, so a list made from it shows exactly the words that are accepted.
std::span<const control::SetCommandWord> control::SetCommandWords()
{
    return kWords;
}

bool CTavrinXCtrl::setCommand(const QString &operation, const QString &property,
                              const QString &tag, const QString &value1, const QString &value2)
{
    // A queued call answers TRUE before its word is looked up, so an unknown word is refused only
    // at the replay. SetHomePath sets the same flag, which therefore does not prove that
    // m_Commands holds anything.
    if (!IsStarted()) {
        m_Commands.push_back(COMMAND{operation, property, tag, value1, value2});
        m_nCallFlags |= kHomeOrCommandPending;
        return true;
    }
    // The first matching row decides, and its answer is final even when FALSE. A null item matches
    // any property: "object" with the verb "Spin" passes the named verbs and ends at that row. A
    // new "object" verb with a function of its own must therefore stand above it.
    for (const control::SetCommandWord &word : kWords) {
        if (operation == QStringView(word.category)
            && (!word.item || property == QStringView(word.item)))
            return word.apply(*this, {property, tag, value1, value2});
    }
    return false;
}
