// Drawing statements: TextColor(, FontNo(, DrawItem( and the others only record
// their value in the context and set a bit of resultFlags; the caller that
// evaluated the macro applies them while it draws.

#include "engine/macro/macrointerp.h"

#include "engine/macro/macrointernal.h"
#include "engine/base/formgrammar.h"
#include "platform/wintypes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

using namespace macro_detail;

namespace {

// Chooses how ParseStatementArgument turns the bracketed text into an int. Integer and Count share
// its default branch, a plain parseInt; ShapeText leaves before that and goes to
// ParseDrawItemText.
enum ArgumentKind { Integer = 0, Colour = 1, ShapeText = 2, LineStyleName = 3, Count = 4,
                    NonZero = 6 };

struct Statement {
    QStringView name;
    int kind;
    int bit;
    // Member the value is stored through. It is null for DrawItem, so ParseDrawStatement needs a
    // case of its own for such a row before its default branch writes through the pointer.
    int CMacroInterp::*field;
    bool tolerantAfter;  // the rest of the chain may end without error
};

// Searched from the top with the first match taken, so a name that begins with another row's name
// would have to stand above it. The names carry no bracket; a statement is recognised even when
// its "(" is missing.
const Statement kStatements[] = {
    {u"TextColor", Colour, CMacroInterp::TextColorSet, &CMacroInterp::textColor, false},
    {u"PastColor", Colour, CMacroInterp::PastColorSet, &CMacroInterp::pastColor, false},
    {u"LineColor", Colour, CMacroInterp::LineColorSet, &CMacroInterp::lineColor, false},
    {u"FontNo", Integer, CMacroInterp::FontNoSet, &CMacroInterp::fontIndex, false},
    {u"FontStyle", Integer, CMacroInterp::FontStyleSet, &CMacroInterp::fontStyle, false},
    {u"DrawItem", ShapeText, CMacroInterp::DrawItemSet, nullptr, false},
    {u"eraseVertLine", Integer, CMacroInterp::EraseVertLineSet, &CMacroInterp::eraseVertLine,
     true},
    {u"ColmJoin", Count, CMacroInterp::ColmJoinSet, &CMacroInterp::colmJoin, true},
    {u"SetBreak", Integer, CMacroInterp::SetBreakSet, &CMacroInterp::setBreak, true},
    {u"LineStyle", LineStyleName, CMacroInterp::LineStyleSet, &CMacroInterp::lineStyle, true},
    {u"LineWidth", Count, CMacroInterp::LineWidthSet, &CMacroInterp::lineWidth, true},
    {u"DrawHPos", Count, CMacroInterp::DrawHPosSet, &CMacroInterp::drawHPos, true},
    {u"StrikeOut", NonZero, CMacroInterp::StrikeOutSet, &CMacroInterp::strikeOut, true},
};

// Shared by the conversion and the checker, so a name added here is accepted by both.
const struct {
    QStringView name;
    COLORREF rgb;  // 0xRRGGBB
} kColourNames[] = {
    {u"赤", 0xFF0000}, {u"青", 0x0000FF}, {u"黄", 0xFFFF00}, {u"緑", 0x00FF00},
    {u"シアン", 0x00FFFF}, {u"マゼンタ", 0xFF00FF}, {u"白", 0xFFFFFF}, {u"黒", 0x000000},
    {u"灰", 0xC0C0C0},
};

// A colour written red first (0xRRGGBB) as a Windows RGB value.
COLORREF fromRrggbb(COLORREF v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// The text between the quotes of a quoted argument, or nothing when unquoted.
std::optional<QString> quotedName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('\'')))
        return std::nullopt;
    // Without a closing quote the rest counts as the name. For 'dot' with both quotes, close is 4
    // and mid(1, 3) gives dot.
    const qsizetype close = argument.indexOf(QLatin1Char('\''), 1);
    return close < 0 ? argument.mid(1) : argument.mid(1, close - 1);
}

} // namespace

// Compares the whole word and respects case. CheckUnknownFunction uses it to tell a drawing
// statement in the wrong place from a name that does not exist.
bool macro_detail::IsDrawStatementName(QStringView word)
{
    for (const Statement &s : kStatements) {
        if (s.name == word)
            return true;
    }
    return false;
}

