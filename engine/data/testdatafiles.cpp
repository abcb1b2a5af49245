/*
 * Finds, reads, writes, copies and deletes the test data files in the TestData folder beside a
 * form. TestDataFiles builds the paths from the form's folder and base name; the functions outside
 * it look those names up on disk in any letter case before they touch a file. The source kind has
 * two readers that parse the same small file differently, and one writer whose line both
 * understand. Functions that create or replace files make the folder where it is needed and report
 * failure as a text to show.
 */
#include "engine/data/testdatafiles.h"

#include "engine/base/textfile.h"
#include "engine/data/csvsplit.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

constexpr int kLoaderFields = 30;
constexpr int kDialogFields = 20;
// Counted from 1, so the index used below is 15.
constexpr int kKindFieldOfLongLines = 16;
constexpr int kMaxLineLength = 1024;
// An ".inf" holds a few short lines; anything past this is not one.
constexpr qint64 kMaxKindFileBytes = 16 * 1024 * 1024;

// The existing file for the path in any letter case, or empty.
QString existing(const QString &path)
{
    return platform::findFileCaseInsensitive(path);
}

// Blanks around the number are allowed. On failure toInt gives 0 and that 0 is still stored, so a
// caller must test the result before it uses the value.
bool readNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TestDataFiles TestDataFiles::ForForm(const QString &formPath)
{
    const QFileInfo info(formPath);
    TestDataFiles files;
    files.folder = info.absolutePath();
    // Only the final extension goes: "x.y.qvf" and "x.qvf" are two forms
    // with test data of their own.
    files.name = info.completeBaseName();
    return files;
}

QString TestDataFiles::dataFolder() const
{
    return folder + QStringLiteral("/TestData");
}

QString TestDataFiles::mainCsvPath() const
{
    return dataFolder() + u'/' + name + QStringLiteral(".csv");
}

QString TestDataFiles::mainTsvPath() const
{
    return dataFolder() + u'/' + name + QStringLiteral(".tsv");
}

QString TestDataFiles::kindPath() const
{
    return dataFolder() + u'/' + name + QStringLiteral(".inf");
}

QString TestDataFiles::additionalPath(int dataSet) const
{
    // arg works on the literal alone, so a form name that holds "%1" stays as it is.
    return dataFolder() + u'/' + name + QStringLiteral("_@%1@.csv").arg(dataSet + 1);
}

QString TestDataFiles::existingAdditional(int dataSet) const
{
    return existing(additionalPath(dataSet));
}

QString TestDataFiles::additionalFile(int dataSet) const
{
    const QString found = existingAdditional(dataSet);
    return found.isEmpty() ? additionalPath(dataSet) : found;
}

QString TestDataFiles::existingMain() const
{
    // When both kinds exist the .csv wins here, while EnsureMainTestFile looks for the .tsv first.
    const QString csv = existing(mainCsvPath());
    return csv.isEmpty() ? existing(mainTsvPath()) : csv;
}

int ReadLoaderSourceKind(const TestDataFiles &files)
{
    const QString path = existing(files.kindPath());
    CTextFile file;
    if (path.isEmpty() || !file.Open(path, "r", CTextFile::kCodeShiftJis))
        return -1;
    QString line;
    const bool read = file.ReadLine(line);
    file.Close();
    if (!read)
        return -1;
    // Cut first and trimmed afterwards, as in ReadSourceKind, so both readers see the same
    // characters of a line.
    line = line.left(kMaxLineLength).trimmed();
    QStringList fields;
    const int count = SplitCsvFields(fields, kLoaderFields, line);
    // "0,2" has two fields, so index 1 gives kind 2. With any other count the sixteenth field is
    // wanted, and a shorter line ends in -1.
    const int index = count == 2 ? 1 : kKindFieldOfLongLines - 1;
    int kind = -1;
    if (index >= fields.size() || !readNumber(fields[index], &kind))
        return -1;
    return kind;
}

int ReadSourceKind(const TestDataFiles &files, int kind)
{
    const QString path = existing(files.kindPath());
    CTextFile file;
    if (path.isEmpty() || !file.Open(path, "r", CTextFile::kCodeShiftJis))
        return kind;
    QString line;
    // There is no early exit, so a later matching line replaces an earlier one: "0,2", "1,7",
    // "0,4" give 4. A line whose last field is no number leaves the kind found so far.
    while (file.ReadLine(line)) {
        QStringList fields;
        const QString text = line.left(kMaxLineLength).trimmed();
        const int count = SplitCsvFields(fields, kDialogFields, text);
        int first = -1;
        int last = 0;
        // A lone "0" is both the first and the last field and sets kind 0.
        if (count >= 1 && readNumber(fields[0], &first) && first == 0
            && readNumber(fields[count - 1], &last))
            kind = last;
    }
    file.Close();
    return kind;
}

