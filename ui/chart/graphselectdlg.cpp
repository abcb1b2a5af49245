/*
 * Lets the user pick one of 21 chart kinds and, for a stock chart, one of four column orders. Each
 * click goes into m_logic, the one record of the selection, and showValues() copies it back to the
 * buttons, so the widgets are never read for the answer. SetChoice() loads a selection,
 * GetChoice() returns the current one, and accept() lets the dialog close with OK only while
 * m_logic is valid.
 */
#include "ui/chart/graphselectdlg.h"

#include "engine/chart/design/charttypechoice.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace uichart {

namespace {

// Dialog ids of the choice buttons, in choice order (object names).
constexpr std::array<int, 21> kChoiceIds{1285, 1286, 1287, 1288, 1060, 1061, 1062,
                                         1063, 1064, 1289, 1290, 1291, 1295, 1292,
                                         1296, 1293, 1297, 1294, 1298, 1065, 1021};
// Indexed by variant number. These ids only become object names; the button group works with the
// index 0 to 3.
constexpr std::array<int, 4> kVariantIds{1666, 1667, 209, 210};

QString idName(int id) { return QString::number(id); }

} // namespace

bool GraphSelectLogic::VariantsShown() const { return choice == chartdesign::kStockChoice; }

// The variant is tested for every choice, not just the stock chart, so a value outside 0 to 3 also
// blocks OK while the variant buttons are hidden.
bool GraphSelectLogic::Valid() const
{
    return choice >= 0 && choice < chartdesign::kChoiceCount && variant >= 0 && variant <= 3;
}

// The position in this table is the choice number, and kChoiceIds and the layout code in the
// constructor rely on the same order: 0 to 10 flat, 11 to 18 alternating prism and cylinder, 19
// the 3-D pie, 20 stock. Moving a row means changing all of them.
const std::array<GraphSelectLogic::ChoiceText, 21> &GraphSelectLogic::Choices()
{
    static const std::array<ChoiceText, 21> table{{
        {"縦棒", "平面"}, {"縦棒（積上）", "平面"}, {"面", "平面"}, {"折れ線", "平面"},
        {"ﾚｰﾀﾞｰﾁｬｰﾄ", "平面"}, {"円", "平面"}, {"ドーナツ", "平面"}, {"帯", "平面"},
        {"パレート図", "平面"}, {"横棒", "平面"}, {"横棒（積上）", "平面"},
        {"縦棒", "角柱"}, {"縦棒", "円柱"}, {"縦棒（積上）", "角柱"}, {"縦棒（積上）", "円柱"},
        {"横棒", "角柱"}, {"横棒", "円柱"}, {"横棒（積上）", "角柱"}, {"横棒（積上）", "円柱"},
        {"円", "３D　（立体）"}, {"株価", "平面"},
    }};
    return table;
}

const std::array<const char *, 4> &GraphSelectLogic::VariantTexts()
{
    static const std::array<const char *, 4> texts{
        "高値、安値、終値", "始値、高値、安値、終値", "出来高、高値、安値、終値",
        "出来高、始値、高値、安値、終値"};
    return texts;
}

