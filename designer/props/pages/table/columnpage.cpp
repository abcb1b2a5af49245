// The shared widget of the column pages.

#include "designer/props/pages/table/columnpage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/textwidgets.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

namespace tablepages {

namespace {

// Builds a column page from a ColumnPageSpec and joins it to a ColumnPageLogic, which holds the
// columns and the selected index. Choosing a list row sets that index and LoadSelected fills the
// controls from it; a changed control stores into the logic at once, after which the list, the
// controls or both are refreshed. m_updating marks changes made by the code itself, so that they
// are not stored back as user input. DetailExtrasControls adds the writing and offset controls in
// the same manner, with its own m_updating.
QString id(const char *name)
{
    return QString::fromLatin1(name);
}

// A null name means that the page lacks this button, and the result is null. The insert, append,
// remove and all-lengths buttons are checked for that before use; the two colour buttons are not,
// so a spec has to name them.
QPushButton *button(QWidget *parent, const char *name, const char16_t *caption)
{
    if (!name)
        return nullptr;
    auto *b = new QPushButton(QString::fromUtf16(caption), parent);
    b->setObjectName(id(name));
    return b;
}

// The colour is shown as the label's window background, which a label paints only with
// autoFillBackground on.
QLabel *swatch(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(id(name));
    label->setFixedSize(36, 18);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    return label;
}

void paintSwatch(QLabel *label, COLORREF colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, platform::ToQColor(colour));
    label->setPalette(palette);
}

} // namespace

// The controls of the title and detail column pages (the table's).
ColumnPageSpec TitleColumnSpec()
{
    ColumnPageSpec s;
    s.count = "1038";
    s.countLabel = u"列数の総数";
    s.insert = "1148";
    s.append = "1152";
    s.remove = "1149";
    s.list = "1260";
    s.headers = {u"表示文字", u"表示長", u"表示位置", u"高さ位置"};
    s.length = "1115";
    s.allLengths = "1398";
    s.lineWidth = "1282";
    // Position in these id lists is the stored value: the captions run left, centre, right, so
    // "1118" stands for 1, centre.
    s.align = {"1150", "1118", "1151"};
    s.font = {"1058", "1059"};
    // In each on/off pair the first id is the "なし" button and the second "あり"; the click handler
    // takes index 1 as on.
    s.vposOnOff = {"1067", "1068"};
    // The fixed captions for these three are centre, bottom and top, so 0 is centre here and not
    // top.
    s.vpos = {"1015", "1020", "1016"};
    s.typeOnOff = {"1065", "1066"};
    s.types = {"1035", "1037", "1036", "1142"};
    s.typeTexts = {u"１行分", u"改行のある複数行", u"ワードドラップ有り", u"自動折返し"};
    s.textOnOff = {"1056", "1057"};
    s.textButton = "1154";
    s.fillOnOff = {"1049", "1050"};
    s.fillButton = "1155";
    s.fillSwatch = "1114";
    return s;
}

// Fields not set here, such as the type texts and the count label, keep the defaults of
// ColumnPageSpec. Several ids equal those of the title page, so an object name identifies a
// control only within its own page.
ColumnPageSpec DetailColumnSpec()
{
    ColumnPageSpec s;
    s.count = "1456";
    s.insert = "1133";
    s.append = "1055";
    s.remove = "1134";
    s.list = "1077";
    s.headers = {u"設定位置", u"表示長", u"表示位置", u"高さ位置"};
    s.length = "1123";
    s.allLengths = "1398";
    s.allLengthsCaption = u"長さ全列設定";
    s.lineWidth = "1273";
    s.lineWidthLabel = u"縦線太さ　(右側)";
    s.align = {"1125", "1156", "1126"};
    s.font = {"1058", "1059"};
    s.vposOnOff = {"1073", "1074"};
    s.vpos = {"1017", "1018", "1019"};
    s.typeOnOff = {"1069", "1070"};
    s.types = {"1250", "1251", "1252", "1144"};
    s.textOnOff = {"1056", "1057"};
    s.textButton = "1128";
    s.fillOnOff = {"1049", "1050"};
    s.fillButton = "1129";
    s.fillSwatch = "1114";
    return s;
}

