#pragma once
// The designer's image dialogs: "イメージリストの編集" (CImageListDlg), which
// edits the form's image list, and "ファイル選択" (CImageFileSelDlg), which
// picks an image file of the form's image folder (mode 0) or an entry of its
// image list (mode 1). Their logic is in imagelisting.h.

#include "ui/image/imagelisting.h"

#include <QDialog>

#include <functional>

class CShowCtrl;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The preview frame: grey 192, the chosen file drawn in fit mode 1.
class ImagePreviewFrame : public QWidget {
public:
    ImagePreviewFrame(CShowCtrl &engine, QWidget *parent);
    // name: a file name (drawn from `folder`) or "[ID]"; empty draws grey only.
    void Show(const QString &name, const QString &folder);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CShowCtrl &m_engine;
    QString m_name;
    QString m_folder;
};

class CImageListDlg : public QDialog {
public:
    CImageListDlg(QWidget *parent, CShowCtrl &engine);

    imagedlg::ImageListLogic &Logic() { return m_logic; }
    QLineEdit *FolderEdit() const { return m_folder; }
    QLineEdit *RunFolderEdit() const { return m_run; }
    QLineEdit *IdEdit() const { return m_id; }
    QTreeWidget *EntryList() const { return m_entries; }
    QTreeWidget *FileList() const { return m_files; }
    QCheckBox *PreviewBox() const { return m_previewBox; }
    ImagePreviewFrame *Preview() const { return m_preview; }
    // 1066 add, 1056 add all, 1028 remove, 1057 remove all, 1445 browse.
    QPushButton *Button(int id) const;
    // The file names the OK step could not load (shown in one line).
    QStringList failedFiles() const { return m_failed; }
    // True once OK replaced the form's image list.
    bool replaced() const { return m_replaced; }

    // The folder browser; tests answer in its place (empty: cancelled).
    using FolderChooser = std::function<QString(QWidget *, const QString &title,
                                                const QString &start)>;
    static void SetFolderChooserForTests(FolderChooser chooser);

    // Shows the opening's messages once the dialog is up; Run() = exec().
    void accept() override;

private:
    void tell(const QString &text);
    void fillEntries();
    void fillFiles();
    void browse();
    void showPreview();

    CShowCtrl &m_engine;
    imagedlg::ImageListLogic m_logic;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_run = nullptr;
    QLineEdit *m_id = nullptr;
    QTreeWidget *m_entries = nullptr;
    QTreeWidget *m_files = nullptr;
    QCheckBox *m_previewBox = nullptr;
    ImagePreviewFrame *m_preview = nullptr;
    QPushButton *m_buttons[4] = {};
    QPushButton *m_browse = nullptr;
    QStringList m_failed;
    bool m_replaced = false;
    bool m_filling = false;
};

class CImageFileSelDlg : public QDialog {
public:
    CImageFileSelDlg(QWidget *parent, CShowCtrl &engine, int mode);

    imagedlg::ImageFileSelLogic &Logic() { return m_logic; }
    QListWidget *List() const { return m_list; }
    QString FileName() const { return m_logic.fileName; }
    QString Id() const { return m_logic.id; }

private:
    imagedlg::ImageFileSelLogic m_logic;
    QListWidget *m_list = nullptr;
};
