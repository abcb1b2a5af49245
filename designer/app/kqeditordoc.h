#pragma once
// The designer's document: owns the form engine (one CShowCtrl) and the
// state the view, the frame and the folder pane share about the open form:
// its path and folder, the display-data choice, the recent folders, and the
// save rules (the ".qvf" name, the version warning, the modified flag).
//
// The open form's identity lives here and nowhere else: its path, whether
// it may be saved in place (a read-only file, or content this version does
// not read), its title and its test-data folder are all answered from the
// path and the engine's form. Views, panes and commands ask; none keeps a
// copy. The path changes when a form is opened, made, renamed, closed or
// saved under another name, and a save that fails changes nothing.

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

    // The open form's file; empty when no form is open.
    const QString &formPath() const { return m_formPath; }
    // A form was opened, made, renamed or closed (empty): it is the
    // document's from now on.
    void setFormPath(const QString &path);
    // The file cannot be written, or the form holds content this version
    // does not read: it opens, but is never saved in place.
    bool readOnly() const;
    bool holdsUnreadContent() const;
    // The form's name, with " (読み取り専用) " after it while it cannot be
    // saved in place; empty without a form.
    QString title() const;
    // <form folder>/TestData, where the form's test data lives.
    QString testDataFolder() const;

    const QString &currentFolder() const { return m_currentFolder; }
    void setCurrentFolder(const QString &folder) { m_currentFolder = folder; }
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
    // as it was (same path, still modified) and answers false. A form that
    // holds content this version does not read is never written over its
    // own file; under another name it is written as far as it was read. A
    // new path becomes the form path and `savedUnderNewPath` is called (the
    // designer event 59) while `previousFormPath` still names the old one.
    bool OnSaveDocument(const QString &path);
    std::function<void()> endInPlaceEdit;
    std::function<void(const QString &path)> savedUnderNewPath;
    // Why the last save failed; empty after a save that worked or one the
    // user declined.
    const QString &saveError() const { return m_saveError; }
    // While `savedUnderNewPath` runs: the form's path before the save, and
    // whether the new file was another form that the user chose to replace.
    const QString &previousFormPath() const { return m_previousPath; }
    bool replacedAnotherForm() const { return m_replacedOther; }

    // Recent folders, most recent first, at most five.
    const QStringList &recentFolders() const { return m_recent; }
    void AddRecentFolder(const QString &folder);
    void ReadRecentFolders(QSettings &store);
    void WriteRecentFolders(QSettings &store) const;

signals:
    void modifiedChanged(bool modified);
    // A save went through: the engine's undo history starts afresh.
    void saved();
    // The form's path, read-only state or title changed.
    void identityChanged();

private:
    std::unique_ptr<CShowCtrl> m_engine;
    QString m_formPath;
    QString m_currentFolder;
    QString m_startFolder;
    QString m_saveError;
    QString m_previousPath;
    QStringList m_recent;
    bool m_modified = false;
    bool m_replacedOther = false;
};

} // namespace designer
