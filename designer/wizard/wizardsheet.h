#pragma once
// The new-form wizard's window: a dialog with Back, Next, Finish and Cancel
// over a stack of thin pages. The flow and every page's logic live in
// WizardFlow; the sheet binds them and shows its messages.

#include "designer/wizard/wizardflow.h"

#include <QDialog>

#include <functional>
#include <map>

class QPushButton;
class QStackedWidget;

namespace wizard {

class WizardPageWidget;

class CWzdFileNewSheet : public QDialog
{
public:
    explicit CWzdFileNewSheet(QWidget *parent = nullptr);
    ~CWzdFileNewSheet() override;

    WizardFlow &flow() { return m_flow; }

    // Picks a data file (the data pages' button 1200); SelectCopySourceCsv
    // unless a test or host sets another.
    std::function<QString(QWidget *parent, const QString &initialPath)> chooseCsv;
    // Picks a form of the "Template" folder (Step4's button 1084).
    std::function<bool(QWidget *parent, int &index, QString &name)> chooseTemplateForm;
    // Opens the data file (Step1's button 1136) with the desktop's handler.
    std::function<bool(const QString &path)> openFile;

    // Starts the flow on the first page; exec() runs it.
    void Begin();
    // The buttons' actions; each re-reads the page first.
    void GoNext();
    void GoBack();
    void GoFinish();
    // Step3's convenience buttons: jump straight to a page.
    void GoJump(Page page);
    // Shows the current page and its buttons again, or closes the sheet when
    // the flow has ended.
    void Sync();

    WizardPageWidget *page(Page page) const;
    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *finishButton() const { return m_finish; }

private:
    void reject() override;
    bool ReadCurrent();
    void ShowMessage(const WizardMessage &message);

    WizardFlow m_flow;
    QStackedWidget *m_stack = nullptr;
    std::map<Page, WizardPageWidget *> m_pages;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The page font: "ＭＳ Ｐゴシック" 9 point through the font substitution.
QFont WizardFont();

} // namespace wizard
