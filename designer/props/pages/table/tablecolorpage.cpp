// "色設定": the colours and fill patterns of a table.

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace tablepages {

namespace {

using L = TableColorPageLogic;

// Ties one button to its colour slot. The same Colour value indexes m_buttons and the logic's
// colours, so the two arrays must stay parallel.
struct ButtonSpec {
    L::Colour colour;
    const char *id;
    const char16_t *caption;
};

} // namespace

CTableColorPropPage::CTableColorPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 288, QStringLiteral("色設定"), 28)
{
    auto *layout = new QGridLayout(this);
    // Makes a swatch button and files it under its colour, which is how UpdateSwatches and
    // showFields find it later.
    auto makeButton = [this](QWidget *parent, const ButtonSpec &b) {
        auto *button = new ColourSwatchButton(QString::fromUtf16(b.caption), parent);
        button->setObjectName(QString::fromLatin1(b.id));
        m_buttons[size_t(b.colour)] = button;
        connect(button, &QPushButton::clicked, this, [this, colour = b.colour] {
            // Read at click time, so the dialog starts from the colour held now and not from the
            // one at construction. An empty result leaves the colour as it was.
            const COLORREF current = m_logic.colours[size_t(colour)];
            if (const std::optional<COLORREF> chosen = PickPageColour(this, current))
                m_logic.colours[size_t(colour)] = *chosen;
            UpdateSwatches();
        });
        return button;
    };
    // Lays out one fill choice on two grid rows: the radios on `row`, the pattern list on `row +
    // 1`. Callers must place their next widget at row + 2 or below.
    auto makeFill = [this](QWidget *parent, QGridLayout *grid, int row, L::Fill fill,
                           const char *offId, const char *onId) {
        auto *label = new QLabel(QStringLiteral("塗りつぶし"), parent);
        grid->addWidget(label, row, 0);
        const char *ids[] = {offId, onId};
        const char16_t *texts[] = {u"なし", u"あり"};
        // Index 0 is the "なし" radio and 1 the "あり" radio; the click handler and ShowRadioChoice
        // both rely on that order.
        for (size_t i = 0; i < 2; ++i) {
            auto *radio = new QRadioButton(QString::fromUtf16(texts[i]), parent);
            radio->setObjectName(QString::fromLatin1(ids[i]));
            m_fill[size_t(fill)][i] = radio;
            grid->addWidget(radio, row, 1 + int(i));
            connect(radio, &QRadioButton::clicked, this, [this, fill, i] {
                // showFields sets this flag while it writes to the widgets, so its own changes are
                // not taken for the user's.
                if (m_updating)
                    return;
                // The whole page is shown again because the switch can change which lists and
                // buttons are usable.
                m_logic.SetFill(fill, i == 1);
                showFields();
            });
        }
        auto *patterns = new QComboBox(parent);
        // Indexed by the Fill value, so the ids must follow the order of the enumerators.
        static const int listIds[] = {192, 193, 194, 195};
        patterns->setObjectName(QString::number(listIds[fill]));
        // The patterns with their pictures; the line fills have no gradients.
        designer::FillLineImageCombo(
            patterns, L::kPatternCounts[size_t(fill)] == designer::kLinePatternCount);
        m_patterns[size_t(fill)] = patterns;
        grid->addWidget(new QLabel(QStringLiteral("パターン"), parent), row + 1, 0);
        grid->addWidget(patterns, row + 1, 1, 1, 2);
    };
    // The grid is owned by its box and the box by the page; callers only borrow both pointers.
    auto group = [this, layout](const QString &title, int row, int column) {
        auto *box = new QGroupBox(title, this);
        layout->addWidget(box, row, column);
        return std::pair{box, new QGridLayout(box)};
    };
    // Title, detail and summary: text, fill and vertical-line colours.
    struct AreaSpec {
        const char16_t *title;
        ButtonSpec text, fill, line;
        L::Fill fillArea;
        const char *offId, *onId;
    };
    const AreaSpec areas[] = {
        {u"タイトル欄", {L::TitleText, "1154", u"文字色設定"},
         {L::TitleFill, "1155", u"塗りつぶし色設定"}, {L::TitleLine, "1153", u"縦罫線色設定"},
         L::FillTitle, "1058", "1059"},
        {u"明細欄", {L::DetailText, "1128", u"文字色設定"},
         {L::DetailFill, "1129", u"塗りつぶし色設定"}, {L::DetailLine, "1135", u"縦罫線色設定"},
         L::FillDetail, "1049", "1050"},
        {u"集計欄", {L::SummaryText, "1120", u"文字色設定"},
         {L::SummaryFill, "1121", u"塗りつぶし色設定"}, {L::SummaryLine, "1122", u"縦罫線色設定"},
         L::FillSummary, "1069", "1070"},
    };
    // Title at top left, detail at top right, summary at bottom left; cell (1, 1) is left for the
    // lines and band group below.
    const int places[][2] = {{0, 0}, {0, 1}, {1, 0}};
    int index = 0;
    for (const AreaSpec &a : areas) {
        auto [box, grid] = group(QString::fromUtf16(a.title), places[index][0], places[index][1]);
        ++index;
        grid->addWidget(makeButton(box, a.text), 0, 0, 1, 3);
        // The fill takes rows 1 and 2, hence the fill colour button on row 3.
        makeFill(box, grid, 1, a.fillArea, a.offId, a.onId);
        grid->addWidget(makeButton(box, a.fill), 3, 0, 1, 3);
        grid->addWidget(makeButton(box, a.line), 4, 0, 1, 3);
    }
    auto [lines, lineGrid] = group(QStringLiteral("罫線・帯"), 1, 1);
    lineGrid->addWidget(makeButton(lines, {L::RowLine, "1131", u"行間線色設定"}), 0, 0, 1, 3);
    lineGrid->addWidget(makeButton(lines, {L::Frame, "1130", u"外枠色設定"}), 1, 0, 1, 3);
    makeFill(lines, lineGrid, 2, L::FillBand, "1066", "1068");
    lineGrid->addWidget(makeButton(lines, {L::BandFill, "1067", u"帯罫線塗り色設定"}), 4, 0, 1, 3);
    lineGrid->addWidget(new QLabel(QStringLiteral("帯開始"), lines), 5, 0);
    const char *startIds[] = {"1106", "1107"};
    const char16_t *startTexts[] = {u"2行目", u"1行目"};
    // The index is the stored value: bandStart 0 means the second row and 1 the first row.
    for (size_t i = 0; i < 2; ++i) {
        m_bandStart[i] = new QRadioButton(QString::fromUtf16(startTexts[i]), lines);
        m_bandStart[i]->setObjectName(QString::fromLatin1(startIds[i]));
        lineGrid->addWidget(m_bandStart[i], 5, 1 + int(i));
        connect(m_bandStart[i], &QRadioButton::clicked, this, [this, i] {
            if (!m_updating)
                m_logic.bandStart = int(i);
        });
    }
    // The empty row 2 takes the spare height, which keeps the groups together at the top.
    layout->setRowStretch(2, 1);
}

