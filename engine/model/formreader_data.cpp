// The data, image-list and output-settings sections of the form file, and
// the hand-over of the stored distributor texts to the distributor.

#include "engine/model/formreader.h"

#include "engine/image/imagepath.h"
#include "engine/base/textfile.h"
#include "engine/model/documentimages.h"
#include "engine/model/formdocument.h"
#include "platform/paths.h"

using namespace formfile;

namespace {

// Up to `count` comma-separated numbers of a text into `out`.
template <size_t N>
void readNumbers(QStringView text, std::array<int, N> &out, size_t count = N)
{
    // Slots past the last value keep what the caller put there, and surplus values are dropped.
    // The index is checked against `count` alone, so `count` must not exceed N.
    const QList<QStringView> values = text.split(u',');
    for (qsizetype i = 0; i < values.size() && size_t(i) < count; ++i)
        out[size_t(i)] = parseInt(values[i]);
}

// Field widths of the Excel option texts, terminator excluded: six header
// and footer texts, the sheet-lock password, two further texts.
constexpr int kExcelTextWidths[9] = {200, 200, 200, 200, 200, 200, 30, 1000, 1000};

} // namespace

// ---------------------------------------------------------- distributor

void CFormReader::ReadDistributeSection()
{
    FormDocument &e = m_doc;
    // Filled before any line is read, so that slots the B and N lines do not reach stay -1: "B3,5"
    // gives 3, 5, -1 and so on.
    e.data.m_nDistBreak.fill(-1);
    e.data.m_nDistSlide.fill(-1);
    QStringView line;
    bool header = true;
    while (NextSectionLine(line)) {
        // The first line is the header text whatever letter it starts with; the letter codes count
        // from the second line on. An empty line would end the section, so a lone comma stands for
        // "no header" and leaves the text untouched.
        if (header) {
            header = false;
            if (line != u",") {
                e.data.m_strDistHeader = line.toString();
                // One header line holds several text lines: "a,b" becomes a, a line break, then b.
                e.data.m_strDistHeader.replace(u',', QStringLiteral("\r\n"));
            }
            continue;
        }
        // Slicing and reading line[0] need at least one character. NextSectionLine guarantees it,
        // as it returns false at an empty line.
        const QStringView value = QStringView(line).sliced(1);
        switch (line[0].unicode()) {
        case u'A': e.data.m_nDistValueColumn = parseInt(value); break;
        case u'B': readNumbers(value, e.data.m_nDistBreak); break;
        case u'D': e.data.m_bDistTagData = 1; break;
        // E and M lines fill the same value array and differ in the mode they set. If both occur,
        // the later one sets the mode and overwrites only as many values as it has.
        case u'E':
            e.data.m_nDistMode = 2;
            readNumbers(value, e.data.m_nDistModeValues);
            break;
        case u'H':
            // Without a colon the line is ignored and the earlier setting stays.
            if (line.contains(u':')) {
                e.data.m_strDistSetting = value.toString();
                e.data.m_strDistSetting.replace(u',', QStringLiteral("\r\n"));
            }
            break;
        case u'M': {
            e.data.m_nDistMode = 1;
            readNumbers(value, e.data.m_nDistModeValues);
            // From the fourth value on, entries marked "B:" are gathered as break numbers:
            // "M1,2,3,B:4,B:7" gives breaks 4 and 7. `next` moves only on such entries, so others
            // between them leave no gap, and entries beyond the array are dropped.
            size_t next = 0;
            const QList<QStringView> values = value.split(u',');
            for (qsizetype i = 3; i < values.size(); ++i) {
                if (values[i].startsWith(u"B:") && next < e.data.m_nDistModeBreaks.size())
                    e.data.m_nDistModeBreaks[next++] = parseInt(values[i].sliced(2));
            }
            break;
        }
        case u'N': readNumbers(value, e.data.m_nDistSlide); break;
        case u'P':
            // Both texts start out equal; the second is a copy of the unescaped first.
            e.data.m_strDistText = unescapeText(value, LineBreaks::Marker);
            e.data.m_strDistText2 = e.data.m_strDistText;
            break;
        case u'R': readNumbers(value, e.data.m_nDistTriples); break;
        case u'S': e.data.m_nDistSkipLines = parseInt(value); break;
        case u'T': e.data.m_nDistTagColumn = parseInt(value); break;
        case u'Y': e.data.m_bDistTitleRows = parseInt(value); break;
        case u'Z': e.data.m_bDistTopForm = parseInt(value); break;
        default: break;
        }
    }
}