// Returns the buttons in the order of ids, and callers use the index as the stored value. The
// texts must therefore follow the same order.
template <size_t N>
std::array<QRadioButton *, N> ColumnListPage::radios(QWidget *parent, QGridLayout *grid, int row,
                                                     int column,
                                                     const std::array<const char *, N> &ids,
                                                     const std::array<const char16_t *, N> &texts)
{
    // Each group in a box of its own, so that groups never exclude each other.
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    std::array<QRadioButton *, N> buttons{};
    for (size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf16(texts[i]), box);
        buttons[i]->setObjectName(id(ids[i]));
        layout->addWidget(buttons[i]);
    }
    layout->addStretch(1);
    grid->addWidget(box, row, column);
    return buttons;
}

// Creates a titled box with the off/on pair in cell (0, 0) and hands its grid back through the
// reference, so that the caller can place the attribute's own controls from cell (0, 1) or row 1
// onwards.
QGroupBox *ColumnListPage::onOffGroup(const QString &title, const std::array<const char *, 2> &ids,
                                      std::array<QRadioButton *, 2> &pair, QGridLayout *&grid)
{
    auto *box = new QGroupBox(title, this);
    grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    pair = radios<2>(box, grid, 0, 0, ids, {u"なし", u"あり"});
    return box;
}

