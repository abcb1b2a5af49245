// Table-driven tests of the macro language: one file of cases per grammar under
// tests/data/macro/. The format is described at the top of each file.

#include "engine/macro/macrointerp.h"
#include "fakehost.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <memory>
#include <ostream>

namespace {

// Texts in case files may be set between « and » to show blanks at their ends.
QString unquote(const QString &value)
{
    // Both marks are needed, so a text with just one of them stays as written. «a » gives "a" with
    // its blank kept, and «» gives an empty text.
    if (value.startsWith(u'«') && value.endsWith(u'»') && value.size() >= 2)
        return value.mid(1, value.size() - 2);
    return value;
}

// Empty parts are kept: "a||b" gives three values, and an empty text gives one empty value.
// Context lines are split at blanks, so a blank inside a value is written \s; "a\sb|c" becomes "a
// b" and "c".
QStringList splitValues(const QString &text)
{
    QStringList values = text.split(QLatin1Char('|'));
    for (QString &v : values)
        v.replace(QLatin1String("\\s"), QLatin1String(" "));
    return values;
}

// Reads decimal or hexadecimal with an optional minus: "0x1F" is 31, and "-0x10" drops three
// characters, reads 16 and negates it. Text that is not a number gives 0.
long long parseInt(const QString &text)
{
    bool ok = false;
    const long long v = text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("-0x"))
                            ? (text.startsWith(u'-') ? -text.mid(3).toLongLong(&ok, 16)
                                                     : text.mid(2).toLongLong(&ok, 16))
                            : text.toLongLong(&ok);
    return ok ? v : 0;
}

// What the engine answers for every case of one file.
struct FileSetup {
    std::vector<std::pair<QString, QString>> items;
    std::vector<std::pair<QString, QString>> computed;
    std::vector<std::pair<int, QStringList>> subCsvRows;

    void applyTo(FakeHost &host) const
    {
        // Inserting into the hash replaces an earlier value, so the last line for a name wins.
        for (const auto &[name, value] : items)
            host.items.insert(name, value);
        for (const auto &[name, value] : computed)
            host.computed.insert(name, value);
        for (const auto &[table, cells] : subCsvRows) {
            // Tables are numbered from 1 and may be named in any order. A first row for table 3
            // creates tables 1 and 2 empty, so that index 2 exists. Rows keep the order of the
            // file, which decides the match when a key occurs twice.
            if (int(host.subCsv.size()) < table)
                host.subCsv.resize(table);
            host.subCsv[table - 1].push_back(cells);
        }
    }
};

struct MacroCase {
    QString file;
    int line = 0;
    QString name;
    QString context;
    QString macro;
    QStringList expectations;
    // Shared by the cases of one file and filled while the file is read, so a setup line placed
    // after a case still applies to it. Null marks a file that could not be opened.
    std::shared_ptr<FileSetup> setup;
};

void PrintTo(const MacroCase &c, std::ostream *os)
{
    *os << c.file.toStdString() << ":" << c.line << " " << c.name.toStdString();
}

// The context a case asks for with its "ctx" line, holding the arrays it points at.
struct ContextSpec {
    QString kind = QStringLiteral("object");
    QHash<QString, QString> keys;
    QStringList values, previous, next;
    std::vector<quint16> flags;
    int row = 1;
    int tableRow = 0;
    int accumulate = 0;

    // The first word is the kind and the rest are key=value pairs. "cell column=2 values=a|b\sc"
    // gives kind cell, column 2 and the values "a" and "b c". A word without "=" or with nothing
    // before it is skipped, and a further "=" belongs to the value.
    explicit ContextSpec(const QString &line)
    {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            kind = words.first();
        for (qsizetype i = 1; i < words.size(); ++i) {
            const qsizetype eq = words[i].indexOf(QLatin1Char('='));
            if (eq > 0)
                keys.insert(words[i].left(eq), words[i].mid(eq + 1));
        }
        if (keys.contains(QStringLiteral("values")))
            values = splitValues(keys.value(QStringLiteral("values")));
        if (keys.contains(QStringLiteral("prev")))
            previous = splitValues(keys.value(QStringLiteral("prev")));
        if (keys.contains(QStringLiteral("next")))
            next = splitValues(keys.value(QStringLiteral("next")));
        if (keys.contains(QStringLiteral("flags"))) {
            // Flags are cut to 16 bits, so 0x10001 would arrive as 1.
            for (const QString &f : keys.value(QStringLiteral("flags")).split(QLatin1Char('|')))
                flags.push_back(quint16(parseInt(f)));
        }
        row = int(number(QStringLiteral("row"), 1));
        tableRow = int(number(QStringLiteral("tablerow"), 0));
        accumulate = int(number(QStringLiteral("acc"), 0));
    }

    // The fallback stands in for a missing key only. A key whose value is not a number gives 0, so
    // "row=x" means row 0 and not row 1.
    long long number(const QString &key, long long fallback) const
    {
        return keys.contains(key) ? parseInt(keys.value(key)) : fallback;
    }
    QString text(const QString &key) const
    {
        return keys.value(key).replace(QLatin1String("\\s"), QLatin1String(" "));
    }

