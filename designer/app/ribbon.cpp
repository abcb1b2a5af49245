/*
 * Builds a ribbon: a tab row whose pages hold captioned panels of buttons and boxes, with the file
 * menu, quick access bar and help button in the corners. Commands come from m_command as actions,
 * and standIn wraps an action in a labelled copy that follows its state and passes triggers back.
 * Pages start as tables recorded by addCategory; build turns a table into widgets through
 * makePanel and makeControl when its tab first becomes current or an accessor such as item or
 * combo needs it. Tutorial pages wait in m_contexts until ActivateContext puts one of them on the
 * tab row.
 */
#include "designer/app/ribbon.h"

#include "designer/app/colourbuttons.h"
#include "designer/app/ribboncombos.h"
#include "designer/view/commandtable.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <initializer_list>

namespace designer {

namespace {

using Panels = std::vector<std::pair<const char16_t *, std::vector<RibbonItem>>>;

// Ids the ribbon shows as combos and as colour buttons, and the drop-down
// of the window button.
constexpr int kFontNameCombo = 4801;
constexpr int kFontSizeCombo = 4802;
constexpr int kLineTypeCombo = 129;
constexpr int kLineWidthCombo = 130;
constexpr int kZoomCombo = 131;
constexpr int kWindowButton = 9056;
constexpr int kGridSettingsButton = 32818;
constexpr int kRecentFolders = 134;
// Folder i of the recent list gets this id plus i, so the third folder is command 4103.
constexpr int kRecentFirst = 4101;
constexpr int kHelpButton = 32828;
// Small entries a panel stacks in one column.
constexpr int kPanelRows = 3;

// The bar's colours.
const QColor kBarBackground(0xf0, 0xf0, 0xf0);
const QColor kCaptionText(0x55, 0x55, 0x55);
const QColor kSeparatorLine(0xc8, 0xc8, 0xc8);

// The look of the pages' and the quick access bar's tool bars (no frame, a
// flat background) and of the tab row's pane (a line above the page), as the
// bar's style sheet drew them. A sheet on the bar made Qt polish every
// control of its pages under the sheet (some hundred thousand instructions a
// control at the designer's start); a widget's style, unlike a sheet, does
// not reach its children, so the controls keep the plain style.
// The ribbon's tab row. A tab bar lays all its tabs out again at each tab
// added (it looks for the tab under the pointer), measuring every tab under
// the row's style sheet: while the bar adds its pages, before the row is
// ever shown, the tabs are not measured, and the row is laid out once after.
class RibbonTabBar : public QTabBar
{
public:
    explicit RibbonTabBar(QWidget *parent) : QTabBar(parent) {}

