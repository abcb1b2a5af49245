#pragma once
// Two small dialogs of the form's settings that the canvas opens: the
// compatibility settings of the open form ("その他設定", 228) and the logo
// the viewer and the tools show ("タヴリンロゴ", 204). Each keeps its logic
// in a plain class beside it; the canvas writes the result through the
// editor.

#include "engine/edit/layoutsettings.h"

#include <QDialog>
#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace designer {

// "その他設定": five switches of the open form, each 0 or 1 as the boxes
// show them (box 1269 the opposite of the stored table-line flag).
class ElseSettingsLogic {
public:
    static constexpr int kDialogId = 228;
    // Box ids in the order of the values below.
    static constexpr std::array<int, 5> kBoxes{1269, 1018, 1476, 1046, 1063};
    static QString Title() { return QStringLiteral("その他設定"); }
    static QString BoxText(int id);
    static QString FontHeightWarning();
    // The warning of a switched macro setting (on: macros read each other).
    static QString MacroWarning(bool on);

    void SetValues(const layoutsettings::OtherSettings &values) { m_values = values; }
    const layoutsettings::OtherSettings &values() const { return m_values; }
    int value(int box) const;
    void SetValue(int box, int value);

private:
    layoutsettings::OtherSettings m_values;
};

class CElseSetDlg : public QDialog
{
public:
    explicit CElseSetDlg(const layoutsettings::OtherSettings &values, QWidget *parent = nullptr);
    QCheckBox *box(int id) const;
    layoutsettings::OtherSettings values() const;

private:
    ElseSettingsLogic m_logic;
    std::array<QCheckBox *, 5> m_boxes{};
};

// "タヴリンロゴ": the logo mode (0 "通常表示", 1 "文字表示", 2 "指定イメージ")
// and its format text. Choosing any mode empties the text, so that a text
// is kept only as the dialog opened with it.
class OemLogoLogic {
public:
    static constexpr int kDialogId = 204;
    static constexpr int kFormatEdit = 1115;
    static constexpr std::array<int, 3> kRadios{1109, 1110, 1114};
    static QString Title() { return QStringLiteral("タヴリンロゴ"); }

    // The distributor flag is handed in with the values; the dialog itself
    // does not use it.
    void SetValues(int mode, const QString &text, bool distributor);
    int mode() const { return m_mode; }
    const QString &text() const { return m_text; }
    bool editEnabled() const { return m_mode != 0; }
    void SetText(const QString &text) { m_text = text; }
    void ChooseMode(int mode);

private:
    int m_mode = -1;
    QString m_text;
    bool m_distributor = false;
};

class COemLogoPropDlg : public QDialog
{
public:
    explicit COemLogoPropDlg(QWidget *parent = nullptr);
    void SetValues(int mode, const QString &text, bool distributor);
    OemLogoLogic &logic() { return m_logic; }
    QRadioButton *radio(int mode) const;
    QLineEdit *formatEdit() const { return m_edit; }

    void accept() override;

private:
    void showValues();

    OemLogoLogic m_logic;
    QButtonGroup *m_modes;
    QLineEdit *m_edit;
};

} // namespace designer
