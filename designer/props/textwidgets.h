#pragma once
// Small pieces the property pages share: a colour button with its swatch,
// the colour choice, a radio group's choice, the format picker "書式" and the
// tag check the tagged pages run when they are left.

#include "platform/wintypes.h"

#include <QDialog>
#include <QGridLayout>
#include <QRadioButton>
#include <QPushButton>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class CDrawObj;
class CShowCtrl;
class QButtonGroup;
class QTreeWidget;

// A control named by its dialog id, as the pages' tests find it.
template <class W>
W *Named(W *widget, const char *id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

// A button with a colour sample beside its caption; no colour paints none.
class ColourSwatchButton : public QPushButton {
public:
    ColourSwatchButton(const QString &caption, QWidget *parent);
    void SetColour(COLORREF colour);
    COLORREF Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    COLORREF m_colour = kColorNotSet;
};

// The colour dialog with the current colour chosen (none for -1); no value
// when cancelled. Its custom colours stay for as long as the designer runs.
std::optional<COLORREF> PickPageColour(QWidget *parent, COLORREF current);

// Checks the group's button `id`; with no such button every radio is off.
void CheckRadioOrNone(QButtonGroup *group, int id);

// "書式": the predefined formats of one kind (10, 20, 21, 22).
class CUsingDlg : public QDialog {
public:
    explicit CUsingDlg(QWidget *parent);
    void SetFormatKind(int kind);
    // The chosen format; empty when no row was chosen.
    QString GetFormatText() const { return m_chosen; }
    QTreeWidget *List() const { return m_list; }

    // Runs the picker; the format after OK (empty without a row), nothing
    // after Cancel. Tests replace the modal run.
    static std::optional<QString> Pick(QWidget *parent, int kind);
    using RunHook = std::function<int(CUsingDlg &)>;
    static void SetRunHookForTests(RunHook hook);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTreeWidget *m_list = nullptr;
    QString m_chosen;
};

// The tag check of every tagged kind (TagNameProblem) with its message shown
// by the page; false keeps the page.
bool CheckPageTag(QWidget *page, const CShowCtrl &engine, const CDrawObj *object,
                  const QString &tag);

// A message of a page, with an OK button.
void ShowPageMessage(QWidget *page, const QString &text);
// A Yes/No question of a page; true for Yes.
bool AskPage(QWidget *page, const QString &title, const QString &text);
// Tests answer the pages' messages and questions instead of a user.
void SetPageDialogHooksForTests(std::function<void(const QString &)> message,
                                std::function<bool(const QString &)> ask);

// A row of radio buttons in a grid, from `column` on.
template <size_t N>
void MakeRadioRow(std::array<QRadioButton *, N> &buttons,
                  std::initializer_list<const char16_t *> texts, QWidget *parent,
                  QGridLayout *grid, int row, int column)
{
    size_t i = 0;
    for (const char16_t *text : texts) {
        buttons[i] = new QRadioButton(QString::fromUtf16(text), parent);
        grid->addWidget(buttons[i], row, column + int(i));
        ++i;
    }
}

// Checks the chosen button (none for -1, which exclusive buttons cannot show
// by themselves) and enables or disables the row.
template <size_t N>
void ShowRadioChoice(const std::array<QRadioButton *, N> &buttons, int chosen, bool enabled)
{
    for (size_t i = 0; i < N; ++i) {
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(int(i) == chosen);
        buttons[i]->setAutoExclusive(true);
        buttons[i]->setEnabled(enabled);
    }
}