    void setAddingPages(bool adding)
    {
        // The flag has to change before the text is set again below, because that call makes the
        // row ask tabSizeHint for real sizes at once.
        m_adding = adding;
        // A tab's text set again leaves the row to be laid out anew.
        if (!adding && count() > 0)
            setTabText(0, tabText(0));
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        return m_adding ? QSize(0, 0) : QTabBar::tabSizeHint(index);
    }
    QSize minimumTabSizeHint(int index) const override
    {
        return m_adding ? QSize(0, 0) : QTabBar::minimumTabSizeHint(index);
    }

private:
    bool m_adding = false;
};

// The tab widget with the ribbon's tab row, named as a tab widget names its own.
class RibbonTabs : public QTabWidget
{
public:
    explicit RibbonTabs(QWidget *parent) : QTabWidget(parent), m_bar(new RibbonTabBar(this))
    {
        // The bar has to be in place before the first page is added, since QTabWidget takes a
        // replacement tab bar only while it has no tabs.
        m_bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
        m_bar->setDrawBase(false);
        setTabBar(m_bar);
    }
    RibbonTabBar *ribbonTabBar() const { return m_bar; }

private:
    RibbonTabBar *m_bar;
};

// Set on the tab widget, its tab bar, the pages and the quick access bar. It draws tool bars flat
// in the bar's background, takes away their frame, and moves a page down to leave room for the
// pane's line; everything else goes on to a base style of the application's kind.
class RibbonFrameStyle : public QProxyStyle
{
public:
    // A proxy style takes ownership of its base, so a new style is created by name. Handing over
    // QApplication::style() itself would tie the application's style to this object's lifetime.
    RibbonFrameStyle() : QProxyStyle(QStyleFactory::create(applicationStyleName())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_ToolBarFrameWidth)
            return 0;
        // A pane drawn by its own rule: the tab row's base is not laid
        // over it (the corners' base line is drawn along their top).
        if (metric == PM_TabBarBaseOverlap && qobject_cast<const QTabBar *>(widget))
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_ToolBar) {
            painter->fillRect(option->rect, kBarBackground);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override
    {
        // The base style's rectangle is the starting point, and only the tab contents lose a row:
        // contents starting at y = 24 start at y = 25.
        QRect rect = QProxyStyle::subElementRect(element, option, widget);
        // The page starts below the pane's line.
        if (element == SE_TabWidgetTabContents)
            rect.setTop(rect.top() + 1);
        return rect;
    }

    // Shared by every bar; lives as long as the application.
    static RibbonFrameStyle *instance()
    {
        // The pointer goes back to null when the application object deletes the style with its
        // other children, so a bar made under a later application object gets a new style and not
        // a dangling one.
        static QPointer<RibbonFrameStyle> style;
        if (!style) {
            style = new RibbonFrameStyle;
            style->setParent(QCoreApplication::instance());
        }
        return style;
    }

private:
    // The application's own style under whatever proxy it is wrapped in.
    static QString applicationStyleName()
    {
        const QStyle *style = QApplication::style();
        if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
            style = proxy->baseStyle();
        return style->name();
    }
};

// The application's palette for `widget` with every colour set, so that the
// bar's shades do not reach it: what the bar's sheet gave each control.
QPalette ownPalette(const QWidget *widget)
{
    QPalette palette = QApplication::palette(widget);
    // Every bit set marks every role as chosen explicitly, and Qt then takes none of them from the
    // parent's palette. Without this the lighter Light, Base and Midlight shades of the bar would
    // flow down into the pages.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    return palette;
}

// That palette with the text and lines in `colour`.
QPalette paletteWithText(const QWidget *widget, const QColor &colour)
{
    QPalette palette = ownPalette(widget);
    // setColor without a colour group fills the active, inactive and disabled groups alike, so
    // captions and lines keep their colour when the window loses focus.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    return palette;
}

// A width that makeControl turns into a minimum contents length by dividing by 8 and adding 2: 80
// gives 12 characters, 55 gives 8 and 20 gives 4. The line type and zoom boxes take the default.
int comboWidth(int id)
{
    switch (id) {
    case kFontNameCombo: return 80;
    case kFontSizeCombo: return 20;
    case kLineWidthCombo: return 20;
    default: return 55;
    }
}

// Ids listed here become a RibbonCombo in makeControl and not a button. They get no entry in
// Category::items, so combo() finds them and item() does not.
bool isCombo(int id)
{
    return id == kFontNameCombo || id == kFontSizeCombo || id == kLineTypeCombo
           || id == kLineWidthCombo || id == kZoomCombo;
}

bool isColourButton(int id)
{
    return id == 149 || id == 150 || id == 151;
}

// One kind of selection and the how-to questions offered for it. The id is the value
// ContextIdForPrintType and ContextIdForSelection return, so the two sides have to be changed
// together.
struct ContextDef {
    int id;
    const char16_t *name;
    std::vector<RibbonItem> tutorial;
    // When this is empty, buildContextCategories leaves out the second panel altogether.
    std::vector<RibbonItem> trouble;
};

// The table is built on the first call and kept for the life of the program. An entry with id 0 is
// a separator, which starts a new column in makePanel. There is no entry for id 11, so that
// context has neither a name nor a page.
const std::vector<ContextDef> &contextDefs()
{
    static const std::vector<ContextDef> defs = {
        {1, u"四角・線", {{9062, u"条件に合わせて表示させたい"}}, {}},
        {2, u"自由線", {{9063, u"条件に合わせて表示させたい"}}, {}},
        {3, u"スタティック",
         {{9000, u"現在の日付や時間を表示したい"}, {9001, u"外枠をつけたい"},
          {9002, u"２頁以降にも表示させたい"}, {0, nullptr}, {9003, u"文字を均等に配置したい"},
          {9004, u"文字を縦書きにしたい"}},
         {}},
        {4, u"テキスト",
         {{9005, u"数値をカンマ区切りにしたい"}, {9006, u"外枠をつけたい"},
          {9007, u"データを改行したい"}, {0, nullptr}, {9008, u"後ろに「御中」をつけたい"},
          {9009, u"文字が多い時枠に収めたい"}, {9010, u"文字を均等に配置したい"}, {0, nullptr},
          {9011, u"２頁以降にも表示させたい"}, {9078, u"文字のオフセットを変更したい"}},
         {{9012, u"データの無い時に外枠が消えてしまう"},
          {9013, u"改ページしてもデータが変わらない"}}},
        {5, u"バーコード",
         {{9014, u"バーコード種類を変更したい"}, {9015, u"２頁以降にも表示させたい"},
          {9016, u"改ページ毎に表示するバーコードを変えたい"}, {0, nullptr},
          {9057, u"EAN128のデータの作り方"}, {9058, u"チェックサムについて"}},
         {{9059, u"黄色く表示される"}}},
        {6, u"イメージ",
         {{9017, u"表示する画像を変えたい"}, {9018, u"２頁以降にも表示させたい"},
          {9019, u"改ページ毎に表示する画像を変えたい"}, {0, nullptr},
          {9020, u"画像を原寸で表示したい"}},
         {}},
        {7, u"ページ", {{9021, u"改ページで１からカウントしたい"}}, {}},
        {8, u"グリッド",
         {{9022, u"グリッドの行毎の高さを変えたい"}, {9023, u"文字が多い時枠に収めたい"},
          {9024, u"表示データを改行したい"}, {9025, u"1行おきに塗りつぶしたい"}},
         {{9026, u"データの無い時に外枠が消えてしまう"}}},
        {9, u"テーブル",
         {{9027, u"小計をとりたい"}, {9028, u"数値をカンマ区切りにしたい"},
          {9029, u"データを改行したい"}, {0, nullptr}, {9030, u"文字が多い時枠に収めたい"},
          {9031, u"文字を縦書きにしたい"}, {9032, u"表示位置を変更したい"}, {0, nullptr},
          {9033, u"1行おきに塗りつぶしたい"}, {9034, u"外枠を丸めて表示したい"}, {0, nullptr},
          {9035, u"小計から比率を表示したい"}, {9060, u"小計の集計結果を出したい"},
          {9061, u"最後に区分毎の計を表示したい"}, {9079, u"マクロの判定列を非表示にしたい"}},
         {}},
        {10, u"グラフ", {{9065, u"グラフについて"}}, {}},
        {12, u"複数選択", {{32801, u"複数アイテムのプロパティを一度で設定したい"}}, {}},
    };
    return defs;
}

// A tool bar action whose widget comes from a function. The owner passed in is the bar itself, and
// createWidget compares against it to tell the bar's own request from that of an overflow menu.
class BuiltWidgetAction : public QWidgetAction
{
public:
    BuiltWidgetAction(QObject *owner, std::function<QWidget *(QWidget *)> make)
        : QWidgetAction(owner), m_make(std::move(make))
    {
    }

protected:
    // Made once, for the bar that owns the action; a menu the bar lists its
    // folded entries in shows the action without a widget.
    QWidget *createWidget(QWidget *parent) override
    {
        if (m_made || parent != QObject::parent())
            return nullptr;
        m_made = true;
        return m_make(parent);
    }

private:
    std::function<QWidget *(QWidget *)> m_make;
    bool m_made = false;
};

// A ribbon box as wide as its minimum contents length and an icon, whatever
// its entries: what QComboBox::AdjustToMinimumContentsLengthWithIcon gives,
// computed as Qt computes it. Setting that policy would make the box's popup
// list at once, which otherwise waits until the list is first opened.
class RibbonCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Both hints give the same size, so the layout has no reason to squeeze the box below its set
    // length or to widen it when long entries are added.
    QSize sizeHint() const override { return lengthHint(); }
    QSize minimumSizeHint() const override { return lengthHint(); }

private:
    QSize lengthHint() const
    {
        const QFontMetrics &fm = fontMetrics();
        const QSize icon = iconSize();
        // With a minimum length of 12 the width is twelve times the letter X plus the icon and 4
        // pixels. A font height of 15.2 rounds up to 16 and gives a height of 18; a font under 14
        // pixels counts as 14. The style then adds its frame and arrow.
        QSize hint(minimumContentsLength() * fm.horizontalAdvance(u'X') + icon.width() + 4,
                   qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
        hint.setHeight(qMax(hint.height(), icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
    }
};

// The signature fits the make function of AddBuiltWidget, so build passes it straight in.
// changeEvent finds the lines by the object name set here, as it does the panel captions by
// theirs.
QFrame *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("panelSeparator"));
    line->setPalette(paletteWithText(line, kSeparatorLine));
    return line;
}

} // namespace

QAction *AddBuiltWidget(QToolBar *bar, std::function<QWidget *(QWidget *parent)> make)
{
    auto *action = new BuiltWidgetAction(bar, std::move(make));
    bar->addAction(action);
    return action;
}

// The same names in the same order as the addCategory calls in buildCategories. They are also the
// keys that category, panelNames, panelIds and item compare with, so a changed caption has to
// change in both places.
QStringList RibbonCategoryNames()
{
    return {QStringLiteral("ホーム"), QStringLiteral("編集"), QStringLiteral("フォーム定義"),
            QStringLiteral("運用設定"), QStringLiteral("Ｑ＆Ａ"),
            QStringLiteral("トラブルシューティング")};
}

// All context pages share this one caption; ActivateContext tells them apart by a tooltip holding
// ContextName.
QString ContextCategoryCaption()
{
    return QStringLiteral("チュートリアル");
}

// Returns an empty string for an id with no table entry, such as 0 (no context) or 11.
QString ContextName(int contextId)
{
    for (const ContextDef &def : contextDefs()) {
        if (def.id == contextId)
            return QString::fromUtf16(def.name);
    }
    return QString();
}

// Maps the print type of a single item to a context id. The two numberings differ: static text is
// print type 5 but context 3, and a page number is print type 3 but context 7. Context 12, for
// several items, does not come from here.
int ContextIdForPrintType(int printType)
{
    switch (printType) {
    case 1: return 1;    // shapes
    case 2: return 2;    // free line
    case 5: return 3;    // static text
    case 6: return 4;    // text field
    case 7: return 5;    // barcode
    case 4: return 6;    // image
    case 3: return 7;    // page number
    case 8: return 8;    // grid
    case 9: return 9;    // table
    case 10: return 10;  // chart
    case 13: return 11;  // approval stamp: no category
    default: return 0;   // the cross table and the rest
    }
}

// No selection gives 0 and a single item goes through ContextIdForPrintType. For several items a
// nonzero flag gives the multiple selection context 12, whatever the print type.
int ContextIdForSelection(int count, int printType, int flag)
{
    if (count <= 0)
        return 0;
    if (count == 1)
        return ContextIdForPrintType(printType);
    if (flag != 0)
        return 12;
    // Several items with flag 0 are treated by their print type. Types 3 to 7 are renumbered as
    // for a single item, so 5 gives 3; other values pass through unchanged, as with 8 for the grid
    // and 9 for the table. A result with no entry in contextDefs shows no tab.
    switch (printType) {
    case 3: return 7;
    case 4: return 6;
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    default: return printType;
    }
}

// The order of the steps matters. The file button must exist before buildCorner lays it out, and
// the ordinary categories come before the contexts so that the first page built is an ordinary
// one. currentChanged is connected last, so adding the tabs does not build their pages.
CRibbonBar::CRibbonBar(CommandSource command, QWidget *parent)
    : QWidget(parent), m_command(std::move(command))
{
    setObjectName(QStringLiteral("ribbon%1").arg(kRibbonBarId));
    // Highlights a shade off white: pure white belongs to the paper below.
    QPalette shades = palette();
    for (QPalette::ColorRole role : {QPalette::Light, QPalette::Base, QPalette::Midlight})
        shades.setColor(role, QColor(0xFA, 0xFA, 0xFA));
    setPalette(shades);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new RibbonTabs(this);
    m_tabs = tabs;
    m_tabs->setDocumentMode(true);
    m_tabs->setUsesScrollButtons(true);
    // Switching document mode on makes the tab widget turn the tab bar's base line on too, so it
    // is turned off again after that call.
    m_tabs->tabBar()->setDrawBase(false);
    // The pages' controls take the application's palette, not the bar's
    // shades, as under the bar's former sheet; the tab row keeps a sheet of
    // its own for its tabs.
    m_tabs->setPalette(ownPalette(m_tabs));
    // setStyle does not take ownership, which lets bars share one instance. A widget's style does
    // not pass to its children, so the tab bar needs its own call on the next line.
    m_tabs->setStyle(RibbonFrameStyle::instance());
    m_tabs->tabBar()->setStyle(RibbonFrameStyle::instance());
    m_tabs->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 10px; background: #e2e2e2; border: 1px solid #c4c4c4;"
        " border-bottom: none; margin-right: 1px; }"
        "QTabBar::tab:selected { background: #f4f4f4; }"));
    layout->addWidget(m_tabs);
    buildApplicationMenu();
    // From here until the flag is cleared the tabs report a size of zero. The flag has to be
    // cleared before the row is shown, or the tabs would have no width.
    tabs->ribbonTabBar()->setAddingPages(true);
    buildCategories();
    buildContextCategories();
    tabs->ribbonTabBar()->setAddingPages(false);
    buildCorner();
    // A page is made when it is first shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // With no current tab the index is -1 and the widget null; categoryOfPage then finds
        // nothing and the call does nothing. For a page already made, build returns at once.
        if (Category *shown = categoryOfPage(m_tabs->widget(index)))
            build(*shown);
    });
}

