#pragma once
// The even-spacing dialog (212 "均等配置") and the grid settings dialog (155
// "格子表示設定") as widgets over their logic classes (engine/edit/arrangedialogs.h).

#include "engine/edit/arrangedialogs.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace designer {

class CKintouHaitiDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 212;
    explicit CKintouHaitiDlg(QWidget *parent = nullptr);

    // The values as the fields show them now.
    EvenSpacingLogic values() const;
    QRadioButton *arrangementButton(int arrangement) const { return m_choices[arrangement]; }
    QSpinBox *lengthBox() const { return m_length; }
    QLabel *hintLabel() const { return m_hint; }
    QLabel *captionLabel() const { return m_caption; }

private:
    void choose(int arrangement);

    EvenSpacingLogic m_logic;
    QRadioButton *m_choices[4] = {};
    QSpinBox *m_length = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_caption = nullptr;
};

class CSectionPropDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 155;
    CSectionPropDlg(const GridSettingsLogic &logic, QWidget *parent = nullptr);

    const GridSettingsLogic &logic() const { return m_logic; }
    QLineEdit *field(GridSettingsLogic::Field which) const { return m_fields[which]; }
    QRadioButton *unitButton(int unit) const { return m_units[unit]; }
    // Tests hear the refusals here instead of a message box.
    std::function<void(const QString &text)> messageShown;

    void accept() override;

private:
    void takeFields();
    void showFields();
    void chooseUnit(int unit);
    void report(const QString &text);

    GridSettingsLogic m_logic;
    QLineEdit *m_fields[4] = {};
    QRadioButton *m_units[2] = {};
};

} // namespace designer
