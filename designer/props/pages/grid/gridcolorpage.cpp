// "色設定": the grid's colours of text, fill and lines, its fill patterns and
// the band that fills every other row.

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/grid/gridobj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace gridpages {

namespace {

using L = GridColorPageLogic;

// One colour button: the logic colour it edits, its object name and its caption. The constructor's
// makeButton reads it only while the button is being built.
struct ButtonSpec {
    L::Colour colour;
    const char *id;
    const char16_t *caption;
};

} // namespace

// Builds the widgets without reading any setting. The values appear when OnSetActive loads the
// sheet copy and calls showFields.
CGridColorPropPage::CGridColorPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 284, QStringLiteral("色設定"), 28)
{
    auto *layout = new QGridLayout(this);
    // Files the button under its colour's index, which is how showFields and UpdateSwatches find
    // it again. A click changes only m_logic; when the picker returns no colour, the old one
    // stays.
    auto makeButton = [this](QWidget *parent, const ButtonSpec &b) {
        auto *button = new ColourSwatchButton(QString::fromUtf16(b.caption), parent);
        button->setObjectName(QString::fromLatin1(b.id));
        m_buttons[size_t(b.colour)] = button;
        // The colour is captured by value because `b` refers to a spec that is gone once the
        // constructor returns.
        connect(button, &QPushButton::clicked, this, [this, colour = b.colour] {
            const COLORREF current = m_logic.colours[size_t(colour)];
            if (const std::optional<COLORREF> chosen = PickPageColour(this, current))
                m_logic.colours[size_t(colour)] = *chosen;
            UpdateSwatches();
        });
        return button;
    };
    // Fills two rows of `grid`: the off and on radios in `row`, the pattern list in `row + 1`. The
    // caller's next widget therefore belongs in `row + 2`.
    auto makeFill = [this](QWidget *parent, QGridLayout *grid, int row, L::Fill fill,
                           const char *offId, const char *onId, const char *listId) {
        grid->addWidget(new QLabel(QStringLiteral("塗りつぶし"), parent), row, 0);
        const char *ids[] = {offId, onId};
        const char16_t *texts[] = {u"なし", u"あり"};
        for (size_t i = 0; i < 2; ++i) {
            auto *radio = new QRadioButton(QString::fromUtf16(texts[i]), parent);
            radio->setObjectName(QString::fromLatin1(ids[i]));
            m_fill[size_t(fill)][i] = radio;
            grid->addWidget(radio, row, 1 + int(i));
            connect(radio, &QRadioButton::clicked, this, [this, fill, i] {
                if (m_updating)
                    return;
                // Radio 0 is off and radio 1 is on, so the index itself gives the new state.
                // showFields then enables or disables what depends on it.
                m_logic.SetFill(fill, i == 1);
                showFields();
            });
        }
        auto *patterns = new QComboBox(parent);
        patterns->setObjectName(QString::fromLatin1(listId));
        // The grid's fills are the ten patterns, with their pictures.
        designer::FillLineImageCombo(patterns, true);
        m_patterns[size_t(fill)] = patterns;
        grid->addWidget(new QLabel(QStringLiteral("パターン"), parent), row + 1, 0);
        grid->addWidget(patterns, row + 1, 1, 1, 2);
    };
    auto group = [this, layout](const QString &title, int row, int column) {
        auto *box = new QGroupBox(title, this);
        layout->addWidget(box, row, column);
        return std::pair{box, new QGridLayout(box)};
    };
    struct AreaSpec {
        const char16_t *title;
        ButtonSpec text, fill, line;
        L::Fill fillArea;
        const char *offId, *onId, *listId;
    };
    // The title and detail areas have the same layout and differ only in these values, so the loop
    // below builds both.
    const AreaSpec areas[] = {
        {u"タイトル欄", {L::TitleText, "1154", u"文字色設定"},
         {L::TitleFill, "1155", u"塗りつぶし色設定"}, {L::TitleLine, "1153", u"縦罫線色設定"},
         L::FillTitle, "1058", "1059", "192"},
        {u"明細欄", {L::DetailText, "1128", u"文字色設定"},
         {L::DetailFill, "1129", u"塗りつぶし色設定"}, {L::DetailLine, "1135", u"縦罫線色設定"},
         L::FillDetail, "1049", "1050", "193"},
    };
    int column = 0;
    for (const AreaSpec &a : areas) {
        auto [box, grid] = group(QString::fromUtf16(a.title), 0, column++);
        grid->addWidget(makeButton(box, a.text), 0, 0, 1, 3);
        // Takes rows 1 and 2, which is why the fill colour button follows in row 3.
        makeFill(box, grid, 1, a.fillArea, a.offId, a.onId, a.listId);
        grid->addWidget(makeButton(box, a.fill), 3, 0, 1, 3);
        grid->addWidget(makeButton(box, a.line), 4, 0, 1, 3);
    }
    auto [lines, lineGrid] = group(QStringLiteral("帯罫線塗つぶし設定"), 1, 0);
    makeFill(lines, lineGrid, 0, L::FillBand, "1066", "1068", "194");
    lineGrid->addWidget(makeButton(lines, {L::BandFill, "1067", u"帯罫線塗り色設定"}), 2, 0, 1, 3);
    lineGrid->addWidget(new QLabel(QStringLiteral("帯塗り開始行"), lines), 3, 0);
    // The index is the value kept in bandStart: 0 is captioned as the second row and 1 as the
    // first.
    const char *startIds[] = {"1106", "1107"};
    const char16_t *startTexts[] = {u"2行目", u"1行目"};
    for (size_t i = 0; i < 2; ++i) {
        m_bandStart[i] = new QRadioButton(QString::fromUtf16(startTexts[i]), lines);
        m_bandStart[i]->setObjectName(QString::fromLatin1(startIds[i]));
        lineGrid->addWidget(m_bandStart[i], 3, 1 + int(i));
        connect(m_bandStart[i], &QRadioButton::clicked, this, [this, i] {
            if (!m_updating)
                m_logic.bandStart = int(i);
        });
    }
    auto [others, otherGrid] = group(QStringLiteral("罫線"), 1, 1);
    otherGrid->addWidget(makeButton(others, {L::RowLine, "1131", u"行間線色設定"}), 0, 0);
    otherGrid->addWidget(makeButton(others, {L::Frame, "1130", u"外枠色設定"}), 1, 0);
    // The empty row 2 takes the spare height, so the two buttons stay together at the top of the
    // box.
    otherGrid->setRowStretch(2, 1);
    layout->setRowStretch(2, 1);
}

