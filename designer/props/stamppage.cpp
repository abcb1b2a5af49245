/*
 * Edits the settings of a stamp object through a logic class without widgets and a page that binds
 * it. Seed loads the object's data into the logic, and OnSetActive shows it, so seeding has to
 * come first. Seal kind, date, colour and font go into the logic at each click, while the three
 * text fields are read only when the page is left. Leaving then checks the values, and a failed
 * check puts the focus on the field concerned and refuses the change of page.
 */
#include "designer/props/stamppage.h"

#include "designer/props/fontpalette.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/sheetdata.h"
#include "designer/props/textwidgets.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

void StampPageLogic::ChooseSealKind(int kind)
{
    if (kind == 0 || kind == 1)
        sealKind = kind;
}

// Keeps the palette's order and drops repeated faces: A, B, A gives A, B and the other-font entry.
// That entry has to stay last, because fillFaces inserts an unlisted face just before it.
QStringList StampPageLogic::FaceEntries(const QStringList &paletteFaces)
{
    QStringList entries;
    for (const QString &name : paletteFaces) {
        if (!entries.contains(name))
            entries << name;
    }
    entries << OtherFontEntry();
    return entries;
}

// True means that a font was registered and the list has to be refilled. An ordinary entry, a
// cancelled choice or an absent callback returns false, and the last two leave the face as it was.
bool StampPageLogic::ChooseFaceEntry(const QString &entry,
                                     const std::function<std::optional<QString>()> &registerFont)
{
    if (entry != OtherFontEntry()) {
        face = entry;
        return false;
    }
    const std::optional<QString> added = registerFont ? registerFont() : std::nullopt;
    if (!added)
        return false;
    face = *added;
    return true;
}

// The title is checked before the tag, so with both wrong the title gets the focus. An absent
// message hook only silences the prompt; an absent tag hook accepts any tag.
PageFocus StampPageLogic::Leave(const PageLeaveHooks &hooks)
{
    if (title.size() > kMaxTitle) {
        if (hooks.message)
            hooks.message(PageLengthPrompt(kMaxTitle));
        return PageFocus::Title;
    }
    if (hooks.validateTag && !hooks.validateTag(tag))
        return PageFocus::Tag;
    return PageFocus::None;
}

// ---------------------------------------------------------------- widget

namespace {

CStampSetPropPage::FontChooser &fontChooser()
{
    // Created on first use and shared by all pages; while it is empty the real font dialog is
    // used.
    static CStampSetPropPage::FontChooser chooser;
    return chooser;
}

// "その他": the font the user picks joins the palette (a registered one is
// taken as it is) and its face becomes the stamp's.
std::optional<QString> chooseFont(QWidget *parent, CShowCtrl *engine)
{
    // Asked before the engine is looked at, so a set chooser works without an engine.
    if (fontChooser())
        return fontChooser()(parent);
    if (!engine)
        return std::nullopt;
    const int index = designer::RegisterFontByDialog(*engine, parent, false);
    // A negative index means there is no font to take, and the stamp keeps its face.
    if (index < 0)
        return std::nullopt;
    return platform::faceName(engine->FontAt(index)->description());
}

} // namespace

// The chooser stays in force for later pages until it is replaced; an empty one brings the dialog
// back.
void CStampSetPropPage::SetFontChooserForTests(FontChooser chooser)
{
    fontChooser() = std::move(chooser);
}

CStampSetPropPage::CStampSetPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 480, QStringLiteral("固有項目"), 0)
{
    auto *grid = new QGridLayout(this);
    auto *seals = new QButtonGroup(this);
    m_seals[0] = new QRadioButton(QStringLiteral("認め印"), this);
    m_seals[1] = new QRadioButton(QStringLiteral("承認印"), this);
    for (int i = 0; i < 2; ++i) {
        // The button id is the seal kind itself: the click handler passes it on, and OnSetActive
        // compares it with the stored kind.
        seals->addButton(m_seals[size_t(i)], i);
        grid->addWidget(m_seals[size_t(i)], 0, i);
    }
    m_date = new QCheckBox(QStringLiteral("日付を印刷日で表示"), this);
    grid->addWidget(m_date, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("タグ名"), this), 2, 0);
    m_tag = new QLineEdit(this);
    grid->addWidget(m_tag, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("ﾃﾞﾌｫﾙﾄ担当名"), this), 3, 0);
    m_person = new QLineEdit(this);
    grid->addWidget(m_person, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("入力あればこの名称で表示"), this), 3, 2);
    m_colour = new ColourSwatchButton(QStringLiteral("印鑑色"), this);
    grid->addWidget(m_colour, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("フォント"), this), 5, 0);
    m_face = new QComboBox(this);
    grid->addWidget(m_face, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("承認欄名称名"), this), 6, 0);
    m_title = new QLineEdit(this);
    grid->addWidget(m_title, 6, 1);
    grid->setRowStretch(7, 1);

    // Reacts to clicks only, so the setChecked calls in OnSetActive do not write back into the
    // logic.
    connect(seals, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.ChooseSealKind(id);
        showEnabling();
    });
    connect(m_date, &QCheckBox::clicked, this,
            [this](bool on) { m_logic.dateAsPrint = on ? 1 : 0; });
    connect(m_colour, &QPushButton::clicked, this, [this] {
        // Without a chosen colour both the logic and the swatch stay unchanged.
        if (const std::optional<COLORREF> c = PickPageColour(this, m_logic.colour)) {
            m_logic.colour = *c;
            m_colour->SetColour(*c);
        }
    });
    // This signal comes from a user's choice, even of the entry already current, and not from
    // setCurrentIndex, so fillFaces cannot start it again.
    connect(m_face, &QComboBox::activated, this, [this](int index) {
        const bool refill = m_logic.ChooseFaceEntry(m_face->itemText(index),
                                                    [this] { return chooseFont(this, Values().engine); });
        // After a cancelled dialog the box still stands on the other-font entry; refilling puts it
        // back on the stored face.
        if (refill || m_face->itemText(index) == StampPageLogic::OtherFontEntry())
            fillFaces();
    });
}

