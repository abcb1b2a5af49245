#pragma once
// The form-file reader: reads a .qvf form (plain Shift-JIS or packed) section
// by section into a form document. The engine's ReadFormFile makes one reader
// per call with a read context. The record parsers are public so that tests
// can feed them lines.

#include "engine/base/formgrammar.h"
#include "engine/model/formdocument.h"
#include "engine/model/printrecords.h"

#include <QString>
#include <QStringView>

#include <functional>

class CFont;
class CTextFile;
class CRaderGroup;
class FormDocument;

// What one read needs besides the document: where its coordinates move, where
// messages go, how fonts are measured, and what the engine does with the data
// settings once they are read. Every hook may be left empty.
struct FormReadContext {
    int offsetX = 0;   // added to x values read
    int offsetY = 0;   // subtracted from y values read
    // Shows a message of the reader (the engine's message path).
    std::function<void(const QString &text)> showMessage;
    // A font section starts: the measuring device is put into device units.
    std::function<void()> beginFonts;
    // How the fonts of the form are measured.
    FontMeasure fonts;
    // The distributor settings of the form were read (hands them to the distributor).
    std::function<void()> applyDataSettings;
    // Why the read failed, when it did.
    QString error;
    // The form may be shown in a design view: objects make their sample rows
    // as they are read. A host that only runs forms leaves them to be made
    // when something first looks at them.
    bool designSamples = true;
};

class CFormReader {
public:
    CFormReader(FormDocument &doc, FormReadContext &context);

    // Reads a form file (a local path, a path relative to the home path, or an
    // http(s) URL) into the cleared document; 1 when it held a counted section.
    int ReadFormFile(const QString &path, int quiet);

    // Record parsers: one trimmed record line into a cleared record. A value
    // they do not accept sets the engine's unsupported-content flag.
    void ReadDataStoreRecord(QStringView line, DATA_PRNT_DATA &record);
    void ReadPageRecord(QStringView line, PAGE_PRNT_DATA &record);
    void ReadLineRecord(QStringView line, LINE_PRNT_DATA &record);
    void ReadPolyLineRecord(QStringView line, POLYLINE_PRNT_DATA &record);
    void ReadBitmapRecord(QStringView line, BITMAP_PRNT_DATA &record);
    void ReadStaticRecord(QStringView line, STATIC_PRNT_DATA &record);
    void ReadTextRecord(QStringView line, STR_PRNT_DATA &record);
    void ReadBarcodeRecord(QStringView line, BARCODE_PRNT_DATA &record);
    void ReadStampRecord(QStringView line, STAMP_PRNT_DATA &record);
    void ReadLadderGroupRecord(QStringView line, CRaderGroup &group);
    // "@Font": false when the record is refused (its values are still given).
    bool ReadFontRecord(QStringView line, QString &face, double &size, int &italic, int &bold,
                        int &strikeOut, int &underline, int &points);
    // "@PaperSize".
    int ParseCellAttributes(QStringView line, QString &name, int &orientation, int &height,
                            int &width, COLORREF &colour, int &fillArea, int &firstPage,
                            int &foldCount, int &foldMargin, int &foldPitch, int &shrink,
                            int &templateShow);

    // ---- object sections: each reads its section's records into new objects
    // of the document; the object kinds' descriptors name them.
    void ReadDataStoreSection();
    void ReadPageSection();
    void ReadLineSection();
    void ReadPolyLineSection();
    void ReadBitmapSection();
    void ReadStaticSection();
    void ReadTextSection();
    void ReadBarcodeSection();
    void ReadStampSection();
    void ReadTyleMode();