// Sets up three areas side by side, with the list, the shared controls and m_own stretched 4:3:3.
// Only widgets and connections are made here; fonts, rows and values arrive with OnSetActive.
ColumnListPage::ColumnListPage(CEditPropSheet &sheet, int dialogId, const QString &caption,
                               int pageCode, const ColumnPageSpec &spec, ColumnPageLogic &logic)
    : CPropPage(sheet, dialogId, caption, pageCode), m_spec(spec), m_logic(logic)
{
    auto *layout = new QHBoxLayout(this);

    // ---- the list and its buttons
    auto *left = new QVBoxLayout;
    layout->addLayout(left, 4);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QString::fromUtf16(spec.countLabel), this));
    m_count = new QLineEdit(this);
    m_count->setObjectName(id(spec.count));
    m_count->setReadOnly(true);
    m_count->setMaximumWidth(50);
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    left->addLayout(countRow);
    auto *buttons = new QGridLayout;
    m_insert = button(this, spec.insert, u"列の挿入");
    m_append = button(this, spec.append, u"末尾に追加");
    m_remove = button(this, spec.remove, u"列の削除");
    // Counts only the buttons that exist, two to a row, so a missing one leaves no gap. All three
    // give insert (0, 0), remove (0, 1) and append (1, 0); without insert, remove moves to (0, 0)
    // and append to (0, 1).
    int place = 0;
    for (QPushButton *b : {m_insert, m_remove, m_append})
        if (b) {
            buttons->addWidget(b, place / 2, place % 2);
            ++place;
        }
    left->addLayout(buttons);
    m_list = new QTableWidget(0, int(spec.headers.size()), this);
    m_list->setObjectName(id(spec.list));
    QStringList headers;
    for (const char16_t *h : spec.headers)
        headers << QString::fromUtf16(h);
    m_list->setHorizontalHeaderLabels(headers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // rowChanged takes just the top row of the first selected range, which relies on a single
    // selected row.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setVisible(false);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->verticalHeader()->setDefaultSectionSize(20);
    m_list->setMinimumWidth(170);
    left->addWidget(m_list, 1);

    // ---- the selected column's shared controls
    auto *middle = new QVBoxLayout;
    layout->addLayout(middle, 3);
    m_top = new QVBoxLayout;
    middle->addLayout(m_top);
    auto *sizes = new QGridLayout;
    middle->addLayout(sizes);
    auto *lengthLabel = new QLabel(QString::fromUtf16(spec.lengthLabel), this);
    sizes->addWidget(lengthLabel, 0, 0);
    m_length = new StepSpin(this, id(spec.length), 1, 999);
    m_length->setFont(sheet.EditFont());
    sizes->addWidget(m_length, 0, 1);
    m_allLengths = button(this, spec.allLengths, spec.allLengthsCaption);
    if (m_allLengths)
        sizes->addWidget(m_allLengths, 2, 1);
    auto *lineWidthLabel = new QLabel(QString::fromUtf16(spec.lineWidthLabel), this);
    sizes->addWidget(lineWidthLabel, 1, 0);
    // Empty is the area's default width; the arrows stop at 0.
    m_lineWidth = new StepSpin(this, id(spec.lineWidth), -1, 9999, true);
    m_lineWidth->setFont(sheet.EditFont());
    // An empty field has the value -1 and is counted as 0 before stepping: one step up from empty
    // gives 1, one step down gives 0. From 3, five steps down also stop at 0.
    m_lineWidth->step = [](int value, int steps) { return std::max(0, std::max(0, value) + steps); };
    sizes->addWidget(m_lineWidth, 1, 1);
    // A page without the length or the line width (a grid's titles) hides them.
    for (auto [wanted, label, field] : {std::tuple{spec.length, lengthLabel, m_length},
                                        std::tuple{spec.lineWidth, lineWidthLabel, m_lineWidth}})
        if (!wanted) {
            // The field is hidden and not left out, so m_length and m_lineWidth are never null and
            // LoadSelected can set them without a check.
            label->hide();
            field->hide();
        }

    sizes->addWidget(new QLabel(QStringLiteral("表示位置"), this), 3, 0);
    m_align = radios<3>(this, sizes, 3, 1, spec.align, {u"左", u"中央", u"右"});

    // Reused for the groups below: each onOffGroup call points it at the new group's grid, and
    // grid->parentWidget() is then that group's box. Controls have to be added before the next
    // call moves it on.
    QGridLayout *grid = nullptr;
    middle->addWidget(onOffGroup(QStringLiteral("フォント設定"), spec.font, m_fontOnOff, grid));
    m_face = new QComboBox(grid->parentWidget());
    m_face->setObjectName(id(spec.face));
    m_size = new QComboBox(grid->parentWidget());
    m_size->setObjectName(id(spec.size));
    auto *fonts = new QHBoxLayout;
    fonts->addWidget(m_face, 3);
    fonts->addWidget(m_size, 1);
    grid->addLayout(fonts, 1, 0, 1, -1);

    middle->addWidget(onOffGroup(QStringLiteral("表示高さ位置"), spec.vposOnOff, m_vposOnOff, grid));
    m_vpos = radios<3>(grid->parentWidget(), grid, 0, 1, spec.vpos, {u"中央", u"下", u"上"});

    middle->addWidget(onOffGroup(QStringLiteral("文字表示タイプ"), spec.typeOnOff, m_typeOnOff, grid));
    {
        // The four types need a parent of their own. Directly in the group box they would be
        // exclusive with the off/on pair, and choosing a type would uncheck "あり".
        auto *box = grid->parentWidget();
        auto *typeBox = new QWidget(box);
        auto *typeGrid = new QGridLayout(typeBox);
        typeGrid->setContentsMargins(0, 0, 0, 0);
        for (size_t i = 0; i < 4; ++i) {
            m_types[i] = new QRadioButton(QString::fromUtf16(spec.typeTexts[i]), typeBox);
            m_types[i]->setObjectName(id(spec.types[i]));
            // Two buttons to a row: type 1 lands in (0, 1) and type 2 in (1, 0).
            typeGrid->addWidget(m_types[i], int(i / 2), int(i % 2));
        }
        grid->addWidget(typeBox, 1, 0, 1, -1);
    }

    // The pair, button and sample are references to the page's members, which this call fills in.
    // The local grid g is enough because nothing is added to the box later.
    auto colourGroup = [this](const QString &title, const std::array<const char *, 2> &ids,
                              std::array<QRadioButton *, 2> &pair, QPushButton *&b,
                              const char *buttonId, const char16_t *caption, QLabel *&sample,
                              const char *sampleId) {
        QGridLayout *g = nullptr;
        QGroupBox *box = onOffGroup(title, ids, pair, g);
        b = button(box, buttonId, caption);
        sample = swatch(box, sampleId);
        auto *row = new QHBoxLayout;
        row->addWidget(b);
        row->addWidget(sample);
        row->addStretch(1);
        g->addLayout(row, 0, 1);
        return box;
    };
    auto *colours = new QVBoxLayout;
    colours->addWidget(colourGroup(QStringLiteral("文字色"), spec.textOnOff, m_textOnOff,
                                   m_textButton, spec.textButton, u"文字色設定", m_textSwatch,
                                   spec.textSwatch));
    colours->addWidget(colourGroup(QStringLiteral("塗りつぶし"), spec.fillOnOff, m_fillOnOff,
                                   m_fillButton, spec.fillButton, u"塗りつぶし色設定",
                                   m_fillSwatch, spec.fillSwatch));
    middle->addLayout(colours);
    middle->addStretch(1);

    m_own = new QVBoxLayout;
    layout->addLayout(m_own, 3);

    // ---- handlers: each store goes into the working copy at once
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        // RefreshList selects and clears rows itself, which raises this signal too. Without the
        // check rowChanged would overwrite the logic's selection in the middle of a refresh.
        if (!m_updating)
            rowChanged();
    });
    // The numbers are those changeColumns expects: 0 insert, 1 append, 2 delete. The increment
    // stands outside the check, so append stays 1 even on a page without an insert button.
    int operation = 0;
    for (QPushButton *b : {m_insert, m_append, m_remove}) {
        if (b)
            connect(b, &QPushButton::clicked, this, [this, operation] { changeColumns(operation); });
        ++operation;
    }
    // valueChanged is also raised when LoadSelected sets the number, hence the check; otherwise
    // merely selecting a column would store its length.
    connect(m_length, &QSpinBox::valueChanged, this, [this] {
        if (!m_updating)
            storeLength();
    });
    if (m_allLengths)
        connect(m_allLengths, &QPushButton::clicked, this, [this] {
            m_logic.SetAllLengths(m_length->value());
            lengthStored();
            RefreshList();
        });
    // The text is stored and not the number, so that an empty field, meaning the default width,
    // stays distinct from 0.
    connect(m_lineWidth, &QSpinBox::valueChanged, this, [this] {
        if (!m_updating)
            m_logic.StoreLineWidth(m_lineWidth->Text());
    });
    for (size_t i = 0; i < 3; ++i)
        connect(m_align[i], &QRadioButton::clicked, this, [this, i] {
            // A click on the alignment already in force stores nothing.
            if (m_updating || m_logic.Alignment() == int(i))
                return;
            m_logic.StoreAlignment(int(i));
            RefreshList();
        });
    // The attribute groups: each change loads the column again, so the
    // enabled controls follow the entries.
    auto onOff = [this](std::array<QRadioButton *, 2> &pair, auto set) {
        // set is captured by value because onOff's parameter is gone by the time a button is
        // clicked. RefreshList comes before LoadSelected since it may drop a selection that lies
        // past the end.
        for (size_t i = 0; i < 2; ++i)
            connect(pair[i], &QRadioButton::clicked, this, [this, i, set] {
                if (m_updating)
                    return;
                set(i == 1);
                RefreshList();
                LoadSelected();
            });
    };
    onOff(m_fontOnOff, [this](bool on) {
        CShowCtrl *e = engine();
        FontRef first;
        // Turning the font on needs a font to start with: the first of the palette, or the form's
        // default when the palette is empty. Without an engine an empty FontRef is passed.
        if (e)
            first = e->FontCount() > 0 ? e->FontRefAt(0) : e->FontRefOf(e->DefaultFont());
        m_logic.SetFontOn(on, first);
    });
    onOff(m_vposOnOff, [this](bool on) { m_logic.SetVposOn(on); });
    onOff(m_typeOnOff, [this](bool on) { m_logic.SetDrawTypeOn(on); });
    onOff(m_textOnOff, [this](bool on) { m_logic.SetTextColourOn(on); });
    onOff(m_fillOnOff, [this](bool on) { m_logic.SetFillOn(on); });
    // The list has a column for the height position, so it is refreshed as well as the controls.
    // The display types below have no list column and need only LoadSelected.
    for (size_t i = 0; i < 3; ++i)
        connect(m_vpos[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.SetVpos(int(i));
            RefreshList();
            LoadSelected();
        });
    for (size_t i = 0; i < 4; ++i)
        connect(m_types[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.SetDrawType(int(i));
            LoadSelected();
        });
    // The combos may not show what was chosen once ChooseFontFace is done, so LoadSelected sets
    // them again from the font the logic now holds.
    connect(m_face, &QComboBox::activated, this, [this](int index) {
        CShowCtrl *e = engine();
        if (!e || m_updating || !m_logic.Attributes().fontOn)
            return;
        CFont *chosen = designer::ChooseFontFace(m_face, m_size, index, m_logic.Attributes().font,
                                                 *e, this);
        m_logic.SetFont(e->FontRefOf(chosen));
        LoadSelected();
    });
    connect(m_size, &QComboBox::activated, this, [this] {
        CShowCtrl *e = engine();
        if (!e || m_updating || !m_logic.Attributes().fontOn)
            return;
        // No palette font of that face and size ("その他" shown): unchanged.
        const int found = designer::FindFontFromCombos(m_face, m_size, *e);
        if (found >= 0)
            m_logic.SetFont(e->FontRefAt(found));
    });
    connect(m_textButton, &QPushButton::clicked, this, [this] { pickColour(false); });
    connect(m_fillButton, &QPushButton::clicked, this, [this] { pickColour(true); });
}

