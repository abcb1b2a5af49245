/*
 * Builds the frame's status bar and keeps the zoom slider, its read-out and the zoom last known in
 * step. Panes and buttons are found by command id through two maps filled in the constructor. Zoom
 * runs two ways: ShowZoom takes a zoom from outside and stays silent, while a move of the slider
 * passes through sliderMoved, which snaps it, updates the read-out and emits zoomChosen.
 */
#include "designer/app/statuspanes.h"

#include "designer/view/commandids.h"

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace designer {

// From 125, one page step up gives position 135 and lands on 130: 135 / 10 is 13, times ten. One
// step down gives 115 and lands on 120, as the 1 added to 11 rounds up.
int SliderZoom(int position, int zoom)
{
    // From a zoom on a ten the position stands as it is, so a drag from 100 can stop at 137.
    if (zoom % 10 == 0)
        return position;
    return (position / 10 + (zoom > position ? 1 : 0)) * 10;
}

QString ZoomText(int zoom)
{
    return QString::asprintf("%d%%", zoom);
}

namespace {

// A text pane that asks the bar for no more than kPaneMaxWidth pixels and
// draws what does not fit cut off with an ellipsis: a long tag or text never
// widens the window. The whole text stays the pane's text and its tool tip.
class CutPane : public QLabel
{
public:
    explicit CutPane(const QString &text) : QLabel(text) { setTextFormat(Qt::PlainText); }

    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return QSize(std::min(hint.width(), kPaneMaxWidth), hint.height());
    }
    QSize minimumSizeHint() const override
    {
        // QLabel's minimum hint grows with its text; capping it lets the bar squeeze the pane down
        // to kPaneMinWidth.
        return QSize(std::min(QLabel::minimumSizeHint().width(), kPaneMinWidth),
                     QLabel::minimumSizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // Only the first line, cut to the pane (the elided text is as long
        // as the pane whatever the length of the whole).
        QString line = text();
        if (const qsizetype end = line.indexOf(u'\n'); end >= 0)
            line.truncate(end);
        if (line.size() > kPaneMaxCharacters)
            line.truncate(kPaneMaxCharacters);
        const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, area.width());
        painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
    }
};

} // namespace

StatusPanes::StatusPanes(QWidget *parent) : QStatusBar(parent)
{
    auto addPane = [this](int id, const QString &text, bool right) {
        // Only the left panes cut their text; those on the right are plain labels placed as
        // permanent widgets.
        QLabel *label = right ? new QLabel(text) : new CutPane(text);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        m_panes[id] = label;
        if (right)
            addPermanentWidget(label);
        else
            addWidget(label);
    };
    addPane(cmd::kPaneDataNumber, QStringLiteral("データ別番号"), false);
    const char16_t *items[] = {u"項目１", u"項目２", u"項目３", u"項目４"};
    for (int i = 0; i < 4; ++i)
        addPane(cmd::kPaneItem1 + i, QString::fromUtf16(items[i]), false);
    addPane(cmd::kPanePosition, QStringLiteral("マウス座標"), true);

    auto addButton = [this](int id, const QString &text, const QString &tip) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, id] { emit command(id); });
        m_buttons[id] = button;
        addPermanentWidget(button);
    };
    addButton(cmd::kSwapDocks, QStringLiteral("⇆"), QStringLiteral("表示位置切替"));
    addButton(cmd::kFitWidth, QStringLiteral("↔"), QStringLiteral("横幅に合わせる"));
    addButton(cmd::kFitHeight, QStringLiteral("↕"), QStringLiteral("縦幅に合わせる"));

    addPane(cmd::kPaneZoom, ZoomText(100), true);
    // Room for a wider text than the slider's 500% is reserved, so the controls beside it do not
    // shift as the zoom changes.
    m_panes[cmd::kPaneZoom]->setMinimumWidth(
        m_panes[cmd::kPaneZoom]->fontMetrics().horizontalAdvance(QStringLiteral("1000%")));

    auto *minus = new QToolButton;
    minus->setObjectName(QStringLiteral("zoomMinus"));
    minus->setText(QStringLiteral("－"));
    minus->setAutoRaise(true);
    addPermanentWidget(minus);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("slider%1").arg(cmd::kZoomSlider));
    m_slider->setRange(25, 500);
    m_slider->setPageStep(10);
    m_slider->setValue(100);
    m_slider->setFixedWidth(100);
    addPermanentWidget(m_slider);
    auto *plus = new QToolButton;
    plus->setObjectName(QStringLiteral("zoomPlus"));
    plus->setText(QStringLiteral("＋"));
    plus->setAutoRaise(true);
    addPermanentWidget(plus);
    connect(minus, &QToolButton::clicked, this, [this] { stepSlider(-1); });
    connect(plus, &QToolButton::clicked, this, [this] { stepSlider(1); });
    // Connected after the first setValue, so building the bar emits no zoomChosen.
    connect(m_slider, &QSlider::valueChanged, this, &StatusPanes::sliderMoved);
}

bool StatusPanes::SetStatusPaneText(int id, const QString &text)
{
    const auto found = m_panes.find(id);
    if (found == m_panes.end())
        return false;
    QLabel *pane = found->second;
    pane->setText(text);
    // A cut text can be read whole under the pointer.
    if (dynamic_cast<CutPane *>(pane))
        pane->setToolTip(text.size() > kPaneMaxCharacters ? text.left(kPaneMaxCharacters) : text);
    return true;
}

QString StatusPanes::paneText(int id) const
{
    const auto found = m_panes.find(id);
    return found == m_panes.end() ? QString() : found->second->text();
}

void StatusPanes::ShowItemInfoText(const QString &text, int kind)
{
    if (kind == 0) {
        for (int id = cmd::kPaneItem1; id <= cmd::kPaneItem4; ++id)
            SetStatusPaneText(id, text);
    } else if (kind >= 1 && kind <= 4) {
        // The ids of the item panes must be consecutive: kind 3 addresses kPaneItem1 + 2. A kind
        // outside 0 to 4 changes nothing.
        SetStatusPaneText(cmd::kPaneItem1 + kind - 1, text);
    }
}

void StatusPanes::ShowZoom(int zoom)
{
    m_zoom = zoom;
    // Without the blocker setValue would run sliderMoved, which would snap the zoom and emit it
    // back as a choice. The slider holds its value within 25 to 500: a zoom of 600 reads "500%"
    // while m_zoom keeps 600.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(zoom);
    SetStatusPaneText(cmd::kPaneZoom, ZoomText(m_slider->value()));
}

QToolButton *StatusPanes::button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

void StatusPanes::stepSlider(int direction)
{
    // setValue does the rest through valueChanged and sliderMoved; at an end of the range the
    // value stays and nothing is emitted.
    m_slider->setValue(m_slider->value() + direction * m_slider->pageStep());
}

void StatusPanes::sliderMoved(int position)
{
    // m_zoom still holds the zoom before the move, from which SliderZoom tells the direction.
    const int zoom = SliderZoom(position, m_zoom);
    m_zoom = zoom;
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(zoom);
    }
    SetStatusPaneText(cmd::kPaneZoom, ZoomText(zoom));
    emit zoomChosen(zoom);
}

} // namespace designer