// Palettes with a full resolve mask no longer follow the application by themselves, so a palette
// change is applied again by hand. Only captions and lines that exist are found here; a page built
// later reads the new palette as it is made.
void CRibbonBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The controls keep following the application's palette.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        m_tabs->setPalette(ownPalette(m_tabs));
        for (QLabel *caption : findChildren<QLabel *>(QStringLiteral("panelCaption")))
            caption->setPalette(paletteWithText(caption, kCaptionText));
        for (QFrame *line : findChildren<QFrame *>(QStringLiteral("panelSeparator")))
            line->setPalette(paletteWithText(line, kSeparatorLine));
    }
}

QAction *CRibbonBar::standIn(int id, const QString &label, QObject *owner)
{
    QAction *target = m_command(id);
    auto *proxy = new QAction(label, owner);
    proxy->setObjectName(QStringLiteral("ribbon%1").arg(id));
    proxy->setData(id);
    // A command without a prompt uses its label as the status tip. The prompt also decides the
    // tooltip below: id 9036 shows its prompt there when it has one, while 32791 shows its label.
    const QString prompt = CommandPrompt(id);
    proxy->setStatusTip(prompt.isEmpty() ? label : prompt);
    // A how-to question's tooltip is its question and key.
    const bool howTo = id >= 9000 && id <= 9079 && !prompt.isEmpty();
    proxy->setToolTip(howTo ? prompt : label);
    if (!target)
        return proxy;
    // Copies the target's state: once now, then at every change of the target. Checkable is set
    // before checked because the checked state counts only on a checkable action. The key stays
    // with the target, since Qt treats one shortcut on two enabled actions as ambiguous.
    auto sync = [proxy, target] {
        proxy->setEnabled(target->isEnabled());
        proxy->setCheckable(target->isCheckable());
        proxy->setChecked(target->isChecked());
        proxy->setShortcuts({});
    };
    sync();
    connect(target, &QAction::changed, proxy, sync);
    connect(proxy, &QAction::triggered, target, [target] {
        if (target->isEnabled())
            target->trigger();
    });
    // A checkable stand-in toggles itself on a click; the command's state wins.
    connect(proxy, &QAction::toggled, proxy, [proxy, target](bool) {
        if (proxy->isChecked() != target->isChecked())
            proxy->setChecked(target->isChecked());
    });
    return proxy;
}

