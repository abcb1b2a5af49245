// The form-file reader: the top-level loop and its section table, path
// resolution, the header, paper and layout-mode sections and "@Font".
// Object sections are in formreader_objects.cpp, the data, image-list and
// output sections in formreader_data.cpp.

#include "engine/model/formreader.h"

#include <QFileInfo>

#include "engine/model/objectkind.h"

#include "engine/image/imageload.h"
#include "engine/image/imagepath.h"
#include "engine/base/papertable.h"
#include "engine/base/printpassword.h"
#include "engine/base/textfile.h"
#include "engine/model/documentimages.h"
#include "engine/model/formdocument.h"
#include "platform/paths.h"

#include <QDebug>

#include <algorithm>

using namespace formfile;

namespace {

// The length counts UTF-16 units and is tested before anything is reset, so a path refused for its
// length leaves the document as it was.
constexpr int kMaxFormPathLength = 1024;

// Values of a line cut at every comma (the header sections have no quotes).
QList<QStringView> commaValues(QStringView line)
{
    // The pieces are views into the caller's line and die with it. An empty line gives one empty
    // value, not an empty list, so callers always see at least one place.
    return line.split(u',');
}

} // namespace

// A FormDocument cannot be copied, so the reader fills the caller's own document, which must
// outlive the reader.
CFormReader::CFormReader(FormDocument &doc, FormReadContext &context)
    : m_doc(doc), m_context(context)
{
}

// ------------------------------------------------------------------ lines

bool CFormReader::ReadFormLine(QString &line)
{
    // Lines are read whole, however long: a line longer than the fixed buffer
    // of its section is kept rather than lost.
    return m_file && m_file->ReadLine(line);
}

// Hands out the lines of a section one by one and uses up the empty line that ends it. Only an
// empty line or the end of the file stops it: a line that looks like a section name is handed out
// as content.
bool CFormReader::NextSectionLine(QStringView &line)
{
    while (ReadFormLine(m_line)) {
        const QStringView trimmed = trimLineEnd(m_line);
        const LineKind kind = classifyLine(trimmed);
        if (kind == LineKind::Comment)
            continue;
        if (kind == LineKind::Empty)
            return false;
        // The view points into m_line, which the next read overwrites. A caller that keeps the
        // text must copy it with toString first.
        line = trimmed;
        return true;
    }
    return false;
}

// For sections that hold one value line. Unlike NextSectionLine it hands out an empty line as a
// value and returns true, so each caller decides what empty means; false means the file ended.
// Further lines of the section are left for the top-level loop, which passes over whatever is not
// a section name.
bool CFormReader::NextValueLine(QStringView &line)
{
    while (ReadFormLine(m_line)) {
        const QStringView trimmed = trimLineEnd(m_line);
        if (classifyLine(trimmed) == LineKind::Comment)
            continue;
        line = trimmed;
        return true;
    }
    return false;
}

// Reads up to and including the closing empty line, so that nothing inside the skipped section can
// reach the top-level loop and be taken for a section name.
void CFormReader::SkipSection()
{
    QStringView line;
    while (NextSectionLine(line)) {
    }
}

// Marks the form without stopping the read: callers carry on with the next record or section, and
// ReadFormFile can still return success.
void CFormReader::SetUnsupported()
{
    m_doc.header.m_bUnsupportedContent = 1;
    m_doc.header.m_bContentNotKept = 1;
}

// ------------------------------------------------------------- top level

void CFormReader::ResetFormSettings()
{
    // Clears only what is listed. The locked objects and the ladder groups are not, and their
    // section readers append, while the form lock is only ever switched on; a document that still
    // holds another form would therefore mix the two unless it is emptied first.
    FormDocument &e = m_doc;
    e.header.m_bUnsupportedContent = 0;
    e.header.m_bContentNotKept = 0;
    e.header.m_nImageDirError = 0;
    e.header.m_bReadOnlyForm = 0;
    e.header.m_szFormVersion.clear();
    e.header.m_nEditUserVersion = 0;
    // ReadFormFile compares this mark with the file extension at the end. A 1 left from an earlier
    // cloud form would make the next ordinary form fail that test.
    e.header.m_bCloudForm = 0;
    e.imageList.m_nImageCount = 0;
    for (int i = 0; i < ImageListSettings::kMaxImages; ++i) {
        e.imageList.m_imageIds[size_t(i)].clear();
        e.imageList.m_imageFiles[size_t(i)].clear();
    }
    // 999 is the value DataSettings itself starts from, so a form without added CSV files looks
    // the same here as in a new document.
    e.data.m_nAddCsvS.fill(999);
    e.imageList.m_images.cache.ClearImageCache();

    // The settings the header and data sections reset before a form is read.
    e.locks.m_strPrintPassword.clear();
    e.locks.m_strSelectLockPassword.clear();
    e.underlay.m_nOemLogoMode = 0;
    e.underlay.m_strOemLogo.clear();
    e.layout.m_nStickerCountColumn = 0;
    e.options.m_bCsvOut = 0;
    e.options.m_bSpoolSep = 0;
    e.options.m_bPdfTemplate = 0;
    e.options.m_bCache = 0;
    e.options.m_nPrintPhase = 0;
    e.options.m_nPrintCopies = 0;
    e.options.m_strPrintDevice.clear();
    e.options.m_nPrintDefaultSource = 0;
    e.options.m_bCsvTrim = 0;
    e.options.m_bDbTrim = 0;
    e.options.m_bDoubleQuote = 0;
    e.options.m_nTextDataType = 0;
    e.options.m_nSkipSpace = 0;
    e.options.m_bDisableLockUpdate = 0;
    e.options.m_bDrawLineNew = 0;
    e.options.m_bLadderHeightError = 0;
    e.options.m_bMacroRecursion = 0;
    e.options.m_bZipBarcodeRectFit = 0;
    e.options.m_nUpdateFontCharset = 0;
    e.options.m_bFontSizeOriented = 0;
    e.data.m_bDistTagData = 0;
    e.data.m_nDistTagColumn = 0;
    e.data.m_nDistValueColumn = 0;
    // The defaults are not all zero: the third value is 100, so the array is copied from the
    // shared constant rather than filled.
    e.output.m_htmlConv = OutputSettings::kHtmlConvDefaults;
}

