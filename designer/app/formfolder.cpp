/*
 * Finds the files that belong to a form by name and deletes, renames or copies them as a group.
 * Lookups go through findInside, which ignores case and refuses what resolves outside the work
 * folder. Rename and CopyCompanions record each finished step in a list, and a failing step runs
 * that list backwards before the error is returned. The object keeps just the folder path, so each
 * call reads the disk afresh. Copying a form takes two calls, CopyFormFile for the form and
 * CopyCompanions for the rest.
 */
#include "designer/app/formfolder.h"

#include "designer/wizard/newname.h"
#include "engine/base/texthelpers.h"
#include "engine/data/testdatafiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace designer {

namespace {

const QString kFormExtension = QStringLiteral(".qvf");
const QString kTestData = QStringLiteral("TestData");
const QString kExcelTemplate = QStringLiteral("ExcelTemplate");
// The order decides which template counts when a form has several: the first match ends the
// search.
const char *const kTemplateExtensions[] = {".xlsx", ".xlsm", ".xltx", ".xltm"};

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The numbered file's name for the new form: its leading form name replaced.
QString renamedNumbered(const QString &fileName, const QString &oldName, const QString &newName)
{
    return newName + fileName.mid(oldName.size());
}

// One file step that can be undone: a rename (moved back) or a new copy
// (removed), or a replaced file (its old bytes put back).
struct Step {
    // Decides which fields undo() reads: a rename needs both paths, a created file just `to`, and
    // a replaced one `to` with oldBytes.
    enum Kind { Renamed, Created, Replaced } kind;
    QString from;
    QString to;
    QByteArray oldBytes;
};

void undo(std::vector<Step> &steps)
{
    // Newest first, so each step is reversed on the state it left behind. Results are not checked:
    // one step that cannot be reversed does not stop the others. The list is emptied at the end,
    // so a second call does nothing.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        switch (it->kind) {
        case Step::Renamed: QFile::rename(it->to, it->from); break;
        case Step::Created: QFile::remove(it->to); break;
        case Step::Replaced: {
            QSaveFile file(it->to);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(it->oldBytes);
                file.commit();
            }
            break;
        }
        }
    }
    steps.clear();
}

QString failedText(const QString &path)
{
    return QStringLiteral("ファイルを処理できません。処理を中止します。[%1]").arg(path);
}

} // namespace

bool IsFormFileName(const QString &fileName)
{
    // The size test rejects a file called just ".qvf", which would give a form with an empty name.
    return fileName.size() > kFormExtension.size()
        && fileName.endsWith(kFormExtension, Qt::CaseInsensitive);
}

QString FormNameOfFile(const QString &fileName)
{
    if (fileName.endsWith(kFormExtension, Qt::CaseInsensitive))
        return fileName.left(fileName.size() - kFormExtension.size());
    return fileName;
}

QString FormNameError(const QString &typed)
{
    // The extension goes first, so ".qvf" alone counts as an empty name and the length limit
    // applies to the name without it.
    const QString name = FormNameOfFile(typed);
    if (name.trimmed().isEmpty())
        return QStringLiteral("ファイル名が指定されていません中止します。");
    if (name.size() > kMaxFormNameLength)
        return QStringLiteral("ファイル名が長すぎます（%1文字まで）。").arg(kMaxFormNameLength);
    if (name == u"." || name == u".." || wizard::HasBadNameCharacter(name))
        return wizard::BadNameMessage();
    // Control characters are refused separately from the wizard's bad characters: codes below 0x20
    // and 0x7F.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return wizard::BadNameMessage();
    }
    return QString();
}

bool CopyNoReplace(const QString &source, const QString &target)
{
    // exists() follows links, so a link whose target is missing looks like a free name;
    // isSymLink() catches that case.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    return QFile::copy(source, target);
}

bool CopyReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure before
    // that leaves the old target whole.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // Reads 65536 bytes at a time. An empty chunk before the end means a read error, and going
        // on would loop or commit a cut-off copy.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

FormFolder::FormFolder(const QString &folder) : m_folder(folder)
{
    // Paths are built as folder + '/' + name, and trailing slashes would double the separator. A
    // lone "/" is kept, as chopping it would leave an empty folder.
    while (m_folder.size() > 1 && m_folder.endsWith(u'/'))
        m_folder.chop(1);
}

bool FormFolder::exists() const
{
    return !m_folder.isEmpty() && QFileInfo(m_folder).isDir();
}