// May be null, so callers check the result before they use fonts.
CShowCtrl *ColumnListPage::engine() const
{
    return Values().engine;
}

void ColumnListPage::Message(const QString &text)
{
    if (!text.isEmpty())
        ShowPageMessage(this, text);
}

// A column must be selected and the logic must also permit a deletion; changeColumns asks the
// logic again before it deletes.
bool ColumnListPage::removeEnabled(bool columnChosen) const
{
    return columnChosen && m_logic.DeleteEnabled();
}

// A changed column count is the sign that the operation took effect, and only then are the list
// and controls reloaded. The logic's text is shown last, so that a message appears over the
// updated list. A refused insert leaves the count as it was and just shows its message.
void ColumnListPage::changeColumns(int operation)
{
    if (operation == 2 && !m_logic.DeleteEnabled())
        return;
    const int before = m_logic.Count();
    const QString said = operation == 0   ? m_logic.Insert()
                         : operation == 1 ? m_logic.Append()
                                          : m_logic.Delete();
    if (m_logic.Count() != before)
        ShowSelection();
    Message(said);
}

// The size list starts with the sizes of the first face. The selection made here is provisional:
// LoadSelected then picks the column's font or clears both combos.
void ColumnListPage::fillFonts()
{
    const QSignalBlocker blockFace(m_face);
    const QSignalBlocker blockSize(m_size);
    m_face->clear();
    m_size->clear();
    if (CShowCtrl *e = engine()) {
        designer::FillFontFaceCombo(m_face, *e);
        if (m_face->count() > 0)
            designer::FillFontSizeCombo(m_size, m_face->itemText(0), *e);
    }
}

