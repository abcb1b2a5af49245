// pelvane end to end: the 25 browser sample pages in a temporary folder, their
// lines and Shift-JIS bytes, folders whose names would break a script literal,
// folders the pages cannot be written to, and the pages in the web host.

#include "tools/pelvane/samplepages.h"

#include "platform/codepage.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"
#include "tests/support/webhost.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJSEngine>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include <unistd.h>

namespace {

using platform::TextCode;

// Runs the pelvane program in a temporary folder and checks the pages it leaves there, its error
// lines and its exit codes, while a parameterized group calls pelvane::JsStringBody directly. The
// program takes no folder argument, so a test steers it through the working directory it starts it
// in. kExpected is the shared table: its row order supplies both the page numbers and the expected
// order of error lines. Pages are read back through Shift-JIS, and literals built from awkward
// text are evaluated by a JavaScript engine. The last test loads the first page in the web host
// and examines its call log and a picture.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// `programFolder`: a folder holding a copy of the program and the build's
// libraries it loads (see reachableCopy); empty: the build's own program.
ToolRun runPelvane(const QString &folder, const QStringList &arguments = {},
                   const QStringList &prefix = {}, const QString &programFolder = QString())
{
    QProcess process;
    // The pages land in the working directory, and their literals carry its path.
    process.setWorkingDirectory(folder);
    const QString tool = programFolder.isEmpty() ? testsupport::ToolPath("/pelvane")
                                                 : programFolder + QStringLiteral("/pelvane");
    if (!programFolder.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the loader at the library copies beside the program, since the user it runs as
        // may be unable to reach the build folder.
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), programFolder);
        process.setProcessEnvironment(environment);
    }
    // A prefix is a command that starts the tool for us: its first entry is the executable, the
    // rest come before the tool's path, as in setpriv, its options, pelvane, then the arguments.
    if (prefix.isEmpty())
        process.start(tool, arguments);
    else
        process.start(prefix.first(), prefix.mid(1) + QStringList{tool} + arguments);
    ToolRun run;
    // On a timeout or a failed start the result keeps -1 and two empty texts, so a test should
    // check the exit code before trusting an empty err.
    if (!process.waitForFinished(60000))
        return run;
    // QProcess gives no meaningful exit code after a crash, so a crash becomes -2 and cannot pass
    // for 0, 1 or 2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file that cannot be opened reads the same as an empty one, so callers that need content check
// for emptiness first.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the page name without its .html ending. Bytes that do not decode as Shift-JIS give an
// empty string, which the callers' checks turn into a failure.
QString readPage(const QString &folder, const QString &page)
{
    bool ok = false;
    const QByteArray bytes = readBytes(folder + u'/' + page + QStringLiteral(".html"));
    const QString text = platform::decodeText(bytes, TextCode::ShiftJis, true, &ok);
    return ok ? text : QString();
}

// Hidden and system files are listed too, so a leftover temporary file would show up in the
// counts. Folders are not listed, even one that bears a page's name.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What each page must say, one row per page in the order they are written.
struct ExpectedPage {
    // File name without .html; it must be UTF-8, as the tests convert it with fromUtf8.
    const char *page;
    // Name of the form under qvf, without .qvf. It can differ from the page name and be shared:
    // rows 21 and 24 open the same form.
    const char *form;
    // Name of the data file under Data, without .csv. Rows 3 and 17 share a form and differ here.
    const char *data;
    // The number the page must pass to PrintReport, written out as it stands, including -1.
    int print;
};