// ------------------------------------------------------ added CSV files

void CFormReader::ReadAddedCsvList()
{
    FormDocument &e = m_doc;
    QStringView line;
    if (!NextValueLine(line))
        return;
    if (line.startsWith(u'C'))
        e.data.m_nAddCsvCount = parseInt(QStringView(line).sliced(1));
    // Five files at the most: further pairs are not kept.
    int filled = -1;
    // Walks from comma to comma and looks at the letter behind each. An S value opens the next
    // file, a T value belongs to the file opened last: "C2,S1,T3,S4" gives count 2, file 0 with S
    // 1 and T 3, file 1 with S 4. The text passed on runs to the end of the line, so this counts
    // on parseInt stopping at the next comma.
    for (qsizetype i = line.indexOf(u','); i >= 0; i = line.indexOf(u',', i + 1)) {
        const QStringView rest = QStringView(line).sliced(i + 1);
        if (rest.startsWith(u'S')) {
            // Once the array is full, `filled` is moved past its end, so that the T value of a
            // dropped file fails the range test below instead of overwriting that of the last kept
            // file. A T before the first S fails it too, as `filled` is still -1.
            if (filled + 1 < int(e.data.m_nAddCsvS.size()))
                e.data.m_nAddCsvS[size_t(++filled)] = parseInt(rest.sliced(1));
            else
                filled = int(e.data.m_nAddCsvS.size());
        } else if (rest.startsWith(u'T') && filled >= 0 && filled < int(e.data.m_nAddCsvT.size())) {
            // Stored in eight bits, so a value above 255 keeps only its low byte.
            e.data.m_nAddCsvT[size_t(filled)] = std::uint8_t(parseInt(rest.sliced(1)));
        }
    }
}

// ----------------------------------------------------------- database

void CFormReader::ReadDbSetSection()
{
    FormDocument &e = m_doc;
    QStringView line;
    bool connectRead = false;
    while (NextSectionLine(line)) {
        const QStringView v = line;
        // The prefixes are tested first because any line matching none of them is taken as a
        // field, even one that looks like an unknown keyword.
        if (v.startsWith(u"Connect:")) {
            e.data.m_strConnect = unescapeText(v.sliced(8), LineBreaks::Marker);
            connectRead = true;
        } else if (v.startsWith(u"sql:")) {
            e.data.m_strSql = unescapeText(v.sliced(4), LineBreaks::Marker);
        } else if (v.startsWith(u"where:")) {
            e.data.m_strWhere = unescapeText(v.sliced(6), LineBreaks::Marker);
        } else if (v.startsWith(u"Break:B")) {
            readNumbers(v.sliced(7), e.data.m_nDbBreak);
        } else if (v.startsWith(u"Break:N")) {
            readNumbers(v.sliced(7), e.data.m_nDbSlide);
        } else {
            // The name comes first, then its tags: "ID,a,b" gives field ID with tags a and b. Tags
            // past kMaxDbFieldTags are dropped. A split always yields at least one part, so
            // parts[0] exists.
            const QList<QStringView> parts = v.split(u',');
            DBFIELD field;
            field.m_strName = parts[0].toString();
            for (qsizetype i = 1; i < parts.size() && field.m_tags.size() < kMaxDbFieldTags; ++i)
                field.m_tags.append(parts[i].toString());
            e.data.m_dbFields.push_back(std::move(field));
        }
    }
    // The companion file is consulted only when the section names fields but has no Connect line;
    // even an empty "Connect:" counts as one and keeps the file from being read.
    if (connectRead || e.data.m_dbFields.empty())
        return;
    // The connection string kept beside the form, found whatever its case.
    const QString companion = findCompanionFile(e.header.m_bFromUrl ? QString() : m_strPathAsGiven);
    if (companion.isEmpty())
        return;
    CTextFile file;
    // A companion that cannot be opened is passed over without a message, and the connection
    // string stays as it was.
    if (!file.Open(companion, "r", CTextFile::kCodeShiftJis))
        return;
    QString first;
    if (file.ReadLine(first)) {
        const QStringView text = trimLineEnd(first);
        if (text.startsWith(u"Connect:")) {
            // Taken as written, whereas the Connect line of the section itself is unescaped. The
            // flag set next records that the string came from the companion, not from the form.
            e.data.m_strConnect = text.sliced(8).toString();
            e.data.m_bConnectInQva = 1;
        }
    }
    file.Close();
}

