#pragma once
// The paste cell size dialog ("エクセルからの貼付情報") and the Excel template
// dialog ("エクセルテンプレート"): widgets bound to the plain logic beside
// them (optionlogic.h, templatelogic.h).

#include "ui/excel/optionlogic.h"
#include "ui/excel/templatelogic.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CExcelPastIni : public QDialog
{
    Q_OBJECT
public:
    explicit CExcelPastIni(QWidget *parent = nullptr);

    int width() const { return m_logic.width(); }
    int height() const { return m_logic.height(); }
    QLineEdit *widthEdit() const { return m_width; }
    QLineEdit *heightEdit() const { return m_height; }
    QPushButton *chequerButton() const { return m_chequer; }
    QPushButton *okButton() const { return m_ok; }

    void accept() override;

private:
    void show();
    exceldialogs::PasteCellSizeLogic m_logic;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QPushButton *m_chequer = nullptr;
    QPushButton *m_ok = nullptr;
};

class CExcelTempDlg : public QDialog
{
    Q_OBJECT
public:
    CExcelTempDlg(const ExcelTemplateValues &values, const QString &formPath,
                  QWidget *parent = nullptr);

    const exceldialogs::TemplateLogic &logic() const { return m_logic; }
    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *browseButton() const { return m_browse; }
    QPushButton *openButton() const { return m_open; }
    QComboBox *sheetCombo() const { return m_sheet; }
    QLineEdit *productionEdit() const { return m_production; }
    QRadioButton *skipButton(int skip) const { return skip ? m_skip : m_noSkip; }

    // Browses for `source` as the file dialog would have chosen it.
    void BrowseFile(const QString &source);
    // The values OK took.
    ExcelTemplateValues values() const { return m_logic.values(); }

    // Tests answer here: the chosen file (empty: cancelled), the overwrite
    // question and the messages.
    std::function<QString()> chooseFile;
    std::function<bool(const QString &question)> answerQuestion;
    std::function<void(const QString &text)> messageShown;

    void accept() override;

private:
    void browse();
    void openCopy();
    void fillSheets();
    void showValues();

    exceldialogs::TemplateLogic m_logic;
    QLineEdit *m_name = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_open = nullptr;
    QComboBox *m_sheet = nullptr;
    QLineEdit *m_production = nullptr;
    QRadioButton *m_noSkip = nullptr;
    QRadioButton *m_skip = nullptr;
};