FormListing FormFolder::List(int limit) const
{
    FormListing listing;
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists() || !dir.isReadable()) {
        listing.ok = false;
        return listing;
    }
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString fileName = it.fileName();
        if (!IsFormFileName(fileName))
            continue;
        // Checked when a further form turns up, so a folder with exactly `limit` forms is not
        // marked truncated. Other files do not count.
        if (listing.names.size() >= limit) {
            listing.truncated = true;
            break;
        }
        listing.names.append(FormNameOfFile(fileName));
    }
    return listing;
}

QString FormFolder::formPath(const QString &name) const
{
    return m_folder + u'/' + name + kFormExtension;
}

QString FormFolder::testDataFolder() const
{
    // Uses the folder as it is spelled on disk, for example "testdata". When none is found the
    // result is the standard path, which may not exist yet, so callers that write must create it.
    const QString found = findInside(m_folder, kTestData);
    return found.isEmpty() ? m_folder + u'/' + kTestData : found;
}

bool FormFolder::inside(const QString &path) const
{
    // Compares the real paths with links resolved. The added '/' keeps "/work2/a" from passing as
    // inside "/work". A missing file or a dangling link has an empty canonical path and counts as
    // outside.
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !real.isEmpty() && real.startsWith(root + u'/');
}

QString FormFolder::findInside(const QString &dir, const QString &fileName) const
{
    if (dir.isEmpty() || fileName.isEmpty())
        return QString();
    QString found;
    const QString exact = dir + u'/' + fileName;
    // The exact name is tried first, which saves listing the folder and wins over a neighbour that
    // differs just in case. Otherwise the first entry equal ignoring case is taken.
    if (QFileInfo::exists(exact)) {
        found = exact;
    } else {
        const QStringList entries =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
                found = dir + u'/' + entry;
                break;
            }
        }
    }
    // The check applies to the exact match as well, since that file may be a link too. An empty
    // result thus means either missing or outside.
    if (found.isEmpty() || !inside(found))
        return QString();
    return found;
}

QString FormFolder::findForm(const QString &name) const
{
    const QString path = findInside(m_folder, name + kFormExtension);
    // An empty path is not a file, so a failed search also ends here; a folder named like a form
    // is turned down.
    return QFileInfo(path).isFile() ? path : QString();
}

int FormFolder::CheckNewName(const QString &name) const
{
    return wizard::CheckNewName(m_folder, FormNameOfFile(name));
}

FormCompanions FormFolder::FindCompanions(const QString &name) const
{
    FormCompanions c;
    // Narrows findInside to regular files, so a folder called "N.csv" is not taken for data.
    auto file = [this](const QString &dir, const QString &fileName) {
        const QString path = findInside(dir, fileName);
        return QFileInfo(path).isFile() ? path : QString();
    };
    c.qva = file(m_folder, name + QStringLiteral(".qva"));
    c.rmk = file(m_folder, name + QStringLiteral(".rmk"));
    const QString data = findInside(m_folder, kTestData);
    // The companions looked up below live under TestData, so without that folder the search can
    // stop.
    if (data.isEmpty() || !QFileInfo(data).isDir())
        return c;
    c.data = file(data, name + QStringLiteral(".csv"));
    // The ".tsv" is looked for only when there is no ".csv"; with both present the ".tsv" is not
    // reported.
    if (c.data.isEmpty())
        c.data = file(data, name + QStringLiteral(".tsv"));
    c.inf = file(data, name + QStringLiteral(".inf"));
    c.wrk = file(data, name + QStringLiteral(".wrk"));
    const QString prefix = name + QStringLiteral("_@");
    const QStringList entries = QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                     QDir::Name);
    for (const QString &entry : entries) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.mid(prefix.size()).contains(u'.')
            && inside(data + u'/' + entry))
            c.numbered.append(data + u'/' + entry);
    }
    const QString templates = findInside(data, kExcelTemplate);
    if (!templates.isEmpty()) {
        for (const char *extension : kTemplateExtensions) {
            c.excelTemplate = file(templates, name + QLatin1String(extension));
            if (!c.excelTemplate.isEmpty())
                break;
        }
    }
    return c;
}

