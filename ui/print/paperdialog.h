#pragma once
// The paper dialog ("用紙設定"): paper and size, orientation, unit, fill,
// first page number, shrink at print, the template picture and fold-over
// printing. Its logic is PaperDialogLogic's; this window binds the fields.
// OK runs the checks and the template loading; the caller writes
// outcome().values through the editor.

#include "ui/print/paperlogic.h"

#include <QDialog>
#include <QSpinBox>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace printdialogs {

// A spin box whose arrows the logic steps.
class LogicSpin : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    std::function<void(int)> stepped;
    void stepBy(int steps) override
    {
        if (stepped)
            stepped(steps);
        else
            QSpinBox::stepBy(steps);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class CPaperSizeDlg : public QDialog
{
public:
    CPaperSizeDlg(const FormDocument &doc, QWidget *parent = nullptr);

    PaperDialogLogic &logic() { return m_logic; }
    // After OK: what the editor writes.
    PaperDialogLogic::Outcome &outcome() { return m_outcome; }

    // The fields, for tests and the journey.
    QComboBox *paperList() const { return m_paper; }
    QRadioButton *orientationRadio(int o) const { return m_orient[o]; }
    QRadioButton *unitRadio(int u) const { return m_unit[u]; }
    QLineEdit *widthEdit() const { return m_width; }
    QLineEdit *heightEdit() const { return m_height; }
    QRadioButton *fillRadio(int f) const { return m_fill[f]; }
    QRadioButton *foldRadio(int on) const { return m_fold[on]; }
    LogicSpin *foldCountSpin() const { return m_foldCount; }
    LogicSpin *firstPageSpin() const { return m_firstPage; }
    QLineEdit *templateEdit() const { return m_template; }
    QCheckBox *showInEditorCheck() const { return m_showInEditor; }
    QPushButton *colourButton() const { return m_colour; }

    // The file dialog and the colour dialog, for tests and for the
    // designer's shared custom colours; false when the colour is cancelled.
    std::function<QString(const QString &folder)> chooseFile;
    std::function<bool(COLORREF current, COLORREF *chosen)> chooseColour;

    void accept() override;

private:
    void show();
    void take();
    void tell(const QString &text);
    void browse();
    void pickColour();

    const FormDocument &m_doc;
    PaperDialogLogic m_logic;
    PaperDialogLogic::Outcome m_outcome;
    bool m_showing = false;
    QComboBox *m_paper = nullptr;
    QRadioButton *m_orient[2] = {};
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QRadioButton *m_unit[2] = {};
    QCheckBox *m_shrink = nullptr;
    LogicSpin *m_firstPage = nullptr;
    QRadioButton *m_fill[3] = {};
    QPushButton *m_colour = nullptr;
    QLineEdit *m_template = nullptr;
    QCheckBox *m_showInEditor = nullptr;
    QRadioButton *m_display[3] = {};
    QLineEdit *m_offsetX = nullptr;
    QLineEdit *m_offsetY = nullptr;
    QRadioButton *m_fold[2] = {};
    LogicSpin *m_foldCount = nullptr;
};

} // namespace printdialogs
