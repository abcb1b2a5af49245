/*
 * Declares two dialogs that hand their state to a logic object held by value and expose their
 * widgets through accessors. The first edits Excel options; the second edits output settings and
 * ties in the first through runOptions, which takes a CExcelOptionDlg. Results are read back from
 * settings() and logic() rather than from the widgets.
 */
#pragma once
// The file output settings dialog ("ファイル出力設定") and the Excel options
// dialog ("EXCEL出力オプション"): widgets bound to the plain logic beside them
// (cnvinfologic.h, optionlogic.h).

#include "ui/excel/cnvinfologic.h"
#include "ui/excel/optionlogic.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>

// Pointers and references need no full type, so the Qt widget headers stay out of here. A source
// that uses one of the returned widgets has to include its header itself.
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTabBar;

class CExcelOptionDlg : public QDialog
{
    Q_OBJECT
public:
    CExcelOptionDlg(const EXCELCONVINFO &settings, const QStringList &lockCandidates,
                    const QStringList &cellNameCandidates, QWidget *parent = nullptr);

    // The reference leads into m_logic, so copy the settings if they must outlive the dialog.
    const EXCELCONVINFO &settings() const { return m_logic.settings(); }
    QTabBar *tabs() const { return m_tabs; }
    // The index goes unchecked into an array of three, so i must be 0 to 2; the same holds for
    // sectionLabel().
    QLineEdit *section(int i) const { return m_sections[i]; }
    QLabel *sectionLabel(int i) const { return m_labels[i]; }
    QLabel *marginLabel() const { return m_marginLabel; }
    QLineEdit *marginEdit() const { return m_margin; }
    QComboBox *insertCombo() const { return m_insert; }
    QLineEdit *passwordEdit() const { return m_password; }
    QListWidget *candidateList() const;
    QListWidget *tagList() const;
    QAbstractButton *addButton() const;

    // Tests hear messages and answer the question here.
    std::function<void(const QString &text)> messageShown;
    // Calling an empty std::function throws std::bad_function_call, so test the hook before using
    // it.
    std::function<bool(const QString &question)> answerQuestion;

    void accept() override;

private:
    void tell(const QString &text);
    void readPage();
    void showPage();
    void changeTab(int tab);
    void focusSection(int i);

    exceldialogs::OptionLogic m_logic;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<QLineEdit *, 3> m_sections{};
    std::array<QLabel *, 3> m_labels{};
    QLabel *m_marginLabel = nullptr;
    QLineEdit *m_margin = nullptr;
    QComboBox *m_insert = nullptr;
    QLineEdit *m_password = nullptr;
    std::array<QListWidget *, 2> m_candidates{};  // lock, cell names
    std::array<QListWidget *, 2> m_targets{};
    std::array<QAbstractButton *, 2> m_add{};
    bool m_showing = false;
};

class CExcelCnvInfoDlg : public QDialog
{
    Q_OBJECT
public:
    CExcelCnvInfoDlg(const EXCELCONVINFO &conv, int excelSwitch, const HTMLCONVINFO &html,
                     int csvMode, const exceldialogs::CnvInfoForm &form,
                     QWidget *parent = nullptr);

    const exceldialogs::CnvInfoLogic &logic() const { return m_logic; }
    QWidget *control(int id) const;
    // The field value is used directly as an index, so the enumerators have to stay within 0 to 5
    // unless m_fields grows with them.
    QLineEdit *field(exceldialogs::CnvInfoLogic::Field f) const { return m_fields[f]; }

    // The options dialog's candidates and how it runs (tests work it here).
    QStringList lockCandidates, cellNameCandidates;
    std::function<bool(CExcelOptionDlg &dialog)> runOptions;
    std::function<void(const QString &text)> messageShown;

    void accept() override;

private:
    void readControls();
    void showValues();
    void openOptions();

    exceldialogs::CnvInfoLogic m_logic;
    // control() is const and so cannot use operator[], which would insert a null widget for an
    // unknown id.
    std::map<int, QWidget *> m_controls;
    std::array<QLineEdit *, 6> m_fields{};
    QLineEdit *m_resolution = nullptr;
    bool m_showing = false;
};