FormFolder::DeleteResult FormFolder::Delete(const QString &name) const
{
    const QString form = findForm(name);
    // A missing form gives ReadOnly as well, so a caller cannot tell the two apart.
    if (form.isEmpty() || !QFileInfo(form).isWritable())
        return DeleteResult::ReadOnly;
    // Companions are touched only after the form is in the trash; a refusal here leaves the whole
    // set in place.
    if (DeleteToRecycleBin(form) != 0)
        return DeleteResult::TrashFailed;
    const FormCompanions c = FindCompanions(name);
    QStringList files;
    // A read-only ".csv" leaves the place to the ".tsv".
    QString data = c.data;
    // With a read-only "N.csv" and an "N.tsv" beside it, the ".tsv" is deleted in its place;
    // without one, no data file is.
    if (!data.isEmpty() && !QFileInfo(data).isWritable() && data.endsWith(u".csv", Qt::CaseInsensitive)) {
        const QString tsv = findInside(QFileInfo(data).path(), name + QStringLiteral(".tsv"));
        data = QFileInfo(tsv).isFile() ? tsv : QString();
    }
    files << data << c.numbered << c.wrk << c.inf << c.qva << c.rmk << c.excelTemplate;
    for (const QString &file : files) {
        if (!file.isEmpty())
            DeleteToRecycleBin(file);  // missing or read-only: skipped
    }
    return DeleteResult::Deleted;
}

FolderResult FormFolder::Rename(const QString &oldName, const QString &newName) const
{
    FolderResult result;
    std::vector<Step> steps;
    // Each rename goes through here so that it is recorded for undo. On failure the earlier
    // renames are already reversed and the result filled in, so a caller that gets false just
    // returns.
    auto move = [&](const QString &from, const QString &to) {
        if (QFile::rename(from, to)) {
            steps.push_back({Step::Renamed, from, to, {}});
            return true;
        }
        undo(steps);
        result.ok = false;
        result.error = failedText(from);
        return false;
    };
    const QString form = findForm(oldName);
    if (form.isEmpty()) {
        result.ok = false;
        result.error = QStringLiteral("ファイルがありません。[%1]").arg(formPath(oldName));
        return result;
    }
    const QString newForm = formPath(newName);
    if (QFileInfo::exists(newForm) || QFileInfo(newForm).isSymLink()) {
        result.ok = false;
        result.error = QStringLiteral("ファイルがすでに有るので中止します。");
        return result;
    }
    // The companions follow only a form that did move.
    if (!move(form, newForm))
        return result;
    // Searching by the old name still works after the form has moved, since FindCompanions does
    // not look at the form file.
    const FormCompanions c = FindCompanions(oldName);
    // A companion moves only when no file of its new name exists; the note
    // tells the user which one stayed.
    auto follow = [&](const QString &from, const QString &note) {
        if (from.isEmpty())
            return true;
        const QFileInfo info(from);
        // Keeps the ending as it is on disk: "sales.CSV" of form "Sales" renamed to "Orders"
        // becomes "Orders.CSV".
        const QString suffix = info.fileName().mid(oldName.size());
        const QString to = info.path() + u'/' + newName + suffix;
        // findInside finds a name differing in case; exists() adds a file that findInside refuses
        // because it leads outside. A companion left alone returns true, so the rename carries on.
        if (!findInside(info.path(), newName + suffix).isEmpty() || QFileInfo::exists(to)) {
            if (!note.isEmpty())
                result.notes << note;
            return true;
        }
        return move(from, to);
    };
    if (!follow(c.data, QStringLiteral("既存のCSVファイルがあるので、CSVファイルの名前変更は行いませんでした。")))
        return result;
    if (!follow(c.excelTemplate, QString()))
        return result;
    for (const QString &file : c.numbered) {
        const QFileInfo info(file);
        const QString to = info.path() + u'/' + renamedNumbered(info.fileName(), oldName, newName);
        // An existing numbered file stays without a note, and the old one keeps its old name.
        if (QFileInfo::exists(to))
            continue;
        if (!move(file, to))
            return result;
    }
    if (!follow(c.inf, QStringLiteral("既存のテストデータファイルがあるので、テストデータファイルの名前変更は行いませんでした。")))
        return result;
    if (!follow(c.wrk, QString()))
        return result;
    if (!follow(c.qva, QStringLiteral("既存のADO接続情報ファイルがあるので、ADO接続情報ファイルの名前変更は行いませんでした。")))
        return result;
    // As the last step its answer is not needed: a failure has already been undone and written
    // into the result.
    follow(c.rmk, QStringLiteral("既存のRMK列再配置ファイルがあるので、RMK列再配置情報ファイルの名前変更は行いませんでした。"));
    return result;
}

