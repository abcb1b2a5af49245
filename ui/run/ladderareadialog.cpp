/*
 * Shows nine ladder measurements beside a drawn page, together with the alternate-row fill, and
 * closes on OK only when the logic accepts the values. The values live in m_logic: ShowFields
 * copies them to the widgets, ReadFields copies the edits back, and the radios and the colour
 * button write to the logic as they are used. SetLimits and LoadSettings belong before OK, because
 * the checks compare with those limits. Index i means the same measurement in the labels, m_edits,
 * the logic's shown values and kFields, so their orders must change together.
 */
#include "ui/run/ladderareadialog.h"

#include "ui/common/messageasker.h"
#include "ui/run/dialogparts.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace rundialogs {

namespace {

// The fill colour, drawn over the dialog at its fixed place.
class Swatch : public QWidget
{
public:
    Swatch(const LadderAreaLogic &logic, QWidget *parent) : QWidget(parent), m_logic(logic)
    {
        setFixedSize(50, 20);
        // The swatch lies over the layout without a cell of its own, so clicks on it have to reach
        // whatever is underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const COLORREF c = m_logic.colour();
        // With no colour set nothing is painted and the dialog shows through.
        if (c == kColorNotSet)
            return;
        QPainter(this).fillRect(rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }

private:
    const LadderAreaLogic &m_logic;
};

// The page's areas from top to bottom, as the boundaries beside it divide
// them: a picture for finding which field moves which edge.
class AreasPicture : public QWidget
{
public:
    explicit AreasPicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("areasPicture"));
        setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("ﾚﾎﾟｰﾄﾍｯﾀﾞｰ")) * 2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    // The areas' names and their share of the page's height.
    static constexpr std::array<std::pair<const char16_t *, int>, 6> kAreas{{
        {u"ﾚﾎﾟｰﾄﾍｯﾀﾞｰ", 2}, {u"ﾍﾟｰｼﾞﾍｯﾀﾞｰ", 2}, {u"明細部", 5}, {u"明細部フッタ", 2},
        {u"ページフッタ", 2}, {u"レポートフッタ", 2}}};

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The outline from drawRect reaches one pixel past the rectangle at the right and bottom;
        // taking 5 there and 4 at the left and top leaves an even margin of 4.
        const QRect page = rect().adjusted(4, 4, -5, -5);
        p.fillRect(page, Qt::white);
        p.setPen(Qt::black);
        int total = 0;
        for (const auto &area : kAreas)
            total += area.second;
        int top = page.top();
        int used = 0;
        for (const auto &[name, share] : kAreas) {
            used += share;
            // Each edge comes from the running sum, so rounding does not build up and the last
            // band ends at the page's full height. The shares add up to 15: a height of 150 puts
            // the edges 20, 40, 90, 110, 130 and 150 below the top.
            const int bottom = page.top() + page.height() * used / total;
            const QRect band(page.left(), top, page.width(), bottom - top);
            if (top != page.top())
                p.drawLine(band.topLeft(), band.topRight());
            p.drawText(band, Qt::AlignCenter, QString::fromUtf16(name));
            top = bottom;
        }
        p.drawRect(page);
    }
};

} // namespace

