#pragma once
// The sample source dialogs: CSourceOutDlg picks the language and the
// tag-data method and writes the sample ("出力"); CSourceCodeHyouziDlg says
// whether the file was written and opens it ("ソースコード参照"). Their logic
// is SourceOutLogic's.

#include "ui/print/sourcelogic.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace printdialogs {

class CSourceCodeHyouziDlg : public QDialog
{
public:
    CSourceCodeHyouziDlg(const QString &text, const QString &path, bool written,
                         QWidget *parent = nullptr);
    QLabel *message() const { return m_message; }
    QPushButton *openButton() const { return m_open; }
    // Tests see the file being opened instead.
    std::function<bool(const QString &)> openFile;

private:
    QString m_path;
    QLabel *m_message = nullptr;
    QPushButton *m_open = nullptr;
};

class CSourceOutDlg : public QDialog
{
public:
    CSourceOutDlg(CShowCtrl &engine, QWidget *parent = nullptr);

    SourceOutLogic &logic() { return m_logic; }
    QRadioButton *languageRadio(int language) const { return m_language[language]; }
    QRadioButton *methodRadio(int method) const { return m_method[method]; }
    QPushButton *generateButton() const { return m_generate; }

    // Tests read the report instead of a modal window.
    std::function<void(const SourceOutLogic::Written &)> reportShown;

private:
    void show();
    void generate();

    CShowCtrl &m_engine;
    SourceOutLogic m_logic;
    QRadioButton *m_language[6] = {};
    QRadioButton *m_method[4] = {};
    QPushButton *m_generate = nullptr;
};

} // namespace printdialogs
