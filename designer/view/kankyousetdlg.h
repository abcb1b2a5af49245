#pragma once
// The paper display dialog "環境設定" (361): the view's seven display
// settings, built from their typed fields (the same fields as the settings
// sheet's page "作成時の用紙表示"). OK hands the edited copy back.

#include "designer/view/viewsettings.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;

namespace designer {

class FieldWidget;

class CKankyouSetDlg : public QDialog
{
public:
    static constexpr int kDialogId = 361;
    static constexpr int kOkButton = 1045;

    explicit CKankyouSetDlg(QWidget *parent = nullptr);
    void SetValues(const ViewSettings &values);
    const ViewSettings &GetValues() const { return m_values; }
    // The widget of a field by a control id of it; null when none.
    FieldWidget *fieldWidget(int controlId) const;
    QPushButton *okButton() const { return m_ok; }
    // The grid colour's chooser (the designer's user colours as its custom row).
    void setColourChooser(std::function<bool(COLORREF *colour)> choose);

private:
    ViewSettings m_values;
    std::vector<FieldWidget *> m_fields;
    QPushButton *m_ok = nullptr;
};

} // namespace designer
