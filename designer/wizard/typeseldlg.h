#pragma once
// CWzdTypeSelDlg: the form-type questions as a dialog (logic in
// TypeQuestions). It ends with OK only through a click on the result picture.

#include "designer/wizard/typequestions.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace wizard {

class CWzdTypeSelDlg : public QDialog
{
public:
    explicit CWzdTypeSelDlg(QWidget *parent = nullptr);
    // The answer after OK: 0 summary table, 1 single sheet, 2 ladder.
    int GetAnswer() const { return m_answer; }
    const TypeQuestions &questions() const { return m_questions; }
    // The result picture (control 1618).
    QPushButton *resultPicture() const { return m_result; }

private:
    void Show();
    void ClickResult();

    TypeQuestions m_questions;
    int m_answer = -1;
    std::map<int, QAbstractButton *> m_radios;
    QWidget *m_second = nullptr;
    QWidget *m_third = nullptr;
    QPushButton *m_result = nullptr;
};

} // namespace wizard