FolderResult FormFolder::CopyFormFile(const QString &name, const FormFolder &target,
                                      const QString &newName) const
{
    FolderResult result;
    const QString form = findForm(name);
    // The new name is built in the target folder, which may be this same folder, so a form can be
    // copied beside itself under another name.
    const QString to = target.formPath(newName);
    if (form.isEmpty()) {
        result.ok = false;
        result.error = QStringLiteral("ファイルがありません。[%1]").arg(formPath(name));
    } else if (QFileInfo::exists(to)) {
        result.ok = false;
        result.error = QStringLiteral("ファイルがすでに有るので中止します。");
    } else if (!CopyNoReplace(form, to)) {
        result.ok = false;
        result.error = failedText(to);
    }
    return result;
}

FolderResult FormFolder::CopyCompanions(const QString &name, const FormFolder &target,
                                        const QString &newName, bool asking) const
{
    FolderResult result;
    std::vector<Step> steps;
    const FormCompanions c = FindCompanions(name);
    const QString targetData = target.testDataFolder();
    // TestData is made when something will go into it, and also whenever the target is another
    // folder.
    if (!c.data.isEmpty() || !c.inf.isEmpty() || !c.numbered.isEmpty() || !c.excelTemplate.isEmpty()
        || target.folder() != m_folder)
        QDir().mkpath(targetData);
    // Returns false so that the copy step can end with it directly; the undo must come before the
    // caller returns, as the step list is local.
    auto fail = [&](const QString &path) {
        undo(steps);
        result.ok = false;
        result.error = failedText(path);
        return false;
    };
    // One companion: kept when asking and its target exists (with the note);
    // replaced, its old bytes kept for an undo, when not asking.
    auto copy = [&](const QString &from, const QString &toDir, const QString &note,
                    bool replaceWhenAsked) {
        if (from.isEmpty())
            return true;
        const QString suffix = QFileInfo(from).fileName().mid(name.size());
        // An existing target is reused in its own spelling, so "orders.csv" is replaced or kept
        // and no second "Orders.csv" appears beside it.
        const QString found = target.findInside(toDir, newName + suffix);
        const QString to = found.isEmpty() ? toDir + u'/' + newName + suffix : found;
        const bool exists = QFileInfo::exists(to);
        // When asking, an existing target is kept unless replaceWhenAsked is set; when not asking,
        // it goes on to be replaced.
        if (exists && (asking ? !replaceWhenAsked : false)) {
            if (!note.isEmpty())
                result.notes << note;
            return true;
        }
        if (exists) {
            QFile old(to);
            if (!old.open(QIODevice::ReadOnly))
                return fail(to);
            // The old bytes are read in full before the replacement, the last moment they exist.
            // The step is recorded only once the copy succeeded, since a failed CopyReplacing
            // leaves the target as it was and has nothing to undo.
            Step step{Step::Replaced, from, to, old.readAll()};
            if (!CopyReplacing(from, to))
                return fail(to);
            steps.push_back(std::move(step));
            return true;
        }
        if (!CopyNoReplace(from, to))
            return fail(to);
        steps.push_back({Step::Created, from, to, {}});
        return true;
    };
    if (!copy(c.qva, target.folder(), QString(), false))
        return result;
    if (!copy(c.data, targetData,
              QStringLiteral("既存のCSVファイルがあるので、CSVファイルのコピーは行いませんでした。"), false))
        return result;
    for (const QString &file : c.numbered) {
        // Numbered files are kept in both modes, unlike the other companions, which are replaced
        // when not asking.
        const QString to = targetData + u'/' + renamedNumbered(fileNameOf(file), name, newName);
        if (QFileInfo::exists(to))
            continue;  // never over an existing numbered file
        if (!CopyNoReplace(file, to)) {
            fail(to);
            return result;
        }
        steps.push_back({Step::Created, file, to, {}});
    }
    if (!copy(c.inf, targetData,
              QStringLiteral("既存のテストデータファイルがあるので、テストデータファイルのコピーは行いませんでした。"),
              false))
        return result;
    if (!c.excelTemplate.isEmpty()) {
        const QString dir = targetData + u'/' + kExcelTemplate;
        // The subfolder must exist before the copy, as QFile::copy does not create folders.
        QDir().mkpath(dir);
        // The copy command keeps a template the target has; only saving
        // under another name replaces it.
        copy(c.excelTemplate, dir, QString(), false);
    }
    return result;
}

bool FormFolder::WriteDisplayChoice(const QString &name, int choice) const
{
    TestDataFiles files;
    files.folder = m_folder;
    files.name = name;
    QString error;
    // The error text is dropped; the caller learns only whether the write succeeded.
    return WriteSourceKind(files, choice, &error);
}

} // namespace designer