void CFormReader::ReadRearrangeCsv()
{
    QStringView line;
    // The line is consumed either way; without the "R:" prefix the setting keeps its value.
    if (NextValueLine(line) && line.startsWith(u"R:"))
        m_doc.data.m_bRearrangeCsv = parseInt(QStringView(line).sliced(2));
}

// ----------------------------------------------------------- image list

void CFormReader::ReadBitmapList()
{
    FormDocument &e = m_doc;
    QStringView line;
    // The first line names the folders, the following ones the images. With an empty section
    // everything below is skipped, so the image list settings stay as they were.
    if (!NextSectionLine(line))
        return;
    const std::vector<RecordValue> folders = splitRecord(line);
    const QString folder = folders.empty() ? QString() : valueText(folders[0], LineBreaks::Plain);
    // An empty folder name means the form's own folder. The second folder is stored as given,
    // without being joined to the form's folder.
    e.imageList.m_strImageFolder = folder.isEmpty() ? e.header.m_szFormFolder : formFolderJoin(folder);
    if (folders.size() > 1)
        e.imageList.m_strImageFolder2 = valueText(folders[1], LineBreaks::Plain);
    // A host whose forms may name no local file (an untrusted page's) does
    // not even look for a local folder: whether it exists is the host's
    // business. The list's names are then refused one by one, unread.
    const bool looked = !platform::isHttpUrl(e.imageList.m_strImageFolder)
        && e.imageList.m_images.allowLocalNames;
    // A folder that was not looked at counts as no error, so LoadImageList below still runs for
    // it.
    e.header.m_nImageDirError = looked ? imagepath::CheckImageDirectory(e.imageList.m_strImageFolder)
                                       : 0;

    // The list is read even when its folder cannot be reached now, so that
    // saving the form keeps it.
    int count = 0;
    while (NextSectionLine(line)) {
        // Skips the line rather than leaving the loop, because the rest of the section must still
        // be consumed before the next one is read.
        if (count >= ImageListSettings::kMaxImages)
            continue;  // lines after the tenth image are ignored
        const std::vector<RecordValue> values = splitRecord(line);
        // A missing id or file name is stored as an empty string, so that both arrays stay in step
        // and share one index per image.
        e.imageList.m_imageIds[size_t(count)] = values.size() > 0 ? valueText(values[0], LineBreaks::Plain)
                                                        : QString();
        e.imageList.m_imageFiles[size_t(count)] = values.size() > 1 ? valueText(values[1], LineBreaks::Plain)
                                                          : QString();
        ++count;
    }
    // Set before the loading, which gets nothing but the document and so needs the names and the
    // count in place.
    e.imageList.m_nImageCount = count;
    if (!e.header.m_nImageDirError)
        LoadImageList(e);
}

// ------------------------------------------------------ output settings

void CFormReader::ReadExcelConvInfo()
{
    FormDocument &e = m_doc;
    QStringView line;
    // The value line is read before the type is tested, so it is consumed even when it is not
    // used. Once a control-form section has set a type, the output settings are left alone.
    if (!NextValueLine(line) || e.control.m_nCtrlFormType != 0)
        return;
    // The option values and texts are cleared here too. ReadExcelOptionInfo and
    // ReadExcelProtectInfo fill the same arrays, so what they read survives only if their sections
    // come after this one.
    e.output.m_excelConv.fill(0);
    e.output.m_excelOptionValues = {0, 0, -0.1, -0.1, -0.1, -0.1};
    for (QString &text : e.output.m_excelOptionTexts)
        text.clear();
    const QList<QStringView> values = QStringView(line).split(u',');
    for (qsizetype i = 0; i < values.size() && i < qsizetype(e.output.m_excelConv.size()); ++i) {
        e.output.m_excelConv[size_t(i)] = parseInt(values[i]);
        // A non-zero eighth value also switches on the eleventh. As values are stored in order, a
        // line long enough to hold an eleventh value of its own replaces this 1.
        if (i == 7 && e.output.m_excelConv[7] != 0)
            e.output.m_excelConv[10] = 1;
    }
}

