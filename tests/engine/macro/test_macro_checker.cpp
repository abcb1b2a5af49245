// The design-time macro checker: one file of cases (tests/data/macro/checker.cases)
// compares the report of each macro text exactly; the tests below cover the
// message boxes, the log of a whole form and the log file.

#include "engine/macro/macrocheck.h"
#include "engine/base/textfile.h"
#include "fakecheckhost.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <ostream>

namespace {

// Texts in case files may be set between « and » to show blanks at their ends.
QString unquote(const QString &value)
{
    // Takes off one pair only and leaves inner marks alone: "« a »" has five characters, so mid(1,
    // 3) gives " a " with both blanks. A value with a mark at just one end comes back as it is.
    if (value.startsWith(u'«') && value.endsWith(u'»') && value.size() >= 2)
        return value.mid(1, value.size() - 2);
    return value;
}

struct CheckCase {
    int line = 0;
    QString name;
    QString macro;
    QString report;  // expected, exactly
    // Shared by all cases of the file and kept alive by them after loadCases() returns. Null marks
    // the case that reports an unreadable file.
    std::shared_ptr<FakeCheckHost> form;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of CheckCase.
// A failure then names the line to open in the case file.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << "checker.cases:" << c.line << " " << c.name.toStdString();
}

// Runs while gtest builds its list of tests, outside any test body, so it cannot assert. A file
// that does not open is therefore turned into a case that fails later.
std::vector<CheckCase> loadCases()
{
    std::vector<CheckCase> cases;
    // One form serves the whole file. Tests run only after everything has been read, so a "tag" or
    // "table" line applies to the cases above it as well as those below, and the last "table" line
    // wins.
    auto form = std::make_shared<FakeCheckHost>();
    QFile file(testsupport::DataPath("/macro/checker.cases"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The form stays null here, which is what ReportsExactly tests first. Returning an empty
        // list instead would leave no case to show the problem.
        CheckCase missing;
        missing.name = QStringLiteral("cannot read the file");
        cases.push_back(missing);
        return cases;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // A case runs from '@name' through the macro lines, "--", the report lines and "==". Settings
    // are read only between cases; inside one, a line starting with "tag " is macro or report
    // text.
    enum { Outside, Macro, Report } state = Outside;
    QStringList macroLines, reportLines;
    CheckCase current;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (state == Outside) {
            if (line.startsWith(u'@')) {
                current = CheckCase();
                current.line = lineNumber;
                current.name = line.mid(1).trimmed();
                current.form = form;
                macroLines.clear();
                reportLines.clear();
                state = Macro;
            } else if (line.startsWith(QLatin1String("tag "))) {
                // "tag price 1" stores owner 1 under "price". Words are split at blanks, so a tag
                // name cannot contain one, and a missing number is stored as 0.
                const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
                form->owners.insert(words.value(1), words.value(2).toInt());
            } else if (line.startsWith(QLatin1String("table "))) {
                // The six characters of "table " are skipped, so "table 3" gives 3.
                form->tableColumns = line.mid(6).toInt();
            }
            // Lines that match none of the three forms are passed over, which leaves room for
            // blank lines and remarks between cases.
            continue;
        }
        if (state == Macro) {
            // The separator is compared before the marks are removed, so a macro line that must
            // read "--" can be written «--». The same holds for "==" in the report part.
            if (line == u"--")
                state = Report;
            else
                macroLines << unquote(line);
            continue;
        }
        if (line == u"==") {
            // Line ends are rebuilt as CR LF whatever the case file uses, with none after the last
            // line: the lines "a" and "b" become "a\r\nb".
            current.macro = macroLines.join(QStringLiteral("\r\n"));
            // Each report line ends with a line feed, the last one too, so "a" and "b" become
            // "a\nb\n". No lines at all give the empty text, which ReportsExactly takes as
            // "nothing found"; one blank line gives "\n" and does not.
            current.report = reportLines.isEmpty() ? QString()
                                                   : reportLines.join(u'\n') + u'\n';
            // Only "==" stores a case, so the last case of the file needs its closing line as
            // well.
            cases.push_back(current);
            state = Outside;
            continue;
        }
        reportLines << unquote(line);
    }
    return cases;
}

class CheckerCases : public testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckerCases, ReportsExactly)
{
    const CheckCase &c = GetParam();
    ASSERT_TRUE(c.form) << "cannot read the case file";
    SCOPED_TRACE(QStringLiteral("line %1 «%2»").arg(c.line).arg(c.macro).toStdString());
    CMacroChecker checker;
    QStringList shown;
    checker.setMessageHandler([&](const QString &text) { shown << text; });
    // The last argument 1 asks for a quiet check. The result is 1 for a text without findings and
    // 0 otherwise, and Report() then holds the findings of this text.
    const int clean = checker.CheckMacroText(c.form.get(), c.macro, 1);
    EXPECT_EQ(checker.Report().toStdString(), c.report.toStdString());
    EXPECT_EQ(clean, c.report.isEmpty() ? 1 : 0);
    // Quiet: the report is shown only when something was found.
    if (c.report.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty());
    } else {
        // All findings come in a single box. The report already ends with a line feed, so the one
        // added here makes a blank line before the closing reminder.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().toStdString(),
                  (c.report + QStringLiteral(u"\n＊必ず確認してください")).toStdString());
    }
}