// Reads statements one after another until the text ends or "else ", "return " or "set(" follows,
// leaving the cursor there. The result is 1 when at least one statement was read. A statement
// given twice keeps the later value.
int CMacroInterp::ParseDrawStatement(bool tolerant)
{
    int read = 0;
    for (;;) {
        countStep();
        skipBlanks();
        if (atEnd() || lookingAt(u"else ") || lookingAt(u"return ") || lookingAt(u"set("))
            return read ? 1 : 0;
        const Statement *statement = nullptr;
        for (const Statement &s : kStatements) {
            if (lookingAt(s.name)) {
                statement = &s;
                break;
            }
        }
        if (!statement) {
            if (tolerant)
                return read ? 1 : 0;
            // The word up to the next blank is cut out for the message alone; m_pos stays in front
            // of it for the caller.
            int end = m_pos;
            while (end < m_len && m_s[end] != u' ')
                ++end;
            const QString word = slice(m_pos, end);
            problem(fillMessage(u"　%s　 は正しく評価できません", word),
                    fillMessage(u"　%s　 は正しく評価できません。直前に「return」が無いかも知れません",
                                word));
            return read ? 1 : 0;
        }
        // The name is consumed before its argument is looked at, so each round moves the cursor
        // even when no "(" follows, and the loop comes to an end.
        m_pos += int(statement->name.size());
        const int value = ParseStatementArgument(statement->kind);
        switch (statement->bit) {
        case FontNoSet:
            // Macros count fonts from 1 and fontIndex from 0: FontNo(3) stores 2.
            if (value < 1) {
                const QString message = QStringLiteral(u"フォント番号は１以上を設定してください");
                problem(message, message);
            }
            // The checker reads on after the finding; keep the index defined.
            fontIndex = value < 1 ? 0 : value - 1;
            break;
        case EraseVertLineSet:
            // The argument was read to get past it, but its value is not used: eraseVertLine(0)
            // stores 1 too. SetBreak works the same way.
            eraseVertLine = 1;
            break;
        case SetBreakSet:
            setBreak = 1;
            break;
        // The text already went into drawItemText while the argument was read, and there is no
        // field to write to.
        case DrawItemSet:
            break;
        default:
            this->*(statement->field) = value;
            break;
        }
        // The bit tells the caller that a value was given. The value alone cannot: black, for
        // instance, is stored as 0.
        resultFlags |= statement->bit;
        ++read;
        // Tolerance stays on for the rest of the chain. After ColmJoin(2) an unknown word ends the
        // reading quietly, while after FontNo(2) it is a problem unless the caller asked for
        // tolerance.
        if (statement->tolerantAfter)
            tolerant = true;
    }
}

int CMacroInterp::ParseStatementArgument(int kind)
{
    // The shape text has quotes and several arguments of its own, so it is read separately and the
    // 0 returned here is ignored.
    if (kind == ShapeText) {
        ParseDrawItemText();
        return 0;
    }
    skipBlanks();
    // A statement without a bracket gets the value 0 and still counts as set, StrikeOut included.
    if (ch() != u'(')
        return 0;
    ++m_pos;
    skipBlanks();
    QString argument;
    if (ch() == u'[') {
        ++m_pos;
        ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
        // The reference leaves its text in textRegister, and that text then goes through the same
        // conversion as an argument written out.
        argument = textRegister;
        skipBlanks();
    } else {
        const int start = m_pos;
        // Taken raw up to the first ")", so a ")" inside quotes ends the argument as well.
        while (!atEnd() && ch() != u')')
            ++m_pos;
        argument = slice(start, m_pos);
    }
    if (ch() == u')')
        ++m_pos;
    else if (atEnd())
        report(QStringLiteral(u" ) が閉じていません"));
    if (m_check)
        CheckStatementArgument(kind, argument);

    switch (kind) {
    case Colour: {
        if (const auto name = quotedName(argument)) {
            for (const auto &c : kColourNames) {
                if (c.name == *name)
                    return int(fromRrggbb(c.rgb));
            }
            return 0;
        }
        // parseColor yields red in the high byte, whereas COLORREF keeps red in the low byte:
        // 0xFF0000 becomes 0x0000FF.
        return int(fromRrggbb(formfile::parseColor(argument.toLower())));
    }
    case LineStyleName: {
        const auto name = quotedName(argument);
        if (!name)
            return 0;
        if (*name == u"dot")
            return 1;
        if (*name == u"dash")
            return 2;
        if (*name == u"double")
            return 9;
        // "solid", unknown names and, above, unquoted arguments all give 0.
        return 0;
    }
    case NonZero: {
        const int v = formfile::parseInt(argument);
        // StrikeOut(0) gives 1 and StrikeOut(3) gives 3.
        return v == 0 ? 1 : v;
    }
    default:
        return formfile::parseInt(argument);
    }
}