// Each visit starts without a selected column, since the columns may have changed on another page.
// The fonts are filled before LoadSelected, which selects among them.
void ColumnListPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.selected = -1;
    fillFonts();
    RefreshList();
    LoadSelected();
}

// Rewrites the list from the logic and restores its selection. The previous m_updating is kept and
// put back, not simply cleared, because a caller may already be in an update of its own.
void ColumnListPage::RefreshList()
{
    const bool updating = m_updating;
    m_updating = true;
    const int count = std::clamp(m_logic.Count(), 0, int(tablelimits::kColumns));
    m_list->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const QStringList cells = m_logic.Row(r);
        // Stops at the shorter of the table's columns and the cells supplied, so a row with fewer
        // texts leaves the remaining cells untouched. Existing items are reused.
        for (int c = 0; c < m_list->columnCount() && c < cells.size(); ++c) {
            QTableWidgetItem *item = m_list->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_list->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
    // After a deletion the index may lie past the end: with 4 rows left, a selected index of 4
    // becomes -1, no selection.
    if (m_logic.selected >= count)
        m_logic.selected = -1;
    if (m_logic.selected >= 0)
        m_list->selectRow(m_logic.selected);
    else
        m_list->clearSelection();
    m_count->setText(QString::number(m_logic.Count()));
    m_updating = updating;
}

// m_updating is left alone here, so the selection signal reaches rowChanged and the column loads
// just as after a click by the user.
void ColumnListPage::SelectRow(int row)
{
    if (row < 0) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentCell(row, 0);
    m_list->selectRow(row);
}

// The selected index is taken from the logic, which insert, append and delete may have moved. The
// current cell is set under m_updating, as LoadSelected has already loaded that column. The focus
// returns to the list from the button that was pressed.
void ColumnListPage::ShowSelection()
{
    RefreshList();
    LoadSelected();
    if (m_logic.selected >= 0) {
        const bool updating = m_updating;
        m_updating = true;
        m_list->setCurrentCell(m_logic.selected, 0);
        m_list->scrollToItem(m_list->item(m_logic.selected, 0));
        m_updating = updating;
    }
    m_list->setFocus();
}

// An empty selection becomes -1, which LoadSelected shows as disabled controls.
void ColumnListPage::rowChanged()
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    m_logic.selected = ranges.isEmpty() ? -1 : ranges.first().topRow();
    LoadSelected();
}

