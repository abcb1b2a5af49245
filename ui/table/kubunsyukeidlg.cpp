/*
 * Edits the totals by category of one tier. KubunSyukeiLogic turns the sheet's flags and columns
 * into texts and 1-based numbers, and parses them back in StoreToSheet. The dialog starts with
 * unset fields: LoadFromSheet and then ShowValues must run before it is shown. Its accept() leaves
 * the result in the logic and does not write to the sheet, which is StoreToSheet's work.
 */
#include "ui/table/kubunsyukeidlg.h"

#include "ui/common/messageasker.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace tabledialogs {

namespace {

// Finds the record by its level, not by its place in the list; null when the tier has none, which
// categoryKind treats as a column that cannot be totalled.
const SYOUKEI *recordOf(const TBLSETTING &s, int level)
{
    for (const SYOUKEI &r : s.Syoukei)
        if (r.nLevel == level)
            return &r;
    return nullptr;
}

// Sum, average and count may be totalled by category; maximum and minimum not.
bool categoryKind(const SYOUKEI *r, int column)
{
    if (!r || column < 1 || column > KubunSyukeiLogic::kColumns)
        return false;
    const int k = r->calc[size_t(column - 1)];
    return k >= 1 && k <= 3;
}

// The decimal number at `pos` as the C library reads one (blanks and a sign
// first); none when no digit follows.
std::optional<long long> numberAt(const QString &text, qsizetype pos)
{
    while (pos < text.size() && (text.at(pos) == u' ' || text.at(pos) == u'\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+'))
        negative = text.at(pos++) == u'-';
    long long value = 0;
    bool any = false;
    for (; pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9'; ++pos) {
        any = true;
        // The cap keeps a long run of digits from overflowing. A capped value is still far above
        // 70, so it is refused like any other number out of range.
        value = std::min<long long>(value * 10 + (text.at(pos).unicode() - u'0'), 1LL << 40);
    }
    if (!any)
        return std::nullopt;
    return negative ? -value : value;
}

// The category column: any number may be typed (OK refuses what lies
// outside 1..70); the arrows step through the logic.
class ColumnSpin : public QSpinBox {
public:
    ColumnSpin(QWidget *parent, std::function<void(int)> step)
        : QSpinBox(parent), m_step(std::move(step))
    {
        // Wide enough to let a wrong number be typed and reach Check, which answers with a
        // message; a range of 1 to 70 would keep it from getting there.
        setRange(-9999, 9999);
    }
    // The box does not change its own value here. The callback steps the logic, and the dialog
    // writes the result back through ShowValues.
    void stepBy(int steps) override { m_step(steps); }

protected:
    // Both arrows stay enabled at every value; the limits are held by the logic's Step.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> m_step;
};

} // namespace

void KubunSyukeiLogic::LoadFromSheet(int tierIndex, const TBLSETTING &s)
{
    tier = tierIndex;
    // The sheet keeps this column 0-based, the dialog 1-based; StoreToSheet takes the 1 off again.
    categoryColumn = s.kubunColumn + 1;
    position = s.kubunPlacement;
    // Flags set for columns 3 and 5 become the text "3,5".
    QStringList flags;
    for (int c = 1; c <= kColumns; ++c)
        if (s.kubunFlags[size_t(c - 1)] == 1)
            flags << QString::number(c);
    chosen = flags.join(u',');
    // Indexed by the calculation kind. categoryKind lets only 1 to 3 through, so the index stays
    // inside the array and the empty entry 0 is not used. A column 2 of kind 1 is listed as
    // "2(合)".
    static const char16_t *const kinds[] = {u"", u"合", u"均", u"件"};
    const SYOUKEI *r = recordOf(s, tier);
    QStringList columns;
    for (int c = 1; c <= kColumns; ++c)
        if (categoryKind(r, c))
            columns << QStringLiteral("%1(%2)").arg(c).arg(
                QString::fromUtf16(kinds[r->calc[size_t(c - 1)]]));
    available = columns.join(u',');
}

void KubunSyukeiLogic::StoreToSheet(TBLSETTING &s) const
{
    // All flags are cleared first, so columns taken out of the text do not stay set from before.
    s.kubunFlags.fill(0);
    s.kubunLevel = tier;
    s.kubunColumn = categoryColumn - 1;
    // A position never chosen is -1 and is stored as 0, below the total.
    s.kubunPlacement = position < 0 ? 0 : position;
    const SYOUKEI *r = recordOf(s, tier);
    int count = 0;
    qsizetype pos = 0;
    while (pos < chosen.size() && chosen.at(pos) == u' ')
        ++pos;
    for (;;) {
        // A number counts only if it lies in 1 to 70 and its column has a fitting calculation in
        // this tier; others are dropped without a message. With columns 2 and 4 summed, "2, 4x,90"
        // sets flags 2 and 4 and gives a count of 2, as reading stops at the "x" and 90 is out of
        // range.
        if (const auto number = numberAt(chosen, pos);
            number && *number >= 1 && *number <= kColumns && categoryKind(r, int(*number))) {
            s.kubunFlags[size_t(*number - 1)] = 1;
            ++count;
        }
        const qsizetype comma = chosen.indexOf(u',', pos + 1);
        if (comma < 0)
            break;
        pos = comma + 1;
    }
    s.kubunCount = count;
}