// Resets the per-form settings, resolves the path, opens the file and hands each known section to
// DispatchSection, whose readers pull their own lines from the same file. The result is 1 when at
// least one counted section was met, otherwise 0. A return of 0 after the reset leaves the
// document partly changed, so the caller must not go on using it as the form it held before.
int CFormReader::ReadFormFile(const QString &path, int quiet)
{
    FormDocument &e = m_doc;
    m_context.error.clear();
    if (path.size() > kMaxFormPathLength) {
        m_context.error = QStringLiteral("path longer than %1 characters")
                                   .arg(kMaxFormPathLength);
        return 0;
    }
    // Only the file name's extension tells a cloud form.
    const bool cloudPath = isCloudFormPath(path);
    ResetFormSettings();
    m_strPathAsGiven = path;

    // Has to come before the file is opened: it sets m_bFromUrl, which chooses the open option
    // below, and the form folder, against which section readers join relative names.
    QString resolved;
    ::ResolveHomePath(e, resolved, path, m_context.showMessage);

    CTextFile file;
    file.m_bEncodeQuery = e.header.m_bEncodeUrlQuery != 0;
    const int option = e.header.m_bFromUrl ? CTextFile::kOptionUrl + CTextFile::kCodeAutoForm
                                    : CTextFile::kCodeAutoForm;
    if (!file.Open(resolved, "r", option)) {
        m_context.error = file.lastError();
        // The cloud permission lasts for one attempt. It is dropped here and again after the loop,
        // so it must be granted anew before the next read.
        e.header.m_bCloudAllowed = 0;
        return 0;
    }
    // The member points at a local object, so it is valid only during the loop and is set back to
    // null below; with a null pointer ReadFormLine just reports no more lines.
    m_file = &file;
    if (file.m_bReadOnly)
        e.header.m_bReadOnlyForm = 1;

    int counted = 0;
    // The loop has its own buffer because the section readers overwrite m_line while they run.
    QString raw;
    while (ReadFormLine(raw)) {
        const QStringView line = trimLineEnd(raw);
        if (classifyLine(line) != LineKind::Section)
            continue;  // empty lines, comments and stray text at the top level
        const Section section = findSection(line);
        // Without the permission the read stops at this section: nothing after it is loaded, and
        // the result depends on the sections already met. With the permission the next test marks
        // the form as unsupported and the loop goes on.
        if (section == Section::QvfCloudMode && !e.header.m_bCloudAllowed)
            break;
        // The content of an unknown section is not skipped as a block. Its lines come back through
        // this loop one at a time and are dropped until the next line that looks like a section
        // name.
        if (section == Section::None || section == Section::QvfCloudMode) {
            SetUnsupported();
            continue;
        }
        // Set before the section is read, so it tells that the section was present, not that its
        // content was usable.
        if (isCountedSection(section))
            counted = 1;
        DispatchSection(section);
    }
    file.Close();
    m_file = nullptr;
    e.header.m_bCloudAllowed = 0;
    if (file.hasError()) {
        // A form that cannot be read whole is not read: drawing or saving its
        // first part would pass for the form.
        m_context.error = file.lastError();
        return 0;
    }

    // An error text already set while reading is more exact than this general one, so it is kept.
    if (!counted && m_context.error.isEmpty())
        m_context.error = QStringLiteral("no form sections in the file");
    // The quiet argument silences this message only; the two about the image directory below are
    // shown whatever its value.
    if (!counted && e.header.m_nImageDirError && !quiet)
        showMessage(resolved + QStringLiteral(" のファイルが有りません１"));
    if (e.header.m_nImageDirError == 1)
        showMessage(QStringLiteral("指定したネットワークディレクトリが有りません。"
                                     "[ホーム]→[イメージリスト編集]から正しいディレクトリ名を"
                                     "指定してください。"));
    else if (e.header.m_nImageDirError == 2)
        showMessage(QStringLiteral("イメージファイルのディレクトリが見つかりません。"
                                     "[ホーム]→[イメージリスト編集]から正しいディレクトリ名を"
                                     "指定してください。"));

    // Runs after the last section, so the hook sees the final data settings whatever order the
    // sections had in the file.
    if (m_context.applyDataSettings)
        m_context.applyDataSettings();

    // The extension and the marking section must agree in both directions. A cloud extension
    // without the marking gives true against false and is refused, and so is an ordinary extension
    // with it, even though every section was read by then.
    if (cloudPath != (e.header.m_bCloudForm != 0)) {
        showMessage(QStringLiteral("拡張子とクラウド対応の判定が違うファイルです。"));
        m_context.error = QStringLiteral("the extension and the cloud marking disagree");
        return 0;
    }
    return counted;
}

