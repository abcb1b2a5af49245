// "管理線、中心線" and "3D回転".

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/pages/chart/chartwidgets.h"
#include "designer/props/textwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace chartpages {

namespace {

} // namespace

// ------------------------------------------------------------ control lines

CGraphOresenKanriPropPage::CGraphOresenKanriPropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 232, QStringLiteral("管理線、中心線"), 20)
{
    auto *layout = new QGridLayout(this);
    auto *limits = new QGroupBox(QStringLiteral("管理限界線"), this);
    auto *g = new QGridLayout(limits);
    m_upper = Named(new QCheckBox(QStringLiteral("上位管理限界線表示"), limits), "1301");
    m_lower = Named(new QCheckBox(QStringLiteral("下位管理限界線表示"), limits), "1302");
    m_upperValue = Named(new QLineEdit(limits), "1303");
    m_lowerValue = Named(new QLineEdit(limits), "1304");
    g->addWidget(new QLabel(QStringLiteral("限界値"), limits), 0, 1);
    g->addWidget(m_upper, 1, 0);
    g->addWidget(m_upperValue, 1, 1);
    g->addWidget(m_lower, 2, 0);
    g->addWidget(m_lowerValue, 2, 1);
    m_width = new ChartSpin(limits, QStringLiteral("1305"), 0, 127);
    // The lower bound is held here and the upper one by the spin box. From 2, ten steps down give
    // max(0, -8) = 0; from 127, one step up gives 128, which setValue cuts back to 127.
    m_width->step = [](int value, int steps) { return std::max(0, value + steps); };
    m_kind = LineKindCombo(limits, "1307");
    m_colour = Named(new ColourSwatchButton(QStringLiteral("線の色"), limits), "1308");
    g->addWidget(new QLabel(QStringLiteral("線太"), limits), 3, 0);
    g->addWidget(m_width, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("線種"), limits), 4, 0);
    g->addWidget(m_kind, 4, 1);
    g->addWidget(m_colour, 5, 0, 1, 2);
    m_band = Named(new QCheckBox(QStringLiteral("管理領域塗潰"), limits), "1306");
    // The selected index is itself stored as bandCode, so reordering the items would change what a
    // stored value selects. The same holds for the line kinds in m_kind and m_centreKind.
    m_bandCode = Named(new QComboBox(limits), "1134");
    designer::FillLineImageCombo(m_bandCode, false);
    m_bandColour = Named(new ColourSwatchButton(QStringLiteral("面の色"), limits), "1048");
    g->addWidget(m_band, 6, 0);
    g->addWidget(new QLabel(QStringLiteral("塗潰しパターン"), limits), 7, 0);
    g->addWidget(m_bandCode, 7, 1);
    g->addWidget(m_bandColour, 8, 0, 1, 2);
    layout->addWidget(limits, 0, 0);

    auto *centre = new QGroupBox(QStringLiteral("中心線"), this);
    auto *c = new QGridLayout(centre);
    m_centre = Named(new QCheckBox(QStringLiteral("中心線表示"), centre), "1312");
    m_atValues = Named(new QCheckBox(QStringLiteral("座標値で表示"), centre), "1310");
    m_centreWidth = new ChartSpin(centre, QStringLiteral("1313"), 0, 127);
    m_centreWidth->step = [](int value, int steps) { return std::max(0, value + steps); };
    m_centreKind = LineKindCombo(centre, "1135");
    m_centreColour = Named(new ColourSwatchButton(QStringLiteral("線の色"), centre), "1102");
    m_x = Named(new QLineEdit(centre), "1311");
    m_y = Named(new QLineEdit(centre), "1292");
    c->addWidget(m_centre, 0, 0);
    c->addWidget(m_atValues, 0, 1);
    c->addWidget(new QLabel(QStringLiteral("線太"), centre), 1, 0);
    c->addWidget(m_centreWidth, 1, 1);
    c->addWidget(new QLabel(QStringLiteral("線種"), centre), 2, 0);
    c->addWidget(m_centreKind, 2, 1);
    c->addWidget(m_centreColour, 3, 0, 1, 2);
    c->addWidget(new QLabel(QStringLiteral("中心 X 値"), centre), 4, 0);
    c->addWidget(m_x, 4, 1);
    c->addWidget(new QLabel(QStringLiteral("中心 Y 値"), centre), 5, 0);
    c->addWidget(m_y, 5, 1);
    layout->addWidget(centre, 0, 1);
    layout->setRowStretch(1, 1);

    // Ties a colour button to one colour field, given as a pointer to member so that the three
    // buttons share one handler. The handler copies `field`, because the argument no longer exists
    // when the click comes.
    auto colourButton = [this](ColourSwatchButton *button, COLORREF ControlLineLogic::Fields::*field) {
        connect(button, &QPushButton::clicked, this, [this, field] {
            // Other edits are stored first, since showFields rewrites the whole page. readFields
            // leaves the colours alone, as the swatch buttons only display them. An empty result
            // from PickPageColour keeps the present colour.
            readFields();
            if (auto colour = PickPageColour(this, m_logic.f.*field))
                m_logic.f.*field = *colour;
            showFields();
        });
    };
    colourButton(m_colour, &ControlLineLogic::Fields::colour);
    colourButton(m_bandColour, &ControlLineLogic::Fields::bandColour);
    colourButton(m_centreColour, &ControlLineLogic::Fields::centreColour);
}

void CGraphOresenKanriPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    showFields();
}

void CGraphOresenKanriPropPage::readFields()
{
    auto &f = m_logic.f;
    f.upper = m_upper->isChecked();
    f.lower = m_lower->isChecked();
    f.upperValue = m_upperValue->text();
    f.lowerValue = m_lowerValue->text();
    f.width = m_width->value();
    f.kind = m_kind->currentIndex();
    f.band = m_band->isChecked();
    f.bandCode = m_bandCode->currentIndex();
    f.centre = m_centre->isChecked();
    f.centreAtValues = m_atValues->isChecked();
    f.centreWidth = m_centreWidth->value();
    f.centreKind = m_centreKind->currentIndex();
    f.centreX = m_x->text();
    f.centreY = m_y->text();
}

// Writes m_logic.f to the controls, including the colours that readFields does not read. No
// handler connected on this page listens for value or index changes, so these setters need no
// guard, unlike those of the 3-D page.
void CGraphOresenKanriPropPage::showFields()
{
    const auto &f = m_logic.f;
    m_upper->setChecked(f.upper);
    m_lower->setChecked(f.lower);
    m_upperValue->setText(f.upperValue);
    m_lowerValue->setText(f.lowerValue);
    m_width->setValue(f.width);
    m_kind->setCurrentIndex(f.kind);
    m_colour->SetColour(f.colour);
    m_band->setChecked(f.band);
    m_bandCode->setCurrentIndex(f.bandCode);
    m_bandColour->SetColour(f.bandColour);
    m_centre->setChecked(f.centre);
    m_atValues->setChecked(f.centreAtValues);
    m_centreWidth->setValue(f.centreWidth);
    m_centreKind->setCurrentIndex(f.centreKind);
    m_centreColour->SetColour(f.centreColour);
    m_x->setText(f.centreX);
    m_y->setText(f.centreY);
}

bool CGraphOresenKanriPropPage::OnKillActive()
{
    // The controls are read before Leave, so that it works on what the user entered last. The page
    // can always be left.
    readFields();
    m_logic.Leave(Shared());
    return true;
}

// ------------------------------------------------------------ 3-D