    // Hands over pointers into this object's lists, so the spec has to stay alive and unchanged
    // while the interpreter is in use. Empty lists are passed as null with a length of 0.
    CMacroInterp make() const
    {
        const int column = int(number(QStringLiteral("column"), -1));
        const int gridRow = int(number(QStringLiteral("gridrow"), -1));
        if (kind == u"cell" || kind == u"table")
            return CMacroInterp::InitForTable(
                int(number(QStringLiteral("kind"), 9)), text(QStringLiteral("name")),
                int(values.size()), values.isEmpty() ? nullptr : values.constData(),
                int(previous.size()), previous.isEmpty() ? nullptr : previous.constData(),
                int(next.size()), next.isEmpty() ? nullptr : next.constData(), flags, column,
                gridRow);
        if (kind == u"pagerun")
            return CMacroInterp::InitForPageRun(
                int(values.size()), values.isEmpty() ? nullptr : values.constData(),
                int(previous.size()), previous.isEmpty() ? nullptr : previous.constData(),
                column);
        if (kind == u"tablerow")
            return CMacroInterp::InitForTableRow(text(QStringLiteral("text")));
        if (kind == u"title")
            return CMacroInterp::InitForCrossTable(column, int(number(QStringLiteral("titlerow"), 0)),
                                                   text(QStringLiteral("text")));
        // Reached by the default kind "object" and by a kind that matches none of the names above.
        return CMacroInterp::InitForObject(text(QStringLiteral("tag")),
                                           int(number(QStringLiteral("band"), 0)));
    }
};

