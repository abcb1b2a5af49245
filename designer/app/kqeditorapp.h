#pragma once
// The designer's application object: the user settings (read at start,
// written whenever they change), the form and data paths of the run, the
// document and the frame. Start-up hands the form named on the command line to the
// folder pane, which opens it.

#include "designer/app/usersettings.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DiagnosticSink;

namespace designer {

class CKQEditorDoc;
class CMainFrame;

class CKQEditorApp
{
public:
    // `store` is the settings store (the user's by default).
    explicit CKQEditorApp(std::unique_ptr<QSettings> store = nullptr);
    ~CKQEditorApp();

    // What the engine needs before the first form is read (the object kinds,
    // the grids' sample rows); once per process, before the first InitInstance.
    static void InitEngineServices();

    // Interactive: messages in message boxes and the version warnings asked;
    // otherwise messages go to standard error and nothing is asked.
    void setInteractive(bool interactive) { m_interactive = interactive; }

    // Builds the document and the frame and opens the form of the command
    // line; false when a named form cannot be opened (`startError` says why).
    bool InitInstance(const QStringList &arguments);
    // Writes the settings and the recent folders, forgets the window state.
    int ExitInstance();

    // A user setting, the folder pane's work folder or form, or the recent
    // folders changed: all of them are written to the store as soon as
    // control is back in the event loop (once for the changes of one user
    // action), so that a run that ends without its exit (a crash, a kill)
    // keeps them. The start writes once at its end, where it changed them.
    void SettingsChanged();
    // Writes them now.
    void WriteSettings();

    UserSettings &settings() { return m_settings; }
    CKQEditorDoc *document() const { return m_doc.get(); }
    CMainFrame *frame() const { return m_frame.get(); }
    QSettings &store() const { return *m_store; }

    const QString &formPath() const { return m_formPath; }
    const QString &dataPath() const { return m_dataPath; }
    // With `notify`, a non-empty path and a document, the view asks for the
    // form to be opened (event 48).
    void SetFormPath(const QString &path, bool notify);
    void SetDataPath(const QString &path) { m_dataPath = path; }
    // The pasted data text.
    const QString &workDataPath() const { return m_workDataPath; }
    void SetWorkDataPath(const QString &text) { m_workDataPath = text; }
    bool starting() const { return m_starting; }
    // Whether Ctrl is held as the designer starts (an empty folder pane);
    // the keyboard's state when unset. Tests say instead of a stale state.
    std::function<bool()> ctrlHeld;
    const QString &startError() const { return m_startError; }

private:
    void installMessageHandlers();

    std::unique_ptr<QSettings> m_store;
    UserSettings m_settings;
    std::unique_ptr<DiagnosticSink> m_diagnostics;
    std::unique_ptr<CKQEditorDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    QString m_formPath;
    QString m_dataPath;
    QString m_workDataPath;
    QString m_startError;
    bool m_starting = false;
    bool m_writePending = false;
    bool m_interactive = true;
    bool m_versionDialogOff = false;
};

} // namespace designer