// The kind registry is asked before the switch, so a kind that registers a reader for a section
// takes it over entirely. Each reader must consume its own lines and leave the file where the
// top-level loop can look for the next section name.
void CFormReader::DispatchSection(Section section)
{
    // Object sections belong to their kinds.
    if (const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().FindSection(section);
        kind && kind->readSection) {
        kind->readSection(*this);
        return;
    }
    FormDocument &e = m_doc;
    switch (section) {
    // The presence of this section is the whole message; no value line is read.
    case Section::QvfCloudType: e.header.m_bCloudForm = 1; break;
    case Section::EditorVer: ReadEditorVersion(); break;
    case Section::EditUserVer: ReadEditUserVersion(); break;
    // The section refers to objects by their place in the object list, so it only finds objects
    // whose sections stood earlier in the file.
    case Section::LockObjects: ReadLockObjects(); break;
    case Section::Lock: ReadLockSection(); break;
    case Section::PaperSize: ReadPaperSize(); break;
    case Section::PrintSize: ReadPrintSize(); break;
    case Section::SectionSize: ReadSectionSize(); break;
    case Section::TemplateFile: ReadTemplateFile(); break;
    case Section::OemLogo: ReadOemLogo(); break;
    // With false, an empty value line leaves the setting as it is; the sections further down that
    // pass true treat an empty line as a value.
    case Section::CsvOutFg: ReadFlag(e.options.m_bCsvOut, false); break;
    case Section::SpoolSepFg: ReadFlag(e.options.m_bSpoolSep, false); break;
    case Section::PdfTemplate: ReadFlag(e.options.m_bPdfTemplate, false); break;
    case Section::CsvAdd: ReadAddedCsvList(); break;
    case Section::Distribute: ReadDistributeSection(); break;
    case Section::DbSet: ReadDbSetSection(); break;
    // The argument is the reader's own case number, not the stored mode: 0, 1 and 2 become sheet
    // types 1, 2 and 4.
    case Section::SeetType: ReadSheetType(0); break;
    case Section::LadderType: ReadSheetType(1); break;
    case Section::ClossType: ReadSheetType(2); break;
    case Section::LadderGroup: ReadLadderGroupSection(); break;
    case Section::TblHedCr: ReadTableHeaderCr(); break;
    case Section::TblCrSpool: ReadTableCrSpool(); break;
    case Section::UpDateFontFg: ReadFlag(e.options.m_nUpdateFontCharset, true); break;
    case Section::FontSizeOriented: ReadFlag(e.options.m_bFontSizeOriented, true); break;
    case Section::ZipBarCodeRectFit: ReadFlag(e.options.m_bZipBarcodeRectFit, true); break;
    case Section::Font: ReadFontSection(); break;
    case Section::CtrlForm: ReadCtrlFormSection(); break;
    case Section::Table:
    case Section::ClossTable:
    case Section::Grid:
    case Section::Graph:
    case Section::Line:
    case Section::PolyLine:
    case Section::Static:
    case Section::Text:
    case Section::Bitmap:
    case Section::Barcode:
    case Section::Page:
    case Section::DataStore:
    case Section::Stamp:
    case Section::TyleMode:
        // Object sections are read by their kinds; one whose kind this
        // program does not register (tables, cross tables, grids and charts
        // until their objects exist) is passed over and the form marked as
        // holding unsupported content.
        SetUnsupported();
        // Must follow the marking, since the content is lost from here on: nothing of the skipped
        // section is kept in the document.
        SkipSection();
        break;
    case Section::BitmapList: ReadBitmapList(); break;
    case Section::PWord: ReadPasswordSection(); break;
    case Section::SelectLockPassword: ReadSelectLockPassword(); break;
    case Section::ChashFg: ReadFlag(e.options.m_bCache, true); break;
    case Section::PrintPhace: ReadFlag(e.options.m_nPrintPhase, true); break;
    case Section::PrintCopies: ReadFlag(e.options.m_nPrintCopies, true); break;
    case Section::PrintDevice: ReadPrintDevice(); break;
    case Section::PrintDefaultSource: ReadFlag(e.options.m_nPrintDefaultSource, true); break;
    case Section::CsvTrim: ReadFlag(e.options.m_bCsvTrim, true); break;
    case Section::DbTrim: ReadFlag(e.options.m_bDbTrim, true); break;
    case Section::DoubleQut: ReadFlag(e.options.m_bDoubleQuote, true); break;
    case Section::TxDataType: ReadFlag(e.options.m_nTextDataType, true); break;
    case Section::SkipSace: ReadFlag(e.options.m_nSkipSpace, true); break;
    case Section::DisableLockUpdate: ReadFlag(e.options.m_bDisableLockUpdate, true); break;
    case Section::DrawLineNew: ReadFlag(e.options.m_bDrawLineNew, true); break;
    case Section::LaderHiErrFg: ReadFlag(e.options.m_bLadderHeightError, true); break;
    case Section::MacroRecurFG: ReadFlag(e.options.m_bMacroRecursion, true); break;
    case Section::ExcelTenplCtrlForm: ReadExcelTemplateCtrlForm(); break;
    case Section::SeelPrintCntColm: ReadStickerPrintCountColumn(); break;
    case Section::GroupSelectItem: ReadGroupSelectItems(); break;
    case Section::ExcelConvInfo: ReadExcelConvInfo(); break;
    case Section::ExcelOptionInfo: ReadExcelOptionInfo(); break;
    case Section::ExcelProtectInfo: ReadExcelProtectInfo(); break;
    case Section::HtmlConvInfo: ReadHtmlConvInfo(); break;
    case Section::RearrangeCsv: ReadRearrangeCsv(); break;
    // ReadFormFile deals with both of these before it dispatches, so they do nothing here.
    case Section::None:
    case Section::QvfCloudMode:
        break;
    }
}

