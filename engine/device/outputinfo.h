#pragma once
// Settings records of the file outputs, passed by value through the drawing
// device to the back ends. The device only copies them whole; their fields
// belong to the back ends (PDF, Excel, HTML), which add them as they are built.

#include <QString>

#include <cstdint>
#include <functional>

struct PDFOUTINFO {
    QString fileName;
};

struct EXCELOUTINFO {
    QString fileName;
};

// The HTML writer's settings: the form's four "@HtmlConvInfo" values and the
// page, as the HTML run fills them.
struct HTMLOUTPUTINFO {
    QString fileName;
    int nOutput = 0;           // output enabled for the form
    int nListType = 0;         // 0 form image, 1 list (page height fitted to the content)
    int nImageResolution = 0;  // percent; the run turns 0 into 100
    int nDrawMode = 0;         // 0 SVG, 1 canvas
    std::int16_t nPaperWidth = 0;   // 0.1 mm, already turned for landscape
    std::int16_t nPaperHeight = 0;
    std::int16_t nLandscape = 0;
    std::int16_t nPageCount = 0;
    QString szDocumentName{};
    QString szProgramDir{};  // the program's data folder
    QString szSupportDir{};  // szProgramDir + "/QvfHtml": base of the support-file links
    QString szWorkDir{};     // holds the image work folder "HtmlWork" (the user's cache folder)
    // The save dialog: given the document name, the chosen page path, or empty
    // when cancelled. Unset: saving is cancelled.
    std::function<QString(const QString &name)> chooseSavePath{};
    // Shows a message to the user; unset: messages go to the diagnostics log.
    std::function<void(const QString &text)> showMessage{};
};
using HTMLOUTINFO = HTMLOUTPUTINFO;