bool WriteSourceKind(const TestDataFiles &files, int kind, QString *error)
{
    const auto fail = [error] {
        if (error)
            *error = QStringLiteral("ファイルを作成できませんでした。");
        return false;
    };
    // Digits and the comma are the same bytes in ASCII and Shift-JIS, so no conversion is needed.
    const QByteArray line = QByteArray("0,") + QByteArray::number(kind);
    QByteArray bytes = line + "\r\n";
    const QString found = existing(files.kindPath());
    // An existing file keeps its own spelling; writing to kindPath() regardless could leave a
    // second file that differs only in case.
    const QString path = found.isEmpty() ? files.kindPath() : found;
    if (!found.isEmpty()) {
        // Renaming over a read-only file would succeed: the file says no.
        QByteArray old;
        if (platform::isReadOnlyFile(QFileInfo(found))
            || !platform::readRegularFile(found, kMaxKindFileBytes, &old))
            return fail();
        // Old content "0,1" CR LF "abc" with kind 3 becomes "0,3" CR LF "abc". Content without any
        // LF is one single line and is replaced whole.
        const qsizetype end = old.indexOf('\n');
        if (end >= 0) {
            // The first line's own line end stays with it.
            const bool crLf = end > 0 && old.at(end - 1) == '\r';
            bytes = line + (crLf ? "\r\n" : "\n") + old.mid(end + 1);
        }
    }
    // QSaveFile writes to a temporary file and puts it in place at commit. Leaving before that
    // discards it, so the old file survives a failed write.
    QSaveFile file(path);
    if ((found.isEmpty() && !QDir().mkpath(files.dataFolder())) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.commit())
        return fail();
    return true;
}

TestDataKindTexts TextsForTestDataKind(int kind)
{
    static const QString kKeepSample =
        QStringLiteral("この設定では　該当ﾃﾞｰﾀがない時、ﾃﾞﾌｫﾙﾄ値を表示 ＜編集用＞");
    static const QString kMayHide =
        QStringLiteral("この設定では　該当ﾃﾞｰﾀがない時、ｺﾝﾄﾛｰﾙが表示されませんので注意ください");
    // Appended to a message of the database kinds, hence the leading line break.
    static const QString kRowLimits = QStringLiteral("\nﾃﾞｰﾀは設計画面でMAX=100行 印刷時 MAX=10000行");
    switch (kind) {
    case kTestDataCsvAndSample:
        return {kKeepSample,
                QStringLiteral(" CSVファイルに該当ﾃﾞｰﾀがない時、\n 画面ではﾃﾞﾌｫﾙのﾃﾞｰﾀで表示")};
    case kTestDataCsv:
        return {kMayHide,
                QStringLiteral(" CSVファイルに該当ﾃﾞｰﾀがない時、\n ｺﾝﾄﾛｰﾙが表示されないことがあります")};
    case kTestDataDbAndSample:
        return {kKeepSample + kRowLimits,
                QStringLiteral(" ﾃﾞｰﾀﾍﾞｰｽに該当ﾃﾞｰﾀがない時、\n 画面ではﾃﾞﾌｫﾙのﾃﾞｰﾀで表示")};
    case kTestDataDb:
        return {kMayHide + kRowLimits,
                QStringLiteral(" ﾃﾞｰﾀﾍﾞｰｽに該当ﾃﾞｰﾀがない時、\n ｺﾝﾄﾛｰﾙが表示されないことがあります")};
    case kTestDataDefault:
        return {QString(), QStringLiteral(" 設計時はﾃﾞﾌｫﾙﾄを選択してください。\n CSVﾃﾞｰﾀのときﾃﾞｰﾀが大きいと\n 処理速度が遅くなります")};
    // Kind 5 and unknown numbers get two empty texts.
    default:
        return {};
    }
}