// ------------------------------------------------------------- form paths

void ResolveHomePath(FormDocument &doc, QString &resolved, const QString &path,
                     const std::function<void(const QString &)> &showMessage)
{
    // Tries four cases in order: a web path, a path under a web home, a path that is not relative,
    // and a relative path with or without a local home. Each sets m_bFromUrl, so no value from an
    // earlier form survives. With the home "/forms", the path "sub/a.qvf" resolves to
    // "/forms/sub/a.qvf" and the form folder becomes "/forms/sub".
    const platform::PathKind kind = platform::classifyPath(path);
    if (platform::isHttpUrl(path)) {
        resolved = path;
        doc.header.m_bFromUrl = 1;
    } else if (platform::isHttpUrl(doc.header.m_strHomePath) && kind != platform::PathKind::WindowsOnly) {
        // Under a web home even "/x.qvf" is relative to the home.
        QString relative = path;
        // The join below adds a slash of its own, so a leading one is removed: "/x.qvf" becomes
        // "x.qvf".
        if (relative.startsWith(u'/'))
            relative.remove(0, 1);
        // A backslash does not separate folders in a web address. The user is told, but the path
        // is still joined unchanged and the read goes on.
        if (relative.contains(u'\\'))
            if (showMessage)
                showMessage(QStringLiteral("ホームパスと相対パスの設定が正しく有りません"));
        resolved = doc.header.m_strHomePath + u'/' + relative;
        doc.header.m_bFromUrl = 1;
    } else if (kind != platform::PathKind::Relative) {
        // Absolute here, or a drive letter or a network name that only the
        // file layer can tell is not reachable.
        resolved = path;
        doc.header.m_bFromUrl = 0;
    } else if (!doc.header.m_strHomePath.isEmpty()) {
        // Backslash and slash both separate folders here, so a relative path under a
        // local home needs no separator check.
        resolved = doc.header.m_strHomePath + u'/' + platform::toSlashes(path);
        doc.header.m_bFromUrl = 0;
    } else {
        // Without a home the path is opened exactly as given. Only the form folder, worked out
        // below, is made absolute.
        resolved = path;
        doc.header.m_bFromUrl = 0;
    }
    // A local form named relative to the current folder has its folder there:
    // what the form names beside it (its underlay, its images) is found
    // beside it, wherever the program later looks from.
    const QString located =
        !doc.header.m_bFromUrl && platform::classifyPath(resolved) == platform::PathKind::Relative
        ? QFileInfo(platform::toSlashes(resolved)).absoluteFilePath()
        : resolved;
    // A web address is cut at the last slash only. A local path is cut at whichever separator
    // comes last, so mixed separators still give the right folder.
    const qsizetype cut = doc.header.m_bFromUrl
        ? located.lastIndexOf(u'/')
        : std::max(located.lastIndexOf(u'/'), located.lastIndexOf(u'\\'));
    doc.header.m_szFormFolder = cut >= 0 ? located.first(cut) : QString();
}

// Makes a name in the form relative to the form's own folder. Empty and non-relative names pass
// through unchanged, and without a known folder the result stays relative, which ReadTemplateFile
// then declines to load.
QString CFormReader::formFolderJoin(const QString &path) const
{
    if (path.isEmpty())
        return path;
    if (platform::classifyPath(path) != platform::PathKind::Relative)
        return path;
    const QString &folder = m_doc.header.m_szFormFolder;
    if (folder.isEmpty())
        return platform::toSlashes(path);
    return folder + u'/' + platform::toSlashes(path);
}

// --------------------------------------------------------- header sections

void CFormReader::ReadEditorVersion()
{
    QStringView line;
    while (NextSectionLine(line)) {
        if (line.size() > FormHeader::kMaxVersionLength)
            return;  // a line too long for the version ends the section
        // Each accepted line replaces the one before, so the last one counts. A text of 20
        // characters is accepted; one of 21 ends the reading and leaves the previous value.
        m_doc.header.m_szFormVersion = line.toString();
    }
}

void CFormReader::ReadEditUserVersion()
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    const QStringView value = line.trimmed();
    // The value is a whole number; anything else (or a number out of range)
    // could not be written back as it was, so the form is marked instead of
    // losing it on the next save.
    bool whole = false;
    (void)value.toInt(&whole, 10);
    // "12" passes, while "1.5" and "99999999999" fail toInt and mark the form. An empty value is
    // not marked. In each case the number that parseInt makes of it is still stored below.
    if (!value.isEmpty() && !whole)
        SetUnsupported();
    m_doc.header.m_nEditUserVersion = parseInt(value);
}