// Reads the file line by line in three states: setup lines outside a case, then macro text up to
// "--", then expectations up to a blank line.
std::vector<MacroCase> loadCases(const QString &fileName)
{
    std::vector<MacroCase> cases;
    auto setup = std::make_shared<FileSetup>();
    QFile file(testsupport::DataPath("/macro/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The cases are loaded while gtest registers its tests, before one is running that could
        // fail. A case without a setup is returned instead, and Evaluates fails on it.
        MacroCase missing;
        missing.file = fileName;
        missing.name = QStringLiteral("cannot read the file");
        missing.expectations << QStringLiteral("missing");
        cases.push_back(missing);
        return cases;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    enum { Outside, Macro, Expect } state = Outside;
    int lineNumber = 0;
    QStringList macroLines;
    MacroCase current;
    // Does nothing outside a case, so it can be called at each possible end. A case that breaks
    // off before "--" is still added; having no expectations, it fails in Evaluates instead of
    // vanishing.
    auto finish = [&] {
        if (state != Outside) {
            current.macro = macroLines.join(QStringLiteral("\r\n"));
            current.setup = setup;
            cases.push_back(current);
        }
        state = Outside;
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        // Starts a new case in whatever state the reader is, even with no blank line before it.
        // Macro text that begins with "@" must therefore be set between « and ».
        if (line.startsWith(u'@')) {
            finish();
            current = MacroCase();
            current.file = fileName;
            current.line = lineNumber;
            current.name = line.mid(1).trimmed();
            macroLines.clear();
            state = Macro;
            continue;
        }
        // Blank lines and lines with "#" are part of the macro here, so this comes before the
        // tests that skip them. A context line counts only ahead of the first macro line; later,
        // "ctx " is macro text too.
        if (state == Macro) {
            if (line == u"--")
                state = Expect;
            else if (line.startsWith(QLatin1String("ctx ")) && macroLines.isEmpty())
                current.context = line.mid(4);
            else
                macroLines << unquote(line);
            continue;
        }
        if (state == Expect && !line.trimmed().isEmpty() && !line.startsWith(u'#')) {
            current.expectations << line;
            continue;
        }
        // A blank line closes the case, which lets setup lines follow it.
        if (state == Expect && line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        if (state != Outside || line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        // Setup line: "item name = value", "computed ref = value", "subcsv n a|b|c"
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString keyword = line.left(space);
        const QString rest = line.mid(space + 1);
        if (keyword == u"item" || keyword == u"computed") {
            // Splits at the first " = ", three characters long, so "item a = b = c" gives the name
            // "a" and the value "b = c".
            const qsizetype eq = rest.indexOf(QLatin1String(" = "));
            auto &list = keyword == u"item" ? setup->items : setup->computed;
            list.emplace_back(rest.left(eq), unquote(rest.mid(eq + 3)));
        } else if (keyword == u"subcsv") {
            const qsizetype gap = rest.indexOf(QLatin1Char(' '));
            // Cells are split as they stand, without the \s replacement of splitValues: "subcsv 2
            // a|b c" adds the row "a", "b c" to table 2.
            setup->subCsvRows.emplace_back(rest.left(gap).toInt(), rest.mid(gap + 1).split(u'|'));
        }
    }
    // The last case may end with the file, without a blank line.
    finish();
    return cases;
}

class MacroCases : public testing::TestWithParam<MacroCase>
{
};

// The flag tells a field that holds 0 from a name that is not in the list, so a misspelt
// expectation fails instead of matching 0.
int drawingValue(const CMacroInterp &c, const QString &field, bool &known)
{
    known = true;
    if (field == u"textColor") return c.textColor;
    if (field == u"pastColor") return c.pastColor;
    if (field == u"lineColor") return c.lineColor;
    if (field == u"fontIndex") return c.fontIndex;
    if (field == u"fontStyle") return c.fontStyle;
    if (field == u"lineStyle") return c.lineStyle;
    if (field == u"lineWidth") return c.lineWidth;
    if (field == u"drawHPos") return c.drawHPos;
    if (field == u"strikeOut") return c.strikeOut;
    if (field == u"colmJoin") return c.colmJoin;
    if (field == u"eraseVertLine") return c.eraseVertLine;
    if (field == u"setBreak") return c.setBreak;
    if (field == u"isNumber") return c.isNumber;
    known = false;
    return 0;
}

TEST_P(MacroCases, Evaluates)
{
    const MacroCase &c = GetParam();
    SCOPED_TRACE(QStringLiteral("%1:%2 «%3»").arg(c.file).arg(c.line).arg(c.macro).toStdString());
    ASSERT_TRUE(c.setup) << "cannot read " << c.file.toStdString();
    FakeHost host;
    c.setup->applyTo(host);
    // The spec is a named local declared before the context, so the lists the context points at
    // are destroyed after it.
    const ContextSpec spec(c.context);
    CMacroInterp context = spec.make();

    double number = 0;
    bool threw = false;
    QString message;
    // The error is kept rather than reported at once, because an "error" expectation may be
    // waiting for it.
    try {
        number = context.Evaluate(c.macro, spec.row, &host, spec.tableRow, spec.accumulate);
    } catch (const MacroError &error) {
        threw = true;
        message = error.message();
    }

    ASSERT_FALSE(c.expectations.isEmpty()) << "a case without expectations";
    for (const QString &expectation : c.expectations) {
        const qsizetype space = expectation.indexOf(QLatin1Char(' '));
        const QString what = expectation.left(space);
        // A word standing alone has an empty value, so a bare "text" line expects an empty text.
        const QString value = space < 0 ? QString() : unquote(expectation.mid(space + 1));
        if (what == u"error") {
            EXPECT_TRUE(threw) << "no error, expected " << value.toStdString();
            EXPECT_EQ(message.toStdString(), value.toStdString());
            continue;
        }
        // After an error, only "error" lines can pass; the first expectation of another sort ends
        // the test and shows the message.
        ASSERT_FALSE(threw) << "unexpected error: " << message.toStdString();
        if (what == u"number" || what == u"none") {
            // The two low bits give the kind of result: 1 a number, 2 a text, 0 neither. "none"
            // compares the number as well, and without a value it expects 0.
            EXPECT_EQ(context.resultFlags & 3, what == u"number" ? 1 : 0)
                << "result flags " << context.resultFlags;
            // The tolerance grows with the result: 1e-9 up to 1, but 0.002 for 2000000.
            EXPECT_NEAR(number, value.toDouble(), 1e-9 * std::max(1.0, std::fabs(number)));
        } else if (what == u"text") {
            EXPECT_EQ(context.resultFlags & 3, 2) << "result flags " << context.resultFlags;
            EXPECT_EQ(context.textRegister.toStdString(), value.toStdString());
        } else if (what == u"register") {
            // Unlike "text", this looks at the register whatever kind of result the flags report.
            EXPECT_EQ(context.textRegister.toStdString(), value.toStdString());
        } else if (what == u"length") {
            EXPECT_EQ(context.textRegister.size(), value.toLongLong());
        } else if (what == u"flags") {
            // Compares the flags whole, including the bits that the kind checks mask out.
            EXPECT_EQ(context.resultFlags, parseInt(value));
        } else if (what == u"drawItem") {
            EXPECT_EQ(context.drawItemText.toStdString(), value.toStdString());
        } else {
            bool known = false;
            const int actual = drawingValue(context, what, known);
            ASSERT_TRUE(known) << "unknown expectation " << what.toStdString();
            EXPECT_EQ(actual, parseInt(value)) << what.toStdString();
        }
    }
}

// Test names may hold only letters, digits and underscores, and must differ within a suite. The
// line of the "@" gives both, for example L12, and leads back to the case.
std::string caseName(const testing::TestParamInfo<MacroCase> &info)
{
    return "L" + std::to_string(info.param.line);
}

// Each file has its own prefix, so equal line numbers in two files do not clash.
INSTANTIATE_TEST_SUITE_P(Expressions, MacroCases,
                         testing::ValuesIn(loadCases(QStringLiteral("expressions.cases"))), caseName);
INSTANTIATE_TEST_SUITE_P(References, MacroCases,
                         testing::ValuesIn(loadCases(QStringLiteral("references.cases"))), caseName);
INSTANTIATE_TEST_SUITE_P(Statements, MacroCases,
                         testing::ValuesIn(loadCases(QStringLiteral("statements.cases"))), caseName);
INSTANTIATE_TEST_SUITE_P(Drawing, MacroCases,
                         testing::ValuesIn(loadCases(QStringLiteral("drawing.cases"))), caseName);

} // namespace
