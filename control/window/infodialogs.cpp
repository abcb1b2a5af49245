/*
 * Builds the small modal dialogs for errors, version information, text code, archive password and
 * form choice. Each constructor lays out its widgets and ends with the shared OK row, and the
 * caller reads the result from a getter after the dialog closes. The About box opens the text-code
 * dialog through a replaceable function, translating between data codes and radio positions on the
 * way in and out. Getters return their starting value if nothing was confirmed, so the caller has
 * to look at the dialog result as well.
 */
#include "control/window/infodialogs.h"

#include "ui/pdf/pdfdialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
template <class T>
T *withId(T *widget, int id)
{
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

// OK (and optionally Cancel) at the bottom right.
QPushButton *addButtons(QDialog *dialog, QBoxLayout *layout, bool cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = withId(new QPushButton(QStringLiteral("OK"), dialog), 1);
    // As the default button, OK also answers the Enter key.
    ok->setDefault(true);
    row->addWidget(ok);
    // QDialog::accept is virtual, so this one connection also reaches the overrides in
    // CTextCodeType and CFilePassword that save the input first.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    if (cancel) {
        auto *no = withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), dialog), 2);
        row->addWidget(no);
        QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    layout->addLayout(row);
    return ok;
}

} // namespace

AboutTexts AboutTextsFor(int mode, const QString &controlVersion, const QString &formVersion)
{
    AboutTexts t;
    // Zero and negative modes both count as a form without its own logo.
    if (mode <= 0) {
        t.title = QStringLiteral("About TavrinX Control");
        t.controlLine = QStringLiteral("TavrinX Control, Version %1").arg(controlVersion);
        t.formLine = QStringLiteral("Form File,         Version %1").arg(formVersion);
        return t;
    }
    t.title = QStringLiteral("About Control");
    t.controlLine = QStringLiteral("Control,    Version %1").arg(controlVersion);
    t.formLine = QStringLiteral("Form File, Version %1").arg(formVersion);
    // The icon flag starts as true, so only this branch has to change it.
    t.icon = false;
    return t;
}

// Only the automatic code differs from its position (8 is radio 0); 1 to 3 map to themselves. The
// result -1 makes the text-code dialog open with no radio checked.
int TextCodeIndex(int textCode)
{
    switch (textCode) {
    case 8: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    default: return -1;
    }
}

// Must stay the exact inverse of TextCodeIndex() and follow the caption order in CTextCodeType;
// position 0 gives 8 and position 4 gives -1.
int TextCodeOfIndex(int index)
{
    switch (index) {
    case 0: return 8;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    default: return -1;
    }
}

// Empty parts are kept, so "a\n\nb" gives three entries with a blank line in the middle.
QStringList ErrorListEntries(const QString &text)
{
    return text.split(u'\n');
}

CErrLiatDlg::CErrLiatDlg(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id204"));
    setWindowTitle(QStringLiteral("エラーリスト"));
    auto *layout = new QVBoxLayout(this);
    m_list = withId(new QListWidget(this), 213);
    m_list->addItems(ErrorListEntries(text));
    layout->addWidget(m_list);
    // There is nothing to decide here, so the row has OK alone.
    addButtons(this, layout, false);
    resize(520, 320);
}

CTextCodeType::CTextCodeType(int index, QWidget *parent) : QDialog(parent), m_nIndex(index)
{
    setObjectName(QStringLiteral("id223"));
    setWindowTitle(QStringLiteral("テキストの文字コード"));
    auto *layout = new QVBoxLayout(this);
    const char16_t *captions[] = {u"自動", u"ｼﾌﾄJIS", u"EUC", u"UTF8"};
    for (int i = 0; i < 4; ++i) {
        m_radios[i] = withId(new QRadioButton(QString::fromUtf16(captions[i]), this), 211 + i);
        // An index of -1 matches no pass of the loop and leaves all four radios unchecked. They
        // share this dialog as parent, so checking one later clears the others.
        m_radios[i]->setChecked(i == index);
        layout->addWidget(m_radios[i]);
    }
    addButtons(this, layout, true);
}

// An index outside 0 to 3 gives null instead of reading past the array.
QRadioButton *CTextCodeType::radio(int index) const
{
    return index >= 0 && index < 4 ? m_radios[index] : nullptr;
}

