#pragma once
// "仕様印刷": the form specification report dialog over the report writer
// (output/docs/specreport.h). Three runs, each writing its file under
// <home>/SpecReport and starting the report; the dialog reads the form and
// never changes it.

#include "output/docs/specreport.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace printdialogs {

class CSpecReport : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 213;
    static constexpr int kMaxBindings = 162;

    // `home` is the designer's folder of its own files; `selectionMacro`
    // the engine's record selection expression.
    CSpecReport(const FormDocument &doc, QString home, QString selectionMacro,
                specreport::Starter &starter, QWidget *parent = nullptr);

    // The controls by their numbers: 1175, 1178, 1112 the three "実行",
    // 1177, 1176, 208 the mode radios, 1179 the binding check, 1713, 2.
    QAbstractButton *control(int id) const;
    // The mode chosen (0 full, 1 normal, 2 special) and the binding check.
    int mode() const;
    bool withBindings() const;

    // Runs report 1175, 1178 or 1112: false (the dialog stays open, the
    // message told) when the file could not be written.
    bool runReport(int button);

    // Tests hear the message here instead of a message box.
    std::function<void(const QString &text)> messageShown;

private:
    const FormDocument &m_doc;
    QString m_home;
    QString m_selectionMacro;
    specreport::Starter &m_starter;
    QPushButton *m_basic = nullptr;
    QPushButton *m_csv = nullptr;
    QPushButton *m_db = nullptr;
    QRadioButton *m_full = nullptr;
    QRadioButton *m_normal = nullptr;
    QRadioButton *m_special = nullptr;
    QCheckBox *m_bindings = nullptr;
    QPushButton *m_macroTest = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace printdialogs
