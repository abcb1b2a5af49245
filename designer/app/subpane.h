#pragma once
// The folder pane ("ファイル情報"): the forms of the work folder as a tree,
// the work-folder and explorer buttons, delete, copy and rename of a form
// with its companion files, the display-data choice and the page-part
// toggles. It talks to the view only through designer events: it sends
// them through `sendEvent` (the frame's broadcast) and answers those the
// frame relays to `OnViewEvent`. The file work is FormFolder's.

#include "designer/app/formfolder.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace designer {

class CKQEditorApp;
class CKQEditorDoc;
class CRegionButton;
class CMainFrame;
struct UserSettings;

// Reaches of the frame's broadcast the pane uses.
inline constexpr int kReachAll = 0;
inline constexpr int kReachNotPane = 2;

class CSubPane : public QWidget
{
    Q_OBJECT
public:
    // Control ids.
    enum : int {
        kTree = 1443, kPathBox = 1444, kChangeFolder = 1445, kExplorer = 1451,
        kDelete = 1050, kCopy = 1054, kRename = 1055, kDataPicture = 1301,
        kDataDef = 1302, kDataDefCsv = 1303, kDataCsv = 1304, kDataProp = 1467,
        kTab1 = 108, kTab2 = 109, kTab3 = 110, kTab4 = 143,
    };
    // The layout pictures, in the order of the events that show them.
    static constexpr std::array<int, 6> kLayoutPictures{145, 146, 147, 1272, 149, 1063};

    CSubPane(CKQEditorDoc &document, UserSettings &settings, CMainFrame *frame,
             QWidget *parent = nullptr);
    ~CSubPane() override;

    // The application whose form and data paths start the pane (none in
    // tests of the frame alone).
    void setApplication(CKQEditorApp *app) { m_app = app; }
    // Interactive: messages and questions in boxes; otherwise messages go to
    // standard error and every question is answered "no".
    void setInteractive(bool interactive) { m_interactive = interactive; }

    // The start: the first state rule that applies (Ctrl held, a form path,
    // a data path, the last form), then the buttons.
    void OnInitDialog();
    bool initialised() const { return m_initialised; }
    // Keeps the work folder, the selected form and the pane's width in the
    // settings (at exit).
    void SaveState();

    void OnViewEvent(int code);
    void OpenRecentFolder(const QString &folder);
    void OpenFormByPath();
    void ImportFormFile();
    // 0 accepted, nonzero refused (1 no work folder, -1 a form of the name).
    int CheckNewName(const QString &name);
    void SetDisplayData(int choice);
    void RefreshList();

    // The work folder chosen for a new form while the wizard asks for one
    // (none was set): the pane lists it and the document takes it. The
    // folder, or empty when the user cancelled or it cannot be listed.
    QString ChooseWorkFolderForNew();

    // The buttons' commands.
    void OnChangeHomeFolder();
    void OnOpenExplorer();
    void OnDeleteForm();
    void OnCopyForm();
    void OnRenameForm();
    void OnDataDef();
    void OnDataDefCsv();
    void OnDataCsv();
    void OnDataProp();
    void OnTab(int part);
    void SelectPagePart(int part, int previous);
    // New (57600) reached inside the pane: the view is made the active view
    // (event 100), then it makes the new form (`newForm`).
    void OnFileNew();
    // The pane's context menu: "新規作成" (57600). The caller owns it.
    QMenu *contextMenu();

    // State.
    const QString &workFolder() const { return m_workFolder; }
    const QString &currentName() const { return m_currentName; }
    int pagePart() const { return m_pagePart; }
    int dataButton() const { return m_dataButton; }
    bool databaseMode() const { return m_databaseMode; }
    QTreeWidget *tree() const { return m_tree; }
    QLineEdit *pathBox() const { return m_pathBox; }
    QAbstractButton *button(int id) const;
    QLabel *layoutPicture(int id) const;
    // The children's texts in the tree's order.
    QStringList formNames() const;
    // The selected item's text ("" for none, the folder for the root).
    QString selectedText() const;