void CFormReader::ReadLockSection()
{
    QStringView line;
    while (NextSectionLine(line)) {
        // Any non-zero line locks the form, and a later zero does not unlock it.
        if (parseInt(line) != 0)
            m_doc.locks.m_bFormLock = 1;
    }
}

void CFormReader::ReadLockObjects()
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    const auto &objects = m_doc.m_objects;
    for (QStringView value : commaValues(line)) {
        const int place = parseInt(value);
        // Places in the file count from 1, so 1 means objects[0]. Zero, negative numbers and
        // places past the objects read so far are ignored. The stored pointers do not own the
        // objects.
        if (place < 1 || place > int(objects.size()))
            continue;
        m_doc.locks.m_lockedObjects.push_back(objects[size_t(place - 1)]);
    }
}

void CFormReader::ReadGroupSelectItems()
{
    QStringView line;
    int group = 0;
    while (NextSectionLine(line)) {
        // The list number moves on only when a line was accepted, so refused lines leave no gap
        // between lists. Lines after the 200th accepted one are still read, to reach the end of
        // the section, but not stored.
        if (group < GroupSelections::kLists && m_doc.AddGroupSelectLine(line.toString(), group))
            ++group;
    }
    // The count is stored before the rectangles are updated, so the update finds the lists and
    // their number in agreement.
    m_doc.groups.m_nGroupSelectCount = group;
    m_doc.UpdateGroupSelectRects(0);
}

void CFormReader::ReadPasswordSection()
{
    QStringView line;
    if (NextValueLine(line))
        m_doc.locks.m_strPrintPassword = ReadStoredPassword(line.toString());
}

void CFormReader::ReadSelectLockPassword()
{
    QStringView line;
    // An empty line is ignored here, leaving the password cleared by ResetFormSettings; the print
    // password reader above hands even an empty line to ReadStoredPassword.
    if (NextValueLine(line) && !line.isEmpty())
        m_doc.locks.m_strSelectLockPassword = ReadStoredPassword(line.toString());
}

// Writes only the values the line contains, so the caller must fill every output with its default
// first. The first four places are fixed; from the fifth on, a leading letter names the value and
// the order is free. "A4,0,2970,2100,1,P3,T1:50:1000" gives shrink 1, first page 3, one fold,
// margin 50 and pitch 1000. The result is always 1.
int CFormReader::ParseCellAttributes(QStringView line, QString &name, int &orientation,
                                     int &height, int &width, COLORREF &colour, int &fillArea,
                                     int &firstPage, int &foldCount, int &foldMargin,
                                     int &foldPitch, int &shrink, int &templateShow)
{
    const QList<QStringView> values = commaValues(line);
    for (qsizetype place = 0; place < values.size(); ++place) {
        const QStringView v = values[place];
        // An empty value has no first character to read; the null letter matches no tag and sends
        // it to the switch by place.
        const QChar letter = v.isEmpty() ? QChar() : v[0];
        // The limit on the place keeps a paper name that begins with one of these letters from
        // being taken for a tagged value.
        if (place >= 4 && QStringView(u"CFMPT").contains(letter)) {
            const QStringView datum = v.sliced(1);
            switch (letter.unicode()) {
            case u'C': colour = parseColor(datum); break;
            case u'F': fillArea = parseInt(datum); break;
            case u'M': templateShow = parseInt(datum); break;
            case u'P': firstPage = parseInt(datum); break;
            case u'T': {
                // Counts on parseInt reading the leading number and stopping at the colon; the
                // same holds for the margin, which is followed by the pitch.
                foldCount = parseInt(datum);
                const qsizetype first = datum.indexOf(u':');
                const qsizetype second = first < 0 ? -1 : datum.indexOf(u':', first + 1);
                if (first >= 0)
                    foldMargin = parseInt(datum.sliced(first + 1));
                if (second >= 0)
                    foldPitch = parseInt(datum.sliced(second + 1));
                break;
            }
            default: break;
            }
            continue;
        }
        switch (place) {
        case 0: name = v.toString(); break;
        case 1: orientation = parseInt(v); break;
        case 2: height = parseInt(v); break;
        case 3: width = parseInt(v); break;
        case 4: shrink = parseInt(v); break;
        default: break;
        }
    }
    return 1;
}