// The position is worked out afresh from the radios, with -1 if none is checked. Cancel doesn't
// come through here, so index() then still returns the starting position.
void CTextCodeType::accept()
{
    m_nIndex = -1;
    for (int i = 0; i < 4; ++i) {
        if (m_radios[i]->isChecked())
            m_nIndex = i;
    }
    QDialog::accept();
}

CAboutDlg::CAboutDlg(const AboutTexts &texts, int textCode, bool pdfButton, QWidget *parent,
                     bool plain)
    : QDialog(parent), m_nTextCode(textCode)
{
    setObjectName(QStringLiteral("id1"));
    setWindowTitle(texts.title);
    askTextCode = [this](int index) {
        CTextCodeType dialog(index, this);
        // -2 marks a cancelled dialog, since -1 already means OK with no radio checked.
        return dialog.exec() == QDialog::Accepted ? dialog.index() : -2;
    };
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = withId(new QLabel(this), 212);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setVisible(texts.icon);
    top->addWidget(icon);
    auto *lines = new QVBoxLayout;
    lines->addWidget(withId(new QLabel(texts.controlLine, this), 208));
    lines->addWidget(withId(new QLabel(texts.formLine, this), 211));
    top->addLayout(lines);
    top->addStretch();
    layout->addLayout(top);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *pdf = withId(new QPushButton(QStringLiteral("PDFプロパティ"), this), 237);
    // Visibility is fixed at construction; the button exists either way and can still be found by
    // its name.
    pdf->setVisible(pdfButton);
    editPdfSettings = [this] {
        // The stored settings, edited and stored again on OK whatever the
        // dialog's "設定を保存" says; Cancel leaves them as they are.
        PDFPROPINFO info;
        // The stored settings are loaded on each click, so the dialog shows the current ones even
        // if they changed after this box was opened.
        output::pdf::LoadPdfSettings(&info);
        CPdfPropatyDlg dialog(this);
        dialog.SetSettings(info);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.GetSettings(&info, nullptr);
        output::pdf::SavePdfSettings(&info);
    };
    // The lambda looks up editPdfSettings at the moment of the click, so a function assigned after
    // construction is the one that runs.
    connect(pdf, &QPushButton::clicked, this, [this] { editPdfSettings(); });
    auto *code = withId(new QPushButton(QStringLiteral("文字コード"), this), 210);
    code->setVisible(!plain);
    row->addWidget(pdf);
    row->addWidget(code);
    layout->addLayout(row);
    connect(code, &QPushButton::clicked, this, &CAboutDlg::OnTextCode);
    addButtons(this, layout, false);
}

void CAboutDlg::OnTextCode()
{
    // Code 8 opens the dialog at position 0; choosing position 3 there makes the code 3. A code
    // without a radio is passed as -1, and confirming without a choice then keeps it unchanged.
    const int index = askTextCode(TextCodeIndex(m_nTextCode));
    // -2: cancelled; -1: OK with nothing chosen, the code stays.
    if (index >= 0)
        m_nTextCode = TextCodeOfIndex(index);
}

CFilePassword::CFilePassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id207"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("パスワード"), this));
    m_entry = withId(new QLineEdit(this), 202);
    m_entry->setEchoMode(QLineEdit::Password);
    row->addWidget(m_entry);
    layout->addLayout(row);
    addButtons(this, layout, false);
}

// The text is copied only on OK, so after Escape password() doesn't return what was typed.
void CFilePassword::accept()
{
    m_password = m_entry->text();
    QDialog::accept();
}

CEasyFileSelectDlg::CEasyFileSelectDlg(const QStringList &names, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("id132"));
    setWindowTitle(QStringLiteral("フォームファイル選択"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("印刷に使うフォームを選択してください"), this));
    m_list = withId(new QListWidget(this), 1008);
    m_list->addItems(names);
    // This runs before the signal is connected, which does no harm because m_nChosen already
    // starts at 0. With no names chosen() is 0 as well, so the caller must not use it as an index
    // into an empty list.
    if (!names.isEmpty())
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    // The list reports row -1 when it has no current item; ignoring that keeps the last real
    // choice.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_nChosen = row;
    });
    // A double click confirms at once; the row was already recorded by the handler above when it
    // became current.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    addButtons(this, layout, false);
    // Cancel is there but hidden: Escape still cancels.
    auto *cancel = withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), 2);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