// Keep the order when editing. Page numbers count from 1 in this table, and the tests name 21, 23,
// 24 and the resized pages by number; the read-only test also pairs row i with error line i. A row
// inserted in the middle shifts all of these.
const ExpectedPage kExpected[] = {
    {"納品伝票", "S_写し納品", "S_写し納品", 0},
    {"払込伝票付納品書", "S_払込伝票付納品書", "S_払込伝票付納品書", 0},
    {"見積書リスト", "T_見積", "T_見積", 0},
    {"請求書", "T_請求書_複数請求先", "T_請求書_複数請求先", 0},
    {"区別集計表", "T_区別集計表", "T_区別集計表", 0},
    {"請求明細表", "T_請求明細書", "T_請求明細書", 0},
    {"都道府県別郵便番号件数", "T_都道府県郵便企業件数", "T_都道府県郵便企業件数", 0},
    {"グラフ", "グラフ", "グラフ", 0},
    {"ガントチャート", "T_ガントチャート", "T_ガントチャート", 0},
    {"グループ帳票", "L_見積書グループ", "L_見積書グループ", 0},
    {"スイッチフォーム", "SW_スイッチフォーム", "SW_スイッチフォーム", 0},
    {"スイッチフォーム混合", "SW_スイッチフォーム混合", "SW_スイッチフォーム混合", 0},
    {"X_地域別月別データ", "X_地域別月別データ", "X_地域別月別データ", 0},
    {"Ex_T_区別集計表", "Ex_T_区別集計表", "Ex_T_区別集計表", 0},
    {"Ex_S_製造仕様書", "Ex_S_製造仕様書", "Ex_S_製造仕様書", 0},
    {"マルチページフォーム", "MP_マルチページフォーム", "MP_マルチページフォーム", 0},
    {"見積書ctrl", "T_見積", "T_見積ctrl", 0},
    {"見積書ラダー", "L_見積書ラダー", "L_見積書ラダー", 1},
    {"入荷実績リスト", "L_入荷実績リスト", "L_入荷実績リスト", -1},
    {"成績一覧表", "T_成績一覧表", "T_成績一覧表", 0},
    {"納品書", "S_納品書", "S_納品書", 0},
    {"健康診断結果", "S_健康診断結果", "S_健康診断結果", 0},
    {"X_クロス集計2つ", "X_クロス集計2つ", "X_クロス集計2つ", 0},
    {"直接印刷", "S_納品書", "S_納品書", 2},
    {"住所シール", "S_住所ラベル12面", "S_住所ラベル12面", 0},
};

const char kResizeLine[] = "if( document.all || document.layer ) resizeTo( 800, 600 )\n";
const char kShutDownLine[] =
    "\tdocument.TavrinX.setCommand(\"process\",\"ShutDown\",\"\",\"\",\"\");\n";