void CRibbonBar::buildApplicationMenu()
{
    m_appButton = new QToolButton(this);
    m_appButton->setObjectName(QStringLiteral("applicationButton"));
    m_appButton->setText(QStringLiteral("ファイル"));
    m_appButton->setToolTip(QStringLiteral("ファイル"));
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    m_appMenu = new QMenu(QStringLiteral("ファイル"), m_appButton);
    m_appButton->setMenu(m_appMenu);
    auto add = [this](QMenu *menu, int id, const char16_t *label) {
        menu->addAction(standIn(id, QString::fromUtf16(label), menu));
    };
    add(m_appMenu, 57600, u"&新規作成");
    add(m_appMenu, 57601, u"&ファイル取込");
    add(m_appMenu, 57603, u"&上書き保存");
    add(m_appMenu, 57604, u"名前を付けて保存");
    m_printMenu = m_appMenu->addMenu(QStringLiteral("&印刷"));
    m_printMenu->setObjectName(QStringLiteral("menu141"));
    // A QMenu does not show the tooltips of its actions unless told to.
    m_printMenu->setToolTipsVisible(true);
    m_printMenu->addSection(QStringLiteral("ドキュメントの印刷とプレビュー"));
    add(m_printMenu, 57607, u"&印刷");
    add(m_printMenu, 57608, u"クイック印刷");
    add(m_printMenu, 57609, u"印刷プレビュー");
    add(m_printMenu, 57606, u"ﾌﾟﾘﾝﾀの設定(&R)...");
    add(m_printMenu, 32832, u"印刷マージン設定");
    m_appMenu->addSeparator();
    add(m_appMenu, 32935, u"環境設定");
    add(m_appMenu, 140, u"EXCELファイル作成");
    add(m_appMenu, 32937, u"HTMLテスタ");
    m_appMenu->addSeparator();
    // Left empty here; FillRecentFolderMenu fills it and replaces its entries.
    m_recentMenu = m_appMenu->addMenu(QStringLiteral("最近使用したフォルダ"));
    m_recentMenu->setObjectName(QStringLiteral("menu%1").arg(kRecentFolders));
    m_appMenu->addSeparator();
    add(m_appMenu, 57602, u"&閉じる");
    m_appMenu->addSeparator();
    add(m_appMenu, 57665, u"アプリケーションの終了");
}

