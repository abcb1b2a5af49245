#pragma once
// The designer's document: owns the form engine (one CShowCtrl) and the
// state the view, the frame and the folder pane share about the open form:
// its path and folder, the display-data choice, the recent folders, and the
// save rules (the ".qvf" name, the version warning, the modified flag).

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CShowCtrl;
class QSettings;

namespace designer {

inline constexpr int kRecentFolders = 5;
inline constexpr char kRecentFolderGroup[] = "KQEditor/Recent Dir List";

class CKQEditorDoc : public QObject
{
    Q_OBJECT
public:
    CKQEditorDoc();
    ~CKQEditorDoc() override;

    CShowCtrl &engine() const { return *m_engine; }

    const QString &formPath() const { return m_formPath; }
    void setFormPath(const QString &path) { m_formPath = path; }
    const QString &currentFolder() const { return m_currentFolder; }
    void setCurrentFolder(const QString &folder) { m_currentFolder = folder; }
    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    const QString &startFolder() const { return m_startFolder; }

    bool isModified() const { return m_modified; }
    void SetModifiedFlag(bool modified);

    int displayDataChoice = 0;
    int propertyDisplay = 0;
    int automaticData = 1;
    int reportFooter = 0;
    QString pickedLinkText;

    // Saves the form to `path` (".qvf" added when the name lacks it). A write
    // that fails, or a version warning that is cancelled, keeps the document
    // modified and answers false. A new path becomes the form path and
    // `savedUnderNewPath` is called (the designer event 59).
    bool OnSaveDocument(const QString &path);
    std::function<void()> endInPlaceEdit;
    std::function<void(const QString &path)> savedUnderNewPath;
    // Why the last save failed; empty after a save that worked.
    const QString &saveError() const { return m_saveError; }

    // Recent folders, most recent first, at most five.
    const QStringList &recentFolders() const { return m_recent; }
    void AddRecentFolder(const QString &folder);
    void ReadRecentFolders(QSettings &store);
    void WriteRecentFolders(QSettings &store) const;

signals:
    void modifiedChanged(bool modified);
    // A save went through: the engine's undo history starts afresh.
    void saved();
    void titleChanged(const QString &title);

private:
    std::unique_ptr<CShowCtrl> m_engine;
    QString m_formPath;
    QString m_currentFolder;
    QString m_title;
    QString m_startFolder;
    QString m_saveError;
    QStringList m_recent;
    bool m_modified = false;
};

} // namespace designer