class PelvaneRun : public ::testing::Test
{
protected:
    // Each test gets a fresh folder, which m_dir deletes when the fixture goes away.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The system reports a process's working directory with symbolic links resolved. The tests
        // search the pages for this path, so it has to be resolved as well, or a linked temporary
        // folder would make them fail.
        m_folder = QDir(m_dir.path()).canonicalPath();
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(PelvaneRun, WritesTheTwentyFivePagesInShiftJis)
{
    const ToolRun run = runPelvane(m_folder);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    std::set<QString> expected;
    for (const ExpectedPage &row : kExpected)
        expected.insert(QString::fromUtf8(row.page) + QStringLiteral(".html"));
    const QStringList files = filesIn(m_folder);
    // Compared as sets because the folder listing is sorted by name and the table is not. A
    // missing page and an extra file both fail.
    EXPECT_EQ(std::set<QString>(files.begin(), files.end()), expected);
    for (const QString &name : files) {
        EXPECT_TRUE(platform::isValidIn(readBytes(m_folder + u'/' + name), TextCode::ShiftJis))
            << name.toStdString();
    }
}

TEST_F(PelvaneRun, FirstPageIsTheExpectedText)
{
    ASSERT_EQ(runPelvane(m_folder).exitCode, 0);
    QByteArray expected = readBytes(testsupport::DataPath("/pelvane/納品伝票.html"));
    ASSERT_FALSE(expected.isEmpty());
    // The stored page has {folder} where the path belongs. The path is encoded before it goes in,
    // so the comparison stays one of Shift-JIS bytes, line ends included.
    expected.replace("{folder}", platform::encodeText(m_folder, TextCode::ShiftJis));
    EXPECT_EQ(readBytes(m_folder + QStringLiteral("/納品伝票.html")), expected);
}

TEST_F(PelvaneRun, EachPageCallsTheControlAsItsRowSays)
{
    ASSERT_EQ(runPelvane(m_folder).exitCode, 0);
    // Page numbers, counted from 1, that must carry the resize line; on the others it must be
    // absent.
    const std::set<int> resized{1, 2, 3, 4, 17};
    int number = 0;
    for (const ExpectedPage &row : kExpected) {
        ++number;
        SCOPED_TRACE(std::string("page ") + std::to_string(number) + " " + row.page);
        const QString page = readPage(m_folder, QString::fromUtf8(row.page));
        ASSERT_FALSE(page.isEmpty());
        const QString form = QString::fromUtf8(row.form);
        const QString data = QString::fromUtf8(row.data);
        // The leading tab and closing line break tie the call to a line of its own. Row 17, for
        // example, needs T_見積.qvf here and T_見積ctrl.csv in the next check. Passing both values to
        // one arg() call fills them in a single pass, so a percent sign in the folder is not taken
        // for a marker.
        EXPECT_TRUE(page.contains(QStringLiteral("\tdocument.TavrinX.open(\"%1/qvf/%2.qvf\");\n")
                                      .arg(m_folder, form)));
        EXPECT_TRUE(
            page.contains(QStringLiteral("\tdocument.TavrinX.setData(\"%1/Data/%2.csv\");\n")
                              .arg(m_folder, data)));
        EXPECT_TRUE(page.contains(
            QStringLiteral("\tdocument.TavrinX.PrintReport( %1 );\n").arg(row.print)));
        EXPECT_TRUE(page.contains(QStringLiteral("<title>")));

        const bool crossTwo = number == 23;
        const bool direct = number == 24;
        // Comparing with the flag checks both directions: the call is on page 23 and on no other.
        // The checks below work the same way.
        EXPECT_EQ(page.contains(QStringLiteral("setData2(")), crossTwo);
        if (crossTwo) {
            EXPECT_TRUE(page.contains(
                QStringLiteral("\tdocument.TavrinX.setData2(\"%1/Data/X_クロス集計2つ_2.csv\");\n")
                    .arg(m_folder)));
        }
        EXPECT_EQ(page.contains(QLatin1String(kShutDownLine)), direct);
        EXPECT_EQ(page.contains(QStringLiteral("<script src=\"TavrinX8tyokusetu.js\">")), direct);
        EXPECT_EQ(page.contains(QStringLiteral("printing.png")), direct);
        EXPECT_EQ(page.contains(QStringLiteral("<script src=\"TavrinX8_CodeBase.js\">")),
                  number == 21);
        // The three script names exclude one another: page 21 takes the CodeBase script, page 24
        // the tyokusetu one, and the remaining 23 pages this one.
        EXPECT_EQ(page.contains(QStringLiteral("<script src=\"TavrinX8.js\">")),
                  number != 21 && !direct);
        EXPECT_EQ(page.contains(QLatin1String(kResizeLine)), resized.count(number) == 1);
    }
}

TEST_F(PelvaneRun, TheDirectPageKeepsItsOrderOfCalls)
{
    ASSERT_EQ(runPelvane(m_folder).exitCode, 0);
    const QString page = readPage(m_folder, QStringLiteral("直接印刷"));
    const qsizetype open = page.indexOf(QStringLiteral("TavrinX.open("));
    const qsizetype shutDown = page.indexOf(QLatin1String(kShutDownLine));
    const qsizetype setData = page.indexOf(QStringLiteral("TavrinX.setData("));
    const qsizetype print = page.indexOf(QStringLiteral("PrintReport( 2 )"));
    const qsizetype picture = page.indexOf(
        QStringLiteral("<img src=\"printing.png\" width=\"232\" height=\"96\" border=\"0\">"));
    // indexOf gives -1 for a missing text. As open must be above 0 and each position above the one
    // before, a missing piece breaks the chain just as a wrong order does.
    EXPECT_TRUE(open > 0 && open < shutDown && shutDown < setData && setData < print
                && print < picture);
}

// The literal that `method(` is called with on its own line of the page.
QString literalOf(const QString &page, const QString &method)
{
    // The opening bracket belongs to the match, so asking for setData does not find setData2.
    const QString start = QStringLiteral("\tdocument.TavrinX.%1(").arg(method);
    for (const QString &line : page.split(u'\n')) {
        // Taking off the start and the final two characters leaves the literal with its quotation
        // marks. A raw line break inside a literal would split the line, nothing would match, and
        // the caller would get an empty string.
        if (line.startsWith(start) && line.endsWith(QStringLiteral(");")))
            return line.mid(start.size(), line.size() - start.size() - 2);
    }
    return QString();
}

TEST_F(PelvaneRun, AFolderThatWouldBreakTheScriptReadsBackExactly)
{
    // A quotation mark, a backslash, a line break, an end tag, a letter
    // Shift-JIS lacks and one it holds (whose second byte is a backslash).
    const QString folder =
        m_folder + QStringLiteral("/q\"b\\c\nd</script>é表");
    // The slash of the end tag separates folders, so this path is two levels deep and needs
    // mkpath; the second level is named script>é表.
    ASSERT_TRUE(QDir().mkpath(folder));
    const ToolRun run = runPelvane(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString page = readPage(folder, QStringLiteral("X_クロス集計2つ"));
    ASSERT_FALSE(page.isEmpty());
    // Only the two script elements end; nothing in the literals ends one.
    EXPECT_EQ(page.count(QStringLiteral("</script"), Qt::CaseInsensitive), 2);

    QJSEngine engine;
    const struct {
        const char *method;
        QString path;
    } calls[] = {
        {"open", folder + QStringLiteral("/qvf/X_クロス集計2つ.qvf")},
        {"setData", folder + QStringLiteral("/Data/X_クロス集計2つ.csv")},
        {"setData2", folder + QStringLiteral("/Data/X_クロス集計2つ_2.csv")},
    };
    for (const auto &call : calls) {
        const QString literal = literalOf(page, QLatin1String(call.method));
        ASSERT_FALSE(literal.isEmpty()) << call.method;
        // The engine undoes the escapes, so the test does not depend on which form of escape was
        // chosen, just on the value the script sees. A syntax error comes back as an error value
        // and is caught below.
        const QJSValue value = engine.evaluate(literal);
        ASSERT_FALSE(value.isError()) << value.toString().toStdString();
        EXPECT_EQ(value.toString(), call.path) << call.method;
    }
}

struct EscapeCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *name;
    QString text;
};

// GoogleTest finds this by argument type and uses it to show the parameter; without it a failure
// would print the raw bytes of the struct.
void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class JsStringBodyCase : public ::testing::TestWithParam<EscapeCase>
{
};

// Every case goes through the page's code and back before the script reads it.
TEST_P(JsStringBodyCase, ReadsBackExactlyAfterShiftJis)
{
    // The body comes without its quotation marks; they are added before encoding.
    const QString body = pelvane::JsStringBody(GetParam().text);
    // An HTML parser looks for these sequences before any script runs, so they must not appear
    // even inside a string literal.
    EXPECT_FALSE(body.contains(QStringLiteral("</")));
    EXPECT_FALSE(body.contains(QStringLiteral("<!")));
    // Older JavaScript treats these two separators as line ends, which a string literal may not
    // contain.
    EXPECT_FALSE(body.contains(QChar(0x2028)) || body.contains(QChar(0x2029)));
    bool encoded = false;
    const QByteArray bytes =
        platform::encodeText(u'"' + body + u'"', TextCode::ShiftJis, &encoded);
    // Characters that Shift-JIS lacks must already be escaped in the body, or the encoding would
    // not succeed.
    ASSERT_TRUE(encoded);
    bool decoded = false;
    const QString literal = platform::decodeText(bytes, TextCode::ShiftJis, true, &decoded);
    ASSERT_TRUE(decoded);
    QJSEngine engine;
    const QJSValue value = engine.evaluate(literal);
    ASSERT_FALSE(value.isError()) << value.toString().toStdString();
    EXPECT_EQ(value.toString(), GetParam().text);
}

// The second case holds a backslash followed by u0041 as plain text and must not come back as the
// letter A. The emoji takes two UTF-16 units, both of which have to survive. In the last case the
// second byte of each character is 0x5C, the backslash: 表 is 0x95 0x5C. Escaping must therefore
// work on characters, not on encoded bytes.
INSTANTIATE_TEST_SUITE_P(
    Pelvane, JsStringBodyCase,
    ::testing::Values(
        EscapeCase{"Quotes", QStringLiteral("a\"b'c")},
        EscapeCase{"Backslashes", QStringLiteral("\\\\x\\u0041")},
        EscapeCase{"ControlCharacters", QStringLiteral("a\tb\rc\nd") + QChar(0) + QChar(0x7F)
                                            + QChar(0x85)},
        EscapeCase{"LineAndParagraphSeparators", QString(QChar(0x2028)) + QChar(0x2029)},
        EscapeCase{"EndTagAndCommentOpener", QStringLiteral("</script><!--<script>")},
        EscapeCase{"SignsShiftJisWouldFold", QString(QChar(0x00A5)) + QChar(0x203E)
                                                 + QChar(0x301C)},
        EscapeCase{"LettersOutsideShiftJis", QStringLiteral("é😀ß")},
        EscapeCase{"KanjiWithBackslashSecondByte", QStringLiteral("表能ソ十")}),
    [](const ::testing::TestParamInfo<EscapeCase> &info) { return info.param.name; });

// Copies the program and the libraries of the build it loads into `folder`,
// which every user may enter: the checkout may lie where only its owner can.
// False when a file cannot be copied.
bool reachableCopy(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString program = testsupport::ToolPath("/pelvane");
    // cleanPath removes the ".." from the text of the path, giving a plain prefix to compare with
    // the library paths from ldd.
    const QString build = QDir::cleanPath(testsupport::ToolPath("/.."));
    QStringList files{program};
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (!ldd.waitForFinished(30000))
        return false;
    for (const QString &line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n')) {
        const qsizetype arrow = line.indexOf(QStringLiteral("=> "));
        if (arrow < 0)
            continue;
        // A line such as "libx.so => /build/lib/libx.so (0x7f00)" yields /build/lib/libx.so: three
        // characters are skipped after the arrow's start, then the text runs to the next space.
        const QString path = line.mid(arrow + 3).section(u' ', 0, 0);
        // System libraries stay where they are, as do lines saying "not found". The added slash
        // keeps a neighbour such as /build2 from matching /build.
        if (path.startsWith(build + u'/'))
            files.append(path);
    }
    for (const QString &file : files) {
        const QString copy = folder + u'/' + QFileInfo(file).fileName();
        // QFile::copy does not overwrite, so two files with the same name, or a second call on the
        // same folder, make the function return false.
        if (!QFile::copy(file, copy)
            || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadOther | QFile::ExeOther))
            return false;
    }
    // On a folder the execute permission is the right to enter it.
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                             | QFile::ReadOther | QFile::ExeOther);
}