void CFormReader::ReadPaperSize()
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    QString name;
    // These are the values for whatever the line leaves out. All of them are copied into the
    // document below, so a short line resets the remaining paper settings instead of keeping them.
    int orientation = 0, height = 0, width = 0, fillArea = 0, firstPage = 1;
    int foldCount = 0, foldMargin = 0, foldPitch = 0, shrink = 0, templateShow = 0;
    COLORREF colour = kColorNotSet;
    ParseCellAttributes(line, name, orientation, height, width, colour, fillArea, firstPage,
                        foldCount, foldMargin, foldPitch, shrink, templateShow);
    FormDocument &e = m_doc;
    // The stored size is the one this lookup returns for the name, with the width and height of
    // the line passed in as input.
    const PaperSize size = GetPaperSizeByName(name, width, height);
    e.paper.m_szPaperName = name;
    e.paper.m_nOrientation = std::int16_t(orientation);
    e.paper.m_nPaperWidth = size.width;
    e.paper.m_nPaperHeight = size.length;
    e.paper.m_bShrinkOnPrint = shrink;
    e.paper.m_clrPaper = colour;
    e.paper.m_nPaperFillArea = fillArea;
    e.paper.m_nFirstPageNumber = firstPage;
    e.paper.m_nTemplateShow = templateShow;
    e.paper.m_nFoldCount = foldCount;
    // Only a fold count without margin and pitch gets a computed pitch, from the paper size stored
    // just above. One fold on a width of 2100 gives (2100 - 100) / 2 = 1000; with a non-zero
    // orientation the height counts, so 2970 gives 1435. The count is above zero and widened
    // before 1 is added, so the divisor can neither be zero nor overflow.
    if (foldCount > 0 && foldMargin == 0 && foldPitch == 0) {
        const long long length = orientation ? e.paper.m_nPaperHeight : e.paper.m_nPaperWidth;
        foldPitch = int((length - 100) / (static_cast<long long>(foldCount) + 1));
    }
    e.paper.m_nFoldMargin = std::int16_t(foldMargin);
    e.paper.m_nFoldPitch = std::int16_t(foldPitch);
}

void CFormReader::ReadPrintSize()
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    FormDocument &e = m_doc;
    const QList<QStringView> values = commaValues(line);
    // Values go by place alone. A short line leaves the later label settings as they were, and
    // values after the sixth are ignored.
    for (qsizetype place = 0; place < values.size(); ++place) {
        const int v = parseInt(values[place]);
        switch (place) {
        case 0: e.paper.m_nLabelShape = std::int8_t(v); break;
        case 1: e.paper.m_nLabelCorner = std::int16_t(v); break;
        case 2: e.paper.m_nLabelLeft = std::int16_t(v); break;
        case 3: e.paper.m_nLabelTop = std::int16_t(v); break;
        case 4: e.paper.m_nLabelHeight = v; break;
        case 5: e.paper.m_nLabelWidth = v; break;
        default: break;
        }
    }
}

void CFormReader::ReadSectionSize()
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    const QList<QStringView> values = commaValues(line);
    // Missing places read as empty text, so a short line needs no further checks.
    auto value = [&](qsizetype i) { return i < values.size() ? values[i] : QStringView(); };
    SnapGrid grid;
    grid.pitchX = values.size() > 0 ? parseDouble(value(0)) : 5;
    // A line holding only "10" gives a horizontal pitch of 10 and keeps the vertical pitch at 5.
    grid.pitchY = values.size() > 1 ? parseDouble(value(1)) : 5;
    grid.unit = parseInt(value(2));
    grid.originX = parseDouble(value(3));
    grid.originY = parseDouble(value(4));
    m_doc.options.m_snapGrid = grid;
    // The document keeps the grid in any case; the view gets its own copy of the setting only when
    // a designer is attached.
    if (m_doc.m_pView)
        m_doc.m_pView->SetSnapGrid(grid);
}

void CFormReader::ReadTemplateFile()
{
    FormDocument &e = m_doc;
    QStringView line;
    int enabled = 0;
    bool found = false;
    // A usable line has the form of a quoted path followed by the enabled flag and two offsets.
    // Other lines are passed over, and of several usable ones the last sets the path and the flag.
    while (NextSectionLine(line)) {
        if (!line.startsWith(u'"'))
            continue;
        // Looks for the closing quote together with its comma, so the path may hold commas. In
        // "a,b.bmp",1,10,20 the pair is found at position 8, the path is a,b.bmp and the values
        // are 1, 10 and 20.
        const qsizetype pair = line.indexOf(QStringLiteral("\","), 1);
        if (pair < 0)
            continue;
        found = true;
        const QString path = line.sliced(1, pair - 1).toString();
        const QList<QStringView> values = commaValues(QStringView(line).sliced(pair + 2));
        enabled = values.size() > 0 ? parseInt(values[0]) : 0;
        if (values.size() > 1)
            e.underlay.m_nTemplateOffsetX = parseInt(values[1]);
        if (values.size() > 2)
            e.underlay.m_nTemplateOffsetY = parseInt(values[2]);
        e.underlay.m_strTemplateFile = formFolderJoin(path);
    }
    if (!found)
        return;
    e.underlay.m_bTemplateEnabled = enabled != 0 ? 1 : 0;
    e.underlay.m_bTemplateLoaded = 0;
    // Emptied before the load is tried, so that when any step below fails no earlier image remains
    // under the new file name.
    e.underlay.m_templateImage = {};
    // The image is also loaded for a disabled underlay when the paper settings ask for it to be
    // shown; that value comes from "@PaperSize" and counts only if that section was read earlier.
    // Web names and names still relative are not loaded here.
    if ((enabled || e.paper.m_nTemplateShow > 0) && !platform::isHttpUrl(e.underlay.m_strTemplateFile)
        && platform::classifyPath(e.underlay.m_strTemplateFile) == platform::PathKind::Absolute) {
        // The name comes from the form: it is confined as the image list's
        // names are, to the form's folder and its image folders by real path
        // (no climbing out, no links out, no pseudo files, devices or pipes).
        const imagepath::ImageFolders folders = TemplateFoldersOf(e);
        const imagepath::ResolvedImagePath resolved =
            imagepath::resolveImagePath(folders, e.underlay.m_strTemplateFile);
        QByteArray bytes;
        imageload::DecodedImage image;
        if (resolved.status == imagepath::ImagePathStatus::Local
            && imageload::readImageFile(resolved.path, &bytes) == imageload::ImageError::None) {
            const bool dib = e.underlay.m_strTemplateFile.contains(QStringLiteral(".BMP"))
                             || e.underlay.m_strTemplateFile.contains(QStringLiteral(".bmp"));
            const imageload::ImageError result = dib ? imageload::ReadDibFile(bytes, &image)
                                                     : imageload::ReadPictureImage(bytes, &image);
            // The loaded flag is set only together with an image that holds something, while the
            // enabled flag above keeps what the form said even when loading fails.
            if (result == imageload::ImageError::None && !image.isNull()) {
                e.underlay.m_templateImage = std::move(image);
                e.underlay.m_bTemplateLoaded = 1;
            }
        }
    }
}

