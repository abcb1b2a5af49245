// "罫線": the grid's line widths, title height, the title's border kind and
// the kind of the lines between rows.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/grid/gridobj.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace gridpages {

namespace {

using L = GridLinePageLogic;

constexpr int kMaxHeight = 9999;
// The position in this array is the button's index in m_rowKind and in the id and text arrays of
// the constructor: 0 solid, 1 dotted, 2 dashed, 10 band. A change of order has to be made in all
// of them.
const int kRowKinds[] = {0, 1, 2, 10};
// Paired by position with the two title buttons: 0 solid, 9 double.
const int kTitleKinds[] = {0, 9};

} // namespace

CGridSenPropPage::CGridSenPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 195, QStringLiteral("罫線"), 26)
{
    auto *layout = new QGridLayout(this);
    // Every number field of the page comes from here, with 0 as its minimum. The last argument is
    // passed as true only for the default vertical width, whose field is later read and written as
    // text.
    auto spin = [this, &sheet](QWidget *parent, const char *id, int maximum, bool empty = false) {
        auto *field = new StepSpin(parent, QString::fromLatin1(id), 0, maximum, empty);
        field->setFont(sheet.EditFont());
        // maximum is captured by value because the step function outlives this constructor. Steps
        // stop at the ends: value 3 with -5 steps gives 0.
        field->step = [maximum](int value, int steps) {
            return std::clamp(value + steps, 0, maximum);
        };
        return field;
    };
    // Puts label, field and unit into columns 0 to 2 of one row. The unit is a tenth of a
    // millimetre, so 5 means 0.5 mm.
    auto row = [](QGridLayout *grid, int r, QWidget *parent, const QString &label, QWidget *field) {
        grid->addWidget(new QLabel(label, parent), r, 0);
        grid->addWidget(field, r, 1);
        grid->addWidget(new QLabel(QStringLiteral("(0.1mm)"), parent), r, 2);
    };
    auto *frame = new QGroupBox(QStringLiteral("外枠・縦線"), this);
    auto *frameGrid = new QGridLayout(frame);
    m_frame = spin(frame, "1124", L::kMaxWidth);
    m_defVert = spin(frame, "1066", L::kMaxWidth, true);
    row(frameGrid, 0, frame, QStringLiteral("外枠罫線太さ"), m_frame);
    row(frameGrid, 1, frame, QStringLiteral("デフォルト縦線太さ"), m_defVert);
    layout->addWidget(frame, 0, 0);

    auto *title = new QGroupBox(QStringLiteral("タイトル"), this);
    auto *titleGrid = new QGridLayout(title);
    m_titleHeight = spin(title, "1056", kMaxHeight);
    row(titleGrid, 0, title, QStringLiteral("タイトル罫線高さ"), m_titleHeight);
    titleGrid->addWidget(new QLabel(QStringLiteral("罫線種"), title), 1, 0);
    auto *kinds = new QHBoxLayout;
    const char *titleIds[] = {"1057", "1058"};
    const char16_t *titleTexts[] = {u"実線", u"二重線"};
    for (size_t i = 0; i < 2; ++i) {
        m_titleKind[i] = new QRadioButton(QString::fromUtf16(titleTexts[i]), title);
        m_titleKind[i]->setObjectName(QString::fromLatin1(titleIds[i]));
        kinds->addWidget(m_titleKind[i]);
        // Typed values are read before the choice is passed on, because showFields rewrites all
        // fields from the logic and would otherwise undo them. The logic may change the width or
        // its enabling with the kind, hence the full redraw.
        connect(m_titleKind[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            readFields();
            m_logic.TitleKindChosen(kTitleKinds[i]);
            showFields();
        });
    }
    titleGrid->addLayout(kinds, 1, 1, 1, 2);
    m_titleWidth = spin(title, "1117", L::kMaxWidth);
    row(titleGrid, 2, title, QStringLiteral("タイトル境界線太さ"), m_titleWidth);
    layout->addWidget(title, 1, 0);

    auto *rows = new QGroupBox(QStringLiteral("行間"), this);
    auto *rowGrid = new QGridLayout(rows);
    m_gap = spin(rows, "1458", kMaxHeight);
    row(rowGrid, 0, rows, QStringLiteral("行間線と文字の隙間"), m_gap);
    m_rowWidth = spin(rows, "1060", L::kMaxWidth);
    row(rowGrid, 1, rows, QStringLiteral("行間の罫線太さ"), m_rowWidth);
    auto *rowKinds = new QGroupBox(QStringLiteral("行間の罫線種類"), rows);
    auto *rowKindRow = new QHBoxLayout(rowKinds);
    const char *rowIds[] = {"1064", "1109", "1065", "1059"};
    const char16_t *rowTexts[] = {u"実線", u"点線", u"破線", u"帯"};
    for (size_t i = 0; i < 4; ++i) {
        m_rowKind[i] = new QRadioButton(QString::fromUtf16(rowTexts[i]), rowKinds);
        m_rowKind[i]->setObjectName(QString::fromLatin1(rowIds[i]));
        rowKindRow->addWidget(m_rowKind[i]);
        connect(m_rowKind[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            // Same order as for the title kind: read, choose, show. This choice is also given the
            // sheet's grid copy.
            readFields();
            m_logic.RowKindChosen(kRowKinds[i], Sheet().Columns().grid);
            showFields();
        });
    }
    rowGrid->addWidget(rowKinds, 2, 0, 1, 3);
    layout->addWidget(rows, 2, 0);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
}