// An object that is not a grid leaves m_grid null. The logic is then not seeded, and Apply does
// nothing.
void CGridColorPropPage::Seed(CDrawObj *object)
{
    m_grid = dynamic_cast<CGridObj *>(object);
    if (m_grid)
        m_logic.Seed(*m_grid);
}

// Buttons and colours share the L::Colour index. Each slot of m_buttons must have been filled by
// the constructor, since the pointers are used without a check.
void CGridColorPropPage::UpdateSwatches()
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetColour(m_logic.colours[i]);
}

// Shows the whole state of m_logic again. m_updating is set meanwhile so that the radio handlers
// don't take these changes for the user's choices.
void CGridColorPropPage::showFields()
{
    m_updating = true;
    for (int fill = 0; fill < L::kFills; ++fill) {
        const auto f = L::Fill(fill);
        ShowRadioChoice(m_fill[size_t(f)], m_logic.FillOn(f) ? 1 : 0, true);
        QComboBox *list = m_patterns[size_t(f)];
        const int code = m_logic.patterns[size_t(f)];
        // A code outside the list selects nothing. With ten entries, code 9 picks the last one and
        // code 10 gives -1.
        list->setCurrentIndex(code >= 0 && code < list->count() ? code : -1);
        list->setEnabled(m_logic.PatternEnabled(f));
    }
    for (int c = 0; c < L::kColours; ++c)
        m_buttons[size_t(c)]->setEnabled(m_logic.ButtonEnabled(L::Colour(c)));
    ShowRadioChoice(m_bandStart, m_logic.bandStart, m_logic.bandRows);
    UpdateSwatches();
    m_updating = false;
}

// Loads from the sheet's shared copy on every activation, so the page starts from what that copy
// holds now and not from what it last showed.
void CGridColorPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Load(Sheet().Columns().grid);
    showFields();
}

// Never refuses to leave. The pattern lists have no handler of their own, so their choices enter
// the logic here and must do so before Store writes the copy. An empty selection is passed on as
// -1.
bool CGridColorPropPage::OnKillActive()
{
    for (int fill = 0; fill < L::kFills; ++fill)
        m_logic.ChoosePattern(L::Fill(fill), m_patterns[size_t(fill)]->currentIndex());
    m_logic.Store(Sheet().Columns().grid);
    return true;
}

// Reads no widget itself: a pattern choice counts only once OnKillActive has taken it into the
// logic.
void CGridColorPropPage::Apply()
{
    if (m_grid)
        m_logic.Apply(*m_grid, Sheet().Columns().grid);
}

CPropPage *MakeGridColorPage(CEditPropSheet &sheet)
{
    return new CGridColorPropPage(sheet);
}

} // namespace gridpages