QWidget *CRibbonBar::makeControl(Category &category, const RibbonItem &item, QWidget *panel)
{
    const QString label = QString::fromUtf16(item.label);
    if (isCombo(item.id)) {
        QComboBox *box = new RibbonCombo(panel);
        box->setObjectName(QStringLiteral("combo%1").arg(item.id));
        box->setToolTip(CommandPrompt(item.id));
        box->setMinimumContentsLength(comboWidth(item.id) / 8 + 2);
        if (item.id == kLineTypeCombo)
            box->addItems(LineTypeItems());
        else if (item.id == kLineWidthCombo)
            box->addItems(LineWidthItems());
        else if (item.id == kZoomCombo) {
            box->addItems(ZoomItems());
            // The box shows the zoom in force, a fitted 63% as well as the
            // percentages of its list; only the list chooses.
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->lineEdit()->setReadOnly(true);
        }
        // Line width starts at its second entry, zoom at its fifth and the others at their first.
        // The two font boxes get no entries here, so they stay without a current one.
        box->setCurrentIndex(item.id == kLineWidthCombo ? 1 : item.id == kZoomCombo ? 4 : 0);
        const int id = item.id;
        // activated is emitted for a choice by the user and not for setCurrentIndex, so code that
        // updates a box to match the selection does not send a command back.
        connect(box, &QComboBox::activated, this, [this, id](int index) {
            emit comboActivated(id, index);
        });
        if (QAction *target = m_command(id)) {
            auto sync = [box, target] { box->setEnabled(target->isEnabled()); };
            sync();
            connect(target, &QAction::changed, box, sync);
        }
        // The box is recorded before comboMade goes out, so a slot that calls combo() finds it.
        // The signals for the first page's boxes are sent inside the constructor, before outside
        // code can connect; those boxes have to be fetched with combo().
        m_combos[item.id] = box;
        emit comboMade(item.id, box);
        return box;
    }
    if (isColourButton(item.id)) {
        auto *button = new ColourButton(item.id, label, panel);
        if (QAction *target = m_command(item.id)) {
            auto sync = [button, target] { button->setEnabled(target->isEnabled()); };
            sync();
            connect(target, &QAction::changed, button, sync);
        }
        m_colourButtons[item.id] = button;
        return button;
    }
    auto *button = new QToolButton(panel);
    button->setObjectName(QStringLiteral("button%1").arg(item.id));
    button->setAutoRaise(true);
    QAction *proxy = standIn(item.id, label, button);
    button->setDefaultAction(proxy);
    category.items[item.id] = proxy;
    // A button with a menu of its kin: menu 258 the panes, the rulers and the
    // status bar; 格子設定's the grid's view and snapping commands, the
    // button itself still opening the grid settings.
    const auto addMenu = [this, button](const QString &name, std::initializer_list<RibbonItem> entries,
                                        QToolButton::ToolButtonPopupMode mode) {
        auto *menu = new QMenu(button);
        menu->setObjectName(name);
        for (const RibbonItem &entry : entries)
            menu->addAction(standIn(entry.id, QString::fromUtf16(entry.label), menu));
        button->setMenu(menu);
        button->setPopupMode(mode);
    };
    // With InstantPopup a press opens the menu and does not trigger the button's own command.
    // MenuButtonPopup keeps the click for the command and opens the menu from a separate arrow.
    if (item.id == kWindowButton)
        addMenu(QStringLiteral("menu258"),
                {{32936, u"ファイル情報"}, {32842, u"CSVデータ繋ぎ情報"}, {32810, u"ルーラー"},
                 {59393, u"ステータスバー"}},
                QToolButton::InstantPopup);
    else if (item.id == kGridSettingsButton)
        addMenu(QStringLiteral("menuGrid"),
                {{32863, u"格子を表示"}, {32797, u"格子に合わせる"},
                 {4601, u"近くのコントロールに合わせる"}, {32851, u"ルーラーを格子に合わせる"}},
                QToolButton::MenuButtonPopup);
    return button;
}

// Records a category and, if tabbed, adds its tab with a page that is still empty. The tables are
// copied into the category because build reads them later. The returned reference is to the last
// element of m_categories, so use it before another category is added or removed.
CRibbonBar::Category &CRibbonBar::addCategory(const QString &name, const Panels &panels,
                                              const std::vector<RibbonItem> &hidden, bool tabbed)
{
    Category category;
    category.name = name;
    category.definition = panels;
    category.hidden = hidden;
    for (const auto &[panelName, items] : panels) {
        std::vector<int> ids;
        for (const RibbonItem &item : items)
            if (item.id)
                ids.push_back(item.id);
        // A summary of caption and ids without separators, which panelNames and panelIds can read
        // without building the page.
        category.panels.emplace_back(QString::fromUtf16(panelName), ids);
    }
    m_categories.push_back(std::move(category));
    Category &added = m_categories.back();
    // A context's page is made when it is first asked for (see build).
    if (!tabbed)
        return added;
    makePage(added, m_tabs);
    m_tabs->addTab(added.page, name);
    // The first page shows from the start.
    if (m_categories.size() == 1)
        build(added);
    return added;
}

// A page parented to the tab widget is about to become a tab. One parented to the bar is a context
// page, which stays hidden until ActivateContext adds it. The context id must be set beforehand,
// because it decides between names such as "context3" and "category:" with the caption.
void CRibbonBar::makePage(Category &category, QWidget *parent)
{
    category.page = new QToolBar(category.name, parent);
    category.page->setObjectName(category.context ? QStringLiteral("context%1").arg(category.context)
                                                  : QStringLiteral("category:") + category.name);
    category.page->setToolButtonStyle(Qt::ToolButtonTextOnly);
    category.page->setMovable(false);
    category.page->setStyle(RibbonFrameStyle::instance());
    if (parent == this)
        category.page->hide();  // off the tab row until its context is shown
}

void CRibbonBar::build(Category &category)
{
    if (category.built)
        return;
    // Marked first because makeControl emits comboMade along the way: a slot that asks for
    // something on this page comes back here and must not start a second build.
    category.built = true;
    if (!category.page)
        makePage(category, this);
    for (const auto &[name, items] : category.definition) {
        // Plain copies, because a structured binding cannot be captured by a lambda before C++20.
        const char16_t *panelName = name;
        const std::vector<RibbonItem> *entries = &items;
        // The lambda holds references into the category, which must stay where it is until the
        // panel is made. That happens within this call, and BuiltWidgetAction does not run the
        // function again.
        QAction *panel = AddBuiltWidget(
            category.page, [this, &category, panelName, entries](QWidget *page) {
                return makePanel(category, panelName, *entries, page);
            });
        // A panel folded away by a narrow window is listed in the page's
        // menu by its caption, its buttons' commands beneath it.
        panel->setText(QString::fromUtf16(panelName));
        auto *commands = new QMenu(category.page);
        for (const RibbonItem &item : items)
            if (auto found = category.items.find(item.id); item.id && found != category.items.end())
                commands->addAction(found->second);
        panel->setMenu(commands);
        // A line follows every panel, the last one included. Flagged as a separator, the action
        // appears as a plain divider when it is folded into the page's menu.
        AddBuiltWidget(category.page, separatorLine)->setSeparator(true);
    }
    for (const RibbonItem &item : category.hidden)
        category.items[item.id] = standIn(item.id, QString::fromUtf16(item.label), category.page);
}