void CFormReader::ReadExcelOptionInfo()
{
    FormDocument &e = m_doc;
    QStringView line;
    if (!NextValueLine(line))
        return;
    // Values keep their leading blanks; a text the writer had to quote (it
    // held a comma) is unquoted.
    const std::vector<RecordValue> values = splitRecord(line, false);
    // Six numbers are followed by nine texts, so value i goes to text i - 6 and is cut to the
    // width at that index: value 12 is the sheet-lock password, kept to 30 characters.
    for (size_t i = 0; i < values.size() && i < 15; ++i) {
        if (i < 6) {
            e.output.m_excelOptionValues[i] = parseDouble(values[i].text);
            continue;
        }
        e.output.m_excelOptionTexts[i - 6] =
            valueText(values[i], LineBreaks::Marker).left(kExcelTextWidths[i - 6]);
    }
}

void CFormReader::ReadExcelProtectInfo()
{
    FormDocument &e = m_doc;
    QStringView line;
    if (!NextValueLine(line))
        return;
    // These two texts share their slots with values 12 and 13 of ReadExcelOptionInfo, so whichever
    // section is read later wins.
    const std::vector<RecordValue> values = splitRecord(line, false);
    if (values.size() > 0)
        e.output.m_excelOptionTexts[6] = valueText(values[0], LineBreaks::Marker).left(kExcelTextWidths[6]);
    if (values.size() > 1)
        e.output.m_excelOptionTexts[7] = valueText(values[1], LineBreaks::Marker).left(kExcelTextWidths[7]);
}

void CFormReader::ReadHtmlConvInfo()
{
    // The defaults go in first, so a missing line or a short one leaves them in the places it does
    // not reach.
    m_doc.output.m_htmlConv = OutputSettings::kHtmlConvDefaults;
    QStringView line;
    if (NextValueLine(line))
        readNumbers(QStringView(line), m_doc.output.m_htmlConv);
}

void CFormReader::ReadCtrlFormSection()
{
    FormDocument &e = m_doc;
    ControlFormSettings &c = e.control;
    // Column numbers count from 1 in the file and from 0 here: "$FormColm,3" is stored as 2. The
    // -1 therefore marks a column that was not given.
    c.m_nShiftColm = -1;
    c.m_nMultBreakColm = -1;
    c.m_nMultBreakColm2 = 0;
    c.m_nCtrlFormOptions = 0;
    // `type` is only a candidate, 1 unless a line names another. It reaches the settings after the
    // loop, and only if `accepted` shows that at least one line was taken.
    int type = 1;
    int accepted = 0;
    bool listing = false;
    // The number after the first comma; false when the line has no comma.
    const auto valueAfterComma = [](QStringView text, int *value) {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0)
            return false;
        *value = parseInt(text.sliced(comma + 1));
        return true;
    };
    QStringView line;
    while (NextSectionLine(line)) {
        // Lines hold at most 499 characters.
        line = line.left(499);
        int n = 0;
        if (line.startsWith(u"$CtrlFormType")) {
            if (!valueAfterComma(line, &n))
                continue;
            type = n;
            const QString name = m_strPathAsGiven.section(u'\\', -1);
            // Types 1 and 2 count as accepted by themselves. Any other type, 4 included, takes
            // effect only if some further line of the section is accepted.
            if (n == 1 || n == 2
                || (n == 4 && name.startsWith(QStringLiteral("タヴリンAIフォーム"))))
                c.m_strCtrlFormPath = m_strPathAsGiven;
            if (n == 1 || n == 2)
                ++accepted;
        } else if (line.startsWith(u"$FormColm")) {
            if (valueAfterComma(line, &n)) {
                c.m_nFormColm = n - 1;
                ++accepted;
            }
        } else if (line.startsWith(u"$MultBreakColm")) {
            const QList<QStringView> parts = line.split(u',');
            if (parts.size() >= 2) {
                // Only the first number is shifted to count from 0; the optional second is kept as
                // read: "$MultBreakColm,4,2" gives 3 and 2.
                c.m_nMultBreakColm = parseInt(parts[1]) - 1;
                if (parts.size() >= 3)
                    c.m_nMultBreakColm2 = parseInt(parts[2]);
                ++accepted;
            }
        } else if (line.startsWith(u"$ShiftColm")) {
            if (valueAfterComma(line, &n)) {
                c.m_nShiftColm = n - 1;
                ++accepted;
            }
        } else if (line.startsWith(u"$SkipData")) {
            c.m_nSkipData = 1;
            ++accepted;
        } else if (line.startsWith(u"$SerialPageFg")) {
            if (valueAfterComma(line, &n)) {
                c.m_nSerialPageFg = n;
                ++accepted;
            }
        } else if (line.startsWith(u"$MacroFg")) {
            c.m_nMacroFg = 1;
            ++accepted;
        } else if (line.startsWith(u"$SpoolTyp")) {
            if (valueAfterComma(line, &n)) {
                c.m_nSpoolTyp = n;
                ++accepted;
            }
        } else if (line.startsWith(u"$CtrlFormArar")) {
            if (valueAfterComma(line, &n)) {
                c.m_nCtrlFormArar = n;
                ++accepted;
            }
        } else if (line.startsWith(u"$DefaultForm")) {
            const qsizetype comma = line.indexOf(u',');
            if (comma >= 0) {
                QStringView rest = line.sliced(comma + 1);
                while (!rest.isEmpty() && rest[0] == u' ')
                    rest = rest.sliced(1);
                c.m_strDefaultForm = rest.toString();
                ++accepted;
            }
        } else if (line.startsWith(u"$FormList")) {
            // From here on, lines matching no keyword are list entries; before it they are
            // ignored. The keywords are tested first, so they still work after the list has begun.
            // This line alone does not count as accepted.
            listing = true;
        } else if (listing) {
            const qsizetype comma = line.indexOf(u',');
            if (comma < 0) {
                // An entry without a comma ends the section as it stands.
                SkipSection();
                // Leaves without the steps after the loop: neither the control-form type nor the
                // A4 paper is set, while entries already added stay in the list.
                return;
            }
            // "10,a.qvf,2" gives data "10", file "a.qvf" and kind 2. Without a second comma the
            // file name runs to the end of the line and the kind is -1.
            const qsizetype second = line.indexOf(u',', comma + 1);
            CTRLFORM entry;
            entry.data = line.left(comma).toString();
            entry.formFile = (second < 0 ? line.sliced(comma + 1)
                                         : line.sliced(comma + 1, second - comma - 1))
                                 .toString();
            entry.kind = second < 0 ? -1 : parseInt(line.sliced(second + 1));
            c.m_ctrlForms.push_back(std::move(entry));
            ++accepted;
        }
    }
    if (accepted > 0) {
        c.m_nCtrlFormType = type;
        // Copies the first Excel conversion value as it stands now, so ReadExcelConvInfo has to
        // run earlier to have an effect. Run later, it finds a non-zero type and changes nothing.
        c.m_nExcelOutSetting = e.output.m_excelConv[0];
    }
    // A control form has no paper of its own.
    e.paper.m_szPaperName = QStringLiteral("A4");
    // A4 in tenths of a millimetre: 210 by 297 mm. This is set even when no line was accepted.
    e.paper.m_nPaperWidth = 2100;
    e.paper.m_nPaperHeight = 2970;
    e.paper.m_nOrientation = 0;
}