    // How the pane reaches the frame and the user; tests answer instead.
    std::function<void(int reach, int code)> sendEvent;
    std::function<void(const QString &text, bool warning)> message;
    // OK / Cancel (or Yes / No with a caption); true for OK or Yes.
    std::function<bool(const QString &caption, const QString &text, bool yesNo)> ask;
    // A name typed for copy, rename or import; a null text when cancelled.
    std::function<QString(const QString &prompt, const QString &proposed)> askName;
    std::function<QString(const QString &title, const QString &start)> chooseFolder;
    std::function<QString(const QString &start)> chooseFormFile;
    std::function<bool(const QString &folder)> openFolder;
    std::function<bool()> ctrlHeld;
    // The view lets the open form go before another form, folder or copy
    // takes its place: false when its save failed or was refused, and the
    // pane then changes nothing. Unset: there is nothing to keep.
    std::function<bool()> releaseForm;
    // The frame's reapplication of the view's data mode after 54 and 55.
    std::function<void()> reapplyDataMode;
    // The view's new-form command, run after event 100.
    std::function<void()> newForm;
    // The caption chooser ("表示プロパティー") on the given property; true
    // on OK with the chosen one written back. Unset, an interactive pane
    // runs the dialog and a quiet one answers Cancel.
    std::function<bool(int *property)> chooseCaptionProperty;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildControls();
    void NotifyFrame(int reach, int code);
    void say(const QString &text, bool warning = false);
    // Lists the folder; -1 (after the message) when it cannot be read.
    int ListFormFiles(const QString &folder, QStringList *names);
    // Fills the tree; the current name's item is chosen, which opens it
    // unless `open` is false.
    void FillTree(const QString &folder, const QStringList &names, bool open = true);
    void OnSelChanged(QTreeWidgetItem *item);
    void AddPreviousForm(const QString &previousPath);
    // The document's form, when it lies in the listed folder, becomes the
    // current name and the chosen item, without opening it again.
    void chooseDocumentForm();
    QTreeWidgetItem *FindItemByName(const QString &name) const;
    QTreeWidgetItem *insertChild(const QString &name);
    QTreeWidgetItem *newFormItem(const QString &name) const;
    void sortChildren();
    void select(QTreeWidgetItem *item);
    void addRecentFolder(const QString &folder);
    void clearAppDataPaths(bool keepDataPathWhileStarting);
    // The folder chooser ("Qvfファイルがある…"), cleaned; empty on Cancel.
    QString askWorkFolder();
    // Lists `folder` as the work folder (tree, path box, the document's
    // folder, the old one among the recent folders); false when it cannot
    // be listed (after the message).
    bool useWorkFolder(const QString &folder);
    // False when the open form may not go (its save failed or was refused).
    bool letFormGo();
    // The document's form chosen again, without opening it (after a switch
    // that was refused); the root when it is none of the listed forms.
    void showDocumentForm();
    // False when the changed form could not be saved into the copy (the
    // copy is gone again and the document still names the source).
    bool CopyModifiedForm(const QString &source, const QString &target, const QString &oldName);
    // Copies the companions; `asking` keeps those the target has already.
    // The copy command (`forCopy`) takes its copied form back when they
    // cannot be copied; a save under another name never removes what it
    // wrote.
    void CopyCompanionFiles(const QString &sourceForm, const QString &targetForm, bool asking,
                            bool forCopy);
    // A form of another folder was copied into the work folder as `name`:
    // says so once, and offers to copy its companions after it.
    void tellImportedCopy(const FormFolder &source, const QString &sourceName,
                          const FormFolder &work, const QString &name);
    void updateButtons(int code);
    void setFileButtonsEnabled(bool on);
    void showLayoutPicture(int id);
    void setToggles(bool one, bool two, bool three, bool showFour);
    void releaseAll();
    void markDataButton(int button);
    bool runCaptionChooser(int *property);
    QString rootText() const;
    // The name typed for copy or rename checked; empty after the message.
    QString askNewName(const QString &prompt, const QString &proposed);

    CKQEditorDoc &m_doc;
    UserSettings &m_settings;
    CMainFrame *m_frame = nullptr;
    CKQEditorApp *m_app = nullptr;
    bool m_interactive = true;

    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    // The style's icons of the folder and of a form, made once: the style
    // reads every size of an icon from its files each time it is asked, and
    // a folder lists up to hundreds of forms.
    QIcon m_folderIcon;
    QIcon m_formIcon;
    QLineEdit *m_pathBox = nullptr;
    QLabel *m_dataPicture = nullptr;
    std::map<int, QAbstractButton *> m_buttons;
    std::array<CRegionButton *, 4> m_toggles{};
    std::map<int, QLabel *> m_pictures;

    QString m_workFolder;
    QString m_currentName;
    bool m_initialised = false;
    bool m_databaseMode = false;
    int m_pagePart = 1;
    int m_dataButton = -1;
    int m_closing = 0;
    bool m_filling = false;
};

} // namespace designer