// Fills the controls from the logic in two stages: a selected column enables the off/on pairs, and
// an attribute that is on enables its own controls. A font set to "なし" thus leaves its pair usable
// but the face and size disabled and blank.
void ColumnListPage::LoadSelected()
{
    const bool updating = m_updating;
    m_updating = true;
    const bool chosen = m_logic.selected >= 0 && m_logic.Count() > 0;
    const ColumnAttributes a = m_logic.Attributes();
    m_count->setText(QString::number(m_logic.Count()));
    // Without a column the field shows 1, the lowest value its range allows.
    m_length->setValue(chosen ? m_logic.Length() : 1);
    m_lineWidth->SetText(chosen ? m_logic.LineWidthText() : QString());
    ShowRadioChoice(m_align, chosen ? m_logic.Alignment() : -1, chosen);
    m_length->setEnabled(chosen);
    m_lineWidth->setEnabled(chosen);
    if (m_allLengths)
        m_allLengths->setEnabled(chosen);
    ShowRadioChoice(m_fontOnOff, chosen ? (a.fontOn ? 1 : 0) : -1, chosen);
    if (CShowCtrl *e = engine(); chosen && a.fontOn && e) {
        designer::SelectFontInCombos(m_face, m_size, a.font, *e);
    } else {
        m_face->setCurrentIndex(-1);
        m_size->setCurrentIndex(-1);
    }
    m_face->setEnabled(chosen && a.fontOn);
    m_size->setEnabled(chosen && a.fontOn);
    ShowRadioChoice(m_vposOnOff, chosen ? (a.vposOn ? 1 : 0) : -1, chosen);
    ShowRadioChoice(m_vpos, a.vposOn ? a.vpos : -1, chosen && a.vposOn);
    ShowRadioChoice(m_typeOnOff, chosen ? (a.drawTypeOn ? 1 : 0) : -1, chosen);
    ShowRadioChoice(m_types, a.drawTypeOn ? a.drawType : -1, chosen && a.drawTypeOn);
    ShowRadioChoice(m_textOnOff, chosen ? (a.textOn ? 1 : 0) : -1, chosen);
    ShowRadioChoice(m_fillOnOff, chosen ? (a.fillOn ? 1 : 0) : -1, chosen);
    m_textButton->setEnabled(chosen && a.textOn);
    m_fillButton->setEnabled(chosen && a.fillOn);
    if (m_insert)
        m_insert->setEnabled(insertEnabled(chosen));
    if (m_append)
        m_append->setEnabled(appendEnabled());
    if (m_remove)
        m_remove->setEnabled(removeEnabled(chosen));
    updateSwatches();
    // Runs while m_updating is still set, so a derived page can fill its own controls without
    // their handlers storing the values back.
    loadOwn(chosen);
    m_updating = updating;
}

