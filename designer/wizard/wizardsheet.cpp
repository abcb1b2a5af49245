/*
 * Drives the new-form wizard's dialog around a WizardFlow. A button click reads the current page's
 * controls into the flow, asks the flow to move, and ends in Sync, which shows the page the flow
 * now stands on or closes the dialog once it has ended. The flow decides the page, the allowed
 * buttons and the result, so the widgets are refreshed from it after each step. Begin must come
 * before exec, because the constructor builds the pages but starts nothing.
 */
#include "designer/wizard/wizardsheet.h"

#include "designer/wizard/newformwizard.h"
#include "designer/wizard/wizardpages.h"

#include "platform/fontsubst.h"
#include "platform/launch.h"
#include "ui/common/selectcsv.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wizard {

QFont WizardFont()
{
    QFont font(platform::substituteFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSize(9);
    return font;
}

CWzdFileNewSheet::CWzdFileNewSheet(QWidget *parent) : QDialog(parent)
{
    setFont(WizardFont());
    setWindowTitle(QStringLiteral("新規作成"));
    chooseCsv = [](QWidget *p, const QString &initial) { return SelectCopySourceCsv(p, initial); };
    openFile = [](const QString &path) { return platform::openWithDefaultHandler(path); };
    m_flow.showMessage = [this](const WizardMessage &m) { ShowMessage(m); };

    m_stack = new QStackedWidget(this);
    // MakeWizardPage receives this sheet while it is still being built: the button pointers are
    // null until after the loop, so a page's constructor must not call Sync or anything that leads
    // to it.
    for (int i = 0; i < kPageCount; ++i) {
        const Page p = Page(i);
        WizardPageWidget *w = MakeWizardPage(p, *this);
        m_pages[p] = w;
        m_stack->addWidget(w);
    }
    m_back = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    m_next = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    m_finish = new QPushButton(QStringLiteral("完了"), this);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_back->setObjectName(QStringLiteral("back"));
    m_next->setObjectName(QStringLiteral("next"));
    m_finish->setObjectName(QStringLiteral("finish"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Qt makes push buttons in a dialog auto-default, which would let a focused button take over
    // Return; with that off, the default Sync sets stays in force.
    for (QPushButton *b : {m_back, m_next, m_finish, m_cancel})
        b->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { GoFinish(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
}

CWzdFileNewSheet::~CWzdFileNewSheet() = default;

WizardPageWidget *CWzdFileNewSheet::page(Page p) const
{
    const auto it = m_pages.find(p);
    return it == m_pages.end() ? nullptr : it->second;
}

void CWzdFileNewSheet::Begin()
{
    m_flow.Start();
    Sync();
}

// The running test comes first, so no page is looked up after the flow has ended. A false result
// keeps the flow where it is.
bool CWzdFileNewSheet::ReadCurrent()
{
    return m_flow.running() && page(m_flow.current())->Read();
}

void CWzdFileNewSheet::GoNext()
{
    // Sync follows even when the read failed, which fills the page's controls again from the
    // logic.
    if (ReadCurrent())
        m_flow.Next();
    Sync();
}

void CWzdFileNewSheet::GoBack()
{
    if (ReadCurrent())
        m_flow.Back();
    Sync();
}

void CWzdFileNewSheet::GoFinish()
{
    if (ReadCurrent())
        m_flow.Finish();
    Sync();
}

// Unlike the button actions this does not read the page first, so edits that must survive the jump
// have to be in the logic already.
void CWzdFileNewSheet::GoJump(Page p)
{
    m_flow.JumpTo(p);
    Sync();
}

void CWzdFileNewSheet::Sync()
{
    // An ended flow closes through the base class's reject, not the override below, which would
    // call Cancel on a flow that is already over.
    if (!m_flow.running()) {
        if (m_flow.result() == NewFormRecord::kFinished)
            done(NewFormRecord::kFinished);
        else
            QDialog::reject();
        return;
    }
    WizardPageWidget *w = page(m_flow.current());
    w->Show();
    m_stack->setCurrentWidget(w);
    setWindowTitle(w->caption().isEmpty() ? QStringLiteral("新規作成") : w->caption());
    const int buttons = m_flow.buttons();
    m_back->setEnabled(buttons & kBack);
    // As in a wizard, Finish takes Next's place on pages that end the wizard.
    m_next->setVisible(!(buttons & kFinish));
    m_next->setEnabled(buttons & kNext);
    m_finish->setVisible(buttons & kFinish);
    // Return goes on as the page's own button would: 完了 where it shows.
    m_finish->setDefault(buttons & kFinish);
    m_next->setDefault(!(buttons & kFinish) && (buttons & kNext));
}

// Escape and the window's close box arrive here as well as the cancel button, so the flow is told
// in each case before the dialog closes.
void CWzdFileNewSheet::reject()
{
    m_flow.Cancel();
    QDialog::reject();
}

void CWzdFileNewSheet::ShowMessage(const WizardMessage &message)
{
    const QString caption = QStringLiteral("KQEditor");
    if (message.error)
        QMessageBox::critical(this, caption, message.text);
    else
        QMessageBox::information(this, caption, message.text);
    // A focus of 0 names no control. The flow may have ended by the time the message box is
    // dismissed, and then there is no current page to search.
    if (message.focus && m_flow.running())
        page(m_flow.current())->FocusControl(message.focus);
}

// The record is both input and output: the flow works on a copy, and the caller's record changes
// only when the wizard finishes. All inputs are set before Begin, which starts the flow.
int RunNewFormWizard(QWidget *parent, const NewFormWizardInput &input, NewFormRecord &record)
{
    CWzdFileNewSheet sheet(parent);
    WizardFlow &flow = sheet.flow();
    flow.record = record;
    flow.workFolder = input.workFolder;
    flow.dataFilePath = input.dataPath;
    flow.step0.nameText = input.proposedName;
    sheet.chooseTemplateForm = input.chooseTemplateForm;
    flow.chooseWorkFolder = input.chooseWorkFolder;
    sheet.Begin();
    const int result = sheet.exec();
    if (result == NewFormRecord::kFinished)
        record = flow.record;
    return result;
}

} // namespace wizard
