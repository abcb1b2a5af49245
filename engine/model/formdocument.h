#pragma once
// The form as its file states it: the settings of every form-file section in
// records named after their sections, the objects (owned here), the font
// table, and the form's own undo list. The engine (CShowCtrl) is the face over
// a document, the state of one output run and the designer's edit state; the
// form reader, the writer and the object-list CSV work on a document alone.

#include "engine/image/imagelist.h"
#include "engine/image/imageload.h"
#include "engine/model/designhost.h"
#include "engine/model/distsettings.h"
#include "engine/model/fontref.h"
#include "engine/model/formrecords.h"
#include "engine/model/ownedlist.h"
#include "engine/model/undo.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDataObj;
class CDrawObj;
class CFont;
class CTyleObject;
class FormObjectOwner;

// Identity and header of the form ("@EditorVer", "@EditUserVer", cloud marking).
struct FormHeader {
    static constexpr int kMaxVersionLength = 20;
    QString m_strFormPath;
    QString m_strHomePath;
    QString m_szFormFolder;
    QString m_szProductVersion;
    QString m_szFormVersion;         // from "@EditorVer", at most 20 characters
    QString m_szEditorVersion;       // this program's version, written to files
    int m_nEditUserVersion = 0;      // from "@EditUserVer"; 0 when the form has none
    int m_bFormLoaded = 0;
    int m_bCloudForm = 0;
    int m_bCloudAllowed = 0;
    int m_bReadOnlyForm = 0;
    int m_bFromUrl = 0;
    int m_bEncodeUrlQuery = 0;
    int m_nImageDirError = 0;
    int m_bUnsupportedContent = 0;
    // Set with the flag above while a form is read, but cleared only when the
    // next form is read or the form is cleared (the load-time version message
    // clears the other): the form holds content saving would drop.
    int m_bContentNotKept = 0;
};

// "@PaperSize", "@PrintSize" and the label shape.
struct PaperSettings {
    QString m_szPaperName = QStringLiteral("A4");
    std::int16_t m_nOrientation = 0;
    int m_nPaperHeight = 2970;
    int m_nPaperWidth = 2100;
    int m_bShrinkOnPrint = 0;
    COLORREF m_clrPaper = kColorNotSet;
    int m_nPaperFillArea = 0;
    int m_nFirstPageNumber = 1;
    int m_nTemplateShow = 0;
    int m_nFoldCount = 0;             // pages per sheet minus one
    std::int16_t m_nFoldMargin = 0;
    std::int16_t m_nFoldPitch = 0;
    std::int8_t m_nLabelShape = 0;
    std::int16_t m_nLabelCorner = 0;
    std::int16_t m_nLabelLeft = 0;
    std::int16_t m_nLabelTop = 0;
    int m_nLabelHeight = 0;
    int m_nLabelWidth = 0;
};

// The layout mode and its settings: sticker sheets, ladder areas and groups,
// cross tabulation.
struct LayoutSettings {
    std::uint8_t m_nSheetType = 0;    // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation
    std::int16_t m_nStickerCols = 0;
    std::int16_t m_nStickerRows = 0;
    int m_nStickerWidth = 0;          // 0.01 mm
    int m_nStickerHeight = 0;
    std::int16_t m_nStickerStartY = 0;
    std::int16_t m_nStickerStartX = 0;
    int m_nStickerOrder = 0;          // 1 column by column
    int m_nStickerCountColumn = 0;
    std::array<int, 9> m_nLadderValues{};  // 0.01 mm
    int m_bLadderStripe = 0;
    COLORREF m_clrLadderStripe = kColorNotSet;
    int m_bLadderStripeStart = 0;
    int m_bLadderT = 0;
    std::vector<std::unique_ptr<CRaderGroup>> m_ladderGroups;
    int m_nCrossWidth = 0;
    int m_nCrossSubWidth = 0;
    std::int8_t m_bTblHedCr = 0;
    std::int8_t m_bTblCrSpool = 0;
};

// "@FormLock", the locked objects and the passwords.
struct LockSettings {
    int m_bFormLock = 0;
    std::vector<CDrawObj *> m_lockedObjects;   // members of the object list
    QString m_strPrintPassword;
    QString m_strSelectLockPassword;
};

// The template (underlay) image and the logo.
struct UnderlaySettings {
    QString m_strTemplateFile;
    int m_bTemplateLoaded = 0;
    int m_bTemplateEnabled = 0;       // as the form file says, loaded or not
    imageload::DecodedImage m_templateImage;
    int m_nTemplateOffsetX = 0;
    int m_nTemplateOffsetY = 0;
    int m_nOemLogoMode = 0;
    QString m_strOemLogo;
};