void KubunSyukeiLogic::Step(int delta)
{
    // Only the sign of delta matters, so a page step of 10 moves by one as well. The clamp also
    // brings a typed number back: from 200 a step either way lands on 70.
    categoryColumn = std::clamp(categoryColumn + (delta > 0 ? 1 : -1), 1, kColumns);
}

QString KubunSyukeiLogic::Check() const
{
    // Only the category column is checked. Unfit entries in the list of chosen columns do not hold
    // the dialog open; StoreToSheet leaves them out.
    if (categoryColumn < 1 || categoryColumn > kColumns)
        return QStringLiteral("1 から 70 までの整数を入力してください。");
    return {};
}

CTableKubunSyukeiDlg::CTableKubunSyukeiDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("252"));
    setWindowTitle(QStringLiteral("区分集計設定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("区分列の項目毎にデータを集計する"), this));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("区分列"), this), 0, 0);
    m_column = new ColumnSpin(this, [this](int steps) {
        m_logic.Step(steps);
        ShowValues();
    });
    m_column->setObjectName(QStringLiteral("1339"));
    grid->addWidget(m_column, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("計、件数等　集計列"), this), 1, 0);
    m_available = new QLineEdit(this);
    m_available->setObjectName(QStringLiteral("1365"));
    m_available->setReadOnly(true);
    grid->addWidget(m_available, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("区分集計列指定"), this), 2, 0);
    m_chosen = new QLineEdit(this);
    m_chosen->setObjectName(QStringLiteral("1366"));
    grid->addWidget(m_chosen, 2, 1);
    auto *clear = new QPushButton(QStringLiteral("解除"), this);
    clear->setObjectName(QStringLiteral("1187"));
    grid->addWidget(clear, 2, 2);
    layout->addWidget(new QLabel(
        QStringLiteral("集計は小計ページで各列に設定した計算方法（合計・件数・平均）で行います。\n"
                       "上の集計列に表示された列だけが指定できます。複数はカンマで区切ってください。"),
        this));
    auto *box = new QGroupBox(QStringLiteral("区分集計の表示位置"), this);
    auto *radios = new QHBoxLayout(box);
    m_below = new QRadioButton(QStringLiteral("集計結果の下側"), box);
    m_below->setObjectName(QStringLiteral("1367"));
    m_above = new QRadioButton(QStringLiteral("集計結果の上側"), box);
    m_above->setObjectName(QStringLiteral("1368"));
    radios->addWidget(m_below);
    radios->addWidget(m_above);
    layout->addWidget(box);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("1"));
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        // The fields are read first because ShowValues rewrites them all; otherwise a position
        // just picked would be lost along with the cleared list.
        readValues();
        m_logic.Clear();
        ShowValues();
    });
    // Keeps the logic up to date while a number is typed, so that the next arrow step starts from
    // the typed value.
    connect(m_column, &QSpinBox::valueChanged, this,
            [this](int value) { m_logic.categoryColumn = value; });
}

void CTableKubunSyukeiDlg::ShowValues()
{
    // Without the block, setValue would send valueChanged and write the logic from inside its own
    // display.
    const QSignalBlocker block(m_column);
    m_column->setValue(m_logic.categoryColumn);
    m_available->setText(m_logic.available);
    m_chosen->setText(m_logic.chosen);
    // An exclusive group does not let its checked button be unchecked. It is lifted here so that
    // position -1 can show both buttons off, and restored afterwards so that a click again picks
    // just one.
    for (QRadioButton *radio : {m_below, m_above})
        radio->setAutoExclusive(false);
    m_below->setChecked(m_logic.position == 0);
    m_above->setChecked(m_logic.position == 1);
    for (QRadioButton *radio : {m_below, m_above})
        radio->setAutoExclusive(true);
}

void CTableKubunSyukeiDlg::readValues()
{
    m_column->interpretText();
    m_logic.categoryColumn = m_column->value();
    m_logic.chosen = m_chosen->text();
    // With neither button checked the position keeps its old value, so -1 survives until
    // StoreToSheet.
    if (m_below->isChecked())
        m_logic.position = 0;
    else if (m_above->isChecked())
        m_logic.position = 1;
}

void CTableKubunSyukeiDlg::accept()
{
    readValues();
    // On a refusal the dialog stays open with the number selected, ready to be typed over.
    if (const QString message = m_logic.Check(); !message.isEmpty()) {
        uicommon::TellUser(this, windowTitle(), message);
        m_column->setFocus();
        m_column->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace tabledialogs