void CFormReader::ReadOemLogo()
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    const qsizetype comma = line.indexOf(u',');
    // The whole line goes to parseInt, which counts on it stopping at the comma. "1,Top, left"
    // gives mode 1 and the text "Top, left".
    m_doc.underlay.m_nOemLogoMode = parseInt(line);
    // The text is the rest of the line, so that a logo text may hold commas.
    m_doc.underlay.m_strOemLogo = comma < 0 ? QString() : unescapeText(QStringView(line).sliced(comma + 1),
                                                                 LineBreaks::Marker);
}

// ----------------------------------------------------- layout-mode sections

void CFormReader::ReadSheetType(int kind)
{
    // Reads all three layout modes. The sheet type is set inside the loop, so a section without
    // lines changes nothing, and when a form has several of these sections the last one with a
    // line decides the mode.
    FormDocument &e = m_doc;
    QStringView line;
    while (NextSectionLine(line)) {
        const QList<QStringView> values = commaValues(line);
        if (kind == 0) {
            for (qsizetype place = 0; place < values.size() && place < 7; ++place) {
                const int v = parseInt(values[place]);
                switch (place) {
                case 0: e.layout.m_nStickerCols = std::int16_t(v); break;
                case 1: e.layout.m_nStickerRows = std::int16_t(v); break;
                case 2: e.layout.m_nStickerWidth = v; break;
                case 3: e.layout.m_nStickerHeight = v; break;
                case 4: e.layout.m_nStickerStartY = std::int16_t(v); break;
                case 5: e.layout.m_nStickerStartX = std::int16_t(v); break;
                case 6: e.layout.m_nStickerOrder = v; break;
                default: break;
                }
            }
            e.layout.m_nSheetType = 1;
        } else if (kind == 1) {
            for (qsizetype place = 0; place < values.size(); ++place) {
                const QStringView v = values[place];
                // The first nine values go by place; the later ones are recognised by their letter
                // and may come in any order or be absent.
                if (place < 9) {
                    e.layout.m_nLadderValues[size_t(place)] = parseInt(v);
                    continue;
                }
                // Every further value is tested: the writer may write all four.
                const QChar letter = v.isEmpty() ? QChar() : v[0];
                // An empty value gives the null letter and matches no case, so sliced(1) is only
                // reached when there is a character to remove.
                switch (letter.unicode()) {
                case u'B': e.layout.m_bLadderStripe = parseInt(v.sliced(1)); break;
                case u'C': e.layout.m_clrLadderStripe = parseColor(v.sliced(1)); break;
                case u'S': e.layout.m_bLadderStripeStart = parseInt(v.sliced(1)); break;
                case u'T': e.layout.m_bLadderT = parseInt(v.sliced(1)); break;
                default: break;
                }
            }
            e.layout.m_nSheetType = 2;
        } else {
            if (values.size() > 0) {
                e.layout.m_nCrossWidth = parseInt(values[0]);
                // A single value serves both widths: "3000" sets both to 3000, while "3000,1500"
                // replaces the second with 1500.
                e.layout.m_nCrossSubWidth = e.layout.m_nCrossWidth;
            }
            if (values.size() > 1)
                e.layout.m_nCrossSubWidth = parseInt(values[1]);
            e.layout.m_nSheetType = 4;
        }
    }
}

void CFormReader::ReadStickerPrintCountColumn()
{
    QStringView line;
    while (NextSectionLine(line))
        m_doc.layout.m_nStickerCountColumn = parseInt(line);
}

void CFormReader::ReadLadderGroupRecord(QStringView line, CRaderGroup &group)
{
    // The place advances only for values without a colon, so break tags may stand between the
    // numbers from the fourth value on. "500,300,1,:A,:B,1,0" gives header 500, footer 300, page
    // break 1, the tags A and B, then 1 for the header on each page and 0 for the footer first.
    const std::vector<RecordValue> values = splitRecord(line);
    int place = 0;
    int tags = 0;
    for (const RecordValue &v : values) {
        if (place >= 3 && v.text.startsWith(u':')) {
            if (tags < CRaderGroup::kMaxBreakTags)
                group.m_strBreakTags[size_t(tags++)] = v.text.sliced(1).toString();
            continue;
        }
        // The document has no field for a sixth plain value, so the form is marked and the rest of
        // the record is left unread.
        if (place >= 5) {
            SetUnsupported();
            break;
        }
        const int n = parseInt(v.text);
        switch (place) {
        case 0: group.m_nHeaderHeight = n; break;
        case 1: group.m_nFooterHeight = n; break;
        case 2: group.m_bPageBreak = n; break;
        case 3: group.m_bHeaderEachPage = n; break;
        case 4: group.m_bFooterFirst = n; break;
        default: break;
        }
        ++place;
    }
}