// The one-value sections and the design grid.
struct FormOptions {
    SnapGrid m_snapGrid;              // "@SectionSize" when no view keeps it
    int m_bCsvOut = 0;
    int m_bSpoolSep = 0;
    int m_bPdfTemplate = 0;
    int m_bCache = 0;
    int m_nPrintPhase = 0;            // duplex mode
    int m_nPrintCopies = 0;
    QString m_strPrintDevice;
    int m_nPrintDefaultSource = 0;
    int m_bCsvTrim = 0;
    int m_bDbTrim = 0;
    int m_bDoubleQuote = 0;
    int m_nTextDataType = 0;
    int m_nSkipSpace = 0;
    int m_bDisableLockUpdate = 0;
    int m_bDrawLineNew = 0;
    int m_bLadderHeightError = 0;
    int m_bMacroRecursion = 0;
    int m_bMacroErrorReported = 0;
    int m_bZipBarcodeRectFit = 0;
    int m_nUpdateFontCharset = 0;
    int m_bFontSizeOriented = 0;
    std::uint8_t m_nLastFontCharset = SHIFTJIS_CHARSET;
    int m_bTileMode = 0;
};

// "@GroupSelectItem": up to 200 grouped selections with their move records.
struct GroupSelections {
    static constexpr int kLists = 200;
    std::array<std::vector<CDrawObj *>, kLists> m_groupSelect;
    std::array<GRPMOVEINFO, kLists> m_groupMoves{};
    int m_nGroupSelectCount = 0;
};

// "@Distribute", "@CSVADD", "@DBSet", "@REARRENGCSV" and the tag-data mode.
struct DataSettings {
    QString m_strDistHeader;
    QString m_strDistSetting;
    QString m_strDistText;
    QString m_strDistText2;
    std::array<int, 4> m_nDistBreak{-1, -1, -1, -1};
    std::array<int, 4> m_nDistSlide{-1, -1, -1, -1};
    std::array<int, 4> m_nDbBreak{-1, -1, -1, -1};
    std::array<int, 4> m_nDbSlide{-1, -1, -1, -1};
    int m_nDistSkipLines = 0;
    int m_bDistTitleRows = 0;
    int m_bDistTagData = 0;
    int m_nDistTagColumn = 0;
    int m_nDistValueColumn = 0;
    std::array<int, 18> m_nDistTriples{};
    int m_nDistMode = 0;
    std::array<int, 3> m_nDistModeValues{};
    std::array<int, 4> m_nDistModeBreaks{};
    int m_bDistTopForm = 0;
    int m_nAddCsvCount = 0;
    std::array<int, 5> m_nAddCsvS{999, 999, 999, 999, 999};
    std::array<std::uint8_t, 5> m_nAddCsvT{};
    QString m_strConnect;
    QString m_strSql;
    QString m_strWhere;
    std::vector<DBFIELD> m_dbFields;
    CDistributor m_distributor;       // the binding lists built from the settings above
    int m_bConnectInQva = 0;
    int m_bRearrangeCsv = 0;
    int m_bTagDataMode = 0;
};

// "@ExcelConvInfo", "@ExcelOptionInfo", "@HtmlConvInfo".
struct OutputSettings {
    // A form that never had its Excel settings stored has the record's
    // defaults (minimum cells 2 mm x 1 mm, scales 100 %, margins the
    // device's); reading the block clears them first.
    std::array<int, 12> m_excelConv{0, 0, 0, 20, 10, 100, 100, 0, 0, 0, 0, 0};
    std::array<double, 6> m_excelOptionValues{0, 0, -0.1, -0.1, -0.1, -0.1};
    std::array<QString, 9> m_excelOptionTexts;
    // What a form without "@HtmlConvInfo" has: output off, form image, 100 %,
    // SVG.
    static constexpr std::array<int, 4> kHtmlConvDefaults{0, 0, 100, 0};
    std::array<int, 4> m_htmlConv = kHtmlConvDefaults;
};

// "@CtrlForm" and "@ExcelTenplCtrlForm".
struct ControlFormSettings {
    QString m_strCtrlFormPath;
    int m_nCtrlFormType = 0;          // 0 none, 1 switch, 2 multi-page, 3 Excel template, 4 outside data
    int m_nFormColm = 0;
    int m_nShiftColm = -1;
    int m_nMultBreakColm = -1;
    int m_nMultBreakColm2 = 0;
    int m_nSkipData = 0;
    int m_nSerialPageFg = 0;
    int m_nMacroFg = 0;
    int m_nSpoolTyp = 0;
    int m_nCtrlFormArar = 0;
    QString m_strDefaultForm;
    int m_nExcelOutSetting = 0;
    int m_nCtrlFormOptions = 0;
    QString m_strExcelTmpName;
    QString m_strXslTmpOperatPath;
    QString m_strXslTmpSheetIdx;
    QString m_strExcelTemplateFormPath;
    std::vector<CTRLFORM> m_ctrlForms;
    std::int16_t m_nChartTableSelect = 0;
};

// "@BitmapList"; the decoded images belong to the image code.
struct ImageListSettings {
    static constexpr int kMaxImages = 10;
    int m_nImageCount = 0;
    QString m_strImageFolder;
    QString m_strImageFolder2;
    std::array<QString, kMaxImages> m_imageIds;
    std::array<QString, kMaxImages> m_imageFiles;
    int m_bImageFolderSwitch = 0;
    FormImages m_images;
};

