/*
 * Translates paper names into codes and sizes, and picks papers from a printer's list. kCodes
 * links names to codes, while sizes come from PaperTable and are joined to a code through the
 * name. PaperCodeFromName answers from kCodes unless told to look on the printer; then postcards
 * and continuous papers go on to FindPrinterPaperByKind, which recognises them by name or code.
 * Its continuous-paper patterns are parsed by IsContinuousInchPaperName. Searches run in list
 * order and the first match wins.
 */
#include "output/print/papers.h"

#include "engine/base/papertable.h"

#include <algorithm>

namespace {

struct NamedCode {
    const char16_t *name;
    int code;
};

// The paper-code table; the three FANFOLD names end in one blank.
const NamedCode kCodes[] = {
    {u"Letter", 1},         {u"LETTERSMALL", 2},   {u"TABLOID", 3},       {u"Legal", 5},
    {u"STATEMENT", 6},      {u"EXECUTIVE", 7},     {u"A3", 8},            {u"A4", 9},
    {u"A5", 11},            {u"B4", 12},           {u"B5", 13},           {u"FOLIO", 14},
    {u"QUARTO", 15},        {u"連続紙 10x14 ｲﾝﾁ", 16}, {u"連続紙 11x17 ｲﾝﾁ", 17},
    {u"NOTE", 18},          {u"ENV_9", 19},        {u"ENV_10", 20},       {u"ENV_11", 21},
    {u"ENV_12", 22},        {u"ENV_14", 23},       {u"CSHEET", 24},       {u"DSHEET", 25},
    {u"ESHEET", 26},        {u"ENV_DL", 27},       {u"ENV_C5", 28},       {u"ENV_C3", 29},
    {u"ENV_C4", 30},        {u"ENV_C6", 31},       {u"ENV_C65", 32},      {u"ENV_B4", 33},
    {u"ENV_B5", 34},        {u"ENV_B6", 35},       {u"ENV_ITALY", 36},    {u"ENV_MONARCH", 37},
    {u"ENV_PERSONAL", 38},  {u"FANFOLD_US ", 39},  {u"FANFOLD_STD_GERMAN ", 40},
    {u"FANFOLD_LGL_GERMAN ", 41}, {u"はがき", 43}, {u"連続紙 10x11 ｲﾝﾁ", 45},
    {u"連続紙 15x11 ｲﾝﾁ", 46}, {u"往復はがき", 69}, {u"ユーザー", 256},
};

// Keep these codes in step with the switch in FindPrinterPaperByKind: a kind added only here would
// have no name pattern and be found by its code alone.
bool isLookedUp(int code)
{
    return code == kPaperPostcard || code == kPaperContinuous10x11
           || code == kPaperContinuous15x11 || code == kPaperDoublePostcard;
}

bool isBlank(QChar c)
{
    // U+3000 is the full-width space of Japanese text.
    return c == u' ' || c == QChar(0x3000);
}

void skipBlanks(QStringView &s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
}

// Removes the prefix from the caller's view, or leaves the view untouched when it does not match,
// so an optional part can be tried and the answer ignored.
bool take(QStringView &s, QStringView prefix)
{
    if (!s.startsWith(prefix))
        return false;
    s = s.mid(prefix.size());
    return true;
}

} // namespace

int PaperCodeFromName(const QString &name, bool lookUpOnPrinter, const QString &printer,
                      const PrinterSystem &printers)
{
    for (const NamedCode &c : kCodes) {
        // The whole name must match apart from case: "a4" gives 9, but "FANFOLD_US" without its
        // closing blank matches no entry.
        if (name.compare(QStringView(c.name), Qt::CaseInsensitive) != 0)
            continue;
        if (lookUpOnPrinter && isLookedUp(c.code))
            return FindPrinterPaperByKind(c.code, printer, printers);
        return c.code;
    }
    return kPaperCodeNone;
}

int ListPaperNames(QStringList &out)
{
    out.clear();
    for (const PAPERSIZE_ITEM &row : PaperTable())
        out << QString::fromUtf16(row.name);
    return int(out.size());
}