void CFormReader::ReadExcelTemplateCtrlForm()
{
    FormDocument &e = m_doc;
    QStringView line;
    bool any = false;
    // Gives the text behind the first comma without its leading blanks, or an empty text when
    // there is no comma. The callers count the line as found in both cases.
    auto textAfterComma = [](QStringView text) {
        const qsizetype comma = text.indexOf(u',');
        QStringView rest = comma < 0 ? QStringView() : text.sliced(comma + 1);
        while (!rest.isEmpty() && rest[0] == u' ')
            rest = rest.sliced(1);
        return unescapeText(rest, LineBreaks::Marker);
    };
    while (NextSectionLine(line)) {
        if (line.startsWith(u"$SkipData")) {
            e.control.m_nSkipData = 1;
            any = true;
        } else if (line.startsWith(u"$m_ExcelTmpName")) {
            e.control.m_strExcelTmpName = textAfterComma(line);
            // The form's own path is kept along with the template name, as ReadCtrlFormSection
            // does for its types in another field.
            e.control.m_strExcelTemplateFormPath = m_strPathAsGiven;
            any = true;
        } else if (line.startsWith(u"$XslTmpOperatPath")) {
            e.control.m_strXslTmpOperatPath = textAfterComma(line);
            any = true;
        } else if (line.startsWith(u"$XslTmpSheetIdx")) {
            e.control.m_strXslTmpSheetIdx = textAfterComma(line);
            any = true;
        }
    }
    // One known line is enough to make the form type 3, replacing a type set earlier by
    // ReadCtrlFormSection. The paper is left as it is, and the Excel value is again the one read
    // so far.
    if (any) {
        e.control.m_nCtrlFormType = 3;
        e.control.m_nExcelOutSetting = e.output.m_excelConv[0];
    }
}