// Lays out one panel: the grid of controls at the top and the caption at the bottom, held apart by
// a stretch. The panel is a child of the page, and the controls are children of the panel.
QWidget *CRibbonBar::makePanel(Category &category, const char16_t *panelName,
                               const std::vector<RibbonItem> &items, QWidget *page)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("panel:") + QString::fromUtf16(panelName));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(1);
    // Entries stack three high, column by column, as on a ribbon; a
    // separator starts a new column.
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addLayout(grid);
    int row = 0;
    int col = 0;
    for (const RibbonItem &item : items) {
        // In フォントと罫線 the first eight entries fill columns 0 and 1 and two rows of column 2; the
        // separator moves on to column 3 for 149 to 151. Those three fill it, so the position is
        // already at the top of column 4, and the next separator adds no empty column.
        if (!item.id) {
            if (row != 0) {
                row = 0;
                ++col;
            }
            continue;
        }
        grid->addWidget(makeControl(category, item, panel), row, col, Qt::AlignLeft);
        if (++row == kPanelRows) {
            row = 0;
            ++col;
        }
    }
    column->addStretch(1);
    auto *caption = new QLabel(QString::fromUtf16(panelName), panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("panelCaption"));
    caption->setPalette(paletteWithText(caption, kCaptionText));
    column->addWidget(caption);
    return panel;
}

CRibbonBar::Category *CRibbonBar::categoryOfPage(QWidget *page)
{
    for (Category &c : m_categories)
        if (c.page == page)
            return &c;
    // A context page not yet made is null, so the test of `page` keeps a null argument from
    // matching it.
    for (auto &[id, c] : m_contexts)
        if (page && c.page == page)
            return &c;
    return nullptr;
}

// Searches the tables and not the items, because the page wanted is usually not built yet.
// Ordinary categories come before contexts and the first match wins. Hidden commands are not
// searched.
CRibbonBar::Category *CRibbonBar::categoryHolding(int id)
{
    auto holds = [id](const Category &c) {
        for (const auto &[panelName, items] : c.definition)
            for (const RibbonItem &item : items)
                if (item.id == id)
                    return true;
        return false;
    };
    for (Category &c : m_categories)
        if (holds(c))
            return &c;
    for (auto &[contextId, c] : m_contexts)
        if (holds(c))
            return &c;
    return nullptr;
}

// Does nothing for an id no table holds, and costs only the search when the page is already built.
void CRibbonBar::buildHolding(int id)
{
    if (Category *holder = categoryHolding(id))
        build(*holder);
}

