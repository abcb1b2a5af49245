#pragma once
// The sample chooser "サンプル選択" (187): the forms of the sample folder,
// one name per form without its ".qvf", in listing order. The folder is
// "Template" under the current folder, else the program's own sample
// folder; nothing is opened or changed here, the caller opens the choice.

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

namespace designer {

class SampleListLogic {
public:
    static constexpr int kDialogId = 187;
    static constexpr int kListBox = 1080;
    static constexpr int kMaxNames = 1000;
    static constexpr int kMaxNameLength = 260;
    static QString Title() { return QStringLiteral("サンプル選択"); }
    static QString FolderRefusal(const QString &folder);

    // "Template" under `currentFolder` when it exists, else the fallback.
    static QString SampleFolder(const QString &currentFolder, const QString &fallback);
    // The names of the folder's forms; -1 (with `*error`) when the folder
    // cannot be read.
    int ListSamples(const QString &folder, QString *error = nullptr);
    const QStringList &names() const { return m_names; }

    // OK: the list's current row (-1 none) becomes the choice.
    void Choose(int row) { m_chosen = row >= 0 && row < m_names.size() ? row : -1; }
    int chosenIndex() const { return m_chosen; }
    QString chosenName() const { return m_chosen < 0 ? QString() : m_names[m_chosen]; }

private:
    QStringList m_names;
    int m_chosen = -1;
};

class CSampleListDlg : public QDialog
{
public:
    CSampleListDlg(const QString &folder, QWidget *parent = nullptr);
    SampleListLogic &logic() { return m_logic; }
    QListWidget *list() const { return m_list; }
    const QString &error() const { return m_error; }
    void accept() override;

private:
    SampleListLogic m_logic;
    QListWidget *m_list;
    QString m_error;
};

// The sample list as the new-form wizard's template page runs it: the
// folder's forms in "サンプル選択"; true with the chosen row and name on OK
// with a choice. A folder that cannot be read is reported and nothing opens.
bool ChooseSampleForm(QWidget *parent, const QString &folder, int &index, QString &name);

} // namespace designer
