/*
 * Collects what the mapping dialogs need from an open form and turns column numbers into text and
 * back. FromDocument copies the objects, the table titles and the test data path, so later edits
 * of the document do not show in them; tagUsed alone keeps asking the live document.
 * ReadTestDataTitles then takes the column titles from the test file, decoding line by line until
 * one is usable. ColumnsText and ParseColumnsText convert between 0-based columns and the 1-based
 * numbers shown.
 */
#include "ui/data/mappingform.h"

#include "engine/chart/graphobj.h"
#include "engine/data/csvsplit.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/sheettags.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "platform/codepage.h"
#include "ui/common/messageasker.h"

#include <QFile>
#include <QFileInfo>

namespace mapping {

namespace {

const QString kCaption = QStringLiteral("KQEditor");
// Enough for a title row of 4000 long titles; the rest of the file is not read.
constexpr qint64 kMaxTitleBytes = 16 * 1024 * 1024;

// Any code but 1 to 3 means automatic: UTF-8 is tried first and Shift-JIS taken if that fails. The
// choice is made anew for each line.
QString decodeLine(const QByteArray &bytes, int textCode)
{
    using platform::TextCode;
    switch (textCode) {
    case 1: return platform::decodeText(bytes, TextCode::ShiftJis);
    case 2: return platform::decodeText(bytes, TextCode::EucJp);
    case 3: return platform::decodeText(bytes, TextCode::Utf8);
    default: break;
    }
    bool ok = false;
    const QString utf8 = platform::decodeText(bytes, TextCode::Utf8, true, &ok);
    return ok ? utf8 : platform::decodeText(bytes, TextCode::ShiftJis);
}

} // namespace

std::vector<GridShape> MappingForm::grids() const
{
    std::vector<GridShape> shapes;
    for (const FormObject &o : objects)
        if (o.printType == kPrintGrid)
            shapes.push_back(GridShape{o.tag, o.columns, o.rows});
    return shapes;
}

// The first matching cast fills the entry. An object that matches none is still added with its
// print type, so the entries keep the positions of the document's object list.
MappingForm MappingForm::FromDocument(const FormDocument &doc)
{
    MappingForm form;
    for (CDrawObj *object : doc.m_objects) {
        FormObject o;
        o.printType = object->m_nPrintType;
        if (const auto *grid = dynamic_cast<const CGridObj *>(object)) {
            o.tag = grid->d.Tag;
            o.columns = grid->ColumnCount();
            o.rows = grid->d.Rows;
            o.addedCsv = grid->d.AddCsvNo >= 1;
        } else if (const auto *chart = dynamic_cast<const CGraphObj *>(object)) {
            o.tag = chart->Data.Tag;
            o.series = int(chart->Data.Series.size());
            o.addedCsv = chart->Data.Setting.FromSubCsv != 0;
            form.hasChart = true;
        } else if (const auto *table = dynamic_cast<const CTblPrtObj *>(object)) {
            o.columns = table->s.colmCnt;
            // The titles come from the first table in the list; further tables add just their
            // column count.
            if (!form.table.present) {
                const TBLSETTING &s = table->s;
                form.table.present = true;
                form.table.rows = s.colmCnt;
                form.table.headings = s.TytlcolmCnt;
                form.table.widths.assign(s.len.begin(), s.len.end());
                form.table.headingWidths.assign(s.tytllen.begin(), s.tytllen.end());
                for (const QString &title : s.titleTexts)
                    form.table.texts << title;
            }
        } else if (const auto *stamp = dynamic_cast<const CStampPrntObj *>(object)) {
            o.tag = stamp->m_data.m_strTag;
        } else if (const auto *text = dynamic_cast<const CStrPrntObj *>(object)) {
            o.tag = text->m_data.m_strTag;
        } else if (const auto *barcode = dynamic_cast<const CBarCodePrntObj *>(object)) {
            o.tag = barcode->m_data.m_strTag;
        } else if (const auto *image = dynamic_cast<const CBitmapPrntObj *>(object)) {
            o.tag = image->m_data.m_strTag;
        }
        form.objects.push_back(o);
    }
    for (const CDataObj *data : doc.m_dataObjects)
        form.dataObjectTags.append(data->m_data.m_strText);
    form.layoutMode = doc.layout.m_nSheetType;
    form.ladderGroups = doc.layout.m_nSheetType == 2 && !doc.layout.m_ladderGroups.empty();
    form.hasTable = doc.m_bHasTable != 0;
    const TestDataFiles files = TestDataFiles::ForForm(doc.header.m_strFormPath);
    form.testDataPath = files.existingMain();
    // Must be set before the fallback below, which fills the path even though no file is there.
    form.testDataExists = !form.testDataPath.isEmpty();
    if (!form.testDataExists)
        form.testDataPath = files.mainCsvPath();
    // The lambda holds a bare pointer, so the document must outlive this MappingForm and any copy
    // of tagUsed.
    const FormDocument *document = &doc;
    form.tagUsed = [document](const QString &tag) {
        return IsTagUsedByOther(*document, nullptr, tag, -1, true);
    };
    return form;
}

QStringList ReadTestDataTitles(const QString &path, bool titleRow, int textCode)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const bool tabs = path.contains(QStringLiteral(".tsv"), Qt::CaseInsensitive);
    qint64 read = 0;
    while (!file.atEnd() && read < kMaxTitleBytes) {
        // The limit covers all lines together, and a longer line is cut there. The loop condition
        // keeps the argument above 0, which readLine would take as no limit.
        const QByteArray bytes = file.readLine(kMaxTitleBytes - read);
        read += bytes.size();
        QString line = decodeLine(bytes, textCode);
        QStringList fields;
        // A title row must be the very first line, so a line without fields ends the search; when
        // looking for a record it is passed over, as are lines whose first field starts with "[@".
        if (SplitDataLineWith(fields, csvsplit::kMaxDataFields, line, tabs, true, false) == 0) {
            if (titleRow)
                return {};
            continue;
        }
        if (!titleRow && fields.value(0).startsWith(QStringLiteral("[@")))
            continue;
        return fields;
    }
    return {};
}