TEST_F(PelvaneRun, AReadOnlyFolderFailsEveryPageAndLeavesNoFile)
{
    QStringList prefix;
    QString programFolder;
    if (::geteuid() == 0) {
        // The superuser writes anywhere: run the tool as nobody instead.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "running as root and setpriv is not installed";
        // 65534 is the usual number of the user nobody. Clearing the groups drops the superuser's
        // extra memberships, which could otherwise still grant access.
        prefix = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                  QStringLiteral("--clear-groups")};
        // QTemporaryDir creates its folder for the owner alone, so nobody could not even pass
        // through it to the folders inside.
        ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner
                                                            | QFile::ExeOwner | QFile::ReadOther
                                                            | QFile::ExeOther));
        // The checkout may lie where nobody cannot go: a copy of the program.
        programFolder = m_folder + QStringLiteral("/program");
        ASSERT_TRUE(reachableCopy(programFolder));
    }
    const QString folder = m_folder + QStringLiteral("/readonly");
    ASSERT_TRUE(QDir().mkpath(folder));
    // No one has write permission: the owner and others may enter and list the folder but not
    // create files in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::ExeOther));
    const ToolRun run = runPelvane(folder, {}, prefix, programFolder);
    // Restored before the checks, since a failed ASSERT leaves the test at once and the temporary
    // folder must still be removable with whatever it holds.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    // Must be an ASSERT: the loop below uses the line number as an index into the 25 rows of
    // kExpected.
    ASSERT_EQ(lines.size(), 25) << run.err.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].contains(folder + u'/' + QString::fromUtf8(kExpected[i].page)
                                      + QStringLiteral(".html: ")))
            << lines[i].toStdString();
    }
    // A failed page must not leave an empty or partial file behind.
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST_F(PelvaneRun, APageThatCannotBeWrittenDoesNotStopTheOthers)
{
    // A folder under the second page's name: that page alone cannot be written.
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("払込伝票付納品書.html")));
    const ToolRun run = runPelvane(m_folder);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("pelvane: ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("払込伝票付納品書.html")));
    // 25 pages less the blocked one; the folder in its place is not counted by filesIn.
    EXPECT_EQ(filesIn(m_folder).size(), 24);
    // The program must not clear the folder away to make room for its page.
    EXPECT_TRUE(QFileInfo(m_folder + QStringLiteral("/払込伝票付納品書.html")).isDir());
}