void CRibbonBar::buildCategories()
{
    addCategory(QStringLiteral("ホーム"),
                {{u"よく使う設定", {{32791, u"用紙設定"}, {32802, u"フォントリスト編集"},
                                   {32809, u"イメージリスト編集"}}},
                 {u"拡張機能", {{201, u"データマッピング"}, {32870, u"データ前処理"},
                               {32794, u"ファイル出力設定"}}},
                 {u"フォントと罫線",
                  {{4801, u"フォント名称"}, {4802, u"フォントサイズ"}, {129, u"線種類設定"},
                   {130, u"線太さ設定"}, {32811, u"太字"}, {32812, u"斜体"}, {32813, u"下線"},
                   {32814, u"取消線"}, {0, nullptr}, {149, u"塗り"}, {150, u"文字"},
                   {151, u"枠"}, {0, nullptr}, {4701, u"外枠"}, {133, u"グループ枠"}}},
                 {u"文字配置", {{32806, u"左"}, {32807, u"中"}, {32808, u"右"}, {0, nullptr},
                               {32815, u"上"}, {32816, u"中央"}, {32817, u"下"}}},
                 {u"文字折返", {{32829, u"一行"}, {32830, u"改行"}, {32831, u"ワード"},
                               {32839, u"自動"}}},
                 {u"配置", {{4301, u"左"}, {4305, u"中央"}, {4302, u"右"}, {0, nullptr},
                           {4303, u"上"}, {4306, u"中央"}, {4304, u"下"}, {0, nullptr},
                           {4310, u"上下"}, {4311, u"左右"}, {0, nullptr},
                           {4312, u"水平中央"}, {4313, u"垂直中央"}}},
                 {u"サイズ", {{4307, u"幅"}, {4308, u"高さ"}, {4309, u"全体"}}},
                 {u"格子", {{32862, u"セルモード"}, {32798, u"格子モード"}, {32861, u"外枠表示"},
                           {32818, u"格子設定"}, {32964, u"タイルモード"}}},
                 {u"補助", {{32845, u"検索"}}}},
                {{57643, u"Undo"}});
    // The zoom box belongs to this page, so it does not exist until the tab is shown or something
    // here is asked for.
    addCategory(QStringLiteral("編集"),
                {{u"表示", {{kWindowButton, u"ウィンドウ"}, {32868, u"フルスクリーン"}, {0, nullptr},
                           {32789, u"Z層表示"}, {32790, u"Z層非表示"}}},
                 {u"拡大・縮小、移動", {{32795, u"移動"}, {32799, u"拡大・縮小"},
                                       {kZoomCombo, u"表示倍率"}}},
                 {u"重ね順", {{32786, u"前面"}, {32787, u"背面"},
                             {0, nullptr}, {32784, u"最前面"}, {32785, u"最背面"}}},
                 {u"ロック", {{6001, u"ロック"}, {0, nullptr}, {32792, u"選択ロック"},
                             {32793, u"選択ロック全解除"}, {4110, u"アイテムロック"}}},
                 {u"グループ化", {{32852, u"グループ化"}, {32854, u"グループ解除"}}},
                 {u"クリップボード", {{32864, u"貼り付け"}, {8001, u"データ切替"}}},
                 {u"編集", {{57637, u"貼り付け"}, {0, nullptr}, {57634, u"コピー"},
                           {57642, u"全選択"}, {32856, u"カラムサイズ調整"}}}},
                {{32818, u"格子設定"}});
    addCategory(QStringLiteral("フォーム定義"),
                {{u"用紙", {{32791, u"用紙設定"}, {32822, u"シールサイズ"},
                           {32843, u"シール表示領域"}, {0, nullptr}, {32838, u"ラダー領域"},
                           {7001, u"ラダーグループ"}, {32840, u"用紙情報"}}},
                 {u"CSVデータ", {{201, u"データマッピング"}, {9064, u"文字コード設定"},
                                {32827, u"テストデータ設定"}, {0, nullptr},
                                {32870, u"データ前処理"}, {0, nullptr},
                                {1409, u"ヘッダ情報表示"}, {32865, u"CSVデータを追加"},
                                {1423, u"追加CSV情報表示"}}},
                 {u"データベース", {{7002, u"DB接続設定"}, {7003, u"DB繋ぎ設定"}}},
                 {u"特殊設定", {{228, u"その他設定"}, {32844, u"データ読込時特殊設定"}}},
                 {u"ラダー表示", {{32805, u"全表示"}, {32803, u"ﾍｯﾀﾞｰ部のみ表示"},
                                 {32804, u"明細部のみ表示"}}}},
                {});
    addCategory(QStringLiteral("運用設定"),
                {{u"設定", {{32833, u"運用ツール設定"}, {32794, u"ファイル出力設定"},
                           {7004, u"ロゴ設定"}}},
                 {u"出力", {{32837, u"ソース出力"}, {32841, u"仕様書印刷"}}}},
                {});
    addCategory(QStringLiteral("Ｑ＆Ａ"),
                {{u"フォーム設計",
                  {{9036, u"フォントを追加"}, {9037, u"フォント設定を確認"},
                   {9038, u"項目の階層表示"}, {0, nullptr}, {9039, u"項目の領域を表示"},
                   {9040, u"画像をつける"}, {9041, u"パンチ穴を表示"}, {0, nullptr},
                   {9043, u"ラダーで1行おきに色つけ"}, {9066, u"エクセル出力する"},
                   {9067, u"チェックのレ点を表示"}, {0, nullptr},
                   {9068, u"よく使うフォント登録"}, {9069, u"帳票タイプを確認"}}},
                 {u"データ", {{9045, u"CSVタイトルのスキップ"}, {9046, u"データをソートする"},
                             {9047, u"テストCSVデータ差替え"}, {0, nullptr},
                             {9070, u"タブ区切りのデータ"}}},
                 {u"運用時", {{9048, u"出力プリンタを切り替え"}, {9049, u"ラベルの印字開始指定"},
                             {0, nullptr}, {9071, u"請求書と控えを同時に出す"},
                             {9072, u"サンプル「S_納品・請求・受領書」の作り方"}}}},
                {});
    addCategory(QStringLiteral("トラブルシューティング"),
                {{u"トラブルシューティング",
                  {{9050, u"データの文字化け"}, {9052, u"設定変更しても変わらない"},
                   {0, nullptr}, {9053, u"貼り付けた項目が消えた"},
                   {9073, u"画像ファイルの「×」"}, {9074, u"シールタイプで値が変わらない"},
                   {0, nullptr}, {9075, u"追加CSV設定の解除"},
                   {9076, u"ビュアーでExcelが作れない"}, {9077, u"マクロがうまく動かない"}}}},
                {});
}

// Uses addCategory to fill a record at the end of m_categories, then moves it into m_contexts and
// removes the emptied one. m_categories is left with the tabbed categories alone, so the lookups
// by name do not see contexts. No page is made here.
void CRibbonBar::buildContextCategories()
{
    for (const ContextDef &def : contextDefs()) {
        // Listed like a category, kept off the tab row until shown.
        Panels panels{{u"チュートリアル", def.tutorial}};
        if (!def.trouble.empty())
            panels.push_back({u"トラブルシューティング", def.trouble});
        Category &listed = addCategory(ContextCategoryCaption(), panels, {}, false);
        // Set before build can run, since makePage takes the page's object name from it.
        listed.context = def.id;
        m_contexts[def.id] = std::move(listed);
        m_categories.pop_back();
    }
}

// Fills both corners of the tab row. Needs m_appButton from buildApplicationMenu; adding it to the
// row's layout makes it a child of the left corner widget.
void CRibbonBar::buildCorner()
{
    auto *left = new QWidget(this);
    auto *row = new QHBoxLayout(left);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(m_appButton);
    m_quickAccess = new QToolBar(QStringLiteral("クイックアクセス"), left);
    m_quickAccess->setObjectName(QStringLiteral("quickAccess"));
    m_quickAccess->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_quickAccess->setStyle(RibbonFrameStyle::instance());
    const RibbonItem quick[] = {{57603, u"上書き保存"}, {57607, u"印刷"},
                                {57609, u"印刷プレビュー"}, {57643, u"元に戻す"}};
    for (const RibbonItem &item : quick)
        m_quickAccess->addAction(standIn(item.id, QString::fromUtf16(item.label),
                                         m_quickAccess));
    row->addWidget(m_quickAccess);
    m_tabs->setCornerWidget(left, Qt::TopLeftCorner);

    m_helpButton = new QToolButton(this);
    m_helpButton->setObjectName(QStringLiteral("button%1").arg(kHelpButton));
    m_helpButton->setText(QStringLiteral("?"));
    m_helpButton->setAutoRaise(true);
    // The rule picks the button by its object name, so the number in it has to match kHelpButton.
    m_helpButton->setStyleSheet(QStringLiteral(
        "QToolButton#button32828 { border: none; background: #f0f0f0; padding: 2px 6px; }"));
    m_helpButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *help = new QMenu(m_helpButton);
    help->setObjectName(QStringLiteral("menu254"));
    const RibbonItem entries[] = {{32828, u"トピックの検索"}, {32857, u"①画面説明"},
                                  {32860, u"②編集操作方法"}, {32859, u"③新規作成"},
                                  {32858, u"④編集うらわざ"}, {57664, u"バージョン情報"}};
    for (const RibbonItem &entry : entries)
        help->addAction(standIn(entry.id, QString::fromUtf16(entry.label), help));
    m_helpButton->setMenu(help);
    // A click on the button itself runs the first menu entry, so トピックの検索 has to stay first in the
    // list above. The arrow opens the menu.
    connect(m_helpButton, &QToolButton::clicked, help->actions().front(), &QAction::trigger);
    m_tabs->setCornerWidget(m_helpButton, Qt::TopRightCorner);
}

