/*
 * Fills a modal list with the ".qvf" names of one folder and hands back the row and name the user
 * picked. ChooseSampleForm builds the dialog, whose constructor has the logic object list the
 * folder; when that leaves an error, it is shown in a message box and the dialog is not run. On OK
 * the override of accept passes the selected row to the logic object, and the caller's outputs are
 * written only when that row is a real one.
 */
#include "designer/app/samplelistdlg.h"

#include "designer/view/kqeditorview.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace designer {

QString SampleListLogic::FolderRefusal(const QString &folder)
{
    return QStringLiteral("指定されたディレクトリに移動できません。[%1]").arg(folder);
}

QString SampleListLogic::SampleFolder(const QString &currentFolder, const QString &fallback)
{
    return SampleFormFolder(currentFolder, fallback);
}

int SampleListLogic::ListSamples(const QString &folder, QString *error)
{
    m_names.clear();
    m_chosen = -1;
    const QDir dir(folder);
    // An empty path needs its own test: QDir takes it for the current folder, which would then be
    // listed.
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) {
        if (error)
            *error = FolderRefusal(folder);
        return -1;
    }
    // Read from the folder where it is: the process's current folder stays.
    const QStringList files =
        dir.entryList({QStringLiteral("*.qvf")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        if (m_names.size() >= kMaxNames)
            break;
        // Only the final extension goes: "請求.rev.qvf" is the sample "請求.rev".
        const QString name = file.left(file.size() - 4);
        // A skipped name leaves no gap, so a row counts the names kept, not the files found.
        if (!name.isEmpty() && name.size() <= kMaxNameLength)
            m_names << name;
    }
    return int(m_names.size());
}

CSampleListDlg::CSampleListDlg(const QString &folder, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(SampleListLogic::Title());
    auto *top = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(SampleListLogic::kListBox));
    m_list->setSortingEnabled(false);
    top->addWidget(m_list);
    if (m_logic.ListSamples(folder, &m_error) > 0)
        m_list->addItems(m_logic.names());
    m_list->setCurrentRow(-1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole)->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSampleListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSampleListDlg::accept);
    top->addWidget(buttons);
}

void CSampleListDlg::accept()
{
    // An item can be current without being selected; OK then counts as no choice.
    m_logic.Choose(m_list->currentItem() && m_list->currentItem()->isSelected()
                       ? m_list->currentRow()
                       : -1);
    QDialog::accept();
}

bool ChooseSampleForm(QWidget *parent, const QString &folder, int &index, QString &name)
{
    CSampleListDlg dialog(folder, parent);
    if (!dialog.error().isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("KQEditor"), dialog.error());
        return false;
    }
    // OK without a choice ends like Cancel: false, with index and name untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.logic().chosenIndex() < 0)
        return false;
    index = dialog.logic().chosenIndex();
    name = dialog.logic().chosenName();
    return true;
}

} // namespace designer