// Reads the name from left to right: an optional "連続紙", the width, a times sign, "11", then the
// end or an inch unit. For type 1 "連続紙 10x11 ｲﾝﾁ" passes, while "連続紙 10x14 ｲﾝﾁ" stops at the "11".
int IsContinuousInchPaperName(int type, const QString &name)
{
    if (type != 1 && type != 2)
        return 0;
    QStringView s(name);
    // The result is ignored because the prefix is optional: plain "10x11" passes too.
    take(s, u"連続紙");
    skipBlanks(s);
    if (!take(s, type == 1 ? u"10" : u"15"))
        return 0;
    skipBlanks(s);
    // front() must not be called on an empty view, so a name that ends after the width is refused
    // here.
    if (s.isEmpty())
        return 0;
    const char16_t times = s.front().unicode();
    // Besides the Latin letters this accepts the multiplication sign U+00D7 and the full-width X
    // and x, U+FF38 and U+FF58.
    if (times != u'X' && times != u'x' && times != 0x00D7 && times != 0xFF38 && times != 0xFF58)
        return 0;
    s = s.mid(1);
    skipBlanks(s);
    if (!take(s, u"11"))
        return 0;
    skipBlanks(s);
    if (s.isEmpty())
        return 1;
    // What follows "11" must begin with a unit, which turns away "10x110", where "0" is left over.
    // Text after the unit is not looked at.
    for (const char16_t *unit : {u"ｲﾝﾁ", u"inch", u"インチ", u"\"", u"INCH"})
        if (s.startsWith(QStringView(unit)))
            return 1;
    return 0;
}

int FindPrinterPaperByKind(int kind, const QString &printer, const PrinterSystem &printers)
{
    if (printer.isEmpty())
        return kind;
    std::vector<PrinterPaper> papers;
    // An unreadable paper list gives Letter, whereas an empty printer name above gives the kind
    // itself.
    if (!printers.papers(printer, &papers))
        return kPaperLetter;
    for (const PrinterPaper &p : papers) {
        bool fits = false;
        switch (kind) {
        case kPaperContinuous10x11: fits = IsContinuousInchPaperName(1, p.name); break;
        case kPaperContinuous15x11: fits = IsContinuousInchPaperName(2, p.name); break;
        case kPaperPostcard:
            // Matching at the start keeps the double postcard out, since "往復はがき" contains "はがき"
            // but does not begin with it.
            fits = p.name.startsWith(u"はがき") || p.name.startsWith(u"ﾊｶﾞｷ");
            break;
        case kPaperDoublePostcard:
            fits = p.name.startsWith(u"往復はがき") || p.name.startsWith(u"往復ﾊｶﾞｷ");
            break;
        default: break;
        }
        // A queue that names its papers in another language still gives
        // the standard paper of that kind its code.
        if (fits || p.code == kind)
            return p.code;
    }
    return kPaperLetter;
}

bool FindPrinterFormBySize(const QString &printer, int width, int length, PrinterPaper *found,
                           const PrinterSystem &printers)
{
    std::vector<PrinterPaper> papers;
    if (!printers.papers(printer, &papers))
        return false;
    for (const PrinterPaper &p : papers) {
        // Both measures must be equal, with no tolerance and no turning: 2100 x 2970 does not
        // match 2970 x 2100. *found is written only on a match.
        if (p.width == width && p.length == length) {
            *found = p;
            return true;
        }
    }
    return false;
}

bool PaperSizeOfCode(int code, int *width, int *length)
{
    // User paper has no fixed size, as its measurements come with the form.
    if (code == kPaperUser || code == kPaperCodeNone)
        return false;
    for (const NamedCode &c : kCodes) {
        if (c.code != code)
            continue;
        // Goes from code to name to table row, so 9 leads to "A4" and then to that row's size. A
        // code whose name has no row in PaperTable ends in false, with width and length untouched.
        for (const PAPERSIZE_ITEM &row : PaperTable()) {
            if (QStringView(row.name).compare(QStringView(c.name), Qt::CaseInsensitive) == 0) {
                *width = row.width;
                *length = row.length;
                return true;
            }
        }
    }
    return false;
}
