/*
 * Builds the search dialog and collects the tags it can offer. The constructor creates all
 * controls from a starting search. SetUp then narrows them to one mode and provides the source of
 * candidates, so the drop-down list stays empty until it has run. Choosing another kind refills
 * the list but keeps the typed text, and search() reads the controls back into a TagSearch.
 */
#include "designer/view/tagsearchdialog.h"

#include "engine/edit/objectfields.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace designer {

QStringList FormTagCandidates(const FormDocument &doc)
{
    QStringList out;
    for (CDrawObj *object : doc.m_objects) {
        switch (object->m_nPrintType) {
        case kPrintBitmap:
        case kPrintText:
        case kPrintBarcode:
        case kPrintGrid:
        case kPrintStamp:
            break;
        default:
            // continue moves on to the next object, while the break above only leaves the switch
            // and goes on to the tag test.
            continue;
        }
        const QString *tag = editfields::TagOf(object);
        if (tag && !tag->isEmpty() && !out.contains(*tag))
            out << *tag;
    }
    return out;
}

CDistriconnectKensakuDlg::CDistriconnectKensakuDlg(const TagSearch &start, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("検索"));
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    auto *layout = new QVBoxLayout(this);
    m_text = new QComboBox(this);
    m_text->setObjectName(QStringLiteral("searchText"));
    m_text->setEditable(true);
    // Without this, pressing Enter would add the typed text to the candidates.
    m_text->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() exists only once the combo is editable. The limit is set before the text, so a
    // longer starting text is cut to 256 characters.
    m_text->lineEdit()->setMaxLength(256);
    m_text->setEditText(start.text);
    layout->addWidget(m_text);

    // Radio buttons exclude each other within one parent, so the match and field choices each need
    // their own group box.
    auto *match = new QGroupBox(this);
    auto *matchRow = new QHBoxLayout(match);
    m_exact = new QRadioButton(QStringLiteral("完全一致"), match);
    m_partial = new QRadioButton(QStringLiteral("部分一致"), match);
    matchRow->addWidget(m_exact);
    matchRow->addWidget(m_partial);
    (start.exact ? m_exact : m_partial)->setChecked(true);
    layout->addWidget(match);

    m_fieldGroup = new QGroupBox(QStringLiteral("検索方法"), this);
    auto *fieldRow = new QHBoxLayout(m_fieldGroup);
    const QString captions[3] = {QStringLiteral("ﾃﾞｰﾀﾌｨｰﾙﾄﾞ"), QStringLiteral("タグ名"),
                                 QStringLiteral("CSVﾀｲﾄﾙ")};
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QRadioButton(captions[i], m_fieldGroup);
        fieldRow->addWidget(m_fields[i]);
        // clicked is raised by the user and not by setChecked, which is why SetUp has to fill the
        // list itself.
        connect(m_fields[i], &QRadioButton::clicked, this, [this, i] { FillCandidates(i); });
    }
    // A field outside 0 to 2, such as -1 or 5, falls back to the tag name.
    m_fields[start.field >= 0 && start.field < 3 ? start.field : TagSearch::TagName]->setChecked(true);
    layout->addWidget(m_fieldGroup);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("検索実行"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Only the text of the starting search survives this call; the match mode goes back to exact and
// the field to the first kind of the mode.
void CDistriconnectKensakuDlg::SetUp(const SearchDialogSetup &setup)
{
    m_setup = setup;
    const QString text = m_text->currentText();
    m_exact->setChecked(true);
    int kind = TagSearch::DataField;
    if (setup.mode == 1) {
        // The view's own tag search: tags only, compared whole.
        kind = TagSearch::TagName;
        // Hidden radios keep their checked state, so search() still reports an exact tag search.
        m_partial->hide();
        m_fieldGroup->hide();
    } else {
        m_fields[TagSearch::CsvTitle]->setVisible(setup.hasData);
        if (setup.database)
            m_fields[TagSearch::CsvTitle]->setText(QStringLiteral("フィールド"));
    }
    m_fields[kind]->setChecked(true);
    FillCandidates(kind);
    m_text->setEditText(text);
}

void CDistriconnectKensakuDlg::FillCandidates(int kind)
{
    // Clearing an editable combo also empties its edit field, and adding items to an empty one
    // selects the first, so the user's text is saved and put back.
    const QString text = m_text->currentText();
    m_text->clear();
    if (m_setup.candidates)
        m_text->addItems(m_setup.candidates(kind));
    m_text->setEditText(text);
}

QLineEdit *CDistriconnectKensakuDlg::textField() const
{
    return m_text->lineEdit();
}

TagSearch CDistriconnectKensakuDlg::search() const
{
    TagSearch s;
    s.text = m_text->currentText();
    s.exact = m_exact->isChecked();
    // The index of the radio is the value of TagSearch::Field, so the order of the captions must
    // match the enum.
    for (int i = 0; i < 3; ++i)
        if (m_fields[i]->isChecked())
            s.field = i;
    return s;
}

} // namespace designer