// gtest wants unique names of plain letters, digits and underscores. The heading's line number
// gives that, while the case's own name may hold blanks or Japanese text.
std::string caseName(const testing::TestParamInfo<CheckCase> &info)
{
    return "L" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Checker, CheckerCases, testing::ValuesIn(loadCases()), caseName);

// ---------------------------------------------------------------- message boxes

TEST(MacroChecker, ShowsOkUnlessQuiet)
{
    FakeCheckHost form;
    CMacroChecker checker;
    QStringList shown;
    checker.setMessageHandler([&](const QString &text) { shown << text; });
    EXPECT_EQ(checker.CheckMacroText(&form, QStringLiteral("[this] + 1"), 0), 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral(u"項目評価　OK")});
    // Emptied so that the second, quiet run of the same text is judged only by what it shows
    // itself.
    shown.clear();
    EXPECT_EQ(checker.CheckMacroText(&form, QStringLiteral("[this] + 1"), 1), 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST(MacroChecker, EachTextStartsWithEmptyListsAndNoVariables)
{
    FakeCheckHost form;
    CMacroChecker checker;
    // Leaves an unknown tag behind on purpose; the clean result of the next text shows that the
    // list was emptied in between.
    EXPECT_EQ(checker.CheckMacroText(&form, QStringLiteral("[nowhere]"), 1), 0);
    EXPECT_EQ(checker.CheckMacroText(&form, QStringLiteral("#define val <r> = 2 #end <r>"), 1), 1);
    EXPECT_TRUE(checker.Report().isEmpty());
    // A variable of an earlier text does not exist in the next one.
    EXPECT_EQ(checker.CheckMacroText(&form, QStringLiteral("<r> * 3"), 1), 0);
    EXPECT_EQ(checker.syntaxErrors(), QStringList{QStringLiteral(u"項目 <r> は有りません")});
}

TEST(MacroChecker, WithoutFormEveryTagIsUnknown)
{
    CMacroChecker checker;
    // A null form is allowed. [this] and [@PageN] are accepted without one, so only the ordinary
    // tag name is listed.
    EXPECT_EQ(checker.CheckMacroText(nullptr, QStringLiteral("[price] + [this] + [@PageN]"), 1), 0);
    EXPECT_EQ(checker.errorTags(), QStringList{QStringLiteral("price")});
}

TEST(MacroChecker, RunawayTextEndsWithItsLimitAsFinding)
{
    CMacroChecker checker;
    // 300 brackets go past the nesting limit of 256. The limit's error must not leave
    // CheckMacroText; it becomes the one syntax finding and the result is 0.
    const QString deep = QString(300, u'(') + QStringLiteral("1") + QString(300, u')');
    EXPECT_EQ(checker.CheckMacroText(nullptr, deep, 1), 0);
    ASSERT_EQ(checker.syntaxErrors().size(), 1);
    EXPECT_TRUE(checker.syntaxErrors().first().startsWith(u"マクロの入れ子が深すぎます"));
    // The checker is usable again afterwards, and the interpreter's own
    // behaviour is unchanged by the check mode.
    EXPECT_EQ(checker.CheckMacroText(nullptr, QStringLiteral("1 + 2"), 1), 1);
    // The unclosed bracket must still throw in a plain interpreter, so whatever lets the checker
    // read on after an error may not be left switched on for others.
    CMacroInterp interp;
    EXPECT_THROW(interp.Evaluate(QStringLiteral("abs(1"), 1, nullptr), MacroError);
}

// Texts cut anywhere, made of the grammar's own pieces: the checker reads them
// all to their end without throwing, and the interpreter's run is not changed by it.
TEST(MacroChecker, ReadsEveryCutOfEveryStatementWithoutStopping)
{
    const QStringList pieces = {
        QStringLiteral("#define val <a> = 1, 2 // c\r\n strArry <s> = 'x', [p] #end "),
        QStringLiteral("if [price].mid(2,1) != 'a' & (<a> + 1) then TextColor('赤') return "
                       "round(1.5,2,5) else if 1 then set(2) else DrawItem('%d', [p]) "),
        QStringLiteral("switch $[p] case 0: 'z' case 'a': LineStyle('dot') default: 1.2.3 "),
        QStringLiteral("[Table.sum(3)].replace('a', 'b').AddDate('m', [x]).element(',', 2) "),
        QStringLiteral("repeatString([p].left(1), 3) + abs(-1) + foo(1) + TextColor(1) "),
        QStringLiteral("[x]. + [y].? + [z].refer(1,2,3,4) + [w].Using('#') + [v].Find([u]) "),
    };
    FakeCheckHost form;
    // Only "p" is a known tag. The pieces also use names such as x and price, so both the known
    // and the unknown path are taken.
    form.owners.insert(QStringLiteral("p"), 1);
    form.tableColumns = 2;
    CMacroChecker checker;
    int texts = 0;
    for (const QString &piece : pieces) {
        // The second text adds the first half of the piece to the whole piece, so cuts also fall
        // in a statement that follows a finished one.
        for (const QString &whole : {piece, piece + piece.left(piece.size() / 2)}) {
            // Both ends count: cut 0 checks the empty text and the last cut the whole one, which
            // makes size + 1 texts.
            for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
                const QString text = whole.left(cut);
                // The result is ignored because many cuts are rightly faulty. What matters is that
                // the call returns; an exception would fail the test.
                checker.CheckMacroText(&form, text, 1);
                ++texts;
                // Nothing of the run leaked out of the check.
                for (const QString &finding : checker.syntaxErrors())
                    ASSERT_FALSE(finding.startsWith(u"マクロの処理が多すぎます")) << text.toStdString();
            }
        }
    }
    // Keeps the test from passing with hardly any text checked, for example after the pieces were
    // shortened.
    EXPECT_GT(texts, 500);
    CMacroInterp interp;
    EXPECT_THROW(interp.Evaluate(QStringLiteral("1 + ("), 1, nullptr), MacroError);
    // The taken branch returns 7, and the malformed "else then 2" behind it must not turn that
    // into an error.
    EXPECT_EQ(interp.Evaluate(QStringLiteral("if 1 = 1 then return 7 else then 2"), 1, nullptr), 7);
}