TEST_F(PelvaneRun, HelpSaysWhatItWritesAndArgumentsAreRefused)
{
    const ToolRun help = runPelvane(m_folder, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: pelvane\n")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("current folder"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("-h, --help"))) << help.out.toStdString();

    // A plain word and an unknown option are both refused with 2, and the usage text then goes to
    // the error output, whereas --help prints it on the standard output.
    for (const QString &argument : {QStringLiteral("somewhere"), QStringLiteral("--verbose")}) {
        const ToolRun refused = runPelvane(m_folder, {argument});
        EXPECT_EQ(refused.exitCode, 2) << argument.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("Usage: pelvane")));
    }
    // Covers the help run and both refused runs: none of them may have written a page.
    EXPECT_TRUE(filesIn(m_folder).isEmpty());
}

// Copies the files of one folder (not its subfolders) into another.
bool copyFiles(const QString &from, const QString &to)
{
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        // Stops at the first file that fails, for instance because the target exists; files copied
        // before it stay.
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}

TEST_F(PelvaneRun, TheSupportScriptsOpenTheControlInTheWebHost)
{
    const QString host = testsupport::WebHostPath();
    if (host.isEmpty()) {
        GTEST_SKIP() << "build/bin/tavrinx7web is not built (the web host needs Qt WebEngine "
                        "and comes with its own change)";
    }
    const QString web = testsupport::DataPath("/../../samples/web");
    // The page names its script without a path, so the support files have to lie beside it.
    ASSERT_TRUE(copyFiles(web, m_folder));
    ASSERT_TRUE(QDir(m_folder).mkpath(QStringLiteral("qvf")));
    ASSERT_TRUE(QDir(m_folder).mkpath(QStringLiteral("Data")));
    // The test invoice takes the names that the first row of kExpected opens, so the page finds a
    // real form and its data.
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/control/invoice.qvf"),
                            m_folder + QStringLiteral("/qvf/S_写し納品.qvf")));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/control/invoice.csv"),
                            m_folder + QStringLiteral("/Data/S_写し納品.csv")));
    ASSERT_EQ(runPelvane(m_folder).exitCode, 0);

    // A preview page leaves the host open: --grab closes it once the control
    // shows its first page, after the page's calls are logged.
    const QString png = m_folder + QStringLiteral("/preview.png");
    QProcess process;
    process.setProcessEnvironment(testsupport::WebHostEnvironment());
    process.setWorkingDirectory(m_folder);
    process.start(host, {QStringLiteral("--log-calls"),
                         m_folder + QStringLiteral("/納品伝票.html"), QStringLiteral("--grab"),
                         png});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString log = QString::fromUtf8(process.readAllStandardOutput())
                        + QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << log.toStdString();
    // One logged line per call the page makes, each returning TRUE.
    for (const QString &method :
         {QStringLiteral("open"), QStringLiteral("setData"), QStringLiteral("PrintReport")}) {
        // The method and TRUE must stand on one line, as the pattern does not cross a line break.
        // The word boundaries keep setData from matching setData2.
        const QRegularExpression call(QStringLiteral("\\b%1\\b[^\\n]*\\bTRUE\\b").arg(method),
                                      QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(call.match(log).hasMatch()) << method.toStdString() << "\n"
                                                << log.toStdString();
    }
    EXPECT_FALSE(log.contains(QStringLiteral("FALSE"))) << log.toStdString();
    // The control fills the placeholder: its toolbar at the page's top.
    const QImage grab(png);
    // The picture is missing or unreadable if this fails, and reading pixels from a null image
    // would tell nothing.
    ASSERT_FALSE(grab.isNull()) << log.toStdString();
    // Both points are compared exactly, without tolerance, so a change of toolbar colour or layout
    // in the control has to be followed here.
    EXPECT_EQ(grab.pixel(278, 15), qRgb(208, 229, 255));
    EXPECT_EQ(grab.pixel(20, 300), qRgb(85, 85, 85));
}

} // namespace