// How fonts of a form are measured: by the installed fonts and the output
// device, which the form model cannot see. Either hook may be empty.
struct FontMeasure {
    // The character set the installed face offers (Shift-JIS when unknown).
    std::function<int(const QString &face)> charsetOf;
    // The internal leading of a font as the output device makes it (0 unknown).
    std::function<int(const CFont &font)> leadingOf;
};

// Every section a form file defines, each from its defaults. Open and New
// replace the whole of it (FormDocument::ResetForm), so that a section added
// later starts from its defaults too and nothing of one form reaches the next.
struct FormSections {
    FormHeader header;
    PaperSettings paper;
    LayoutSettings layout;
    LockSettings locks;
    UnderlaySettings underlay;
    FormOptions options;
    GroupSelections groups;
    DataSettings data;
    OutputSettings output;
    ControlFormSettings control;
    ImageListSettings imageList;
};

class FormDocument : public FormSections {
public:
    static constexpr int kMaxFonts = 256;

    FormDocument();
    ~FormDocument();
    FormDocument(const FormDocument &) = delete;
    FormDocument &operator=(const FormDocument &) = delete;

    // ---- fonts
    // Takes ownership of a made font and appends it; its number, or -1 when the
    // table is full (the font is then deleted).
    int AppendFont(CFont *font, int addedLeading = 0);
    // The place of a font in the table, -1 when it is not there.
    int FindFontIndex(const CFont *font) const;
    // The font a number from a file or a record names: -1 the default font, a
    // number outside the table null.
    CFont *FontAt(int index) const;
    // The same as the handle a record keeps.
    FontRef FontRefAt(int index) const;
    // The handle of a font of the table or the default font; null for another font.
    FontRef FontRefOf(const CFont *font) const;
    int FontCount() const { return int(m_fontTable.size()); }
    int FontLeading(int index) const;
    // The first font of the table, or the default font when the table is empty.
    CFont *PaletteFont() const;
    CFont *DefaultFont() const { return m_pDefaultFont.get(); }
    void DeleteFonts();
    // The height (0.1 mm) a font was made with; 0 for no font.
    static int FontHeightOf(const CFont *font);
    // Appends a font made from a "@Font" record; non-zero when it was made.
    int AddFont(const QString &face, double size, int italic, int bold, int strikeOut,
                int underline, int sizeInPoints, const FontMeasure &measure);

    // ---- paper, grouped selections, ladder groups
    void GetPaperSize(QString *name, std::int16_t *orientation, int *height, int *width) const;
    int CollectGroupBits(int start, int kind) const;
    // Appends the objects at the comma-separated 0-based places of a line to a
    // grouped-selection list; 1 when at least one was added.
    int AddGroupSelectItems(const QString &text, int listNumber);
    int AddGroupSelectLine(const QString &line, int groupNumber);
    void UpdateGroupSelectRects(int refresh);
    int LayoutLadderGroups();
    CRaderGroup *GetLadderGroup(int n) const;

    // ---- objects
    // The object at a 0-based place of the object list, or null.
    CDrawObj *ObjectAt(int index) const;
    // Deletes every object of the object, data-object and tile lists and
    // forgets the locks and groups that refer to them.
    void DeleteObjects();

    // ---- the whole form
    // Makes this the empty form that precedes every open and New: every
    // section from its defaults, no objects, no grouped selections, the font
    // table emptied unless `keepFonts`. The undo list is the engine's to
    // empty (its recorders hold values of the objects). What outlives a form
    // is the host's and this program's, named in ResetForm alone: the home
    // path forms are read under, whether images may come from the web, and
    // this program's version texts.
    void ResetForm(bool keepFonts);

    // ---- host links
    // The owner handed to the objects this document makes (the engine); may be null.
    FormObjectOwner *m_pOwner = nullptr;
    DesignHost *m_pView = nullptr;   // the designer view; null in the control
    OwnedList<CDrawObj> m_objects;          // drawing order, bottom first
    OwnedList<CDataObj> m_dataObjects;      // hidden data objects
    OwnedList<CTyleObject> m_tiles;
    CDrawObj *m_pTable = nullptr;               // also in m_objects
    // The table slot after `removed` leaves the form: another table the form
    // still holds (a form read with two table blocks keeps both), or none.
    void ForgetTable(const CDrawObj *removed);
    std::array<CDrawObj *, 2> m_pCrossTables{};  // 0 main, 1 sub; also in m_objects
    int m_bHasTable = 0;
    int m_nObjectCounter = 0;
    std::vector<std::shared_ptr<CFont>> m_fontTable;
    std::vector<int> m_fontLeading;             // internal leading added per font

    // ---- undo: every recorder of this form appends to this list only
    UndoHistory m_undoHistory;

private:
    std::shared_ptr<CFont> m_pDefaultFont;
};
