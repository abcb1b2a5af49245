#pragma once
// The control's small dialogs of the information button and the data files:
// the error list (204), the About box (1) with its text-code dialog (223),
// the archive password (207) and the form-file picker (132). Each keeps its
// resource ids as object names ("id213" ...); the texts they show come from
// the plain functions beside them.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// ---- the plain parts

// The About box's texts: with a form that brings its own logo (mode above 0)
// the neutral title and lines and no icon.
struct AboutTexts {
    QString title;
    QString controlLine;
    QString formLine;
    bool icon = true;
};
AboutTexts AboutTextsFor(int mode, const QString &controlVersion, const QString &formVersion);

// The text-code dialog's radio index (0 "自動", 1 "ｼﾌﾄJIS", 2 "EUC", 3
// "UTF8") of a data text code (8, 1, 2, 3), -1 for any other; and back.
int TextCodeIndex(int textCode);
int TextCodeOfIndex(int index);

// The error list's entries: the text split at each "\n", the part after the
// last one included (empty when the text ends with "\n").
QStringList ErrorListEntries(const QString &text);

// ---- the dialogs

class CErrLiatDlg : public QDialog
{
public:
    explicit CErrLiatDlg(const QString &text, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
};

class CTextCodeType : public QDialog
{
public:
    // `index` the radio chosen at start (-1 none).
    explicit CTextCodeType(int index, QWidget *parent = nullptr);
    // The radio chosen on OK (-1 none).
    int index() const { return m_nIndex; }
    QRadioButton *radio(int index) const;
    void accept() override;

private:
    QRadioButton *m_radios[4] = {};
    int m_nIndex = -1;
};

class CAboutDlg : public QDialog
{
public:
    // `textCode` the data files' text code now (-1 none); `pdfButton` shows
    // "PDFプロパティ" (Ctrl held).
    // `plain`: the box as its template stands (the script's AboutBox): no
    // text-code button.
    CAboutDlg(const AboutTexts &texts, int textCode, bool pdfButton, QWidget *parent = nullptr,
              bool plain = false);
    // The text code after the dialog (the one at start unless changed).
    int textCode() const { return m_nTextCode; }
    // "文字コード": the text-code dialog; `ask` shows it (tests script it).
    void OnTextCode();
    std::function<int(int index)> askTextCode;
    // "PDFプロパティ": the properties dialog over the stored PDF settings
    // (tests script it).
    std::function<void()> editPdfSettings;

private:
    int m_nTextCode = -1;
};

class CFilePassword : public QDialog
{
public:
    explicit CFilePassword(QWidget *parent = nullptr);
    QLineEdit *entry() const { return m_entry; }
    // The text entered on OK (empty before).
    QString password() const { return m_password; }
    void accept() override;

private:
    QLineEdit *m_entry = nullptr;
    QString m_password;
};

class CEasyFileSelectDlg : public QDialog
{
public:
    explicit CEasyFileSelectDlg(const QStringList &names, QWidget *parent = nullptr);
    // The chosen name's index (the first at start).
    int chosen() const { return m_nChosen; }
    QListWidget *list() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
    int m_nChosen = 0;
};