// Without a selected column the samples show black text and white fill.
void ColumnListPage::updateSwatches()
{
    const bool chosen = m_logic.selected >= 0 && m_logic.Count() > 0;
    const ColumnAttributes a = m_logic.Attributes();
    paintSwatch(m_textSwatch, chosen ? a.text : kBlack);
    paintSwatch(m_fillSwatch, chosen ? a.fill : kWhite);
}

// Reads the colour back from the label, so the result is what is displayed, including the black
// shown when no column is selected.
QColor ColumnListPage::TextSwatch() const
{
    return m_textSwatch->palette().color(QPalette::Window);
}

QColor ColumnListPage::FillSwatch() const
{
    return m_fillSwatch->palette().color(QPalette::Window);
}

// The old length is taken before the store. StoreLength returns the value it kept, and when that
// equals the old one nothing is refreshed.
void ColumnListPage::storeLength()
{
    const int before = m_logic.Length();
    const int stored = m_logic.StoreLength(m_length->value());
    if (stored == before)
        return;
    lengthStored();
    RefreshList();
}

// The dialog opens on the colour the logic proposes. With no colour chosen the column keeps its
// present one; otherwise LoadSelected repaints the sample.
void ColumnListPage::pickColour(bool fill)
{
    const COLORREF start = fill ? m_logic.FillStart() : m_logic.TextColourStart();
    const std::optional<COLORREF> chosen = PickPageColour(this, start);
    if (!chosen)
        return;
    if (fill)
        m_logic.SetFill(*chosen);
    else
        m_logic.SetTextColour(*chosen);
    LoadSelected();
}

// ---------------------------------------------------------------- detail extras

