/*
 * Connects the Excel and HTML output runs to the user interface. Each run asks for a save path,
 * reports messages and opens its result through the three helpers here, which prefer a hook from
 * OutputHostHooks and otherwise use Qt's own dialogs and desktop services.
 */
#include "designer/view/viewoutput.h"

#include "output/run/outputrunners.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace designer {

// Empty unless someone sets them. The helpers test them on each call, so a hook set after
// registration still takes effect.
std::function<QString(const QString &, const QString &)> OutputHostHooks::chooseSavePath;
std::function<void(const QString &)> OutputHostHooks::openFile;
std::function<void(const QString &)> OutputHostHooks::showMessage;

namespace {

QString askSavePath(const QString &proposed, const QString &filter)
{
    if (OutputHostHooks::chooseSavePath)
        return OutputHostHooks::chooseSavePath(proposed, filter);
    // Returns an empty string when the user cancels.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                        QStringLiteral("名前を付けて保存"), proposed, filter);
}

void tell(const QString &text)
{
    if (OutputHostHooks::showMessage)
        OutputHostHooks::showMessage(text);
    else
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("KQEditor"), text);
}

// A saved file opens in the desktop's handler, the path as its argument.
void openSaved(const QString &path)
{
    // fromLocalFile is needed because a drive letter in a plain path would be read as a URL
    // scheme.
    if (OutputHostHooks::openFile)
        OutputHostHooks::openFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

void RegisterDesignerOutputRunners()
{
    OutputRunnerHosts hosts;
    // A factory: each call builds a new host that captures nothing.
    hosts.excel = [] {
        ExcelRunHost host;
        host.chooseSavePath = [](const QString &proposed) {
            return askSavePath(proposed, QStringLiteral("Excel (*.xlsx *.xlsm)"));
        };
        host.showMessage = tell;
        host.openFile = openSaved;
        return host;
    };
    hosts.html = [] {
        HtmlRunHost host;
        host.programDir = DefaultProgramDataDir();
        host.chooseSavePath = [](const QString &name) {
            // The extension is appended here, so "report" is proposed as "report.html"; the Excel
            // host passes its proposal on unchanged.
            return askSavePath(name + QStringLiteral(".html"),
                               QStringLiteral("Html Files (*.html)"));
        };
        host.showMessage = tell;
        host.openPage = openSaved;
        return host;
    };
    RegisterOutputRunners(std::move(hosts));
}

} // namespace designer
