#pragma once
// Runs the built formtool as a developer would and keeps what it said.

#include "tests/support/testpaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct FormtoolRun {
    int exitCode = -1;   // -1 when the tool did not finish
    QByteArray output;   // stdout as written
    QString errors;      // stderr
};

// dataHome, when given, becomes the tool's per-user data folder (XDG_DATA_HOME).
// A run that is long by design (a hundred thousand pages) passes a longer
// wait: the sanitizer build runs it several times slower than the plain one.
inline FormtoolRun RunFormtool(const QStringList &arguments, const QString &dataHome = QString(),
                               int waitMs = 60000)
{
    QProcess process;
    if (!dataHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
    }
    process.start(testsupport::ToolPath("/formtool"), arguments);
    FormtoolRun run;
    if (!process.waitForFinished(waitMs))
        return run;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The UTF-8 fixture `fixture` (a path under the test data, from "/") packed
// as a form file in `dir`; empty when packing failed.
inline QString PackedFixture(const QTemporaryDir &dir, const char *fixture)
{
    const QString form = dir.filePath(QFileInfo(QString::fromUtf8(fixture)).completeBaseName()
                                      + QStringLiteral(".qvf"));
    const FormtoolRun pack = RunFormtool({QStringLiteral("pack"), DataPath(fixture), form});
    return pack.exitCode == 0 ? form : QString();
}

// The tool's own message lines (a sanitizer build adds reports of its own).
inline int FormtoolMessageLines(const QString &errors)
{
    int count = 0;
    for (const QString &line : errors.split(u'\n')) {
        if (line.startsWith(QStringLiteral("formtool")))
            ++count;
    }
    return count;
}

// The text of one page of a PDF as pdftotext lays it out (UTF-8).
inline QString PdfPageText(const QString &pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                   QString::number(page), QStringLiteral("-layout"), QStringLiteral("-enc"),
                   QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool HavePdfText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The non-empty lines of a page's text, blanks inside collapsed.
inline QStringList PageLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty() && simple != QStringLiteral("\f"))
            out << simple;
    }
    return out;
}

// Copies the fixture folder tests/data/run/<folder> into `dir`, packing each
// form text (*.txt) into a form file of the same name (*.qvf).
inline bool UnpackRunFixture(const QString &folder, const QTemporaryDir &dir)
{
    const QDir source(testsupport::DataPath("/run/") + folder);
    const QStringList names = source.entryList(QDir::Files);
    if (names.isEmpty())
        return false;
    for (const QString &name : names) {
        if (name.endsWith(QStringLiteral(".txt"))) {
            const QString out = dir.filePath(name.chopped(4) + QStringLiteral(".qvf"));
            const auto run = RunFormtool({QStringLiteral("pack"), source.filePath(name), out});
            if (run.exitCode != 0)
                return false;
        } else if (!QFile::copy(source.filePath(name), dir.filePath(name))) {
            return false;
        }
    }
    return true;
}

} // namespace testsupport