CGraph3DPropPage::CGraph3DPropPage(CEditPropSheet &sheet)
    : ChartPage(sheet, 305, QStringLiteral("3D回転"), 21)
{
    auto *layout = new QGridLayout(this);
    m_rotateY = new ChartSpin(this, QStringLiteral("1591"), 0, 90);
    m_rotateX = new ChartSpin(this, QStringLiteral("1594"), 0, 90);
    m_height = new ChartSpin(this, QStringLiteral("1598"), 0, 500);
    m_depth = new ChartSpin(this, QStringLiteral("1600"), 0, 500);
    // The rotation step needs this page's m_logic object, while the height and depth steps below
    // are plain static functions. Both rotation boxes get a copy of the same lambda.
    m_rotateY->step = m_rotateX->step = [this](int value, int steps) {
        return m_logic.StepRotation(value, steps);
    };
    m_height->step = &Graph3DLogic::StepHeight;
    m_depth->step = &Graph3DLogic::StepDepth;
    const char16_t *labels[] = {u"Y 回転", u"X 回転", u"高さ", u"奥行き"};
    // The order y rotation, x rotation, height, depth is repeated in `labels`, in m_labels, in the
    // handler's `fields` and in the arrays of load. The index alone ties them together, so a new
    // value has to take the same place in each.
    ChartSpin *spins[] = {m_rotateY, m_rotateX, m_height, m_depth};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf16(labels[i]), this);
        label->setBuddy(spins[i]);
        m_labels[size_t(i)] = label;
        layout->addWidget(label, i, 0);
        layout->addWidget(spins[i], i, 1);
        connect(spins[i], &QSpinBox::valueChanged, this, [this, i](int value) {
            // showFields sets the boxes and so makes them send valueChanged again. The flag stops
            // that echo before it is stored or starts another showFields.
            if (m_updating)
                return;
            // Indexes 0 and 1 are rotations, 2 and 3 are sizes: a change in box 3 goes through
            // LimitSize into m_logic.depth. Each change is stored at once, so this page has no
            // readFields. The showFields that follows puts the limited value into the box where it
            // differs from the one entered.
            int *fields[] = {&m_logic.rotateY, &m_logic.rotateX, &m_logic.height, &m_logic.depth};
            *fields[i] = i < 2 ? m_logic.LimitRotation(value) : Graph3DLogic::LimitSize(value);
            showFields();
        });
    }
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(2, 1);
}

// Takes the values from the chart's settings and then greys out the boxes that do not apply. The
// enabled states are set here and not in showFields, and m_logic has to be loaded before it is
// asked for them.
void CGraph3DPropPage::load(const GRAPH_DATASET &chart)
{
    m_logic.Load(chart.Setting);
    // Bars have no height; a pie has no depth and no x rotation: the fields
    // and their labels.
    const bool enabled[] = {true, m_logic.RotateXEnabled(), m_logic.HeightEnabled(),
                            m_logic.DepthEnabled()};
    ChartSpin *spins[] = {m_rotateY, m_rotateX, m_height, m_depth};
    for (size_t i = 0; i < 4; ++i) {
        spins[i]->setEnabled(enabled[i]);
        m_labels[i]->setEnabled(enabled[i]);
    }
    showFields();
}

void CGraph3DPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    showFields();
}

// setValue sends valueChanged whenever the number differs, so the flag stays up for all four
// calls. While it is up the handler returns early, so calls do not nest and one reset at the end
// is enough.
void CGraph3DPropPage::showFields()
{
    m_updating = true;
    m_rotateY->setValue(m_logic.rotateY);
    m_rotateX->setValue(m_logic.rotateX);
    m_height->setValue(m_logic.height);
    m_depth->setValue(m_logic.depth);
    m_updating = false;
}

CPropPage *MakeGraphOresenKanriPropPage(CEditPropSheet &sheet)
{
    return new CGraphOresenKanriPropPage(sheet);
}
CPropPage *MakeGraph3DPropPage(CEditPropSheet &sheet) { return new CGraph3DPropPage(sheet); }

} // namespace chartpages