// For an object that is no grid the cast gives null; the logic is then left unseeded and Apply
// does nothing.
void CGridSenPropPage::Seed(CDrawObj *object)
{
    m_grid = dynamic_cast<CGridObj *>(object);
    if (m_grid)
        m_logic.Seed(*m_grid);
}

// Draws the page from the logic's fields alone. m_updating is set meanwhile, so that the button
// handlers return early and do not read half-filled fields back.
void CGridSenPropPage::showFields()
{
    m_updating = true;
    const L::Fields &f = m_logic.f;
    m_frame->setValue(f.Keisendot);
    // This width and the row width go through text and not through a number, and readFields takes
    // them back the same way. The two methods have to stay in step.
    m_defVert->SetText(f.DefVertDot);
    m_titleHeight->setValue(f.TytlHi);
    m_titleWidth->setValue(f.titleWidth);
    m_gap->setValue(f.SpDot);
    m_rowWidth->SetText(f.GYODOT);
    // A kind other than 0 and 9 gives -1, so neither button is chosen. readFields does not read
    // the buttons, so such a kind stays in the logic until the user picks one.
    const int titleIndex = f.titleKind == 9 ? 1 : f.titleKind == 0 ? 0 : -1;
    ShowRadioChoice(m_titleKind, titleIndex, true);
    m_titleWidth->setEnabled(m_logic.TitleWidthEnabled());
    // Looks up the button for the kind: 10 gives index 3, while a kind missing from kRowKinds
    // leaves -1 and no button chosen.
    int rowIndex = -1;
    for (size_t i = 0; i < 4; ++i)
        if (kRowKinds[i] == f.rowKind)
            rowIndex = int(i);
    ShowRadioChoice(m_rowKind, rowIndex, true);
    m_rowWidth->setEnabled(m_logic.RowWidthEnabled());
    m_updating = false;
}

void CGridSenPropPage::readFields()
{
    L::Fields &f = m_logic.f;
    // interpretText takes in what is typed but not yet committed, so the values read below are the
    // ones on the screen.
    for (StepSpin *s : {m_frame, m_defVert, m_titleHeight, m_titleWidth, m_gap, m_rowWidth})
        s->interpretText();
    f.Keisendot = m_frame->value();
    f.DefVertDot = m_defVert->Text();
    f.TytlHi = m_titleHeight->value();
    f.titleWidth = m_titleWidth->value();
    f.SpDot = m_gap->value();
    f.GYODOT = m_rowWidth->Text();
}

// The logic is loaded from the shared copy at each activation, since other pages may have changed
// the copy in between.
void CGridSenPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Load(Sheet().Columns().grid);
    showFields();
}

// Leaving is never refused here. Store puts the values into the shared copy, where the other pages
// and Apply find them.
bool CGridSenPropPage::OnKillActive()
{
    readFields();
    m_logic.Store(Sheet().Columns().grid);
    return true;
}

void CGridSenPropPage::Apply()
{
    // The logic gets both the live grid and the sheet's copy; without a grid from Seed there is
    // nothing to write to.
    if (m_grid)
        m_logic.Apply(*m_grid, Sheet().Columns().grid);
}

CPropPage *MakeGridSenPage(CEditPropSheet &sheet)
{
    return new CGridSenPropPage(sheet);
}

} // namespace gridpages