// The width is fixed so that a page with many panels does not widen the window; only the height
// comes from the layout.
QSize CRibbonBar::sizeHint() const
{
    return QSize(480, QWidget::sizeHint().height());
}

// Below a page's full width its tool bar folds panels into an overflow menu, so the bar can go
// down to 240 pixels.
QSize CRibbonBar::minimumSizeHint() const
{
    return QSize(240, QWidget::minimumSizeHint().height());
}

// Reads the tab row itself, so the caption of a context page is included while it is shown.
QStringList CRibbonBar::tabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions << m_tabs->tabText(i);
    return captions;
}

// Builds the page if needed, which is why a const method casts its constness away. Context pages
// are not found by name; use contextCategory for those.
QToolBar *CRibbonBar::category(const QString &name) const
{
    // A page asked for is made first: its controls are what it is asked for.
    auto *self = const_cast<CRibbonBar *>(this);
    for (Category &c : self->m_categories) {
        if (c.name == name) {
            self->build(c);
            return c.page;
        }
    }
    return nullptr;
}

// Returns null for an id without a table entry, 0 included, and ActivateContext relies on that.
// The page is built on the first request and is the same one afterwards.
QToolBar *CRibbonBar::contextCategory(int contextId) const
{
    auto *self = const_cast<CRibbonBar *>(this);
    const auto found = self->m_contexts.find(contextId);
    if (found == self->m_contexts.end())
        return nullptr;
    self->build(found->second);
    return found->second.page;
}

QStringList CRibbonBar::panelNames(const QString &name) const
{
    QStringList names;
    for (const Category &c : m_categories) {
        if (c.name == name) {
            for (const auto &panel : c.panels)
                names << panel.first;
        }
    }
    return names;
}

// Returns the ids in table order without separators, and an empty list for an unknown category or
// panel. Ids of boxes and colour buttons are included, although item() returns null for them.
std::vector<int> CRibbonBar::panelIds(const QString &name, const QString &panel) const
{
    for (const Category &c : m_categories) {
        if (c.name != name)
            continue;
        for (const auto &p : c.panels) {
            if (p.first == panel)
                return p.second;
        }
    }
    return {};
}

QAction *CRibbonBar::item(const QString &name, int id) const
{
    auto *self = const_cast<CRibbonBar *>(this);
    for (Category &c : self->m_categories) {
        if (c.name != name)
            continue;
        self->build(c);
        const auto found = c.items.find(id);
        return found == c.items.end() ? nullptr : found->second;
    }
    return nullptr;
}

// May build a whole page to get at one box. Returns null if no page holds the id or the entry is
// not a box.
QComboBox *CRibbonBar::combo(int id) const
{
    // A box on a page not yet shown (the zoom's) is made with its page.
    if (!m_combos.count(id))
        const_cast<CRibbonBar *>(this)->buildHolding(id);
    return builtCombo(id);
}

// Gives the box only if it already exists, for callers that must not set off the making of a page.
QComboBox *CRibbonBar::builtCombo(int id) const
{
    const auto found = m_combos.find(id);
    return found == m_combos.end() ? nullptr : found->second;
}

ColourButton *CRibbonBar::colourButton(int id) const
{
    if (!m_colourButtons.count(id))
        const_cast<CRibbonBar *>(this)->buildHolding(id);
    const auto found = m_colourButtons.find(id);
    return found == m_colourButtons.end() ? nullptr : found->second;
}

// Replaces the context tab with the one for contextId; 0 just takes it away. The new tab is added
// at the end without being made current, so the user stays on the page in use.
void CRibbonBar::ActivateContext(int contextId)
{
    // The same context again leaves the tab alone; removing and adding it would throw the user off
    // the page if it were current.
    if (contextId != 0 && contextId == m_shownContext)
        return;
    if (contextId == 0 && m_shownContext == 0)
        return;
    // With no context shown the id is 0 and the page null, so nothing is removed. removeTab does
    // not delete the page, and the pointer kept in m_contexts can be used again later.
    if (QToolBar *shown = contextCategory(m_shownContext))
        m_tabs->removeTab(m_tabs->indexOf(shown));
    // Stays 0 when the new id has no page. Going from 4 to 11 removes the text field's tab and
    // leaves no context recorded, so a later call with 4 brings that tab back.
    m_shownContext = 0;
    if (QToolBar *page = contextCategory(contextId)) {
        const int index = m_tabs->addTab(page, ContextCategoryCaption());
        m_tabs->setTabToolTip(index, ContextName(contextId));
        m_tabs->tabBar()->setTabTextColor(index, QColor(0x00, 0x80, 0x00));
        m_shownContext = contextId;
    }
}

// Replaces the whole list. The old entries belong to the menu, so clear() deletes them, and their
// links to the commands go with them.
void CRibbonBar::FillRecentFolderMenu(const QStringList &folders)
{
    m_recentMenu->clear();
    m_recentMenu->addSection(QStringLiteral("最近使用したフォルダ"));
    for (int i = 0; i < folders.size(); ++i) {
        QAction *entry = standIn(kRecentFirst + i, folders[i], m_recentMenu);
        // standIn uses the label where a command has no prompt; here the status tip is the prompt
        // itself, even when that is empty, and the folder stays in the label and tooltip.
        entry->setStatusTip(CommandPrompt(kRecentFirst + i));
        m_recentMenu->addAction(entry);
    }
}

} // namespace designer