    // ---- for kinds that read their own sections (engine/<kind>/)
    // The next line of the section, trimmed, comments skipped; false at its end.
    bool NextKindLine(QStringView &line) { return NextSectionLine(line); }
    // The form holds content this reader dropped or changed.
    void MarkUnsupported() { SetUnsupported(); }
    FormDocument &Document() { return m_doc; }
    const FormReadContext &Context() const { return m_context; }
    int ReadOffsetX() const { return m_context.offsetX; }
    int ReadOffsetY() const { return m_context.offsetY; }
    bool DesignSamples() const { return m_context.designSamples; }

private:
    // ---- lines
    // The next line of the file, or false at its end.
    bool ReadFormLine(QString &line);
    // Next line of a section that ends at an empty line: trimmed, comments
    // skipped; false at the empty line (consumed) or the end of the file.
    // The view is valid until the next line is read.
    bool NextSectionLine(QStringView &line);
    // The one value line of a one-line section: trimmed (possibly empty),
    // comments skipped; false at the end of the file.
    bool NextValueLine(QStringView &line);
    // Reads the lines of a section this reader does not take, up to its end.
    void SkipSection();
    void SetUnsupported();

    void ResetFormSettings();
    void DispatchSection(formfile::Section section);

    // ---- header, paper and layout sections
    void ReadEditorVersion();
    // "@EditUserVer": one value line, the form's editor user version number.
    void ReadEditUserVersion();
    void ReadLockSection();
    void ReadLockObjects();
    void ReadGroupSelectItems();
    void ReadPasswordSection();
    void ReadSelectLockPassword();
    void ReadPaperSize();
    void ReadPrintSize();
    void ReadSectionSize();
    void ReadTemplateFile();
    void ReadOemLogo();
    void ReadSheetType(int kind);
    void ReadStickerPrintCountColumn();
    void ReadLadderGroupSection();
    void ReadTableHeaderCr();
    void ReadTableCrSpool();
    // A one-value flag section; `emptyIsZero` for the readers that take even
    // an empty value line as 0.
    void ReadFlag(int &setting, bool emptyIsZero);
    void ReadPrintDevice();
    void ReadFontSection();


    // ---- data, image-list and output sections
    void ReadDistributeSection();
    void ReadAddedCsvList();
    void ReadDbSetSection();
    void ReadRearrangeCsv();
    void ReadBitmapList();
    void ReadExcelConvInfo();
    void ReadExcelOptionInfo();
    void ReadExcelProtectInfo();
    void ReadHtmlConvInfo();
    void ReadExcelTemplateCtrlForm();
    // "@CtrlForm": the control-form settings and the list of its forms.
    void ReadCtrlFormSection();

    template <class Record, class Add>
    void readRecords(void (CFormReader::*parse)(QStringView, Record &), const Record &defaults,
                     Add add);
    template <class Data>
    void readTextBoxPlace(int place, QStringView value, Data &record);
    template <class Object, class Record>
    void readObjectSection(void (CFormReader::*parse)(QStringView, Record &),
                           const Record &defaults);

    // Value helpers that apply the engine's read offsets and font table.
    int readX(QStringView value) const;
    // Places first to first + 3 of a record: the printing rectangle.
    bool readRectPlace(int place, int first, QStringView value, RECT &rect) const;
    int readY(QStringView value) const;
    FontRef fontFor(int number) const;
    QString formFolderJoin(const QString &path) const;

    void showMessage(const QString &text) const;

    FormDocument &m_doc;
    FormReadContext &m_context;
    CTextFile *m_file = nullptr;
    QString m_line;  // the line the section readers look at
    QString m_strPathAsGiven;
};

// Splits a display code into `m_nPageDisp` (mod 10) and `m_nTablePos` (/ 10).
void SplitDisplayCode(int code, std::int8_t &pageDisp, std::int8_t &tablePos);
// The text field's H attribute: digits * 10 + rounding mode.
void SplitDigitsAndRounding(int value, std::int8_t &digits, std::int8_t &roundMode);
// The text field's W attribute: line spacing * 1000 + character spacing.
void SplitSpacing(int value, std::int8_t &charSpace, std::int8_t &lineSpace);

// Resolves a form path against the document's home path; sets the header's
// from-URL flag and form folder. A malformed relative path under a web home is
// reported through `showMessage`.
void ResolveHomePath(FormDocument &doc, QString &resolved, const QString &path,
                     const std::function<void(const QString &)> &showMessage);
