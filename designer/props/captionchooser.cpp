/*
 * Modal dialog that lets the user pick one caption from a fixed list of radio buttons. A choice is
 * its index in the text table, and that index also serves as button position and group id. The
 * caller sets the value, runs the dialog and reads the value back; Cancel does not restore the
 * earlier choice.
 */
#include "designer/props/captionchooser.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const std::array<const char16_t *, CDispPropatyData::kChoices> &CDispPropatyData::ChoiceTexts()
{
    // The order here defines the values: 0 is "フォント名", 8 is "選択ロック". Reordering changes what a
    // given number means.
    static const std::array<const char16_t *, kChoices> texts = {
        u"フォント名", u"フォントサイズ", u"フォントの強調", u"縦配置", u"水平配置",
        u"文字折り返し", u"自動縮小", u"マクロ　　（○：表示 時 △：読込時 ◎：両方）",
        u"選択ロック"};
    return texts;
}

QString CDispPropatyData::Hint()
{
    return QStringLiteral(u"表示文字を該当のプロパティーに切り替えます");
}

CDispPropatyData::CDispPropatyData(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(u"表示プロパティー"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Hint(), this));
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < kChoices; ++i) {
        m_choices[size_t(i)] = new QRadioButton(QString::fromUtf16(ChoiceTexts()[size_t(i)]), this);
        group->addButton(m_choices[size_t(i)], i);
        layout->addWidget(m_choices[size_t(i)]);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral(u"キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDispPropatyData::SetValue(int value)
{
    // A radio group cannot show "none" once a button is on: exclusivity is
    // lifted while every button is cleared.
    const int shown = Normalised(value);
    // The group is not kept as a member, so it is reached through the first button, which the
    // constructor added to it.
    auto *group = m_choices[0]->group();
    group->setExclusive(false);
    for (int i = 0; i < kChoices; ++i)
        m_choices[size_t(i)]->setChecked(i == shown);
    group->setExclusive(true);
}

// Returns -1 while no button is on.
int CDispPropatyData::Value() const
{
    for (int i = 0; i < kChoices; ++i)
        if (m_choices[size_t(i)]->isChecked())
            return i;
    return -1;
}