// Uses each entry without a null check, so the constructor has to have made a button for every
// colour slot.
void CTableColorPropPage::UpdateSwatches()
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetColour(m_logic.colours[i]);
}

// Copies the logic's state into the widgets, with m_updating held throughout so that the radio
// handlers stay quiet.
void CTableColorPropPage::showFields()
{
    m_updating = true;
    for (int fill = 0; fill < L::kFills; ++fill) {
        const auto f = L::Fill(fill);
        const bool enabled = m_logic.FillRadiosEnabled(f);
        ShowRadioChoice(m_fill[size_t(f)], m_logic.FillOn(f) ? 1 : 0, enabled);
        QComboBox *list = m_patterns[size_t(f)];
        // A code the list has no entry for shows as no selection: with 8 entries, codes 0 to 7 are
        // shown and 8 gives -1.
        const int code = m_logic.patterns[size_t(f)];
        list->setCurrentIndex(code >= 0 && code < list->count() ? code : -1);
        list->setEnabled(m_logic.PatternEnabled(f));
    }
    for (int c = 0; c < L::kColours; ++c)
        m_buttons[size_t(c)]->setEnabled(m_logic.ButtonEnabled(L::Colour(c)));
    ShowRadioChoice(m_bandStart, m_logic.bandStart, m_logic.BandStartEnabled());
    UpdateSwatches();
    m_updating = false;
}

// Loads from the working copy at each activation, so changes made there by other pages in the
// meantime show up here. Load has to come before showFields, which reads only the logic.
void CTableColorPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Load(Sheet().Columns().table);
    showFields();
}

// Writes the page back to the working copy on leaving, and never refuses to leave. The pattern
// lists have no handler of their own, so their choices are collected here, before Store; a list
// without a selection passes -1.
bool CTableColorPropPage::OnKillActive()
{
    for (int fill = 0; fill < L::kFills; ++fill)
        m_logic.ChoosePattern(L::Fill(fill), m_patterns[size_t(fill)]->currentIndex());
    m_logic.Store(Sheet().Columns().table);
    return true;
}

CPropPage *MakeTableColorPage(CEditPropSheet &sheet)
{
    return new CTableColorPropPage(sheet);
}

} // namespace tablepages
