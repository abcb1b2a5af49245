/*
 * Moves the sheet's settings through two stages: a working copy of both records, and the members
 * that the controls of the active page edit. Activate fills the members from the copy for one
 * page, Leave writes them back, and StoreValues hands the copy out. LoadValues has to come first,
 * and a successful Leave before StoreValues, or the active page's last edits are missing. The font
 * names are moved by hand beside the field tables, with a fallback and a refusal of their own.
 */
#include "designer/app/initialparamlogic.h"

#include <algorithm>

namespace designer {

namespace {

const QString kStandardMain = QStringLiteral("MS 明朝");
const QString kStandardSecond = QStringLiteral("MS ゴシック");

} // namespace

int InitialParamLogic::PageDialog(int page)
{
    // Indexed by the Page enum, so both must keep the same order; an index outside it gives 0.
    static const int dialogs[kPages] = {kDockPanePage, kPaperDisplayPage, kUserColourPage,
                                        kNewFormPage, kFontPage};
    return page >= 0 && page < kPages ? dialogs[page] : 0;
}

QString InitialParamLogic::PageCaption(int page)
{
    static const char16_t *const captions[kPages] = {u"画面表示", u"作成時の用紙表示", u"ユーザー色",
                                                     u"フォーム新規作成既定値",
                                                     u"フォーム新規作成時フォント"};
    return page >= 0 && page < kPages ? QString::fromUtf16(captions[page]) : QString();
}

void InitialParamLogic::LoadValues(const UserSettings &user, const ViewSettings &view)
{
    m_user = user;
    m_view = view;
    m_membersUser = user;
    m_membersView = view;
    m_shown.fill(false);
    m_active = DockPanePage;
}

void InitialParamLogic::SetStartPage(int number)
{
    // The font page has no start number.
    m_active = number >= 1 && number <= 4 ? number - 1 : DockPanePage;
}

void InitialParamLogic::Activate(int page)
{
    m_active = std::clamp(page, 0, kPages - 1);
    m_shown[size_t(m_active)] = true;
    const int dialog = PageDialog(m_active);
    CopyPageFields(UserSettings::Fields(), dialog, m_membersUser, m_user);
    CopyPageFields(ViewSettingFields(), dialog, m_membersView, m_view);
    if (m_active == FontPage) {
        auto &names = m_membersUser.initialFonts;
        // With the switch off, the first two boxes show the standard faces whatever names the copy
        // holds; the last two come from the copy either way.
        if (m_user.initialFontsOn) {
            names[0] = m_user.initialFonts[0];
            names[1] = m_user.initialFonts[1];
        } else {
            names[0] = kStandardMain;
            names[1] = kStandardSecond;
        }
        names[2] = m_user.initialFonts[2];
        names[3] = m_user.initialFonts[3];
        // No box is targeted until one gets the focus; ChooseFont returns false till then.
        m_fontTarget = -1;
    }
}

bool InitialParamLogic::Leave(QString *refusal)
{
    if (m_active == FontPage) {
        const auto &names = m_membersUser.initialFonts;
        // Refusing before anything is copied leaves the working copy and m_active as they were, so
        // the same page stays active.
        if (std::all_of(names.begin(), names.end(), [](const QString &n) { return n.isEmpty(); })) {
            if (refusal)
                *refusal = NoFontMessage();
            return false;
        }
        m_user.initialFonts = names;
    }
    const int dialog = PageDialog(m_active);
    CopyPageFields(UserSettings::Fields(), dialog, m_user, m_membersUser);
    CopyPageFields(ViewSettingFields(), dialog, m_view, m_membersView);
    return true;
}

bool InitialParamLogic::SwitchTo(int page, QString *refusal)
{
    if (!Leave(refusal))
        return false;
    Activate(page);
    return true;
}

bool InitialParamLogic::Accept(QString *refusal)
{
    return Leave(refusal);
}

void InitialParamLogic::StoreValues(UserSettings &user, ViewSettings &view) const
{
    // Only what the sheet shows: the folder pane's values stay.
    for (const SettingField<UserSettings> &f : UserSettings::Fields())
        f.Copy(user, m_user);
    // Packed in locals: the sheet's own copy keeps its gaps.
    std::array<QString, 4> names = m_user.initialFonts;
    int fontsOn = m_user.initialFontsOn;
    PackFontNames(names, fontsOn);
    user.initialFonts = names;
    user.initialFontsOn = fontsOn;
    for (const SettingField<ViewSettings> &f : ViewSettingFields())
        f.Copy(view, m_view);
}

void InitialParamLogic::PackFontNames(std::array<QString, 4> &names, int &fontsOn)
{
    std::array<QString, 4> packed;
    size_t next = 0;
    // {"", "A", "", "B"} becomes {"A", "B", "", ""}; the switch is untouched as long as one name
    // is left.
    for (const QString &name : names)
        if (!name.isEmpty())
            packed[next++] = name.left(kMaxFontName);
    if (next == 0) {
        fontsOn = 0;
        packed[0] = kStandardMain;
        packed[1] = kStandardSecond;
    }
    names = packed;
}

void InitialParamLogic::SetFontName(int index, const QString &name)
{
    if (index >= 0 && index < 4)
        m_membersUser.initialFonts[size_t(index)] = name.left(kMaxFontName);
}

void InitialParamLogic::ChooseNormalFonts()
{
    m_membersUser.initialFontsOn = 0;
    m_membersUser.initialFonts = {kStandardMain, kStandardSecond, QString(), QString()};
    m_fontTarget = -1;
}

void InitialParamLogic::ChooseUserFonts()
{
    m_membersUser.initialFontsOn = 1;
    // Four empty names are what Leave refuses, so the page can't be left until a name is set or
    // the normal fonts are chosen.
    m_membersUser.initialFonts = {};
}

bool InitialParamLogic::ChooseFont(const QString &face)
{
    if (m_fontTarget < 0)
        return false;
    SetFontName(m_fontTarget, face);
    return true;
}

} // namespace designer
