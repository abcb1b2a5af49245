/*
 * Builds four small dialogs and holds the conversions between their stored values and what the
 * widgets show. Values flow one way at a time: a setter writes them into the widgets, the user
 * edits, and the getter reads the widgets back. Nearly all state therefore lives in the widgets
 * themselves; only the number of values in CGeneralDlg is kept beside them. The read options pass
 * through a pair of plain functions, because two of the four flags are stored with the opposite
 * sense of their check box.
 */
#include "ui/data/smalldatadialogs.h"

#include "ui/data/dialogbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace smalldata {

// A zero in csvTrim or skipSpace means a checked box, while the other two check their box when
// nonzero. All four values at 0 thus give trim and skipBlank checked, dbTrim and doubleQuote
// unchecked. The brace list is positional and must follow the field order of ReadOptionBoxes.
ReadOptionBoxes BoxesOf(const DataReadOptionValues &v)
{
    return {v.csvTrim == 0, v.dbTrim != 0, v.doubleQuote != 0, v.skipSpace == 0};
}

// The inverse of BoxesOf, except that it writes nothing but 0 and 1: a dbTrim of 5 checks the box
// and comes back as 1. This list is positional too, so its order has to match the members of
// DataReadOptionValues.
DataReadOptionValues ValuesOf(const ReadOptionBoxes &b)
{
    return {b.trim ? 0 : 1, b.dbTrim ? 1 : 0, b.doubleQuote ? 1 : 0, b.skipBlank ? 0 : 1};
}

QString SpinValue(const QString &text, int step)
{
    // toInt gives 0 for text that is no number, so "abc" stepped up becomes 1, and stepped down
    // reaches -1, which the next line lifts to 1. "5" stepped down is simply 4.
    const int value = text.trimmed().toInt() + step;
    return QString::number(value < 1 ? 1 : value);
}

} // namespace smalldata

namespace {

// The label is made without a parent; the layout it is added to hands it to the dialog, which then
// deletes it.
QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setIndent(24);
    return label;
}

} // namespace

CDataReadOptionDlg::CDataReadOptionDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾃﾞｰﾀ読み込み時ｵﾌﾟｼｮﾝ"));
    setObjectName(QStringLiteral("dialog218"));
    auto *layout = new QVBoxLayout(this);
    m_skipBlank = new QCheckBox(QStringLiteral("CSVﾌｧｲﾙ読み込み時　1行全て空白行はその行を無視しｽｷｯﾌﾟする"));
    m_trim = new QCheckBox(QStringLiteral("CSVﾃﾞｰﾀ読み込み時トリムする"));
    m_dbTrim = new QCheckBox(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽからﾃﾞｰﾀ読み込み時トリムする"));
    m_doubleQuote = new QCheckBox(QStringLiteral("ﾀﾞﾌﾞﾙｺｰﾃｰｼｮﾝ2個は１つにする"));
    layout->addWidget(m_skipBlank);
    layout->addWidget(note(QStringLiteral("ｽｷｯﾌﾟがデフォルト")));
    layout->addWidget(m_trim);
    layout->addWidget(note(QStringLiteral("但し、ﾀﾞﾌﾞﾙｺｰﾃﾝｼｮﾝで括ったﾃﾞｰﾀはﾄﾘﾑしない")));
    layout->addWidget(m_dbTrim);
    layout->addWidget(m_doubleQuote);
    layout->addWidget(note(QStringLiteral("表計算ソフトで書き出したCSVﾌｧｲﾙ用")));
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ")));
    // Puts the boxes in a defined state from a default record, for a caller that opens the dialog
    // without setting options.
    SetOptions({});
}

void CDataReadOptionDlg::SetOptions(const DataReadOptionValues &values)
{
    const smalldata::ReadOptionBoxes b = smalldata::BoxesOf(values);
    m_trim->setChecked(b.trim);
    m_dbTrim->setChecked(b.dbTrim);
    m_doubleQuote->setChecked(b.doubleQuote);
    m_skipBlank->setChecked(b.skipBlank);
}

DataReadOptionValues CDataReadOptionDlg::GetOptions() const
{
    // All four are bools, so the compiler would not notice two swapped entries. Keep the order
    // trim, dbTrim, doubleQuote, skipBlank.
    return smalldata::ValuesOf({m_trim->isChecked(), m_dbTrim->isChecked(),
                                m_doubleQuote->isChecked(), m_skipBlank->isChecked()});
}