void CStampSetPropPage::Seed(CDrawObj *object)
{
    // A null object or one of another kind leaves the logic's values untouched.
    auto *stamp = dynamic_cast<CStampPrntObj *>(object);
    if (!stamp)
        return;
    const STAMP_PRNT_DATA &d = stamp->m_data;
    m_logic.sealKind = d.m_nSealKind;
    m_logic.dateAsPrint = d.m_bDateAsPrint;
    m_logic.tag = d.m_strTag;
    m_logic.person = d.m_strPerson;
    m_logic.colour = d.m_crSeal;
    m_logic.face = d.m_strFontFace;
    m_logic.title = d.m_strTitle;
}

void CStampSetPropPage::fillFaces()
{
    QStringList faces;
    if (const CShowCtrl *engine = Values().engine) {
        for (int i = 0; i < engine->FontCount(); ++i) {
            if (const CFont *font = engine->FontAt(i))
                faces << platform::faceName(font->description());
        }
    }
    QStringList entries = StampPageLogic::FaceEntries(faces);
    // A face chosen through "その他" may be no palette face; it is still shown.
    if (!m_logic.face.isEmpty() && !entries.contains(m_logic.face))
        entries.insert(entries.size() - 1, m_logic.face);
    // The list is rebuilt from nothing, so repeated calls do not pile up entries.
    m_face->clear();
    m_face->addItems(entries);
    // Filling an empty box selects its first entry; a face that is not found gives -1, which
    // clears that selection.
    m_face->setCurrentIndex(m_face->findText(m_logic.face));
}

void CStampSetPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    for (int i = 0; i < 2; ++i)
        m_seals[size_t(i)]->setChecked(i == m_logic.sealKind);
    m_date->setChecked(m_logic.dateAsPrint == 1);
    m_tag->setText(m_logic.tag);
    m_person->setText(m_logic.person);
    m_colour->SetColour(m_logic.colour);
    m_title->setText(m_logic.title);
    fillFaces();
    showEnabling();
}

// Only the widgets are switched; the date and title values stay in the logic, so going back to the
// other seal kind shows them again.
void CStampSetPropPage::showEnabling()
{
    m_date->setEnabled(m_logic.DateAndTitleEnabled());
    m_title->setEnabled(m_logic.DateAndTitleEnabled());
}

// Reads just the text fields, since the other controls have already stored their values on being
// clicked.
bool CStampSetPropPage::ReadValues()
{
    m_logic.tag = m_tag->text();
    m_logic.person = m_person->text();
    m_logic.title = m_title->text();
    return true;
}

bool CStampSetPropPage::OnKillActive()
{
    // Has to come before the check, which looks at the logic and not at the widgets. The typed
    // texts stay stored even when leaving is refused.
    ReadValues();
    const CShowCtrl *engine = Values().engine;
    PageLeaveHooks hooks;
    // Checking a tag needs the engine; without one the hook stays empty and Leave accepts the tag.
    if (engine) {
        hooks.validateTag = [this, engine](const QString &tag) {
            return CheckPageTag(this, *engine, Values().object, tag);
        };
    }
    hooks.message = [this](const QString &text) { ShowPageMessage(this, text); };
    const PageFocus focus = m_logic.Leave(hooks);
    if (focus == PageFocus::Title)
        m_title->setFocus();
    else if (focus == PageFocus::Tag)
        m_tag->setFocus();
    return focus == PageFocus::None;
}

CPropPage *MakeStampPage(CEditPropSheet &sheet)
{
    return new CStampSetPropPage(sheet);
}
