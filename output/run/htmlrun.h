#pragma once
// The HTML output run: draws the pages of the loaded form through the HTML
// back end of the drawing device, saves the page and opens it in the
// desktop's browser.

#include "engine/device/outputinfo.h"

#include <QString>

#include <array>
#include <functional>

class CFDC;
class CShowCtrl;

struct HTMLRUNINFO {
    int nFirstPage = 1;
    int nLastPage = 1;
    std::array<int, 4> htmlConv{0, 0, 100, 0};  // the four "@HtmlConvInfo" values
};

// What the run needs of its host: the save dialog, messages and the folders.
struct HtmlRunHost {
    QString programDir;  // holds "QvfHtml" with the support files
    QString workDir;     // holds the image work folder; empty: the user's cache folder
    // Where the page is written while it is drawn (HTMLOUTPUTINFO::szSpoolDir):
    // the folder it will be saved in when the host knows it.
    QString spoolDir;
    std::function<QString(const QString &name)> chooseSavePath;
    std::function<void(const QString &text)> showMessage;
    // Opens a saved page; unset: the desktop's default browser.
    std::function<void(const QString &path)> openPage;
};

// A run as the document gives it: every page of the run, the form's own
// "@HtmlConvInfo" values.
HTMLRUNINFO HtmlRunOf(const CShowCtrl &engine);

// Fills the output block of a run (resolution 0 becomes 100; the paper turned
// for landscape).
HTMLOUTPUTINFO MakeHtmlOutputInfo(const CShowCtrl &engine, const HTMLRUNINFO &run,
                                  const QString &documentName, const HtmlRunHost &host);

// 1 when the page was saved (and handed to the browser), else 0.
int OutputHtml(CShowCtrl &engine, CFDC *device, const HTMLRUNINFO &run,
               const QString &documentName, const HtmlRunHost &host);

// Opens a saved page with the desktop's default handler; no shell line.
void OpenInBrowser(const QString &path);

// The program's data folder: NORVALE_DATA_DIR, else <program>/../share/norvale,
// else the program's own folder.
QString DefaultProgramDataDir();