CLadderTypePropDlg::CLadderTypePropDlg(bool marginsShown, QWidget *parent)
    : QDialog(parent), m_logic(marginsShown)
{
    setWindowTitle(LadderAreaLogic::Title());
    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const char *labels[9] = {
        "用紙左上 （単位 0.0 1㍉）", "用紙右上 （単位 0.0 1㍉）",
        "ﾚﾎﾟｰﾄヘッダとの境界 （単位 0.0 1㍉）", "明細との境界 （単位 0.0 1㍉）",
        "明細下側データとの境界 （単位 0.0 1㍉）", "明細表示下限 （単位 0.0 1㍉）",
        "フッタとの境界 （単位 0.0 1㍉）", "2ﾍﾟｰｼﾞ目以降の印刷開始位置(単位0.01㍉)",
        "レポートフッタ 高さ指定　（単位 0.0 1㍉）"};
    for (int i = 0; i < 9; ++i) {
        m_edits[size_t(i)] = NumberEdit(this);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        grid->addWidget(m_edits[size_t(i)], i, 1);
    }
    auto *fieldsRow = new QHBoxLayout;
    fieldsRow->addWidget(new AreasPicture(this));
    fieldsRow->addLayout(grid, 1);
    top->addLayout(fieldsRow);

    auto *fill = new QGroupBox(QStringLiteral("明細1行おき塗りつぶし色"), this);
    auto *fg = new QGridLayout(fill);
    m_fill = new QButtonGroup(this);
    // The button ids are the very numbers ChooseFill takes and fillRadio() returns, so they cannot
    // be renumbered here alone.
    m_fill->addButton(new QRadioButton(QStringLiteral("なし"), fill), 0);
    m_fill->addButton(new QRadioButton(QStringLiteral("あり"), fill), 1);
    m_colourButton = new QPushButton(QStringLiteral("塗りつぶし色設定"), fill);
    fg->addWidget(m_fill->button(0), 0, 0);
    fg->addWidget(m_fill->button(1), 0, 1);
    fg->addWidget(m_colourButton, 1, 0);
    fg->addWidget(new QLabel(QStringLiteral("塗りつぶしの開始位置"), fill), 2, 0);
    m_start = new QButtonGroup(this);
    m_start->addButton(new QRadioButton(QStringLiteral("明細2行目"), fill), 0);
    m_start->addButton(new QRadioButton(QStringLiteral("明細1行目"), fill), 1);
    fg->addWidget(m_start->button(0), 3, 0);
    fg->addWidget(m_start->button(1), 3, 1);
    top->addWidget(fill);

    AddOkCancel(this, top, QStringLiteral("キャンセル"), true);

    // ShowFields repaints the swatch, so it must exist before the call that ends this constructor.
    m_swatch = new Swatch(m_logic, this);
    // The swatch covers x 250 to 299 and y 333 to 352; a minimum of 370 x 433 keeps it inside the
    // window.
    setMinimumSize(kSwatchX + 120, kSwatchY + 100);

    // ShowFields rewrites all nine edits from the logic, so the typed numbers are stored first;
    // otherwise a click on a fill radio would bring back the older ones.
    connect(m_fill, &QButtonGroup::idClicked, this, [this](int on) {
        ReadFields();
        m_logic.ChooseFill(on);
        ShowFields();
    });
    connect(m_start, &QButtonGroup::idClicked, this, [this](int r) { m_logic.ChooseStart(r); });
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        // A local copy, so that cancelling leaves the logic's colour untouched.
        COLORREF c = m_logic.colour();
        bool chosen = false;
        if (chooseColour) {
            chosen = chooseColour(this, c);
        } else {
            const QColor start = c == kColorNotSet
                ? QColor(Qt::white) : QColor(GetRValue(c), GetGValue(c), GetBValue(c));
            const QColor picked = QColorDialog::getColor(start, this);
            // QColorDialog returns an invalid colour when the user cancels.
            chosen = picked.isValid();
            if (chosen)
                c = RGB(picked.red(), picked.green(), picked.blue());
        }
        if (chosen) {
            m_logic.SetColour(c);
            m_swatch->update();
        }
    });
    ShowFields();
}

void CLadderTypePropDlg::LoadSettings(const LayoutSettings &layout, int xshift, int yshift)
{
    // The shifts are kept because GetSettings has to take off the same ones that loading put on.
    m_xshift = xshift;
    m_yshift = yshift;
    m_logic.LoadSettings(layout, xshift, yshift);
    ShowFields();
}

// Turns a control id, such as the field of a Refusal, into its edit by its position in kFields:
// 1084 stands at index 3 and gives the fourth edit. Other ids give nullptr.
QLineEdit *CLadderTypePropDlg::edit(int field) const
{
    for (size_t i = 0; i < LadderAreaLogic::kFields.size(); ++i)
        if (LadderAreaLogic::kFields[i] == field)
            return m_edits[i];
    return nullptr;
}

QRadioButton *CLadderTypePropDlg::fillRadio(int on) const
{
    return static_cast<QRadioButton *>(m_fill->button(on));
}

QRadioButton *CLadderTypePropDlg::startRadio(int radio) const
{
    return static_cast<QRadioButton *>(m_start->button(radio));
}

// No layout places the swatch, so it is put back at its fixed spot and on top of its siblings
// after each resize.
void CLadderTypePropDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_swatch->move(kSwatchX, kSwatchY);
    m_swatch->raise();
}

// Stores the fields one by one and stops at the first that is not an integer, so on false the
// fields before it are already in the logic. Surrounding blanks are accepted; an empty field is
// not.
bool CLadderTypePropDlg::ReadFields()
{
    for (int i = 0; i < 9; ++i) {
        bool ok = false;
        const int v = m_edits[size_t(i)]->text().trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_logic.SetShown(i, v);
    }
    return true;
}

void CLadderTypePropDlg::ShowFields()
{
    for (int i = 0; i < 9; ++i)
        m_edits[size_t(i)]->setText(QString::number(m_logic.shown(i)));
    // The colour, not the fill radio, decides whether the colour button and the start radios can
    // be used.
    const bool on = m_logic.colourControlsEnabled();
    m_colourButton->setEnabled(on);
    // Only the matching radio is checked; the exclusive group clears the other. A value of -1
    // matches neither id and leaves the group as it is.
    for (int r = 0; r < 2; ++r) {
        startRadio(r)->setEnabled(on);
        if (m_logic.startRadio() == r)
            startRadio(r)->setChecked(true);
        if (m_logic.fillRadio() == r)
            fillRadio(r)->setChecked(true);
    }
    m_swatch->update();
}

// Reads, then checks, then closes. Each early return skips QDialog::accept, which keeps the dialog
// open with the user's input for correction.
void CLadderTypePropDlg::accept()
{
    if (!ReadFields()) {
        uicommon::TellUser(this, windowTitle(), QStringLiteral("整数を入力してください。"));
        return;
    }
    if (const Refusal r = m_logic.Check()) {
        ShowRefusal(this, r, edit(r.field));
        return;
    }
    QDialog::accept();
}

} // namespace rundialogs
