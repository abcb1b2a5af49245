/*
 * Turns a field's look into live controls and keeps one number, m_value, as the state behind them.
 * User clicks change m_value and emit valueChanged. setValue comes from outside and only refreshes
 * the display through showValue. The handlers listen to clicked and idClicked, which setChecked
 * does not raise, so refreshing never loops back into a signal. Colour samples are not child
 * widgets: paintEvent draws them next to the colour button from the same state.
 */
#include "designer/view/settingfield.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace designer {

namespace {

constexpr int kSampleGap = 5;   // pixels between the colour button and its sample
constexpr qint64 kWhite = 0xFFFFFF;

// A COLORREF holds red in its low byte, so 0x0000FF is pure red and 0xFF0000 pure blue. Callers
// deal with -1 (no colour) before converting.
QColor ColourOf(qint64 value)
{
    const auto c = COLORREF(value);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

FieldWidget::FieldWidget(const FieldLook &look, QWidget *parent) : QWidget(parent), m_look(look)
{
    // The object name is what button(id) searches for. The button is returned so that naming can
    // be nested inside addButton or an assignment.
    auto named = [](QAbstractButton *b, int id) {
        b->setObjectName(QString::number(id));
        return b;
    };
    switch (look.editor) {
    case FieldEditor::Check:
    case FieldEditor::CheckTickedAtZero: {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_check = named(new QCheckBox(look.label, this), look.controlId);
        layout->addWidget(m_check);
        connect(m_check, &QAbstractButton::clicked, this, [this](bool ticked) {
            const bool zeroTicks = m_look.editor == FieldEditor::CheckTickedAtZero;
            // A tick gives 1 for Check (true != false) and 0 for CheckTickedAtZero (true != true);
            // clearing the box gives the opposite.
            m_value = ticked != zeroTicks ? 1 : 0;
            emit valueChanged(m_value);
        });
        break;
    }
    case FieldEditor::Radios: {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_radios = new QButtonGroup(this);
        // The group id is the index into choices, not the control id; the click handler and
        // showValue both rely on that to get from button to value and back.
        for (size_t i = 0; i < look.choices.size(); ++i) {
            auto *radio = new QRadioButton(QString::fromUtf16(look.choices[i].text), this);
            m_radios->addButton(named(radio, look.choices[i].id), int(i));
            layout->addWidget(radio);
        }
        connect(m_radios, &QButtonGroup::idClicked, this, [this](int index) {
            m_value = m_look.choices[size_t(index)].value;
            emit valueChanged(m_value);
        });
        break;
    }
    case FieldEditor::GridColour:
    case FieldEditor::OptionalColour: {
        // Two radios (the first means -1) and the colour button; the grid
        // colour's sample is painted beside the button.
        auto *layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_radios = new QButtonGroup(this);
        // showValue fetches ids 0 and 1 without a null test, so a look with either of these
        // editors must supply two choices.
        for (size_t i = 0; i < look.choices.size() && i < 2; ++i) {
            auto *radio = new QRadioButton(QString::fromUtf16(look.choices[i].text), this);
            m_radios->addButton(named(radio, look.choices[i].id), int(i));
            layout->addWidget(radio, int(i), 0);
        }
        m_colourButton = new QPushButton(look.label, this);
        named(m_colourButton, look.controlId);
        layout->addWidget(m_colourButton, 1, 1);
        layout->setColumnMinimumWidth(2, 60);
        layout->setColumnStretch(3, 1);
        // With GridColour the second radio can be ticked while m_value is still -1. That -1 is
        // then emitted again, and no sample is painted until choose() stores a colour.
        connect(m_radios, &QButtonGroup::idClicked, this, [this](int index) {
            const bool grid = m_look.editor == FieldEditor::GridColour;
            if (index == 0) {
                m_value = -1;
                m_colourShown = false;
            } else if (grid) {
                // Only the button shows: the colour stays until one is chosen.
                m_colourShown = true;
            } else {
                // OptionalColour has no such in-between state: showValue derives the radio from
                // m_value, so it needs a real colour at once to stay on the second one.
                m_value = kWhite;
            }
            showValue();
            emit valueChanged(m_value);
        });
        connect(m_colourButton, &QPushButton::clicked, this, &FieldWidget::choose);
        break;
    }
    case FieldEditor::Swatch: {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_colourButton = new QPushButton(look.label, this);
        named(m_colourButton, look.controlId);
        m_colourButton->setFixedWidth(36);
        layout->addWidget(m_colourButton);
        // Room for the swatch that sampleRect places under the button: 20 pixels high, starting
        // just below it.
        layout->addSpacing(24);
        connect(m_colourButton, &QPushButton::clicked, this, &FieldWidget::choose);
        break;
    }
    case FieldEditor::None: break;
    }
}

// Null when no button of this widget carries the id.
QAbstractButton *FieldWidget::button(int id) const
{
    return findChild<QAbstractButton *>(QString::number(id));
}

bool FieldWidget::colourControlsShown() const
{
    // isVisibleTo ignores whether the window itself is on screen, so the answer holds before the
    // dialog is shown.
    return m_colourButton && m_colourButton->isVisibleTo(this);
}

// Emits nothing and checks no range; the value is expected to have passed its field's limits
// already.
void FieldWidget::setValue(qint64 value)
{
    m_value = value;
    m_colourShown = value != -1;
    showValue();
}

void FieldWidget::showValue()
{
    switch (m_look.editor) {
    case FieldEditor::Check: m_check->setChecked(m_value != 0); break;
    case FieldEditor::CheckTickedAtZero: m_check->setChecked(m_value == 0); break;
    case FieldEditor::Radios:
        // A value that matches no choice leaves the ticked radio as it was.
        for (size_t i = 0; i < m_look.choices.size(); ++i)
            if (m_look.choices[i].value == m_value)
                m_radios->button(int(i))->setChecked(true);
        break;
    case FieldEditor::GridColour:
        // m_colourShown decides here rather than m_value, because "colour chosen but not picked
        // yet" still has the value -1.
        m_radios->button(m_colourShown ? 1 : 0)->setChecked(true);
        m_colourButton->setVisible(m_colourShown);
        break;
    case FieldEditor::OptionalColour:
        m_radios->button(m_value == -1 ? 0 : 1)->setChecked(true);
        m_colourButton->setEnabled(m_value != -1);
        break;
    case FieldEditor::Swatch:
    case FieldEditor::None: break;
    }
    // The sample is painted by this widget, so a new colour shows only after a repaint.
    update();
}

void FieldWidget::choose()
{
    COLORREF colour = m_value == -1 ? COLORREF(kWhite) : COLORREF(m_value);
    bool chosen = false;
    if (chooseColour) {
        chosen = chooseColour(&colour);
    } else {
        const QColor picked = QColorDialog::getColor(ColourOf(colour), this);
        // A cancelled QColorDialog returns an invalid colour.
        if (picked.isValid()) {
            colour = RGB(picked.red(), picked.green(), picked.blue());
            chosen = true;
        }
    }
    if (!chosen)
        return;
    m_value = colour;
    m_colourShown = true;
    showValue();
    emit valueChanged(m_value);
}

QRect FieldWidget::sampleRect() const
{
    if (m_look.editor == FieldEditor::Swatch)
        return QRect(m_colourButton->x(), m_colourButton->geometry().bottom() + 2,
                     m_colourButton->width(), 20);
    // The size of the colour button, just to its right.
    QRect r = m_colourButton->geometry();
    // right() is the last pixel inside the button, hence the + 1. A button at x 100 and 80 wide
    // ends at 179, so the sample starts at 185 with 5 clear pixels between.
    r.moveLeft(r.right() + 1 + kSampleGap);
    return r;
}

void FieldWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_colourButton || m_value == -1)
        return;
    // Before the first setValue, m_value is 0 and not -1; without this test a new grid colour
    // widget would paint a black sample.
    if (m_look.editor == FieldEditor::GridColour && !m_colourShown)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(ColourOf(m_value));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so the size
    // is reduced to stay inside sampleRect.
    painter.drawRect(sampleRect().adjusted(0, 0, -1, -1));
}

} // namespace designer
