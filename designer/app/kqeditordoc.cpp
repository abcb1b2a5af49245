#include "designer/app/kqeditordoc.h"

#include "designer/app/filemessages.h"

#include "designer/app/savepath.h"
#include "engine/run/showctrl.h"

#include <QDir>
#include <QSettings>

namespace designer {

CKQEditorDoc::CKQEditorDoc()
    : m_engine(std::make_unique<CShowCtrl>()), m_startFolder(QDir::currentPath())
{
}

CKQEditorDoc::~CKQEditorDoc() = default;

void CKQEditorDoc::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged(title);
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
    if (!m_engine->WriteFormFile(path)) {
        // The writer said why (or the version warning was cancelled); the
        // form stays unsaved.
        // In the designer's words: a declined save leaves nothing to say.
        m_saveError = SaveFailureMessage(path, m_engine->FormFileError());
        return false;
    }
    // The object list beside the form, for the kinds the view's switches name.
    m_engine->WriteObjectListCsv();
    SetModifiedFlag(false);
    if (path != m_formPath) {
        m_formPath = path;
        if (savedUnderNewPath)
            savedUnderNewPath(path);
    }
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
