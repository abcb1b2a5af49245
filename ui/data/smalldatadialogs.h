#pragma once
// The small data dialogs: the data-read options (218 "ﾃﾞｰﾀ読み込み時ｵﾌﾟｼｮﾝ"),
// the character code of the data files (382 "文字コード設定"), one value
// (255 "ﾀﾞｲｱﾛｸﾞ", the CSV rows to skip) and a new file name (160, the
// caller's caption). Each is filled before it opens and read after OK; the
// plain functions beside them hold their rules.

#include "engine/edit/datasettings.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace smalldata {

// The four boxes: 1209 trims (not @CsvTrim), 1210 @DbTrim, 1170
// @DoubleQut, 1004 skips blank lines (not @SkipSace).
struct ReadOptionBoxes {
    bool trim = false;        // 1209
    bool dbTrim = false;      // 1210
    bool doubleQuote = false; // 1170
    bool skipBlank = true;    // 1004
};
ReadOptionBoxes BoxesOf(const DataReadOptionValues &values);
DataReadOptionValues ValuesOf(const ReadOptionBoxes &boxes);

// The one-value spin: value 1 moved by `step`, never below 1 (a word is 0).
QString SpinValue(const QString &text, int step);

} // namespace smalldata

class CDataReadOptionDlg : public QDialog
{
public:
    explicit CDataReadOptionDlg(QWidget *parent = nullptr);
    void SetOptions(const DataReadOptionValues &values);
    DataReadOptionValues GetOptions() const;
    QCheckBox *box(int id) const;

private:
    QCheckBox *m_trim = nullptr;
    QCheckBox *m_dbTrim = nullptr;
    QCheckBox *m_doubleQuote = nullptr;
    QCheckBox *m_skipBlank = nullptr;
};

class CReadMojiCodeDlg : public QDialog
{
public:
    explicit CReadMojiCodeDlg(QWidget *parent = nullptr);
    void SetCode(int code);
    int GetCode() const;
    QRadioButton *radio(int index) const { return m_radios[index]; }

private:
    QRadioButton *m_radios[4] = {};
};

class CGeneralDlg : public QDialog
{
public:
    explicit CGeneralDlg(QWidget *parent = nullptr);
    void SetValues(int count, const QString &label, const QStringList &values);
    QStringList GetValues() const;
    QLineEdit *valueEdit() const { return m_value1; }
    QLabel *label() const { return m_label1; }
    // The spin 1082: one step up (+1) or down (-1).
    void OnSpin(int step);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

private:
    int m_count = 1;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_value1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_value2 = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

class CFileHenkouDlg : public QDialog
{
public:
    explicit CFileHenkouDlg(QWidget *parent = nullptr);
    void SetNames(const QString &caption, const QString &oldName, const QString &newName);
    QString GetNewName() const;
    QLineEdit *oldEdit() const { return m_old; }
    QLineEdit *newEdit() const { return m_new; }

private:
    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
};
