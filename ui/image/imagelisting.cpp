/*
 * Lists the image files of a folder, makes ids for them and keeps the state behind two dialogs,
 * one editing a form's image list and one picking from it. Open copies what it needs out of the
 * FormDocument, and the later calls work on that copy; nothing here writes to the document. For
 * the editor, the changes build up in entries, selected and changed until Ok compares them with
 * the opening values and tells the caller whether to replace the list. Both dialogs resolve
 * folders through FormFolderOf and FolderFromText and read them through ListImageFiles, so a
 * folder name means the same in each.
 */
#include "ui/image/imagelisting.h"

#include "engine/model/documentimages.h"
#include "engine/model/formdocument.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace imagedlg {

namespace {

// The order counts, because ListImageFiles lists pattern by pattern: the file selection shows
// *.png files before *.emf files, the image list the other way round.
const QStringList &patternsOf(Patterns which)
{
    static const QStringList selection{"*.bmp", "*.gif", "*.jpg", "*.jpeg",
                                       "*.png", "*.emf", "*.tif"};
    static const QStringList list{"*.bmp", "*.gif", "*.jpg", "*.jpeg",
                                  "*.emf", "*.png", "*.tif"};
    return which == Patterns::FileSelection ? selection : list;
}

// Counts the characters after the last dot: 4 for "a.jpeg", 0 for "a." and -1 for a name without a
// dot.
int extensionLength(const QString &name)
{
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? -1 : int(name.size()) - dot - 1;
}

// Compares the cleaned path texts without regard to case, so "C:/img/" and "c:/IMG" are equal. The
// disk is not consulted: a link and its target count as different folders.
bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace

Listing ListImageFiles(const QString &folder, Patterns patterns)
{
    Listing listing;
    const QFileInfo info(folder);
    // QDir would take an empty name for the current directory, so it is refused first. For a
    // directory, isExecutable() asks whether it may be entered.
    if (folder.isEmpty() || !info.isDir() || !info.isExecutable()) {
        listing.message = QStringLiteral("指定されたディレクトリに移動できません");
        return listing;
    }
    QDir dir(folder);
    for (const QString &pattern : patternsOf(patterns)) {
        // Without QDir::CaseSensitive the patterns match any case.
        const QStringList found =
            dir.entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        // This is 4 for "*.jpeg" and 3 for the other patterns. The image list keeps a name only
        // when its own extension has that length; the file selection skips the test.
        const int wanted = extensionLength(pattern);
        for (const QString &name : found) {
            if (patterns == Patterns::ImageList && extensionLength(name) != wanted)
                continue;
            if (!listing.files.contains(name))
                listing.files << name;
        }
    }
    // The file list is empty both here and for a folder that can't be entered; the message alone
    // tells the two apart.
    if (listing.files.isEmpty())
        listing.message = QStringLiteral("このディレクトリには画像ファイルがありません。");
    return listing;
}

// "photo.jpg" has the key "JPG", so beside JPG1 and JPG3 it becomes JPG4; the gap at 2 is not
// filled. The key starts after the first dot, so "a.b.png" gives "B.PNG1" in an empty list.
// Prefixes are compared with case, so an id typed as "jpg7" does not count.
QString NewImageId(const QString &fileName, const QStringList &ids)
{
    const int dot = fileName.indexOf(u'.');
    const QString key = (dot < 0 ? fileName : fileName.mid(dot + 1)).toUpper();
    int largest = 0;
    for (const QString &id : ids) {
        if (!id.startsWith(key))
            continue;
        const QString rest = id.mid(key.size());
        bool ok = false;
        const int n = rest.toInt(&ok);
        // toInt also accepts a sign, so the first character must be a digit: "JPG+5" is passed
        // over. "JPG12A" fails the conversion and is passed over too.
        if (ok && !rest.isEmpty() && rest.at(0).isDigit())
            largest = std::max(largest, n);
    }
    return key + QString::number(largest + 1);
}

QString FolderFromText(const QString &formFolder, const QString &text)
{
    if (text.isEmpty())
        return formFolder;
    // filePath() leaves an absolute text alone and joins a relative one; cleanPath() then resolves
    // the dots, so "img/../pics" under "C:/forms" gives "C:/forms/pics".
    return QDir::cleanPath(QDir(formFolder).filePath(text));
}

QString FormFolderOf(const FormDocument &doc, const QString &fallback)
{
    const QString folder = ImageFoldersOf(doc).formFolder;
    // A folder that is recorded but no longer exists also leads to the fallback, which is returned
    // without a check.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return fallback;
}

// ---------------------------------------------------------------- image list

QStringList ImageListLogic::Open(const FormDocument &doc, const QString &currentDir)
{
    QStringList messages;
    const ImageListSettings &list = doc.imageList;
    // A form without an image folder counts as changed from the start, so OK replaces its list
    // even when the user edits nothing.
    if (list.m_strImageFolder.isEmpty()) {
        messages << kNoFolderMessage;
        changed = true;
    }
    formFolder = FormFolderOf(doc, currentDir);
    editFolder = FolderFromText(formFolder, list.m_strImageFolder);
    const Listing listing = ListImageFiles(editFolder, Patterns::ImageList);
    files = listing.files;
    if (!listing.message.isEmpty())
        messages << listing.message;
    runFolder = list.m_strImageFolder2;
    entries.clear();
    m_listItems.clear();
    // The count comes from the document and is clamped before it indexes the arrays. Reading also
    // stops at the first empty file name, so entries behind such a gap are left out.
    const int count = std::clamp(list.m_nImageCount, 0, kMaxEntries);
    for (int i = 0; i < count && !list.m_imageFiles[size_t(i)].isEmpty(); ++i) {
        // Two copies are kept: entries, with upper-case ids, is edited, while m_listItems holds
        // the ids as stored for PreviewName. Upper-casing does not set changed.
        entries.push_back({list.m_imageIds[size_t(i)].toUpper(), list.m_imageFiles[size_t(i)]});
        m_listItems.push_back({list.m_imageIds[size_t(i)], list.m_imageFiles[size_t(i)]});
    }
    m_listFolder = list.m_strImageFolder.isEmpty() ? QString() : editFolder;
    // Ok compares the two edits with these opening values to notice a folder typed by hand.
    m_startFolder = editFolder;
    m_startRun = runFolder;
    selected = -1;
    return messages;
}

// The reverse of FolderFromText for the form folder: the empty text shown here resolves to that
// folder again in Ok.
QString ImageListLogic::FolderText() const
{
    return sameFolder(editFolder, formFolder) ? QString() : editFolder;
}

QString ImageListLogic::BrowseStart(const QString &text) const
{
    return FolderFromText(formFolder, text);
}

// The folder is taken over even when it can't be listed; files is then empty and the message says
// why. The entries stay, although they came from the earlier folder.
QString ImageListLogic::ChooseFolder(const QString &folder)
{
    const Listing listing = ListImageFiles(folder, Patterns::ImageList);
    files = listing.files;
    editFolder = QDir::cleanPath(folder);
    changed = true;
    return listing.message;
}

QStringList ImageListLogic::ids() const
{
    QStringList out;
    for (const ImageListItem &item : entries)
        out << item.id;
    return out;
}

// Callers check the limit and duplicates first. The id is made from the entries so far, so two
// .jpg files appended to an empty list get JPG1 and JPG2.
QString ImageListLogic::append(const QString &file)
{
    const QString id = NewImageId(file, ids());
    entries.push_back({id, file});
    return id;
}

QString ImageListLogic::Add(int fileRow)
{
    if (int(entries.size()) >= kMaxEntries)
        return kListFullMessage;
    // A row outside the listing adds nothing, yet the selection is still cleared and the list
    // marked as changed.
    if (fileRow >= 0 && fileRow < files.size()) {
        const QString &file = files.at(fileRow);
        const bool present = std::any_of(entries.begin(), entries.end(),
                                         [&](const ImageListItem &e) { return e.fileName == file; });
        if (present)
            return kAlreadyAddedMessage;
        append(file);
    }
    selected = -1;
    changed = true;
    return QString();
}

QStringList ImageListLogic::AddAll()
{
    QStringList messages;
    bool skipped = false;
    for (const QString &file : std::as_const(files)) {
        const bool present = std::any_of(entries.begin(), entries.end(),
                                         [&](const ImageListItem &e) { return e.fileName == file; });
        // Tested before the limit, so files already present never cause the "too many" message.
        // With 8 entries and 4 new files, two are added and the third ends the loop.
        if (present) {
            if (!skipped)
                messages << kSkippedMessage;
            skipped = true;
            continue;
        }
        if (int(entries.size()) >= kMaxEntries) {
            messages << kTooManyMessage;
            break;
        }
        append(file);
    }
    selected = -1;
    changed = true;
    return messages;
}

void ImageListLogic::Remove()
{
    // The remaining entries keep their ids; nothing is renumbered.
    if (selected >= 0 && selected < int(entries.size()))
        entries.erase(entries.begin() + selected);
    selected = -1;
    changed = true;
}

void ImageListLogic::RemoveAll()
{
    entries.clear();
    selected = -1;
    changed = true;
}

void ImageListLogic::Select(int row)
{
    selected = row >= 0 && row < int(entries.size()) ? row : -1;
}

void ImageListLogic::SetSelectedId(const QString &id)
{
    if (selected < 0 || selected >= int(entries.size()))
        return;
    // The text is stored as typed, without a test for duplicates, since Ok makes that test over
    // the whole list.
    entries[size_t(selected)].id = id;
    changed = true;
}

QString ImageListLogic::PreviewName(int fileRow) const
{
    if (fileRow < 0 || fileRow >= files.size())
        return QString();
    const QString &file = files.at(fileRow);
    // The entries at opening are searched, not the edited ones, so a file added in this session is
    // still drawn from its file. With the stored pair JPG1 and "Logo.jpg", the file "logo.JPG"
    // gives "[JPG1]".
    if (!m_listFolder.isEmpty() && sameFolder(editFolder, m_listFolder)) {
        for (const ImageListItem &item : m_listItems) {
            if (item.fileName.compare(file, Qt::CaseInsensitive) == 0)
                return u'[' + item.id + u']';
        }
    }
    return file;
}

ImageListLogic::OkStep ImageListLogic::Ok(const QString &folderText, const QString &runText,
                                          QString *folder)
{
    const QString chosen = FolderFromText(formFolder, folderText);
    if (!sameFolder(chosen, m_startFolder) || runText != m_startRun)
        changed = true;
    const QStringList all = ids();
    // Looks for the same id further on. The comparison respects case, so "JPG1" and "jpg1" may
    // stand together, while two empty ids are duplicates. This runs before the test of changed, so
    // an untouched list with duplicate ids is refused as well.
    for (int i = 0; i < all.size(); ++i) {
        if (all.indexOf(all.at(i), i + 1) > i)
            return OkStep::Duplicate;
    }
    if (!changed)
        return OkStep::Unchanged;
    editFolder = chosen;
    runFolder = runText;
    if (folder)
        *folder = chosen;
    return OkStep::Replace;
}

// ---------------------------------------------------------------- file selection

void ImageFileSelLogic::Open(const FormDocument &doc, int openMode, const QString &currentDir)
{
    mode = openMode;
    lines.clear();
    message.clear();
    fileName.clear();
    id.clear();
    m_items.clear();
    const ImageListSettings &list = doc.imageList;
    if (mode == 1) {
        // Unlike the list editor, this keeps entries with an empty file name and does not stop at
        // them.
        const int count = std::clamp(list.m_nImageCount, 0, ImageListSettings::kMaxImages);
        for (int i = 0; i < count; ++i) {
            m_items.push_back({list.m_imageIds[size_t(i)], list.m_imageFiles[size_t(i)]});
            // The two-argument arg() fills both places in one pass, so a "%1" inside an id or file
            // name is not expanded.
            lines << QStringLiteral("%1 %2").arg(list.m_imageIds[size_t(i)],
                                                 list.m_imageFiles[size_t(i)]);
        }
        return;
    }
    const QString folder = FolderFromText(FormFolderOf(doc, currentDir), list.m_strImageFolder);
    const Listing listing = ListImageFiles(folder, Patterns::FileSelection);
    // The cut to kMaxNames is silent; message speaks only of a folder that failed or was empty.
    lines = listing.files.mid(0, kMaxNames);
    message = listing.message;
}

void ImageFileSelLogic::Select(int row)
{
    // A row outside the list leaves the earlier choice in place rather than clearing it.
    if (row < 0 || row >= lines.size())
        return;
    if (mode == 0) {
        fileName = lines.at(row);
        return;
    }
    for (const ImageListItem &item : m_items) {
        // The entry is found again by its line text, built with the same format as in Open; the
        // two formats must stay equal or no id is chosen.
        if (QStringLiteral("%1 %2").arg(item.id, item.fileName) == lines.at(row)) {
            id = item.id;
            return;
        }
    }
}

} // namespace imagedlg
