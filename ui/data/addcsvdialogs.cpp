/*
 * Asks how a second CSV file is to be added, and which numbered CSV to load with an optional file
 * name part. The selection dialog keeps its state in a SelectLogic: SetSlots fills it before the
 * dialog runs, each change of row and the final accept() copy the widgets into it, and
 * GetSelection reads only from it. Text typed after the last row change therefore reaches the
 * caller only through accept().
 */
#include "ui/data/addcsvdialogs.h"

#include "ui/common/messageasker.h"

#include "ui/data/dialogbuttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace addcsv {

// Types 0 and 1 cannot be swapped directly: with 0 current, "appended" stays off, and with 1,
// "separate" does. Only from 2 are both offered.
TypeEnabling TypeEnablingOf(int current)
{
    TypeEnabling e;
    e.separate = current == 0 || current == 2;
    e.appended = current == 1 || current == 2;
    return e;
}

void SelectLogic::SetSlots(const std::vector<int> &numbers, int current, const QString &name)
{
    // Numbers past kMaxSlots are dropped, so a current number among them finds no row.
    m_numbers.assign(numbers.begin(),
                     numbers.begin() + std::min<size_t>(numbers.size(), kMaxSlots));
    m_current = current;
    m_name = name;
    m_row = InitialRow();
}

QStringList SelectLogic::Items() const
{
    QStringList items;
    for (int n : m_numbers)
        items << QStringLiteral("No_%1").arg(n);
    return items;
}

// Gives the first match when numbers repeat, and -1 when the current number is not listed.
int SelectLogic::InitialRow() const
{
    for (size_t i = 0; i < m_numbers.size(); ++i)
        if (m_numbers[i] == m_current)
            return int(i);
    return -1;
}

// A valid row keeps the name, which belongs to the dialog rather than to a row; any other row
// becomes -1 and drops it.
void SelectLogic::Select(int row)
{
    m_row = row >= 0 && row < int(m_numbers.size()) ? row : -1;
    if (m_row < 0)
        m_name.clear();
}

// Returns the message to show, or an empty string for an acceptable name, the empty name included.
// Two dots in a row are refused anywhere, so "a..b" fails while "a.b" passes, as are control
// characters below 0x20.
QString SelectLogic::CheckName(const QString &name)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    const bool bad = name.contains(QStringLiteral(".."))
        || std::any_of(name.begin(), name.end(),
                       [](QChar c) { return refused.contains(c) || c.unicode() < 0x20; });
    if (bad)
        return QStringLiteral("付加ファイル名に \\ / : * ? \" < > | や .. は使えません。");
    if (name.size() > kMaxName)
        return QStringLiteral("付加ファイル名は%1文字以内で指定してください。").arg(kMaxName);
    return {};
}

int SelectLogic::GetSelection(QString *name) const
{
    // Without a row the answer is number 2 and an empty name, whatever was passed to SetSlots.
    if (m_row < 0) {
        if (name)
            name->clear();
        return 2;
    }
    if (name)
        *name = m_name;
    return m_numbers[size_t(m_row)];
}

} // namespace addcsv

namespace {

} // namespace

CAddCsvTypeDlg::CAddCsvTypeDlg(int current, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("追加CSVファイルのタイプ"));
    setObjectName(QStringLiteral("dialog278"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("２つのCSVファイルを１つのCSVファイルとして処理")));
    const char16_t *texts[3] = {u"追加　（個別）", u"末尾に追加　（直列）", u"追加しない"};
    const addcsv::TypeEnabling e = addcsv::TypeEnablingOf(current);
    const bool enabled[3] = {e.separate, e.appended, e.none};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(QString::fromUtf16(texts[i]));
        m_radios[i]->setEnabled(enabled[i]);
        layout->addWidget(m_radios[i]);
    }
    // A current value outside 0 to 2 checks the last choice.
    m_radios[current >= 0 && current <= 2 ? current : 2]->setChecked(true);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ")));
}

int CAddCsvTypeDlg::GetValue() const
{
    for (int i = 0; i < 3; ++i)
        if (m_radios[i]->isChecked())
            return i;
    return 2;
}

CAddCsvSelectDlg::CAddCsvSelectDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog311"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("CSVの呼び込み番号を選択してください。")));
    m_list = new QComboBox;
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("付加ファイル名指定　（指定無しは　CSV呼込番号　で読込)")));
    m_name = new QLineEdit;
    m_name->setMaxLength(addcsv::SelectLogic::kMaxName);
    m_name->setEnabled(false);
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("例　入力無し　→　xxx_@2@.csv のファイル読込")));
    layout->addWidget(new QLabel(QStringLiteral("例　「abc」入力　→　xxx_@abc@.csv のファイル読込")));
    layout->addWidget(DataDialogButtons(this, QStringLiteral("キャンセル")));
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); });
}

void CAddCsvSelectDlg::SetSlots(const std::vector<int> &numbers, int current, const QString &name)
{
    m_logic.SetSlots(numbers, current, name);
    // Refilling the list changes its current index, which would run selectionChanged(): that would
    // put the old text into the logic just set, and an index of -1 would clear its name.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_logic.Items());
    // Needed even for -1, because adding items to an empty list can select the first one.
    m_list->setCurrentIndex(m_logic.row());
    m_name->setText(m_logic.row() >= 0 ? name : QString());
    m_name->setEnabled(m_logic.nameEnabled());
}

void CAddCsvSelectDlg::selectionChanged()
{
    // The typed text is stored before Select, which may clear it; in the opposite order a dropped
    // name would come back.
    m_logic.SetName(m_name->text());
    m_logic.Select(m_list->currentIndex());
    m_name->setText(m_logic.name());
    m_name->setEnabled(m_logic.nameEnabled());
}

void CAddCsvSelectDlg::accept()
{
    // Typing alone does not update the logic, so the text is taken over here, trimmed, before it
    // is checked.
    m_logic.SetName(m_name->text().trimmed());
    m_logic.Select(m_list->currentIndex());
    if (m_logic.row() >= 0) {
        if (const QString refusal = addcsv::SelectLogic::CheckName(m_logic.name());
            !refusal.isEmpty()) {
            if (messageShown)
                messageShown(refusal);
            else
                uicommon::TellUser(this, windowTitle(), refusal);
            // Returning without the base accept() keeps the dialog open for a correction.
            return;
        }
    }
    QDialog::accept();
}

int CAddCsvSelectDlg::GetSelection(QString *name) const
{
    return m_logic.GetSelection(name);
}

bool RunAddCsvSelect(QWidget *parent, const std::vector<int> &numbers, int current,
                     const QString &name, int *chosen, QString *chosenName)
{
    CAddCsvSelectDlg dialog(parent);
    dialog.SetSlots(numbers, current, name);
    // On Cancel neither output is written; after OK, either pointer may be null.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString picked;
    const int number = dialog.GetSelection(&picked);
    if (chosen)
        *chosen = number;
    if (chosenName)
        *chosenName = picked;
    return true;
}