// ---------------------------------------------------------------- whole form

TEST(MacroChecker, LogCollectsFindingsPerObjectAndMacroKind)
{
    FakeCheckHost form;
    form.owners.insert(QStringLiteral("price"), 1);
    CMacroChecker checker;
    checker.SetEngine(&form);
    // The second argument is the display macro and the third the load macro, as the headings in
    // the expected log show. This display macro is clean, so it gets no heading.
    checker.CheckAllObjects(QStringLiteral("price"), QStringLiteral("[price] * 2"),
                            QStringLiteral("[count] + abc"));
    checker.CheckAllObjects(QStringLiteral("Line"), QStringLiteral("if [a] != 1 then return 1"),
                            QString());
    checker.CheckAllObjects(QStringLiteral("Static：x"), QString(), QString());
    // Two findings for price (the tag count and the word abc) and two for Line (the tag a and the
    // operator !=). The object with two empty macros adds nothing.
    EXPECT_EQ(checker.errorTotal(), 4);
    EXPECT_EQ(checker.logText().toStdString(),
              QStringLiteral(u"読み込み時マクロ：price\n"
                             u"【エラータグ】\n"
                             u"  count\n"
                             u"【構文エラー】\n"
                             u"   abc  異常な文字がありました。\n"
                             u"表示時マクロ：Line\n"
                             u"【エラータグ】\n"
                             u"  a\n"
                             u"【構文エラー】\n"
                             u"  !=　は使えません\n")
                  .toStdString());
    QStringList shown;
    checker.setMessageHandler([&](const QString &text) { shown << text; });
    // Mode 0 shows the log in a message box and needs no path; mode 1, used in the next test,
    // writes it to a file.
    EXPECT_TRUE(checker.ReportLog(0, QString()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), QStringLiteral(u"●マクロに不具合があります。必ず修正してください\n\n")
                                 + checker.logText());

    // Binding the form again starts a new log.
    checker.SetEngine(&form);
    EXPECT_EQ(checker.errorTotal(), 0);
    EXPECT_TRUE(checker.logText().isEmpty());
}