// Stops at the first -1: {2, 4, -1, 7} gives "3,5" and the 7 is not shown.
QString ColumnsText(const std::array<int, 4> &columns)
{
    QString text;
    for (size_t i = 0; i < columns.size() && columns[i] != -1; ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(columns[i] + 1);
    }
    return text;
}

int LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    // Capping at every digit keeps the value within int however long the text is: "99999999999"
    // gives 2147483647. Reading stops at the first other character, so " -12ab" gives -12.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), 0x7fffffff);
    return int(negative ? -value : value);
}

// "3,5" gives {2, 4, -1, -1}. An empty part keeps its slot, so "3,,5" gives {2, -1, 4, -1}, which
// ColumnsText shows as "3".
std::array<int, 4> ParseColumnsText(const QString &text)
{
    std::array<int, 4> columns{-1, -1, -1, -1};
    QString trimmed = text;
    while (!trimmed.isEmpty() && trimmed.back().isSpace())
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return columns;
    const QStringList parts = trimmed.split(u',');
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(columns.size()); ++i) {
        const int n = LeadingNumber(parts[i]);
        columns[size_t(i)] = n == 0 ? -1 : n - 1;
    }
    return columns;
}

// An empty text counts as blank. Other white space, such as a no-break space, does not.
bool IsBlankText(const QString &text)
{
    for (const QChar c : text)
        if (!(c.unicode() <= 13 || c == u' ' || c.unicode() == 0x3000))
            return false;
    return true;
}

void WidgetAsker::Tell(const QString &text)
{
    uicommon::TellUser(m_parent, kCaption, text);
}

bool WidgetAsker::Ask(const QString &caption, const QString &text)
{
    return uicommon::AskUser(m_parent, caption, text);
}

} // namespace mapping
