#pragma once
// The wizard's pages as thin widgets: each binds its controls to its logic
// in WizardFlow (Read: controls into members, Show: members into controls).
// Controls carry the object name "c<id>" of their dialog control.

#include "designer/wizard/wizardflow.h"

#include <QWidget>

class QLineEdit;

namespace wizard {

class CWzdFileNewSheet;

class WizardPageWidget : public QWidget
{
public:
    WizardPageWidget(CWzdFileNewSheet &sheet, const QString &caption);
    // Controls into the logic; false (after a message) when a number field
    // does not hold an integer, and the page stays.
    virtual bool Read() { return true; }
    // The logic into the controls.
    virtual void Show() {}
    // Puts the focus on the control of a dialog id.
    void FocusControl(int id);
    QString caption() const { return m_caption; }

protected:
    WizardFlow &flow();
    // An integer field; false with the framework's prompt when it is not one.
    bool ReadInt(QLineEdit *edit, int &value);

    CWzdFileNewSheet &m_sheet;
    QString m_caption;
};

WizardPageWidget *MakeWizardPage(Page page, CWzdFileNewSheet &sheet);

} // namespace wizard