// The checker knows the colour and line style names a quoted argument may give.
void CMacroInterp::CheckStatementArgument(int kind, const QString &argument)
{
    // Unquoted arguments pass unchecked. A finding does not change the value, which the caller
    // still converts.
    const auto name = quotedName(argument);
    if (!name)
        return;
    if (kind == Colour) {
        for (const auto &c : kColourNames) {
            if (c.name == *name)
                return;
        }
        report(fillMessage(u"%s この色は使用できません", argument));
    } else if (kind == LineStyleName) {
        if (*name != u"solid" && *name != u"dot" && *name != u"dash" && *name != u"double")
            report(fillMessage(u"%s この線種はありません", argument));
    }
}

void CMacroInterp::ParseDrawItemText()
{
    skipBlanks();
    if (ch() != u'(')
        return;
    ++m_pos;
    skipBlanks();
    if (ch() != u'\'') {
        problem(QStringLiteral(u"'　が有りません"), QStringLiteral(u"'　が有りません"));
        // Skips to behind the next ")" so that the statements after this one can still be read;
        // drawItemText keeps its former value.
        const int close = find(u')', m_pos);
        m_pos = close < 0 ? m_len : close + 1;
        return;
    }
    const int close = find(u'\'', m_pos + 1);
    const QString shape = slice(m_pos + 1, close < 0 ? m_len : close);
    m_pos = close < 0 ? m_len : close + 1;
    skipBlanks();

    QStringList arguments;
    while (ch() == u',' && arguments.size() < 4) {
        ++m_pos;
        skipBlanks();
        const int argumentMode = std::exchange(m_argumentMode, 1);  // commas part arguments
        const double v = ParseSum();
        m_argumentMode = argumentMode;
        // Numbers go in as 32-bit integers, without a fraction; anything else goes in as its text.
        arguments.append(isNumber ? QString::number(toInt32(v)) : textRegister);
    }
    skipBlanks();
    if (ch() == u')')
        ++m_pos;

    // Each argument fills the first unused "%d" of the shape text, else its first
    // unused "%s". Only markers of the shape text count, never the inserted texts.
    struct Marker {
        qsizetype at;
        bool number;
        int argument = -1;
    };
    std::vector<Marker> markers;
    for (qsizetype i = 0; i + 1 < shape.size(); ++i) {
        if (shape[i] == u'%' && (shape[i + 1] == u'd' || shape[i + 1] == u's')) {
            markers.push_back({i, shape[i + 1] == u'd'});
            ++i;
        }
    }
    for (int a = 0; a < int(arguments.size()); ++a) {
        Marker *chosen = nullptr;
        // Numeric markers are tried first whatever the argument holds. With "%s:%d" and the
        // arguments 5 and 'kg', 5 takes the "%d", 'kg' finds that used and takes the "%s", and the
        // result is "kg:5".
        for (bool wantNumber : {true, false}) {
            for (Marker &m : markers) {
                if (m.argument < 0 && m.number == wantNumber) {
                    chosen = &m;
                    break;
                }
            }
            if (chosen)
                break;
        }
        if (chosen)
            chosen->argument = a;
    }
    QString out;
    qsizetype from = 0;
    for (const Marker &m : markers) {
        // An unfilled marker does not move from, so it is copied as plain text with the next
        // piece. Arguments that found no marker are dropped.
        if (m.argument < 0)
            continue;
        out += QStringView(shape).mid(from, m.at - from);
        out += arguments.at(m.argument);
        from = m.at + 2;
    }
    out += QStringView(shape).mid(from);
    drawItemText = out;
}
