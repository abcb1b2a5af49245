#pragma once
// NewFormRecord: what the new-form wizard hands to the loader that builds,
// saves and opens the form. The wizard fills it (pages write their layout
// defaults into it while it runs, the rest when it ends with Finish); the
// loader only reads it. Plain data, no widgets.
//
// Units: paper sizes in 0.1 mm; sticker and ladder values in 0.01 mm with y
// pointing up (heights and band boundaries negative).

#include "engine/edit/defaultfonts.h"
#include "engine/edit/newformlists.h"
#include "platform/wintypes.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct NewFormRecord {
    // The result of a property sheet's Finish button: the wizard ended with
    // Finish, or a page ended it early (special files).
    static constexpr int kFinished = 12325;

    // How the form is made: 1 copy of a ready layout, 2 blank form built from
    // the choices, 3 copy of a form of the "Template" folder, 4 special file.
    int creationMode = 2;
    int fileKind = 0;      // 0 form file, 1 special file
    int specialKind = 0;   // 0 switch form, 1 multi-page form, 2 Excel template
    QString fileName;      // with ".qvf"

    QString layoutName;    // ready layout ("T_SeikyuA4" ...), creation mode 1
    QString templateName;  // form of the "Template" folder, creation mode 3

    // Form type: 0 summary table, 1 single sheet (label sheets are handed
    // over as 1), 2 ladder, 4 cross tabulation.
    int formType = 0;
    QString paperName;
    // The two sides as the paper page gives them: height then width for
    // portrait, width then height for landscape.
    int paperSide1 = 0;
    int paperSide2 = 0;
    int orientation = 0;   // 0 portrait, 1 landscape

    // Cross tabulation (form type 4).
    int crossDataItemCount = 1;
    int crossFixedColumnCount = 1;
    int crossTitleRow = 1;   // 1-based
    int crossDetailRow = 2;  // 1-based
    int crossTotalColumn = -1;

    // The faces of the standard palette (the designer's start-up fonts).
    QStringList paletteFaces = defaultfonts::StandardFaces();

    // The test data file and what the wizard read of it.
    QString dataFilePath;
    int titleLineNumber = 1;   // 1-based, 0 when the file has no title line
    QStringList sampleLines;   // the title line and the first data line, as read
    bool tabSeparated = false;

    // Sticker sheet settings (single sheets and label sheets).
    bool stickerSet = false;
    int stickerColumns = 0;
    int stickerRows = 0;
    int stickerStartX = 0;
    int stickerStartY = 0;
    int stickerWidth = 0;
    int stickerHeight = 0;

    // Ladder form settings.
    bool ladderSet = false;
    int ladderPaperLeft = 0;
    int ladderPaperRight = 0;
    int ladderReportHeader = 0;
    int ladderDetail = 0;
    int ladderLowerData = 0;
    int ladderDetailLowerLimit = 0;
    int ladderFooter = 0;
    int ladderPage2Start = 0;
    // Cross tabulation: the first cross-tab boundary from the page's left
    // edge (0.1 mm).
    int crossBoundary = 0;

    // Objects the builder adds: a table (summary table) or a cross table.
    int tableRequest = 0;
    int crossTableRequest = 0;

    // The grouping page's result (single sheets and label sheets): copies of
    // its groups with their neighbour links, the areas in pixels at 96 dpi of
    // the page's layout picture, and the title.
    bool groupsSet = false;
    std::vector<GRPDATA> groups;
    std::vector<QRect> groupAreas;
    // The area page's result (summary tables and ladder forms): header,
    // detail rows 1 to 3 and footer.
    bool areasSet = false;
    std::array<std::vector<GRPCSVDATA>, 5> areaItems;
    int printDate = 0;
    int pageNumber = 0;
    int tableTitle = 0;
    int headerLabels = 0;
    int footerLabels = 0;
    // The title the grouping or the area page gives the form.
    QString layoutTitle;
    // The fill of the framed captions the layout makes (the designer's
    // wizard label colour; kColorNotSet: none).
    COLORREF labelColour = 0xE1E1E1;
};