void CFormReader::ReadLadderGroupSection()
{
    QStringView line;
    while (NextSectionLine(line)) {
        // Each line makes a group, even one with few values, whose other fields then keep their
        // defaults. The document owns the groups in file order.
        auto group = std::make_unique<CRaderGroup>();
        ReadLadderGroupRecord(line, *group);
        m_doc.layout.m_ladderGroups.push_back(std::move(group));
    }
    // Called once, after the whole list is in place, rather than for each group.
    m_doc.LayoutLadderGroups();
}

void CFormReader::ReadTableHeaderCr()
{
    QStringView line;
    while (NextSectionLine(line))
        m_doc.layout.m_bTblHedCr = std::int8_t(parseInt(line));
}

void CFormReader::ReadTableCrSpool()
{
    QStringView line;
    while (NextSectionLine(line))
        m_doc.layout.m_bTblCrSpool = std::int8_t(parseInt(line));
}

// Reads a one-value section into any integer setting, so copies and duplex modes come through here
// as well as on/off flags. At the end of the file the setting is untouched; an empty line is
// parsed only when emptyIsZero is set.
void CFormReader::ReadFlag(int &setting, bool emptyIsZero)
{
    QStringView line;
    if (!NextValueLine(line))
        return;
    if (line.isEmpty() && !emptyIsZero)
        return;
    setting = parseInt(line);
}

void CFormReader::ReadPrintDevice()
{
    QStringView line;
    // The whole line is the device name, commas included, and an empty line clears it.
    if (NextValueLine(line))
        m_doc.options.m_strPrintDevice = line.toString();
}

// ------------------------------------------------------------------ fonts

bool CFormReader::ReadFontRecord(QStringView line, QString &face, double &size, int &italic,
                                 int &bold, int &strikeOut, int &underline, int &points)
{
    // Every output is reset first, so callers may pass uninitialised variables. "Arial",10.5,P,B
    // gives the face Arial, size 10.5 in points, and bold.
    face.clear();
    size = 0;
    italic = bold = strikeOut = underline = points = 0;
    const QList<QStringView> values = commaValues(line);
    bool accepted = true;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QStringView v = values[i];
        if (i == 0) {
            // Drops the first and last characters as the quotes without checking them; a value
            // shorter than two characters gives an empty face instead of a slice out of range.
            face = v.size() >= 2 ? v.sliced(1, v.size() - 2).toString() : QString();
            continue;
        }
        if (i == 1) {
            size = parseDouble(v);
            continue;
        }
        const QStringView t = v.trimmed();
        // Only the first character after trimming counts. An empty value, such as one left by a
        // trailing comma, gives 0, matches no letter and makes the record refused. The loop still
        // goes on to the end.
        const char16_t c = t.isEmpty() ? 0 : t[0].unicode();
        if (c == u'P')
            points = 1;
        else if (c == u'I' || c == u'i')
            italic = 1;
        else if (c == u'B' || c == u'b')
            bold = 1;
        else if (c == u'S' || c == u's')
            strikeOut = 1;
        else if (c == u'U' || c == u'u')
            underline = 1;
        else
            accepted = false;
    }
    return accepted;
}

void CFormReader::ReadFontSection()
{
    FormDocument &e = m_doc;
    // The hook runs before the first font is added, and even when the section turns out to have no
    // lines.
    if (m_context.beginFonts)
        m_context.beginFonts();
    e.options.m_nLastFontCharset = SHIFTJIS_CHARSET;
    QStringView line;
    while (NextSectionLine(line)) {
        QString face;
        double size = 0;
        int italic, bold, strikeOut, underline, points;
        if (!ReadFontRecord(line, face, size, italic, bold, strikeOut, underline, points)) {
            // A refused record makes no font: the fonts after it move up one
            // number, as stored forms were read by every earlier version.
            SetUnsupported();
            continue;
        }
        // Checked here so that a font beyond the table's limit marks the form; AddFont's return
        // value is not looked at below.
        if (e.FontCount() >= FormDocument::kMaxFonts) {
            SetUnsupported();
            continue;
        }
        e.AddFont(face, size, italic, bold, strikeOut, underline, points, m_context.fonts);
    }
    // This overrides a charset setting read earlier from its own section, while one that stands
    // after the fonts in the file replaces the 1 set here. A section without any font also ends up
    // here, since the charset was set to Shift-JIS above.
    if (e.options.m_nLastFontCharset == SHIFTJIS_CHARSET)
        e.options.m_nUpdateFontCharset = 1;
}

void CFormReader::showMessage(const QString &text) const
{
    // The hook may be empty, and calling an empty std::function throws, so without one the message
    // is simply dropped.
    if (m_context.showMessage)
        m_context.showMessage(text);
}
