/*
 * Builds the question boxes and keeps them in step with a TypeQuestions object, which holds the
 * whole state. A radio click goes to that object first, and Show then redraws the visible boxes,
 * the checked radios and the result button from it. A click on the result button stores the answer
 * and closes the dialog with OK.
 */
#include "designer/wizard/typeseldlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wizard {

namespace {
// The number is a result kind, not the answer the dialog returns: kind 3 here is answer 0.
QString ResultText(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("単票・伝票\n【シールタイプ】");
    case 2: return QStringLiteral("ﾍｯﾀﾞｰ・ﾌｯﾀﾞ帳票\n【ラダータイプ】");
    case 3: return QStringLiteral("集計表・一覧表\n【集計表タイプ】");
    default: return QString();
    }
}
} // namespace

CWzdTypeSelDlg::CWzdTypeSelDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("帳票タイプ簡単選択ダイアログ"));
    auto *layout = new QVBoxLayout(this);
    struct Question {
        int box;
        const char16_t *text;
        int radio0;
        const char16_t *answer0;
        int radio1;
        const char16_t *answer1;
    };
    // The order counts: the loop below takes the second and third entries as the boxes that Show
    // hides and reveals.
    const Question questions[] = {
        {1108, u"Q データはどのように出力しますか？", TypeQuestions::kFirstOne,
         u"1行を1ページずつ出力", TypeQuestions::kFirstMany, u"複数行を1ページに出力"},
        {1109, u"Q １つのデータはどのように表示しますか？", TypeQuestions::kSecondOneLine,
         u"1行で表示", TypeQuestions::kSecondLines, u"2行以上で表示"},
        {1110, u"Q 使用する用紙は？", TypeQuestions::kThirdBlank, u"白紙",
         TypeQuestions::kThirdRuled, u"罫線付き用紙"},
    };
    int index = 0;
    for (const Question &q : questions) {
        auto *box = new QGroupBox(this);
        box->setObjectName(QStringLiteral("c%1").arg(q.box));
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(new QLabel(QString::fromUtf16(q.text), box));
        auto *group = new QButtonGroup(box);  // each question's radios apart
        for (const auto &[id, text] : {std::pair{q.radio0, q.answer0}, {q.radio1, q.answer1}}) {
            auto *radio = new QRadioButton(QString::fromUtf16(text), box);
            radio->setObjectName(QStringLiteral("c%1").arg(id));
            group->addButton(radio);
            inner->addWidget(radio);
            m_radios[id] = radio;
            // Qt sends clicked for the user's action but not for setChecked, so Show can set the
            // radios without ending up here again. The id is copied into a capture of its own
            // because C++17 lambdas cannot capture a structured binding directly.
            connect(radio, &QRadioButton::clicked, this, [this, id = id] {
                m_questions.Click(id);
                Show();
            });
        }
        layout->addWidget(box);
        if (index == 1)
            m_second = box;
        else if (index == 2)
            m_third = box;
        ++index;
    }
    m_result = new QPushButton(this);
    m_result->setObjectName(QStringLiteral("c1618"));
    m_result->setFlat(true);
    m_result->setMinimumHeight(48);
    connect(m_result, &QPushButton::clicked, this, [this] { ClickResult(); });
    layout->addWidget(m_result);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("c2"));
    // Push buttons in a dialog are auto-default, and Enter could otherwise trigger the cancel.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    // Sets the opening state, with the first question alone visible. It has to come last because
    // Show uses both boxes, the result button and the radios.
    Show();
}

void CWzdTypeSelDlg::Show()
{
    m_second->setVisible(m_questions.secondShown);
    m_third->setVisible(m_questions.thirdShown);
    // A reset question shows no choice.
    const std::pair<int, int> answers[] = {
        {TypeQuestions::kFirstOne, m_questions.first}, {TypeQuestions::kSecondOneLine, m_questions.second},
        {TypeQuestions::kThirdBlank, m_questions.third}};
    for (const auto &[radio0, answer] : answers) {
        // The constructor has entered all six ids; an unknown one would make the map insert a null
        // pointer.
        QAbstractButton *a = m_radios[radio0];
        QAbstractButton *b = m_radios[radio0 == TypeQuestions::kFirstOne ? TypeQuestions::kFirstMany
                                      : radio0 == TypeQuestions::kSecondOneLine
                                          ? TypeQuestions::kSecondLines
                                          : TypeQuestions::kThirdRuled];
        if (answer < 0) {
            for (QAbstractButton *r : {a, b}) {
                // An exclusive group does not let its checked radio be cleared, so the rule is
                // lifted for the moment of the reset.
                r->group()->setExclusive(false);
                r->setChecked(false);
                r->group()->setExclusive(true);
            }
        } else {
            (answer == 0 ? a : b)->setChecked(true);
        }
    }
    m_result->setText(ResultText(m_questions.resultKind));
    m_result->setVisible(m_questions.resultKind != 0);
}

void CWzdTypeSelDlg::ClickResult()
{
    const int answer = m_questions.ClickResult();
    if (answer < 0)
        return;
    // The answer is stored before accept, so it is there when the caller gets control back. After
    // a cancel it is still -1.
    m_answer = answer;
    accept();
}

} // namespace wizard
