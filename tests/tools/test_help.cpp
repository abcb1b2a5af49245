// Every program's --help: exit 0, one language (English, as every line a
// program writes to a terminal), and a line for each option and command
// word, the word at the line's start and its description after it.

#include "tests/support/testpaths.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct HelpCase {
    const char *program;
    std::vector<const char *> entries;  // each starts a line and has a description
};

const HelpCase kCases[] = {
    {"formtool",
     {"unpack IN OUT", "pack IN OUT", "resave IN OUT", "render IN OUT", "html IN OUTDIR",
      "print IN", "table IN", "cross IN", "spec IN OUTDIR", "source IN", "check IN", "--dpi N",
      "--data DATA", "--test-data", "--page N", "--embed-fonts", "--printer NAME", "--pages A-B",
      "--copies N", "--pdf OUT", "--report KIND", "--mode MODE", "--bindings", "--language NAME",
      "--method NAME", "--out FILE", "--deterministic", "-h, --help", "--version"}},
    {"tavrinx7",
     {"FORM", "-h, --help", "--version", "--home DIR", "--data DATA", "--pdf OUT", "--print",
      "--command TEXT", "--output-folder DIR", "--allow-http", "--window", "--grab OUT.png",
      "--grab-pages DIR", "open TEXT", "printReport N", "setData TEXT", "SetHomePath TEXT",
      "setArchiveData TEXT", "setPreviewZoom N", "showCloseButton", "setData2 TEXT",
      "setData3 TEXT", "setData4 TEXT", "setData5 TEXT", "setData6 TEXT", "ArcivesPasswordDlg",
      "setSubForm TEXT", "setCommand TEXT TEXT TEXT TEXT TEXT", "AboutBox",
      // Every category and item setCommand takes, with the rest of its call.
      "printer DeviceName \"\" NAME OUT", "printer DefaultSource \"\" BIN",
      "printer Copies \"\" N", "printer Duplex \"\" N", "printer Margin \"\" X Y",
      "printer DisableElectronicPrinter \"\" N", "printer NoActionZerosizeData \"\" N",
      "pdf DeSelect", "pdf DisAble", "excel path \"\" OUT", "csvdata CharSet \"\" CODE",
      "csvdata where \"\" EXPRESSION", "object Move TAG DX DY", "object Hide TAG",
      "object ElementRatio TAG RATIO", "object MoveT Table N1 N2", "object MoveB Table N1 N2",
      "object VERB TAG",
      "process ShutDown", "PrintingMessage true", "PrintingMessage false",
      "CtrlFormConfirm true", "CtrlFormConfirm false"}},
    {"tavrinx7web",
     {"PAGE", "-h, --help", "--trust ORIGIN", "--log-calls", "--grab OUT.png",
      "--grab-pages DIR", "--pdf OUT"}},
    {"KQEditor", {"FORM.qvf", "DATA", "-h, --help", "--grab OUT.png"}},
    {"pelvane", {"-h, --help"}},
};

QString helpOf(const char *program, int *exitCode)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A Japanese desktop: the help stays English all the same.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/") + QLatin1String(program), {QStringLiteral("--help")});
    *exitCode = process.waitForFinished(60000) ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ProgramHelp, ListsEveryOptionAndCommandWordInOneLanguage)
{
    for (const HelpCase &c : kCases) {
        const QString path = testsupport::ToolPath("/") + QLatin1String(c.program);
        // The web host is built where Qt WebEngine is (the install script adds it).
        if (QLatin1String(c.program) == QLatin1String("tavrinx7web") && !QFileInfo::exists(path))
            continue;
        int exitCode = 0;
        const QString help = helpOf(c.program, &exitCode);
        EXPECT_EQ(exitCode, 0) << c.program;
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: %1").arg(QLatin1String(c.program))))
            << c.program << ":\n" << help.toStdString();
        for (const QChar ch : help)
            ASSERT_LT(ch.unicode(), 0x80) << c.program << ": not English:\n" << help.toStdString();
        // The help is the whole reference: an installed program has no
        // checkout to send the reader to.
        EXPECT_FALSE(help.contains(QStringLiteral("docs/"))) << c.program << ":\n"
                                                             << help.toStdString();
        const QStringList lines = help.split(u'\n');
        for (const char *entry : c.entries) {
            // "  WORDS  description" on one line.
            const QRegularExpression line(
                QStringLiteral("^  %1  +\\S.*\\S$")
                    .arg(QRegularExpression::escape(QLatin1String(entry))));
            EXPECT_TRUE(lines.indexOf(line) >= 0) << c.program << ": no line for " << entry
                                                   << ":\n" << help.toStdString();
        }
    }
}

} // namespace