DetailExtrasControls::DetailExtrasControls(QWidget *page, QVBoxLayout *area,
                                           DetailColumnBase &logic, const QFont &editFont,
                                           const DetailExtrasCaptions &captions,
                                           std::function<void()> changed)
    : m_logic(logic), m_changed(std::move(changed))
{
    auto check = [](QWidget *parent, const char *name, const char16_t *caption) {
        auto *box = new QCheckBox(QString::fromUtf16(caption), parent);
        box->setObjectName(id(name));
        return box;
    };
    auto *writing = new QGroupBox(QString::fromUtf16(captions.writing), page);
    auto *writingGrid = new QGridLayout(writing);
    writingGrid->setContentsMargins(6, 4, 6, 4);
    vertical = check(writing, "1142", u"縦書き");
    rotated = check(writing, "1167", u"９０度回転（＠文字対策)");
    richText = check(writing, "1477", u"HTMLTAG編集表示有り");
    lineBreak = check(writing, "1478", captions.lineBreak);
    writingGrid->addWidget(vertical, 0, 0);
    writingGrid->addWidget(rotated, 1, 0);
    writingGrid->addWidget(richText, 2, 0);
    writingGrid->addWidget(lineBreak, 3, 0);
    area->addWidget(writing);

    auto *offset = new QGroupBox(QString::fromUtf16(captions.offset), page);
    auto *offsetGrid = new QGridLayout(offset);
    offsetGrid->setContentsMargins(6, 4, 6, 4);
    automatic = check(offset, "1675", u"自動");
    auto offsetField = [&](const char *name) {
        auto *field = new QSpinBox(offset);
        field->setObjectName(id(name));
        // Larger numbers may be typed; the store holds them to 100.
        field->setRange(0, 999);
        field->setFont(editFont);
        return field;
    };
    offsetX = offsetField("1026");
    offsetY = offsetField("1676");
    offsetGrid->addWidget(automatic, 0, 0, 1, 4);
    offsetGrid->addWidget(new QLabel(QString::fromUtf16(captions.x), offset), 1, 0);
    offsetGrid->addWidget(offsetX, 1, 1);
    offsetGrid->addWidget(new QLabel(QString::fromUtf16(captions.y), offset), 1, 2);
    offsetGrid->addWidget(offsetY, 1, 3);
    if (captions.unit)
        offsetGrid->addWidget(new QLabel(QString::fromUtf16(captions.unit), offset), 2, 0, 1, 4);
    area->addWidget(offset);

    // Both boxes go to the logic in one call, whichever was clicked, since the rotation depends on
    // the vertical writing. The page is the context of the connections below, while the handlers
    // capture this, so this object must stay at its address for as long as the page can send
    // signals.
    auto storeVertical = [this] {
        m_logic.SetVerticalWriting(vertical->isChecked(), rotated->isChecked());
        m_changed();
    };
    QObject::connect(vertical, &QCheckBox::clicked, page, storeVertical);
    QObject::connect(rotated, &QCheckBox::clicked, page, storeVertical);
    QObject::connect(richText, &QCheckBox::clicked, page, [this](bool on) {
        m_logic.SetRichText(on);
        m_changed();
    });
    QObject::connect(lineBreak, &QCheckBox::clicked, page, [this](bool on) {
        m_logic.SetLineBreakRules(on);
        m_changed();
    });
    // SetAutomatic returns the offset now in force; showOffset displays it and locks the two
    // number fields while automatic is on.
    QObject::connect(automatic, &QCheckBox::clicked, page, [this](bool on) {
        if (!m_updating)
            showOffset(m_logic.SetAutomatic(on), true);
    });
    // A change in either field stores both. Typing 150 stores and shows 100, and the setValue this
    // takes raises valueChanged again, which m_updating stops here. Under automatic the fields are
    // only a display and are not stored.
    auto storeOffset = [this] {
        if (m_updating || automatic->isChecked())
            return;
        // The fields show what the store holds (at most 100).
        m_logic.StoreOffset(offsetX->value(), offsetY->value());
        showOffset(m_logic.CellOffset(), true);
    };
    QObject::connect(offsetX, &QSpinBox::valueChanged, page, storeOffset);
    QObject::connect(offsetY, &QSpinBox::valueChanged, page, storeOffset);
}

// enabled tells whether a column is selected; the number fields also need automatic to be off.
void DetailExtrasControls::showOffset(const DetailColumnBase::Offset &o, bool enabled)
{
    const bool updating = m_updating;
    m_updating = true;
    automatic->setChecked(o.automatic);
    automatic->setEnabled(enabled);
    offsetX->setValue(o.x);
    offsetY->setValue(o.y);
    offsetX->setEnabled(enabled && !o.automatic);
    offsetY->setEnabled(enabled && !o.automatic);
    m_updating = updating;
}

// The check boxes are set without m_updating because clicked is raised by the user only, not by
// setChecked. The number fields do signal on setValue, so they go through showOffset. Without a
// column the boxes are unchecked and disabled and a default offset is shown.
void DetailExtrasControls::Load(bool chosen)
{
    const DetailColumnBase::Vertical v = m_logic.VerticalWriting();
    vertical->setChecked(chosen && v.vertical);
    vertical->setEnabled(chosen);
    rotated->setChecked(chosen && v.rotated);
    rotated->setEnabled(chosen && v.rotationEnabled);
    richText->setChecked(chosen && m_logic.RichText());
    richText->setEnabled(chosen);
    lineBreak->setChecked(chosen && m_logic.LineBreakRules());
    lineBreak->setEnabled(chosen && m_logic.LineBreakRulesEnabled());
    showOffset(chosen ? m_logic.CellOffset() : DetailColumnBase::Offset{}, chosen);
}

} // namespace tablepages
