/*
 * Builds a modal form over a table of typed view settings and edits a private copy of them. Each
 * table entry gets one widget, kept at the same index, and a change in a widget is written into
 * the copy at once through that entry's setter. The caller fills the copy with SetValues before
 * showing the dialog and reads it with GetValues; since Cancel does not roll the copy back, it
 * should be read only after acceptance.
 */
#include "designer/view/kankyousetdlg.h"

#include "designer/view/settingfield.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace designer {

CKankyouSetDlg::CKankyouSetDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("環境設定"));
    auto *top = new QVBoxLayout(this);
    const auto &fields = ViewSettingFields();
    for (const SettingField<ViewSettings> &field : fields) {
        auto *widget = new FieldWidget(field.look, this);
        // The handler keeps this address, not a copy, so the field table must outlive the dialog.
        const SettingField<ViewSettings> *f = &field;
        connect(widget, &FieldWidget::valueChanged, this,
                [this, f](qint64 value) { f->set(m_values, value); });
        m_fields.push_back(widget);
    }
    auto *frame = new QGroupBox(QStringLiteral("用紙枠"), this);
    auto *f = new QVBoxLayout(frame);
    // From here on widgets are picked by position: indices 0 to 6 follow the order of the field
    // table, so reordering it moves settings into the wrong group. Adding to a group's layout also
    // reparents the widget to that group box.
    f->addWidget(m_fields[0]);
    f->addWidget(m_fields[1]);
    f->addWidget(new QLabel(QStringLiteral("通常設定では用紙の内側　5mmの範囲を印刷可能領域としているが\n"
                                           "特定のﾌﾟﾘﾝﾀに依存した設定をするとき、ｲﾒｰｼﾞを確認が出来ます。"),
                            frame));
    f->addWidget(new QLabel(QStringLiteral("ユーザー指定ｻｲｽﾞ用紙で設定できないﾌﾟﾘﾝﾀ（ﾚｰｻﾞｰ）の時A4枠が表示されます。\n"
                                           "プリンタを正しく接続して確認してください。"),
                            frame));
    f->addWidget(m_fields[2]);
    f->addWidget(m_fields[3]);
    top->addWidget(frame);
    auto *colour = new QGroupBox(QStringLiteral("格子色情報"), this);
    auto *c = new QVBoxLayout(colour);
    c->addWidget(new QLabel(QStringLiteral("格子線色"), colour));
    c->addWidget(m_fields[4]);
    top->addWidget(colour);
    auto *type = new QGroupBox(QStringLiteral("格子タイプ"), this);
    (new QVBoxLayout(type))->addWidget(m_fields[5]);
    top->addWidget(type);
    top->addWidget(m_fields[6]);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QString::number(kOkButton));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto *help = new QPushButton(QStringLiteral("ヘルプ"), this);
    help->setEnabled(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    top->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CKankyouSetDlg::SetValues(const ViewSettings &values)
{
    m_values = values;
    const auto &fields = ViewSettingFields();
    // Relies on m_fields and the table having equal length and order.
    for (size_t i = 0; i < fields.size(); ++i)
        m_fields[i]->setValue(fields[i].get(m_values));
}

FieldWidget *CKankyouSetDlg::fieldWidget(int controlId) const
{
    for (FieldWidget *w : m_fields)
        if (w->button(controlId))
            return w;
    return nullptr;
}

void CKankyouSetDlg::setColourChooser(std::function<bool(COLORREF *colour)> choose)
{
    // Index 4 is the widget placed in the grid colour group by the constructor; both must change
    // together.
    m_fields[4]->chooseColour = std::move(choose);
}

} // namespace designer
