#pragma once
// The browser sample pages: a fixed table of sample forms and the writer
// that turns one row into an HTML page (Shift-JIS) embedding the control.
// Each page opens its form from the folder's qvf/ subfolder, hands the
// control its data from Data/ and shows or prints the report.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

namespace pelvane {

struct SamplePage {
    const char *title;  // UTF-8
    const char *page;   // file name without ".html"
    const char *form;   // qvf/<form>.qvf
    const char *data;   // Data/<data>.csv
    const char *data2;  // second data file for setData2, or nullptr
    int print;          // argument of PrintReport
    bool codeBase;      // loads "TavrinX8_CodeBase.js"
    bool resize;        // resizes the window to 800 x 600
    bool direct;        // direct printing: shuts the host down, shows "printing.png"
};

// The 25 sample pages in the order they are written.
std::span<const SamplePage> SamplePages();

// `text` as the inside of a double-quoted JavaScript string that reads back
// exactly, once the page is decoded from Shift-JIS: backslash, quotation mark,
// control characters, U+2028/U+2029 and anything Shift-JIS cannot carry
// unchanged become escapes; "</" and "<!" are broken so that the text cannot
// end the script element or change how the HTML parser reads it.
QString JsStringBody(const QString &text);

// The page of `row` for pages in `folder` (an absolute path), encoded as
// Shift-JIS. The text always encodes: everything outside the fixed table is
// escaped by JsStringBody.
QByteArray SamplePageBytes(const SamplePage &row, const QString &folder);

// Writes "<folder>/<page>.html" through an atomic file; false with one line
// naming the file and the reason in *error.
bool WriteSamplePage(const SamplePage &row, const QString &folder, QString *error);

// Writes every page of the table; a page that fails does not stop the rest.
// Returns the one-line reasons of the pages that could not be written.
QStringList WriteSamplePages(const QString &folder);

} // namespace pelvane
