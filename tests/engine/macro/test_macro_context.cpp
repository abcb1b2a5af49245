// The evaluation context across evaluations, the variable lookups, the limits
// that end runaway macros, and the small public helpers.

#include "engine/macro/macrointerp.h"
#include "fakehost.h"

#include <gtest/gtest.h>

namespace {

// Returns the message of the MacroError, or an empty text when the evaluation succeeds, so
// comparing with an expected message also fails if nothing was thrown. Other exceptions are not
// caught and fail the test.
QString evaluateError(CMacroInterp &context, const QString &text, MacroHost *host)
{
    try {
        context.Evaluate(text, 1, host);
    } catch (const MacroError &error) {
        return error.message();
    }
    return QString();
}

TEST(MacroContext, SecondEvaluationKeepsVariablesAndColoursButResetsPerRunValues)
{
    FakeHost host;
    CMacroInterp context = CMacroInterp::InitForObject(QStringLiteral("品名"), 2);
    // The #define block comes first so that <単価> exists for the second evaluation. The three calls
    // after "then" each set one bit of resultFlags.
    context.Evaluate(QStringLiteral("#define val <単価> = 3 #end if 1 = 1 then TextColor('赤') "
                                    "FontNo(4) LineWidth(2)"),
                     1, &host);
    EXPECT_EQ(context.resultFlags, CMacroInterp::TextColorSet | CMacroInterp::FontNoSet
                                       | CMacroInterp::LineWidthSet);
    // FontNo(4) is stored as 3: macros count fonts from 1, the field from 0.
    EXPECT_EQ(context.fontIndex, 3);
    EXPECT_EQ(context.lineWidth, 2);

    // Reads the variable defined by the earlier evaluation of the same context: 3 * 2 = 6. The
    // text has no #define of its own.
    const double v = context.Evaluate(QStringLiteral("<単価> * 2"), 1, &host);
    EXPECT_EQ(v, 6);
    // An exact comparison, so it also proves that the colour, font and line width bits of the
    // first run are gone.
    EXPECT_EQ(context.resultFlags, CMacroInterp::ResultNumber);
    EXPECT_EQ(context.fontIndex, 0);   // reset at the start of an evaluation
    EXPECT_EQ(context.lineWidth, 0);
    // 赤 is red, so the red part sits in the low byte of the value.
    EXPECT_EQ(context.textColor, 0x0000FF);  // kept; its bit says it is stale
}

TEST(MacroContext, ConstructorsFillTheirFields)
{
    const QString row[] = {QStringLiteral("a"), QStringLiteral("b")};
    const quint16 flags[] = {0, 0x100};
    // Column index 1 and grid row 3 are the last two arguments. The two null arrays have length 0,
    // so there is nothing to read from them.
    CMacroInterp table = CMacroInterp::InitForTable(9, QStringLiteral("Table"), 2, row, 0, nullptr,
                                                    0, nullptr, flags, 1, 3);
    // The name of the own column counts from 1, so index 1 becomes "2".
    EXPECT_EQ(table.thisName, QStringLiteral("2"));
    EXPECT_EQ(table.gridRow, 3);
    EXPECT_EQ(table.valueKind, 9);
    EXPECT_EQ(table.columnFlags.size(), 2u);

    // Column index -1 means that there is no own column. It must give an empty name, not "0".
    CMacroInterp noColumn = CMacroInterp::InitForCell(8, QStringLiteral("G"), 2, row, flags, -1, -1);
    EXPECT_TRUE(noColumn.thisName.isEmpty());

    CMacroInterp object = CMacroInterp::InitForObject(QStringLiteral("T"), 601);
    EXPECT_EQ(object.bandCode, 601);
    // An object has no grid row, and -1 says so because 0 is a usable index.
    EXPECT_EQ(object.gridRow, -1);
    EXPECT_EQ(object.resultFlags, 0);
    // A fresh context holds the empty value, the number 0.
    EXPECT_EQ(object.isNumber, 1);
    EXPECT_TRUE(object.textRegister.isEmpty());
}

TEST(MacroContext, FindArrayElementPassesOverShorterArraysOfTheSameName)
{
    FakeHost host;
    CMacroInterp context;
    // Two arrays share one name: a numeric one with two elements, then a text one with three.
    // Which one answers depends on the index asked for.
    context.Evaluate(QStringLiteral("#define valArry <a> = 1, 2 strArry <a> = x, y, z #end"), 1,
                     &host);
    // Starts at a value that no element has, so the check for 2 below proves that the call wrote
    // it.
    double number = -1;
    // Indexes count from 1. Element 2 exists in the first array, so that one wins; the result 4
    // stands for a number, handed back through the last argument.
    EXPECT_EQ(context.FindArrayElement(QStringLiteral("<a>"), 2, number), 4);
    EXPECT_EQ(number, 2);
    // The first array ends at 2, so the search goes on to the second. The result 3 stands for a
    // text, which is left in textRegister.
    EXPECT_EQ(context.FindArrayElement(QStringLiteral("<a>"), 3, number), 3);
    EXPECT_EQ(context.textRegister, QStringLiteral("z"));
    try {
        // Index 4 is past the end of both arrays, and the error is the same as for a name that was
        // never defined.
        context.FindArrayElement(QStringLiteral("<a>"), 4, number);
        FAIL() << "no error";
    } catch (const MacroError &error) {
        EXPECT_EQ(error.message(), QStringLiteral(u"項目 <a> は有りません"));
    }
    // The later definition does not replace the earlier one; both are kept in the order of the
    // text.
    ASSERT_EQ(context.arrayVariables().size(), 2u);
    EXPECT_EQ(context.arrayVariables()[1].elements,
              QStringList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
}

TEST(MacroContext, DefineRecordsKeepSourceAndValueTexts)
{
    FakeHost host;
    CMacroInterp context;
    context.Evaluate(QStringLiteral("#define str <名前> = 'ab' + 'cd' val = 3 #end"), 1, &host);
    ASSERT_EQ(context.scalarVariables().size(), 1u);  // the declaration without a name is not kept
    const MacroNameItem &item = context.scalarVariables()[0];
    EXPECT_EQ(item.kind, 1);
    EXPECT_EQ(item.name, QStringLiteral("<名前>"));
    // The value is the evaluated expression, both parts joined, without quotes.
    EXPECT_EQ(item.valueText, QStringLiteral("abcd"));
    // The source text keeps the quotes and covers the first operand only.
    EXPECT_EQ(item.sourceText, QStringLiteral("'ab'"));
}

TEST(MacroContext, DestroyFreesVariables)
{
    FakeHost host;
    CMacroInterp context;
    context.Evaluate(QStringLiteral("#define val <a> = 1 #end"), 1, &host);
    // Frees the variables but leaves the context fit for use: the evaluation below reports an
    // unknown item as usual and does not find the old value.
    DestroyMacroContext(context);
    EXPECT_TRUE(context.scalarVariables().empty());
    EXPECT_EQ(evaluateError(context, QStringLiteral("<a>"), &host),
              QStringLiteral(u"項目 <a> は有りません"));
}

TEST(MacroContext, WithoutAnEngineNamesAreEmptyAndComputedColumnsFail)
{
    CMacroInterp object;
    // With no engine to ask, the item is an empty text, and that counts as 0 in a sum: 0 + 1 = 1.
    EXPECT_EQ(object.Evaluate(QStringLiteral("[anything] + 1"), 1, nullptr), 1);
    const QString row[] = {QStringLiteral("1"), QStringLiteral("2")};
    // The bit 0x100 marks column 1 as computed. Its value has to come from the engine, so the "1"
    // in the row is not used in its place.
    const quint16 flags[] = {0x100, 0};
    CMacroInterp cell = CMacroInterp::InitForCell(9, QStringLiteral("Table"), 2, row, flags, 1, -1);
    // The message names the column as the engine would be asked for it, table name and number
    // counted from 1, and not as the macro wrote it.
    EXPECT_EQ(evaluateError(cell, QStringLiteral("[1]"), nullptr),
              QStringLiteral(u"項目 [Table(1)] は有りません"));
}

TEST(MacroContext, ComputedColumnRequestCarriesKindAndRow)
{
    FakeHost host;
    // The answer 8 differs from the "2" in the row, so the result 16 proves that the engine was
    // asked; the row's own value would give 4.
    host.computed.insert(QStringLiteral("Table(2)"), QStringLiteral("8"));
    const QString row[] = {QStringLiteral("1"), QStringLiteral("2")};
    const quint16 flags[] = {0, 0x100};
    CMacroInterp cell = CMacroInterp::InitForCell(9, QStringLiteral("Table"), 2, row, flags, 0, -1);
    EXPECT_EQ(cell.Evaluate(QStringLiteral("[2] * 2"), 7, &host), 16);
    EXPECT_EQ(host.lastComputedKind, 9);
    // The row passed on is the second argument of Evaluate, here 7.
    EXPECT_EQ(host.lastComputedRow, 7);
}

// ---- limits

TEST(MacroLimits, DeepBracketsEndWithAMessage)
{
    FakeHost host;
    CMacroInterp context;
    // 400 brackets, well past the limit of 256 levels.
    const QString text = QString(400, QLatin1Char('(')) + QStringLiteral("1")
                         + QString(400, QLatin1Char(')'));
    EXPECT_EQ(evaluateError(context, text, &host),
              QStringLiteral(u"マクロの入れ子が深すぎます（256段まで）"));
    // The counters are balanced again after the error.
    EXPECT_EQ(context.Evaluate(QStringLiteral("(((2)))"), 1, &host), 2);
}

TEST(MacroLimits, ModerateNestingStillWorks)
{
    FakeHost host;
    CMacroInterp context;
    // A bracket may cost more than one level of nesting. With 60 of them there is room for about
    // four levels each (240 of 256); a change that makes each bracket dearer would show here.
    const QString text = QString(60, QLatin1Char('(')) + QStringLiteral("1")
                         + QString(60, QLatin1Char(')'));
    EXPECT_EQ(context.Evaluate(text, 1, &host), 1);
}

TEST(MacroLimits, LongElseIfChainsAreBounded)
{
    FakeHost host;
    CMacroInterp context;
    QString text = QStringLiteral("if 0 then return 0");
    // Each condition is false, so every "else if" is reached. The links of the chain nest in one
    // another, which is why 400 of them hit the same limit as brackets.
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral(" else if 0 then return 0");
    EXPECT_EQ(evaluateError(context, text, &host),
              QStringLiteral(u"マクロの入れ子が深すぎます（256段まで）"));
}

TEST(MacroLimits, ATooLongTextIsRefused)
{
    FakeHost host;
    CMacroInterp context;
    // One digit and 10000 blanks make 10001 characters, one too many. The blanks count although
    // they add nothing to the value.
    const QString text = QStringLiteral("1") + QString(CMacroInterp::kMaxTextLength, u' ');
    EXPECT_EQ(evaluateError(context, text, &host),
              QStringLiteral(u"マクロが長すぎます（10000文字まで）"));
    // A long text within the limit is read whole.
    QString sum = QStringLiteral("0");
    // 1 + 1500 * 4 = 6001 characters, inside the limit. The 1500 additions also show that terms in
    // a row do not add up as nesting.
    for (int i = 0; i < 1500; ++i)
        sum += QStringLiteral(" + 1");
    EXPECT_EQ(context.Evaluate(sum, 1, &host), 1500);
}

TEST(MacroLimits, RecursiveReferencesThroughTheEngineEnd)
{
    // An engine that evaluates the referred item's macro, which refers to itself:
    // the nesting limit ends the recursion instead of the stack.
    FakeHost host;
    host.onVariable = [&host](MacroVariableRequest &request) {
        // 0 tells the interpreter that the engine has no answer for this name, 1 that
        // request.result is filled.
        if (request.name != u"self")
            return 0;
        // Every round gets a context of its own, so a depth counted per context would start again
        // at 0 each time. The limit holds only because nested evaluations are counted together.
        CMacroInterp inner = CMacroInterp::InitForObject(QStringLiteral("self"), 0);
        inner.Evaluate(QStringLiteral("[self] + 1"), request.row, &host);
        request.result = inner.textRegister;
        return 1;
    };
    CMacroInterp context;
    EXPECT_EQ(evaluateError(context, QStringLiteral("[self]"), &host),
              QStringLiteral(u"マクロの入れ子が深すぎます（256段まで）"));
}

TEST(MacroLimits, FanOutThroughTheEngineEndsWithTheStepLimit)
{
    // Each item refers to the next one ten times, six levels deep: a million
    // evaluations. The engine catches errors as it does for display values and
    // answers "error"; the total work of the outermost evaluation stays bounded.
    FakeHost host;
    host.onVariable = [&host](MacroVariableRequest &request) {
        if (!request.name.startsWith(u"n"))
            return 0;
        // The digit after "n" is the level: n0 asks for n1 ten times, n1 for n2, and so on. The
        // items of level 6 answer 1 and end the descent.
        const int level = request.name.mid(1).toInt();
        if (level == 6) {
            request.result = QStringLiteral("1");
            return 1;
        }
        // Starting with "0" lets each of the ten references be added in the same form.
        QString text = QStringLiteral("0");
        for (int i = 0; i < 10; ++i)
            text += QStringLiteral(" + [n%1]").arg(level + 1);
        CMacroInterp inner;
        try {
            inner.Evaluate(text, 1, &host);
            request.result = inner.textRegister;
        } catch (const MacroError &) {
            // Swallows the inner error, even the step limit itself, so the limit cannot rely on
            // one exception travelling all the way out.
            request.result = QStringLiteral("error");
        }
        return 1;
    };
    CMacroInterp context;
    // The message must reach the outermost call although the errors below were caught. The steps
    // used up are not given back by the catch, so the outer evaluation runs into the limit itself.
    EXPECT_EQ(evaluateError(context, QStringLiteral("[n0] + [n0]"), &host),
              QStringLiteral(u"マクロの処理が多すぎます（1000000回まで）"));
}

TEST(MacroLimits, HugeValuesEndWithAMessage)
{
    FakeHost host;
    // The long value comes from the engine, which keeps the macro text short; otherwise the limit
    // on the text would strike first.
    host.items.insert(QStringLiteral("big"), QString(10000, QLatin1Char('x')));
    CMacroInterp context;
    // 10000 * 128 = 1280000 characters, over the limit of 1000000.
    EXPECT_EQ(evaluateError(context, QStringLiteral("repeatString([big],128)"), &host),
              QStringLiteral(u"マクロの値が長すぎます（1000000文字まで）"));
    // Each of the 10000 characters grows to 120, which makes 1200000. Replacing needs the check
    // too, since a short argument is enough to pass the limit.
    const QString replace = QStringLiteral("[big].replace('x','%1')").arg(QString(120, u'y'));
    EXPECT_EQ(evaluateError(context, replace, &host),
              QStringLiteral(u"マクロの値が長すぎます（1000000文字まで）"));
}

// ---- helpers

TEST(MacroHelpers, HalfWidthColumn)
{
    // Wide characters take two columns, and the result is the last column, from 0, of the part's
    // first character: い fills columns 2 and 3 and gives 3, the a after it gives 4. A part that is
    // not found gives -1, also in an empty text.
    const struct {
        const char16_t *text;
        const char16_t *part;
        int column;
    } cases[] = {
        {u"あいa", u"い", 3},
        {u"あいa", u"a", 4},
        {u"abc", u"a", 0},
        {u"abc", u"z", -1},
        {u"", u"a", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetHalfWidthColumn(QString::fromUtf16(c.text), QString::fromUtf16(c.part)),
                  c.column)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(MacroHelpers, ClassifyNumericTexts)
{
    // Blanks at both ends, full-width ones too, group commas, a leading yen sign (the backslash),
    // one ▲ and full-width digits are accepted; a blank or backslash between digits is not. The
    // two long rows mark the border: 24 digits are a number, 25 are not.
    const struct {
        const char16_t *text;
        int isNumber;
    } cases[] = {
        {u"", 1},
        {u"1,234", 1},
        {u"\\1,234", 1},
        {u"  12  ", 1},
        {u"\u3000１２", 1},
        {u"12 34", 0},
        {u"▲5", 1},
        {u"▲▲5", 0},
        {u"1\\2", 0},
        {u"+3", 1},
        {u"1234567890123456789012345", 0},
        {u"123456789012345678901234", 1},
        {u"12kg", 0},
    };
    for (const auto &c : cases) {
        // Neither 0 nor 1, so a call that leaves the argument unset fails in every row.
        int isNumber = -1;
        const QString text = QString::fromUtf16(c.text);
        ClassifyMacroText(text, isNumber);
        EXPECT_EQ(isNumber, c.isNumber) << text.toStdString();
    }
}

TEST(MacroHelpers, EscapedQuoteDependsOnWhatFollows)
{
    // A quote after a backslash closes the string if, past any blanks, an operator, a comma, a
    // keyword or the end follows. Keywords count only as whole words: "thenx" leaves the quote
    // escaped, "then x" does not.
    const struct {
        const char16_t *text;
        bool escaped;
    } cases[] = {
        {u"a\\'s", true},
        {u"a\\' + b", false},
        {u"a\\'  ,", false},
        {u"a\\'thenx", true},
        {u"a\\' then x", false},
        {u"a\\' default: 1", false},
        {u"a\\'", false},
    };
    for (const auto &c : cases) {
        // Index 1 is the backslash, not the quote, in every row.
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(IsEscapedQuote(text, 1), c.escaped) << text.toStdString();
    }
}

} // namespace

// A macro's error is a standard exception that says what and where.
TEST(MacroContext, ErrorsSayWhereReadingStopped)
{
    FakeHost host;
    CMacroInterp context;
    const QString text = QStringLiteral("1 + <無い項目> * 2");
    try {
        context.Evaluate(text, 1, &host);
        FAIL() << "no error";
    } catch (const std::exception &caught) {
        // Caught as std::exception to prove the base class; the cast then gives access to the
        // message and the position.
        const auto *error = dynamic_cast<const MacroError *>(&caught);
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->message().isEmpty());
        // what() carries the message in UTF-8, so code that knows only std::exception can show the
        // Japanese text.
        EXPECT_EQ(QString::fromUtf8(caught.what()), error->message());
        // The bounds are loose on purpose of the check: the item's '<' stands at index 4, and any
        // position from there to the end of the text passes.
        EXPECT_GT(error->position(), 3) << "past the item name";
        EXPECT_LE(error->position(), text.size());
    }
}