TEST(MacroChecker, LogFileIsShiftJisWithLineBreakAndFailsQuietly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CMacroChecker checker;
    // Starts a log with no form bound, so 金額 is unknown, while the page tag [@P№] is still
    // accepted.
    checker.SetEngine(nullptr);
    checker.CheckAllObjects(QStringLiteral("単価"), QStringLiteral("[@P№] + [金額]"), QString());
    const QString path = dir.filePath(QStringLiteral("form.txt"));
    ASSERT_TRUE(checker.ReportLog(1, path));

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The raw bytes are kept beside the decoded text: the reader below proves the content, the
    // bytes prove the encoding.
    const QByteArray bytes = written.readAll();
    CTextFile reader;
    ASSERT_TRUE(reader.Open(path, "r", CTextFile::kCodeShiftJis));
    QString text, line;
    while (reader.ReadLine(line))
        text += line;
    // The blank line at the end comes from writing the file: the log's own last line already ends
    // with a line feed, and one more follows it.
    EXPECT_EQ(text.toStdString(),
              QStringLiteral(u"表示時マクロ：単価\n【エラータグ】\n  金額\n\n").toStdString());
    // These three bytes are 金 in UTF-8, a character the log does contain.
    EXPECT_FALSE(bytes.contains("\xe9\x87\x91"));  // not UTF-8

    // The folder is not created. The failure is told by the return value alone, without an
    // exception.
    EXPECT_FALSE(checker.ReportLog(1, dir.filePath(QStringLiteral("missing/folder/x.txt"))));
}

TEST(MacroChecker, LogNameComesFromTheFormPath)
{
    // The name runs from the last separator to the first dot after it, so ".v2" goes as well as
    // ".qvf". The drive colon counts as a separator too, as the third case shows.
    EXPECT_EQ(MacroLogName(QStringLiteral("C:\\forms\\納品書.v2.qvf")), QStringLiteral(u"納品書"));
    EXPECT_EQ(MacroLogName(QStringLiteral("/home/u/forms/invoice.qvf")), QStringLiteral("invoice"));
    EXPECT_EQ(MacroLogName(QStringLiteral("C:invoice.qvf")), QStringLiteral("invoice"));
    // Nothing of the path can climb out of the log folder.
    EXPECT_EQ(MacroLogName(QStringLiteral("../../..")), QString());
    // With nothing before the first dot the name is empty, and then no path is made at all.
    EXPECT_TRUE(MacroLogPath(QStringLiteral("/forms/.qvf")).isEmpty());
}

TEST(MacroChecker, CharToCStringHoldsOneCharacter)
{
    EXPECT_EQ(CharToCString(QChar(u'＋')), QStringLiteral(u"＋"));
    // The quote is passed through as a single character, with no escape added.
    EXPECT_EQ(CharToCString(QChar(u'\'')).size(), 1);
}

} // namespace
