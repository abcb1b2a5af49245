#pragma once
// The logic of the designer's settings sheet "環境設定", without widgets: a
// working copy of the user settings and the view's display settings, the
// members of the page on show (filled from the copy when the page becomes
// active, written back when it is left, so that a page never shown keeps
// its values), the font page's rules and what OK stores.

#include "designer/app/usersettings.h"
#include "designer/view/viewsettings.h"

#include <QString>

#include <array>

namespace designer {

class InitialParamLogic {
public:
    // Pages in the order they are added.
    enum Page { DockPanePage, PaperDisplayPage, UserColourPage, NewFormPage, FontPage, kPages };
    static int PageDialog(int page);
    static QString PageCaption(int page);
    static QString Title() { return QStringLiteral("環境設定"); }
    static QString NoFontMessage() { return QStringLiteral("フォントの設定がありません！"); }

    // The working copy from the application's and the view's values.
    void LoadValues(const UserSettings &user, const ViewSettings &view);
    // 1-4 opens the page with that start number; any other the first page.
    void SetStartPage(int number);
    int activePage() const { return m_active; }
    bool pageShown(int page) const { return m_shown[size_t(page)]; }

    // The page on show: its members fill from the copy.
    void Activate(int page);
    // The page on show writes its members back; false (with the message)
    // when it refuses to be left.
    bool Leave(QString *refusal = nullptr);
    // Leave, then Activate; false when the page on show refused.
    bool SwitchTo(int page, QString *refusal = nullptr);
    // OK: the page on show is left; false when it refused.
    bool Accept(QString *refusal = nullptr);
    // After Accept: the copy written to the application's and the view's values.
    void StoreValues(UserSettings &user, ViewSettings &view) const;

    // ---- the members the controls of the page on show edit
    UserSettings &userMembers() { return m_membersUser; }
    ViewSettings &viewMembers() { return m_membersView; }
    const UserSettings &userCopy() const { return m_user; }
    const ViewSettings &viewCopy() const { return m_view; }

    // ---- the font page
    const std::array<QString, 4> &fontNames() const { return m_membersUser.initialFonts; }
    void SetFontName(int index, const QString &name);
    bool fontBoxesEnabled() const { return m_membersUser.initialFontsOn != 0; }
    // "通常": the standard two, boxes 1 and 2 off, no box targeted.
    void ChooseNormalFonts();
    // "ユーザ指定": the boxes on and empty.
    void ChooseUserFonts();
    void FocusFontBox(int index) { m_fontTarget = index; }
    int fontTarget() const { return m_fontTarget; }
    // "フォント選択": the chosen face goes to the targeted box; false without one.
    bool ChooseFont(const QString &face);

    // The four names packed to the front, order kept; all empty gives the
    // standard two with the switch off.
    static void PackFontNames(std::array<QString, 4> &names, int &fontsOn);

private:
    UserSettings m_user;
    ViewSettings m_view;
    UserSettings m_membersUser;
    ViewSettings m_membersView;
    std::array<bool, kPages> m_shown{};
    int m_active = DockPanePage;
    int m_fontTarget = -1;
};

} // namespace designer
