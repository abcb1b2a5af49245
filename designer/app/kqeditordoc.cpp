#include "designer/app/kqeditordoc.h"

#include "designer/app/filemessages.h"

#include "designer/app/savepath.h"
#include "engine/run/showctrl.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace designer {

namespace {

constexpr char16_t kReadOnlyMark[] = u" (読み取り専用) ";

// Two names of one file: the same text, or the same file once both are
// made absolute (a relative name from a dialog, "a/../b").
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
           == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

CKQEditorDoc::CKQEditorDoc()
    : m_engine(std::make_unique<CShowCtrl>()), m_startFolder(QDir::currentPath())
{
}

CKQEditorDoc::~CKQEditorDoc() = default;

void CKQEditorDoc::setFormPath(const QString &path)
{
    m_formPath = path;
    emit identityChanged();
}

bool CKQEditorDoc::holdsUnreadContent() const
{
    return !m_formPath.isEmpty() && m_engine->m_doc.header.m_bFormLoaded
           && m_engine->m_doc.header.m_bContentNotKept;
}

bool CKQEditorDoc::readOnly() const
{
    if (m_formPath.isEmpty() || !m_engine->m_doc.header.m_bFormLoaded)
        return false;
    return m_engine->m_doc.header.m_bReadOnlyForm || holdsUnreadContent();
}

QString CKQEditorDoc::title() const
{
    if (m_formPath.isEmpty())
        return QString();
    return FormTitle(m_formPath) + (readOnly() ? QString::fromUtf16(kReadOnlyMark) : QString());
}

QString CKQEditorDoc::testDataFolder() const
{
    if (m_formPath.isEmpty())
        return QString();
    return QDir(QFileInfo(m_formPath).absolutePath()).filePath(QStringLiteral("TestData"));
}

void CKQEditorDoc::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool CKQEditorDoc::OnSaveDocument(const QString &requested)
{
    m_saveError.clear();
    if (endInPlaceEdit)
        endInPlaceEdit();
    const QString path = FormSavePath(requested);
    const bool inPlace = sameFile(path, m_formPath);
    if (inPlace && holdsUnreadContent()) {
        // Its own file keeps what this version did not read.
        m_saveError = UnreadContentMessage(path);
        return false;
    }
    const bool replacing = !inPlace && QFileInfo::exists(path);
    const BOOL written = inPlace ? m_engine->WriteFormFile(path) : m_engine->WriteFormCopy(path);
    if (!written) {
        // The writer said why (or the version warning was cancelled, which
        // leaves nothing to say); the form stays as it was, unsaved.
        m_saveError = SaveFailureMessage(path, m_engine->FormFileError());
        return false;
    }
    // The object list beside the form, for the kinds the view's switches name.
    m_engine->WriteObjectListCsv();
    SetModifiedFlag(false);
    if (!inPlace) {
        m_previousPath = m_formPath;
        m_replacedOther = replacing;
        m_formPath = path;
        if (savedUnderNewPath)
            savedUnderNewPath(path);
        m_previousPath.clear();
        m_replacedOther = false;
    }
    // A copy written under another name may be saved in place from now on.
    emit identityChanged();
    emit saved();
    return true;
}

void CKQEditorDoc::AddRecentFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    m_recent.removeAll(folder);
    m_recent.prepend(folder);
    while (m_recent.size() > kRecentFolders)
        m_recent.removeLast();
}

void CKQEditorDoc::ReadRecentFolders(QSettings &store)
{
    m_recent.clear();
    store.beginGroup(QLatin1String(kRecentFolderGroup));
    for (int i = 1; i <= kRecentFolders; ++i) {
        const QString folder = store.value(QStringLiteral("dir%1").arg(i)).toString();
        if (!folder.isEmpty())
            m_recent.append(folder);
    }
    store.endGroup();
}

void CKQEditorDoc::WriteRecentFolders(QSettings &store) const
{
    store.beginGroup(QLatin1String(kRecentFolderGroup));
    for (int i = 1; i <= kRecentFolders; ++i) {
        const QString key = QStringLiteral("dir%1").arg(i);
        if (i <= m_recent.size())
            store.setValue(key, m_recent.at(i - 1));
        else
            store.remove(key);
    }
    store.endGroup();
}

} // namespace designer
