#pragma once
// The designer's ribbon as a row of tabs: the application menu ("ファイル")
// and the quick access toolbar on the left of the tabs, the help button with
// its menu on the right, six categories of labelled panels, and the
// "チュートリアル" context categories that follow the selection. Every
// control is a stand-in for the frame's command of the same id: it shows
// the command's state and triggers it.

#include "platform/wintypes.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <deque>
#include <map>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace designer {

class ColourButton;

// The bar's id and the category names in tab order.
inline constexpr int kRibbonBarId = 59398;
QStringList RibbonCategoryNames();
// The caption of every context category and the context names by id
// (1 to 10 and 12; 11, the stamp, has no category).
QString ContextCategoryCaption();
QString ContextName(int contextId);

// The context tab for a selection: one object by its print type; several
// by their common print type (`flag` 0) or 12 when the types are mixed; 0
// shows no tab.
int ContextIdForPrintType(int printType);
int ContextIdForSelection(int count, int printType, int flag);

// Adds to `bar` a widget that `make` builds with the bar as its parent.
// QToolBar::addWidget moves a finished widget out to no parent and then in,
// and under a style sheet each move polishes the whole widget again.
QAction *AddBuiltWidget(QToolBar *bar, std::function<QWidget *(QWidget *parent)> make);

// A panel's entries as the ribbon lists them: id and label (0: separator).
struct RibbonItem {
    int id;
    const char16_t *label;
};

class CRibbonBar : public QWidget
{
    Q_OBJECT
public:
    // `command` gives the frame's action of an id, made when missing.
    using CommandSource = std::function<QAction *(int id)>;
    explicit CRibbonBar(CommandSource command, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QToolButton *applicationButton() const { return m_appButton; }
    QMenu *applicationMenu() const { return m_appMenu; }
    QMenu *printMenu() const { return m_printMenu; }
    QMenu *recentFolderMenu() const { return m_recentMenu; }
    QToolBar *quickAccess() const { return m_quickAccess; }
    QToolButton *helpButton() const { return m_helpButton; }

    // The visible tab captions, in order.
    QStringList tabCaptions() const;
    // A category's page (context categories by their context id).
    QToolBar *category(const QString &name) const;
    QToolBar *contextCategory(int contextId) const;
    // The panel captions of a category and the ids of one of its panels.
    QStringList panelNames(const QString &category) const;
    std::vector<int> panelIds(const QString &category, const QString &panel) const;
    // The stand-in action of an id in a category (hidden entries included).
    QAction *item(const QString &category, int id) const;
    QComboBox *combo(int id) const;
    // The box when its page has been made, else null (its page is not made).
    QComboBox *builtCombo(int id) const;
    ColourButton *colourButton(int id) const;

    // Hides every context category, then shows the one of `contextId`
    // (nothing when that context is already shown).
    void ActivateContext(int contextId);
    // The context whose tab is shown, 0 for none.
    int shownContext() const { return m_shownContext; }

    // The ribbon takes the window's width rather than setting it: its pages
    // fold their last panels away when narrow.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Rebuilds the sub-menu of 134 from the folders (ids 4101 and up).
    void FillRecentFolderMenu(const QStringList &folders);

signals:
    // The user chose an entry of combo 129, 130, 131, 4801 or 4802.
    void comboActivated(int id, int index);
    // A box was made with its page: what it shows may be set now.
    void comboMade(int id, QComboBox *box);

protected:
    void changeEvent(QEvent *event) override;

private:
    using PanelList = std::vector<std::pair<const char16_t *, std::vector<RibbonItem>>>;
    // A category is listed from its table at once (its tab, its panels' names
    // and ids); its buttons are made when its page is first shown or asked
    // for: most of a ribbon's pages are never opened in a session, and
    // making and polishing their controls was most of the designer's start.
    struct Category {
        QString name;
        QToolBar *page = nullptr;
        std::vector<std::pair<QString, std::vector<int>>> panels;
        std::map<int, QAction *> items;
        PanelList definition;             // the table it is made from
        std::vector<RibbonItem> hidden;   // entries kept for the quick access toolbar
        int context = 0;                  // a context's id; 0 for the tab row's
        bool built = false;
    };
    // The category's page, a child of `parent` (the tab row's, or the bar for
    // a context's, hidden).
    void makePage(Category &category, QWidget *parent);
    QAction *standIn(int id, const QString &label, QObject *owner);
    // A category on the tab row, or (`tabbed` false) a context's, hidden
    // until its context is shown.
    Category &addCategory(const QString &name, const PanelList &panels,
                          const std::vector<RibbonItem> &hidden, bool tabbed = true);
    // Makes the category's controls the first time; a no-op after.
    void build(Category &category);
    // The category (or context category) whose page `page` is, or null.
    Category *categoryOfPage(QWidget *page);
    // The category whose table lists command `id`, or null; and making it.
    Category *categoryHolding(int id);
    void buildHolding(int id);
    QWidget *makeControl(Category &category, const RibbonItem &item, QWidget *panel);
    // One labelled panel of a category, made on its page.
    QWidget *makePanel(Category &category, const char16_t *panelName,
                       const std::vector<RibbonItem> &items, QWidget *page);
    void buildApplicationMenu();
    void buildCategories();
    void buildContextCategories();
    void buildCorner();

    CommandSource m_command;
    QTabWidget *m_tabs = nullptr;
    QToolButton *m_appButton = nullptr;
    QMenu *m_appMenu = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_recentMenu = nullptr;
    QToolBar *m_quickAccess = nullptr;
    QToolButton *m_helpButton = nullptr;
    std::deque<Category> m_categories;       // the six, in tab order
    std::map<int, Category> m_contexts;      // by context id
    std::map<int, QComboBox *> m_combos;
    std::map<int, ColourButton *> m_colourButtons;
    int m_shownContext = 0;
};

} // namespace designer
