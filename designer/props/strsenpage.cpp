/*
 * Edits the ruled lines of a text: no frame, a box or an underline, with width, line kind and
 * colour. StrSenPageLogic holds the values and rules, and CStrSenPropPage carries them to and from
 * the widgets. Seed fills the logic from the object's record, OnSetActive shows it, clicks change
 * it, and OnKillActive reads the width text back for Leave to check. The width is held both as
 * text and as a number; typed text becomes the number only when Leave accepts it.
 */
#include "designer/props/strsenpage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/textwidgets.h"
#include "engine/model/printobjs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

void StrSenPageLogic::Load(int kind, int frameWidth, int kindOfLine, COLORREF frameColour)
{
    frameKind = kind;
    width = frameWidth;
    lineKind = kindOfLine;
    colour = frameColour;
    // Needs the new frameKind, set above: kind 1 with width 5 shows "5", while kind 0 shows
    // nothing whatever the width.
    widthText = HasFrame() ? QString::number(width) : QString();
}

void StrSenPageLogic::ChooseFrame(int kind)
{
    if (kind < 0 || kind > 2)
        return;
    frameKind = kind;
    if (kind == 0) {
        // Line kind and colour stay as they are, so choosing a frame again starts at width 1 but
        // with the earlier kind and colour.
        width = -1;
        widthText.clear();
        return;
    }
    // Tests the stored number, not the typed text: with width 5 and "8" typed, going from box to
    // underline keeps "8" for Leave to read.
    if (width <= 0) {
        width = 1;
        widthText = QStringLiteral("1");
    }
    if (lineKind < 0)
        lineKind = 0;
    if (colour == kColorNotSet)
        colour = 0;
}

void StrSenPageLogic::Spin(int step)
{
    // Empty or unreadable text counts as 0. The step is subtracted, so "5" with step -1 gives "6",
    // and "127" with step -1 stays "127".
    const int typed = ReadPageNumber(widthText).value_or(0);
    widthText = QString::number(std::clamp(typed - step, 0, kMaxWidth));
}

PageFocus StrSenPageLogic::Leave(QString *prompt)
{
    if (!HasFrame())
        return PageFocus::None;
    // Empty text reads as 0 and passes. "128" gets the range prompt and "1a" the number prompt; in
    // both cases the stored width keeps its old value.
    const std::optional<int> typed = ReadPageNumber(widthText);
    if (!typed || *typed < 0 || *typed > kMaxWidth) {
        if (prompt)
            *prompt = typed ? PageRangePrompt(0, kMaxWidth) : PageNumberPrompt();
        return PageFocus::Width;
    }
    width = *typed;
    return PageFocus::None;
}

// ---------------------------------------------------------------- widget

CStrSenPropPage::CStrSenPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 323, QStringLiteral("罫線"), kRuledLinesPageCode)
{
    auto *layout = new QGridLayout(this);
    const char16_t *frames[] = {u"無し", u"外枠", u"アンダーライン"};
    auto *frameGroup = new QButtonGroup(this);
    // The button ids are the frameKind values, so the captions must stay in the order 0 none, 1
    // box, 2 underline. The line kinds below work the same way.
    for (int i = 0; i < 3; ++i) {
        m_frames[size_t(i)] = new QRadioButton(QString::fromUtf16(frames[i]), this);
        frameGroup->addButton(m_frames[size_t(i)], i);
        layout->addWidget(m_frames[size_t(i)], 0, i);
    }
    layout->addWidget(new QLabel(QStringLiteral("線幅"), this), 1, 0);
    m_width = new QLineEdit(this);
    layout->addWidget(m_width, 1, 1);
    m_up = new QPushButton(QStringLiteral("▲"), this);
    m_down = new QPushButton(QStringLiteral("▼"), this);
    layout->addWidget(m_up, 1, 2);
    layout->addWidget(m_down, 1, 3);
    const char16_t *kinds[] = {u"実線", u"点線", u"破線"};
    auto *kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_kinds[size_t(i)] = new QRadioButton(QString::fromUtf16(kinds[i]), this);
        kindGroup->addButton(m_kinds[size_t(i)], i);
        layout->addWidget(m_kinds[size_t(i)], 2, i);
    }
    m_colour = new ColourSwatchButton(QStringLiteral("罫線色"), this);
    layout->addWidget(m_colour, 3, 0);
    layout->setRowStretch(4, 1);

    connect(frameGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // Must come first: showValues() writes widthText back into the edit, which would otherwise
        // lose what the user has typed.
        m_logic.widthText = m_width->text();
        m_logic.ChooseFrame(id);
        showValues();
    });
    connect(kindGroup, &QButtonGroup::idClicked, this, [this](int id) { m_logic.lineKind = id; });
    const auto spin = [this](int step) {
        m_logic.widthText = m_width->text();
        m_logic.Spin(step);
        m_width->setText(m_logic.widthText);
    };
    // Up passes -1 because Spin() subtracts its step.
    connect(m_up, &QPushButton::clicked, this, [spin] { spin(-1); });
    connect(m_down, &QPushButton::clicked, this, [spin] { spin(1); });
    connect(m_colour, &QPushButton::clicked, this, [this] {
        if (const std::optional<COLORREF> c = PickPageColour(this, m_logic.colour)) {
            m_logic.colour = *c;
            m_colour->SetColour(*c);
        }
    });
}

void CStrSenPropPage::Seed(CDrawObj *object)
{
    // Generic because the two object types keep separate record types with the same field names.
    // Without a frame the width is passed as 0, so a later ChooseFrame() proposes 1 instead of a
    // leftover width.
    const auto load = [this](const auto &d) {
        m_logic.Load(d.m_nFrameKind, d.m_nFrameKind == 0 ? 0 : d.m_nLineWidth, d.m_nLineKind,
                     d.m_crFrame);
    };
    if (auto *field = dynamic_cast<CStrPrntObj *>(object))
        load(field->m_data);
    else if (auto *text = dynamic_cast<CStaticPrntObj *>(object))
        load(text->m_data);
}

void CStrSenPropPage::SeedUnchanged()
{
    // The defaults mean "unchanged": frameKind -1 checks no button and leaves the width controls
    // disabled until a frame is chosen.
    m_logic = StrSenPageLogic();
}

void CStrSenPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    showValues();
}

void CStrSenPropPage::showValues()
{
    // setChecked() does not raise idClicked, so showing the values does not run the click handlers
    // again.
    for (int i = 0; i < 3; ++i) {
        m_frames[size_t(i)]->setChecked(i == m_logic.frameKind);
        m_kinds[size_t(i)]->setChecked(i == m_logic.lineKind);
    }
    m_width->setText(m_logic.widthText);
    const bool on = m_logic.ControlsEnabled();
    m_width->setEnabled(on);
    m_up->setEnabled(on);
    m_down->setEnabled(on);
    m_colour->setEnabled(on);
    for (QRadioButton *kind : m_kinds)
        kind->setEnabled(on);
    m_colour->SetColour(m_logic.colour);
}

bool CStrSenPropPage::ReadValues()
{
    m_logic.widthText = m_width->text();
    return true;
}

bool CStrSenPropPage::OnKillActive()
{
    // Leave() works on widthText, so the edit has to be read before it.
    ReadValues();
    QString prompt;
    if (m_logic.Leave(&prompt) == PageFocus::None)
        return true;
    ShowPageMessage(this, prompt);
    m_width->setFocus();
    return false;
}

CPropPage *MakeStrSenPage(CEditPropSheet &sheet)
{
    return new CStrSenPropPage(sheet);
}