CGraphSelectDlg::CGraphSelectDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ｸﾞﾗﾌ選択"));
    m_choiceGroup = new QButtonGroup(this);
    m_choiceGroup->setExclusive(true);
    const auto &choices = GraphSelectLogic::Choices();
    for (size_t i = 0; i < choices.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf8(choices[i].text));
        button->setCheckable(true);
        // Exclusivity comes from m_choiceGroup instead: the buttons end up under different group
        // boxes, and Qt's auto-exclusion works only among children of one parent.
        button->setAutoExclusive(false);
        button->setMinimumSize(96, 32);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setObjectName(idName(kChoiceIds[i]));
        m_choiceGroup->addButton(button, int(i));
        m_choices[i] = button;
    }
    connect(m_choiceGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.Choose(id);
        showValues();
    });

    // "平面": the eleven flat kinds and the stock chart.
    auto *flat = new QGroupBox(QStringLiteral("平面"), this);
    auto *flatGrid = new QGridLayout(flat);
    const int flatOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};
    // Four columns by three rows; the last entry, i = 11, puts choice 20 at row 2, column 3.
    for (int i = 0; i < 12; ++i)
        flatGrid->addWidget(m_choices[size_t(flatOrder[i])], i / 4, i % 4);

    // "３D　（立体）": prisms and cylinders, and the 3-D pie by itself.
    auto *solid = new QGroupBox(QStringLiteral("３D　（立体）"), this);
    auto *solidRow = new QHBoxLayout(solid);
    auto *prism = new QGroupBox(QStringLiteral("角柱"), solid);
    auto *cylinder = new QGroupBox(QStringLiteral("円柱"), solid);
    auto *prismGrid = new QGridLayout(prism);
    auto *cylinderGrid = new QGridLayout(cylinder);
    for (int i = 0; i < 4; ++i) {
        // Prisms have the odd numbers and cylinders the even ones: i = 2 gives 15 and 16, the two
        // horizontal bar kinds, both at row 1, column 0.
        prismGrid->addWidget(m_choices[size_t(11 + 2 * i)], i / 2, i % 2);
        cylinderGrid->addWidget(m_choices[size_t(12 + 2 * i)], i / 2, i % 2);
    }
    solidRow->addWidget(prism);
    solidRow->addWidget(cylinder);
    solidRow->addWidget(m_choices[19], 0, Qt::AlignTop);

    auto *variants = new QWidget(this);
    auto *variantColumn = new QVBoxLayout(variants);
    variantColumn->setContentsMargins(0, 0, 0, 0);
    m_note = new QLabel(QStringLiteral("CSVのデータはタイトル＋この順で作成してください"), this);
    m_note->setObjectName(QStringLiteral("1703"));
    variantColumn->addWidget(m_note);
    auto *variantGroup = new QButtonGroup(this);
    const auto &texts = GraphSelectLogic::VariantTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        m_variants[i] = new QRadioButton(QString::fromUtf8(texts[i]), variants);
        m_variants[i]->setObjectName(idName(kVariantIds[i]));
        variantGroup->addButton(m_variants[i], int(i));
        variantColumn->addWidget(m_variants[i]);
    }
    connect(variantGroup, &QButtonGroup::idClicked, this, [this](int id) { m_logic.variant = id; });

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName("1");
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)->setObjectName("2");
    // QDialog::accept is virtual, so this connection reaches the override below and its validity
    // check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(flat);
    layout->addWidget(solid);
    layout->addWidget(variants);
    layout->addWidget(buttons);
    // A stock chart cannot be newly chosen here.
    m_choices[size_t(chartdesign::kStockChoice)]->setEnabled(false);
    // Must come after the note and all variant buttons are created, since showValues() uses them
    // without a null check.
    showValues();
}

void CGraphSelectDlg::SetChoice(int choice, int variant)
{
    m_logic.SetChoice(choice, variant);
    showValues();
}

// Clicks change m_logic at once and cancelling does not undo them here, so the caller has to check
// the dialog's result before using these values.
void CGraphSelectDlg::GetChoice(int &choice, int &variant) const
{
    choice = m_logic.choice;
    variant = m_logic.variant;
}

void CGraphSelectDlg::showValues()
{
    // button() returns null for a number outside the group, and the previous check mark then
    // stays. setChecked() does not emit idClicked, so this refresh cannot call itself again.
    if (QAbstractButton *b = m_choiceGroup->button(m_logic.choice))
        b->setChecked(true);
    for (size_t i = 0; i < m_variants.size(); ++i) {
        m_variants[i]->setChecked(int(i) == m_logic.variant);
        m_variants[i]->setVisible(m_logic.VariantsShown());
    }
    m_note->setVisible(m_logic.VariantsShown());
}

void CGraphSelectDlg::showEvent(QShowEvent *event)
{
    showValues();
    QDialog::showEvent(event);
}

void CGraphSelectDlg::accept()
{
    if (!m_logic.Valid())
        return;
    QDialog::accept();
}

} // namespace uichart