// Finds a check box by its control number. An unknown number gives null, so the result needs a
// check before use.
QCheckBox *CDataReadOptionDlg::box(int id) const
{
    switch (id) {
    case 1209: return m_trim;
    case 1210: return m_dbTrim;
    case 1170: return m_doubleQuote;
    case 1004: return m_skipBlank;
    default: return nullptr;
    }
}

CReadMojiCodeDlg::CReadMojiCodeDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("文字コード設定"));
    setObjectName(QStringLiteral("dialog382"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("読込CSV文字コード"));
    auto *radios = new QHBoxLayout(group);
    // The position in this list is the code that SetCode takes and GetCode returns, so reordering
    // the names would change the meaning of stored codes.
    const char16_t *names[4] = {u"自動", u"SJIS", u"EUC", u"UTF8"};
    for (int i = 0; i < 4; ++i) {
        m_radios[i] = new QRadioButton(QString::fromUtf16(names[i]));
        radios->addWidget(m_radios[i]);
    }
    layout->addWidget(group);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ")));
    SetCode(0);
}

// A code outside 0 to 3, such as -1 or 7, selects radio 0. Checking one radio unchecks the others,
// since radios with the same parent are exclusive.
void CReadMojiCodeDlg::SetCode(int code)
{
    m_radios[code >= 0 && code <= 3 ? code : 0]->setChecked(true);
}

int CReadMojiCodeDlg::GetCode() const
{
    for (int i = 0; i < 4; ++i)
        if (m_radios[i]->isChecked())
            return i;
    return 0;
}

CGeneralDlg::CGeneralDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
    setObjectName(QStringLiteral("dialog255"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_label1 = new QLabel(QStringLiteral("スキップ行数"));
    m_label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value1 = new QLineEdit;
    m_value1->setAlignment(Qt::AlignCenter);
    m_value1->setMaxLength(32);
    m_up = new QToolButton;
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton;
    m_down->setArrowType(Qt::DownArrow);
    auto *spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(m_up);
    spin->addWidget(m_down);
    m_label2 = new QLabel;
    m_value2 = new QLineEdit;
    // A widget hidden explicitly stays hidden when its dialog is shown, so the second row takes no
    // part in the visible layout.
    m_label2->hide();
    m_value2->hide();
    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_value1, 0, 1);
    grid->addLayout(spin, 0, 2);
    grid->addWidget(m_label2, 1, 0);
    grid->addWidget(m_value2, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ")));
    connect(m_up, &QToolButton::clicked, this, [this] { OnSpin(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
}

// The count is remembered because GetValues uses it to decide how many texts to return. A list
// that is too short is harmless: value() gives an empty string for a missing index.
void CGeneralDlg::SetValues(int count, const QString &label, const QStringList &values)
{
    m_count = count;
    m_label1->setText(label);
    m_value1->setText(values.value(0));
    if (count > 1)
        m_value2->setText(values.value(1));
}

// Returns the texts as typed, in the order SetValues took them. There is always a first entry; the
// second follows only for a count above 1.
QStringList CGeneralDlg::GetValues() const
{
    QStringList out{m_value1->text()};
    if (m_count > 1)
        out << m_value2->text();
    return out;
}

void CGeneralDlg::OnSpin(int step)
{
    m_value1->setText(smalldata::SpinValue(m_value1->text(), step));
}

CFileHenkouDlg::CFileHenkouDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog160"));
    auto *layout = new QGridLayout(this);
    m_old = new QLineEdit;
    m_old->setReadOnly(true);
    m_new = new QLineEdit;
    // The limit holds for set text as well as typed text, so a longer name passed to SetNames is
    // cut to 255 characters.
    m_new->setMaxLength(255);
    layout->addWidget(new QLabel(QStringLiteral("元のファイル名")), 0, 0);
    layout->addWidget(m_old, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("新しいファイル名")), 1, 0);
    layout->addWidget(m_new, 1, 1);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ"), true), 2, 0, 1, 2);
    layout->setColumnMinimumWidth(1, 260);
}

// The window title comes from here alone; the constructor sets none.
void CFileHenkouDlg::SetNames(const QString &caption, const QString &oldName, const QString &newName)
{
    setWindowTitle(caption);
    m_old->setText(oldName);
    m_new->setText(newName);
}

// Hands back the text untrimmed and unchecked, so an empty name is possible.
QString CFileHenkouDlg::GetNewName() const
{
    return m_new->text();
}
