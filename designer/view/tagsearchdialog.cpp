#include "designer/view/tagsearchdialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace designer {

CDistriconnectKensakuDlg::CDistriconnectKensakuDlg(const TagSearch &start, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("検索"));
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    auto *layout = new QVBoxLayout(this);
    m_text = new QLineEdit(start.text, this);
    m_text->setObjectName(QStringLiteral("searchText"));
    m_text->setMaxLength(256);
    layout->addWidget(m_text);

    auto *match = new QGroupBox(this);
    auto *matchRow = new QHBoxLayout(match);
    m_exact = new QRadioButton(QStringLiteral("完全一致"), match);
    m_partial = new QRadioButton(QStringLiteral("部分一致"), match);
    matchRow->addWidget(m_exact);
    matchRow->addWidget(m_partial);
    (start.exact ? m_exact : m_partial)->setChecked(true);
    layout->addWidget(match);

    auto *fields = new QGroupBox(this);
    auto *fieldRow = new QHBoxLayout(fields);
    const QString captions[3] = {QStringLiteral("ﾃﾞｰﾀﾌｨｰﾙﾄﾞ"), QStringLiteral("タグ名"),
                                 QStringLiteral("CSVﾀｲﾄﾙ")};
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QRadioButton(captions[i], fields);
        fieldRow->addWidget(m_fields[i]);
    }
    m_fields[start.field >= 0 && start.field < 3 ? start.field : TagSearch::TagName]->setChecked(true);
    layout->addWidget(fields);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("検索実行"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TagSearch CDistriconnectKensakuDlg::search() const
{
    TagSearch s;
    s.text = m_text->text();
    s.exact = m_exact->isChecked();
    for (int i = 0; i < 3; ++i)
        if (m_fields[i]->isChecked())
            s.field = i;
    return s;
}

} // namespace designer