QString EnsureMainTestFile(const TestDataFiles &files, const QString &distributorHeader,
                           bool hasTable, const QStringList &gridTags, int textDataType,
                           QString *error)
{
    // An existing file is returned untouched, even an empty one; the arguments that describe the
    // form matter only for a new file.
    const QString tsv = existing(files.mainTsvPath());
    if (!tsv.isEmpty())
        return tsv;
    const QString csv = existing(files.mainCsvPath());
    if (!csv.isEmpty())
        return csv;
    QString first;
    if (!distributorHeader.isEmpty()) {
        QString header = distributorHeader;
        // CR LF has to go first: replacing LF first would leave a stray CR before the comma. "A"
        // CR LF "@T@1" ends as "A,Table1".
        header.replace(QStringLiteral("\r\n"), QStringLiteral(",")).replace(u'\n', u',');
        first = header.replace(QStringLiteral("@T@"), QStringLiteral("Table")) + u'\n';
    } else {
        if (hasTable)
            first += QStringLiteral("[@TableData]\n");
        for (const QString &tag : gridTags)
            first += QStringLiteral("[@GridData],%1\n").arg(tag);
    }
    // Any other value, the automatic one included, falls back to Shift-JIS.
    const int code = textDataType == CTextFile::kCodeEucJp || textDataType == CTextFile::kCodeUtf8
        ? textDataType
        : CTextFile::kCodeShiftJis;
    CTextFile file;
    // Each step runs only when the one before it succeeded. Without header, table and grids
    // nothing is written and the new file stays empty. A Close that reports failure counts as a
    // failed write.
    const bool written = QDir().mkpath(files.dataFolder())
        && file.Open(files.mainCsvPath(), "w", code)
        && (first.isEmpty() || file.WriteLine(first)) && file.Close();
    if (!written) {
        if (error)
            *error = QStringLiteral("ファイルを作成できませんでした。");
        return {};
    }
    return files.mainCsvPath();
}

// The message is set on every path, so the pointer must not be null.
bool ReplaceTestFile(const TestDataFiles &files, const QString &source, bool additional,
                     QString *message)
{
    const QString csvTarget = additional ? files.additionalPath(1) : files.mainCsvPath();
    // Drops the four characters of ".csv"; both targets share the rest of the name.
    const QString tsvTarget = csvTarget.left(csvTarget.size() - 4) + QStringLiteral(".tsv");
    const QString from = QFileInfo(source).absoluteFilePath();
    const QString ownCsv = existing(csvTarget);
    const QString ownTsv = existing(tsvTarget);
    // The source is compared with the files found and with the names that would be made. An empty
    // entry is a kind that does not exist.
    for (const QString &own : {ownCsv, ownTsv, csvTarget, tsvTarget}) {
        if (!own.isEmpty() && from.compare(QFileInfo(own).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
            *message = QStringLiteral("自分自身はコピーできません。");
            return false;
        }
    }
    const bool tsv = source.contains(QStringLiteral(".tsv")) || source.contains(QStringLiteral(".TSV"));
    const QString target = tsv ? tsvTarget : csvTarget;
    // Lies in the target's folder, so the last step is a rename within one folder and not a second
    // copy.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy refuses an existing destination, so a leftover partial file would block the
    // copy.
    QFile::remove(partial);
    // The copy is complete before the old files go: a failed copy loses nothing.
    if (!QDir().mkpath(files.dataFolder()) || !QFile::copy(source, partial)) {
        QFile::remove(partial);
        *message = QStringLiteral("ファイルがコピーできません。");
        return false;
    }
    // Both kinds go, whichever one is coming: QFile::rename does not overwrite, and a remaining
    // file of the other kind could be picked instead of the new one by existingMain or
    // EnsureMainTestFile.
    for (const QString &old : {ownCsv, ownTsv})
        if (!old.isEmpty())
            QFile::remove(old);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        *message = QStringLiteral("ファイルがコピーできません。");
        return false;
    }
    *message = QStringLiteral("ファイルがコピーされました。「CSV+ﾃﾞﾌｫﾙﾄで表示」か「CSVファイルのデータで表示」を\n選択するとコピーされたデータが表示できます。");
    return true;
}

bool DeleteTestDataFile(const QString &formPath)
{
    if (formPath.isEmpty())
        return false;
    const QFileInfo form(formPath);
    const QString base = form.completeBaseName();
    // A path that ends in a slash, or a file named ".qvf", gives an empty base. The backslash is
    // tested too because on some systems it is an ordinary character of a name.
    if (base.isEmpty() || base.contains(u'/') || base.contains(u'\\'))
        return false;
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    const QString path =
        platform::findFileCaseInsensitive(files.dataFolder() + u'/' + base + QStringLiteral(".txt"));
    if (path.isEmpty())
        return false;
    // Links get a test of their own below, because isFile follows a link and is true for one that
    // points to a regular file.
    const QFileInfo found(path);
    // Read-only by its mode bits, whoever runs: root may write anything.
    if (found.isSymLink() || !found.isFile() || !found.isWritable()
        || !(found.permissions() & QFileDevice::WriteOwner))
        return false;
    // The lookup ignores case, so "FORM.TXT" can come back and has to pass as well.
    const QString suffix = found.suffix().toLower();
    if (suffix != QStringLiteral("txt"))
        return false;
    return QFile::remove(path);
}
