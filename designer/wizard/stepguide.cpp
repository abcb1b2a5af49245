/*
 * Looks up the steps for the open form in one fixed table and shows them in a row of eleven slots,
 * each with a caption, an arrow, a help and a perform button. RefreshSteps asks the context
 * callback, GuideSteps picks the table rows of the matching group, and SetStep writes them into
 * the slots. A click hands the slot's current code to ShowStepHelp or PerformStep, which pass it
 * to the owner's callbacks. The constructor leaves the slots empty, so the owner sets the
 * callbacks and then calls RefreshSteps, and again when the form changes.
 */
#include "designer/wizard/stepguide.h"

#include "ui/common/dialogfont.h"
#include "ui/common/styleicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

// Which steps a context shows: -1 no saved form, 10 a single sheet, 11 a
// label sheet, else the engine's context code.
constexpr int kNoForm = -1;
// 10 and 11 divide context 1 by its sticker counts. They must stay apart from the context codes
// that serve as groups themselves: 0, 2, 3, 4 and 5.
constexpr int kSingleSheet = 10;
constexpr int kLabelSheet = 11;

// The texts are pointers to string literals, so a row owns nothing and stays cheap to build.
struct StepRow {
    int group;
    int code;
    const char16_t *caption;
    bool bold;
    const char16_t *topic;
    StepAction action;
};

// One table for the guide's lists and the help pages of the codes.
const std::vector<StepRow> &StepTable()
{
    using A = StepAction;
    // Built once on first use and never changed, so the pointers RowOf returns stay valid. The
    // rows of a group stand in the order the guide shows them. Codes must be unique, because RowOf
    // takes the first match, and not 0, which marks an empty slot. Group 0 has 11 rows and fills
    // all slots; a twelfth would not be shown.
    static const std::vector<StepRow> rows{
        {kNoForm, 1, u"はじめに", false, u"S_はじめに.htm", A::None},
        {kNoForm, 2, u"新規作成", false, u"S_新規作成.htm", A::None},
        {0, 1001, u"はじめに", false, u"S_はじめに.htm", A::None},
        {0, 1002, u"新規作成", false, u"S_新規作成.htm", A::None},
        {0, 1003, u"注意点", false, u"S_集計_注意点.htm", A::None},
        {0, 1004, u"表の列数", true, u"S_集計_列数.htm", A::TableColumns},
        {0, 1005, u"・デザイン\n・データ連携", true, u"S_デザイン.htm", A::None},
        {0, 1006, u"表のサイズ", true, u"S_集計_表サイズ.htm", A::None},
        {0, 1007, u"カンマ表示", false, u"S_集計_カンマ表示.htm", A::TableColumnData},
        {0, 1008, u"まとめ表示", false, u"S_集計_まとめ表示.htm", A::TableMerged},
        {0, 1009, u"小計設定", false, u"S_集計_小計設定.htm", A::TableSubtotal},
        {0, 1010, u"2ページ目\nデザイン", true, u"S_集計_2頁目以降.htm", A::None},
        {0, 1011, u"運用に移行", false, u"S_運用トップ.htm", A::None},
        {kSingleSheet, 2101, u"はじめに", false, u"S_はじめに.htm", A::None},
        {kSingleSheet, 2102, u"新規作成", false, u"S_新規作成.htm", A::None},
        {kSingleSheet, 2103, u"下敷き表示", false, u"S_下敷き表示.htm", A::Paper},
        {kSingleSheet, 2104, u"・デザイン\n・データ連携", true, u"S_デザイン.htm", A::None},
        {kSingleSheet, 2105, u"会社のロゴを\n表示", false, u"S_画像貼付.htm", A::None},
        {kSingleSheet, 2106, u"運用に移行", false, u"S_運用トップ.htm", A::None},
        {kLabelSheet, 2201, u"はじめに", false, u"S_はじめに.htm", A::None},
        {kLabelSheet, 2202, u"新規作成", false, u"S_新規作成.htm", A::None},
        {kLabelSheet, 2203, u"シール枚数\nサイズ", true, u"S_シール分割.htm", A::StickerSettings},
        {kLabelSheet, 2204, u"・デザイン\n・データ連携", true, u"S_デザイン.htm", A::None},
        {kLabelSheet, 2205, u"運用に移行\t", false, u"S_運用トップ.htm", A::None},
        {2, 3001, u"はじめに", false, u"S_はじめに.htm", A::None},
        {2, 3002, u"新規作成", false, u"S_新規作成.htm", A::None},
        {2, 3003, u"下敷きを表示", false, u"S_下敷き表示.htm", A::Paper},
        {2, 3004, u"領域を調整", true, u"S_ラダー_領域.htm", A::LadderSettings},
        {2, 3005, u"・デザイン\n・データ連携", true, u"S_デザイン.htm", A::None},
        {2, 3006, u"グループ\nヘッダー設定", false, u"S_グループH設定.htm", A::LadderGroupHeader},
        {2, 3007, u"合計表示", false, u"S_ラダー_積算.htm", A::None},
        {2, 3008, u"運用に移行", false, u"S_運用トップ.htm", A::None},
        {3, 4001, u"はじめに", false, u"S_はじめに.htm", A::None},
        {3, 4002, u"新規作成", false, u"S_新規作成.htm", A::None},
        {3, 4003, u"設定方法", false, u"S_スイッチF.htm", A::SwitchForm},
        {3, 4004, u"運用に移行", false, u"S_運用トップ.htm", A::None},
        {4, 5001, u"はじめに", false, u"S_はじめに.htm", A::None},
        {4, 5002, u"用意する\n　データは？", false, u"S_クロス_データ.htm", A::None},
        {4, 5003, u"新規作成", false, u"S_新規作成.htm", A::None},
        {4, 5004, u"表のサイズ", false, u"S_クロス_表サイズ.htm", A::None},
        {4, 5005, u"合計列の色替", false, u"S_クロス_合計列色替.htm", A::CrossTable},
        {4, 5006, u"折り返し表示", false, u"S_クロス_折返表示.htm", A::CrossTable},
        {5, 6001, u"はじめに", false, u"S_はじめに.htm", A::None},
        {5, 6002, u"新規作成", false, u"S_新規作成.htm", A::None},
        {5, 6003, u"設定方法", false, u"S_マルチPF.htm", A::MultiPageForm},
        {5, 6004, u"運用に移行", false, u"S_運用トップ.htm", A::None},
    };
    return rows;
}

// Null for a code that is not in the table, such as the 0 of an empty slot.
const StepRow *RowOf(int code)
{
    for (const StepRow &row : StepTable()) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// A form without a path gets the steps of kNoForm whatever its context is. Context 1 with 1 column
// and 1 row gives group 10, with 2 columns and 1 row group 11. Another code is its own group, and
// one without rows in the table leads to an empty guide.
int GroupOf(const StepContext &c)
{
    if (!c.hasPath)
        return kNoForm;
    if (c.context == 1)
        return c.stickerColumns == 1 && c.stickerRows == 1 ? kSingleSheet : kLabelSheet;
    return c.context;
}

// Slot ids: caption, arrow, help and perform of slots 1 to 11.
constexpr int kCaptionIds[CStepWzard::kSlots] = {1061, 1063, 1064, 1065, 1066, 1067,
                                                 1068, 1069, 1070, 1071, 1072};
// Indexed by slot - 1. The ids jump from 1062 to 1073, so they cannot be computed from the slot
// number.
constexpr int kArrowIds[CStepWzard::kSlots] = {1062, 1073, 1074, 1075, 1076, 1077,
                                               1078, 1079, 1080, 1081, 1082};
constexpr int kHelpIds[CStepWzard::kSlots] = {1049, 1050, 1051, 1052, 1053, 1054,
                                              1055, 1056, 1057, 1058, 1059};
// Not in ascending order: slot 7 has 1022, between 1029 and 1030.
constexpr int kPerformIds[CStepWzard::kSlots] = {1021, 1025, 1026, 1027, 1028, 1029,
                                                 1022, 1030, 1031, 1032, 1033};

// Returns the widget with its own type, so that it can be created, named and stored in one
// expression. Id 1047 gives the object name "c1047".
template <typename W>
W *Named(W *w, int id)
{
    w->setObjectName(QStringLiteral("c%1").arg(id));
    return w;
}

} // namespace

// Without a view there are no steps at all, while a view whose form has no path still gets those
// of kNoForm.
std::vector<GuideStep> GuideSteps(const StepContext &context)
{
    std::vector<GuideStep> steps;
    if (!context.hasView)
        return steps;
    const int group = GroupOf(context);
    for (const StepRow &row : StepTable()) {
        if (row.group == group)
            steps.push_back({row.code, QString::fromUtf16(row.caption), row.bold,
                             QString::fromUtf16(row.topic), row.action});
    }
    return steps;
}

QString StepHelpTopic(int code)
{
    const StepRow *row = RowOf(code);
    return row ? QString::fromUtf16(row->topic) : QString();
}

// None stands for an unknown code as well as for a step without an action, so PerformStep needs
// only one test.
StepAction StepActionOf(int code)
{
    const StepRow *row = RowOf(code);
    return row ? row->action : StepAction::None;
}

// A round "?" mark: the style's help icon is not in every icon theme, and
// its fallback looks like an error mark beside each step.
static QIcon HelpMarkIcon()
{
    QPixmap mark(28, 28);
    // A new pixmap has undefined contents, so the corners outside the circle must be cleared
    // first.
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x9c));
    p.drawEllipse(QRectF(1, 1, 26, 26));
    QFont font;
    // A size in pixels keeps the mark in proportion to the fixed 28 pixel square at any screen
    // resolution.
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(mark);
}

// Builds all slots once; a refresh later changes only their contents and visibility. The widgets
// are children of the guide, which deletes them.
CStepWzard::CStepWzard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStepWzard"));
    // The dialog face at the guide's own size.
    m_normal = ui::DialogFont();
    m_normal.setPixelSize(12);
    m_bold = m_normal;
    m_bold.setBold(true);

    auto *row = new QHBoxLayout(this);
    // The 24 pixels at the right keep the row clear of the 20 pixel close button, which is not in
    // the layout.
    row->setContentsMargins(4, 2, 24, 2);
    row->setSpacing(4);
    auto *logo = Named(new QLabel(QStringLiteral("初心者ガイド"), this), 1047);
    logo->setFont(m_bold);
    // Its colour by its palette: a style sheet would put the label under a
    // style of its own, polished and matched against the sheet's rules.
    QPalette logoColour = logo->palette();
    logoColour.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x9c));
    logo->setPalette(logoColour);
    row->addWidget(logo);
    const QIcon helpIcon = HelpMarkIcon();
    const QIcon performIcon = ui::StyleImageIcon(QStyle::SP_MediaPlay, this);
    const QPixmap arrow = ui::StyleImageIcon(QStyle::SP_ArrowRight, this).pixmap(12, 12);
    for (int i = 0; i < kSlots; ++i) {
        Slot &s = m_slots[size_t(i)];
        auto *column = new QVBoxLayout;
        column->setSpacing(1);
        s.caption = Named(new QLabel(this), kCaptionIds[i]);
        s.caption->setFont(m_normal);
        s.caption->setAlignment(Qt::AlignCenter);
        column->addWidget(s.caption, 1);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        s.help = Named(new QToolButton(this), kHelpIds[i]);
        s.perform = Named(new QToolButton(this), kPerformIds[i]);
        for (QToolButton *b : {s.help, s.perform}) {
            b->setAutoRaise(true);
            b->setFixedSize(18, 18);
            b->setIconSize(QSize(14, 14));
        }
        s.help->setIcon(helpIcon);
        s.help->setToolTip(QStringLiteral("ヘルプ"));
        s.perform->setIcon(performIcon);
        s.perform->setToolTip(QStringLiteral("実行"));
        // Stretches on both sides keep the buttons centred under the caption, also when the
        // perform button is hidden.
        buttons->addStretch(1);
        buttons->addWidget(s.help);
        buttons->addWidget(s.perform);
        buttons->addStretch(1);
        column->addLayout(buttons);
        row->addLayout(column);
        s.arrow = Named(new QLabel(this), kArrowIds[i]);
        s.arrow->setPixmap(arrow);
        row->addWidget(s.arrow);
        // Captures the slot index and reads the code at the click, because a refresh gives the
        // slot another code.
        connect(s.help, &QToolButton::clicked, this, [this, i] { ShowStepHelp(m_slots[size_t(i)].code); });
        connect(s.perform, &QToolButton::clicked, this,
                [this, i] { PerformStep(m_slots[size_t(i)].code); });
        SetStep(i + 1, 0, false, false, false, QString(), false);
    }
    row->addStretch(1);
    auto *never = Named(new QPushButton(QStringLiteral("以降表示しない"), this), 1060);
    never->setFont(m_normal);
    connect(never, &QPushButton::clicked, this, [this] { AskNeverShow(); });
    row->addWidget(never, 0, Qt::AlignBottom);
    // Left out of the layout; resizeEvent places it in the corner.
    m_close = Named(new QPushButton(QStringLiteral("X"), this), 1048);
    m_close->setToolTip(QStringLiteral("一時的に非表示にします。再起動で再表示されます。"));
    m_close->setFixedSize(20, 20);
    // The callback is tested at the click, so it may be set after construction.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (hideForNow)
            hideForNow();
    });
}

void CStepWzard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Follows the right edge: at a width of 800 the button starts at 780.
    m_close->setGeometry(width() - 20, 0, 20, 20);
    m_close->raise();
}

// Writes the whole state of a slot, so nothing of its former step remains. Slots count from 1, the
// array from 0.
void CStepWzard::SetStep(int slot, int code, bool captionShown, bool helpShown, bool performShown,
                         const QString &caption, bool bold)
{
    if (slot < 1 || slot > kSlots)
        return;
    Slot &s = m_slots[size_t(slot - 1)];
    s.code = code;
    s.bold = bold;
    s.perform->setVisible(performShown);
    // Read from the callback at this moment: a perform callback set later enables the button only
    // at the next SetStep or RefreshSteps.
    s.perform->setEnabled(bool(perform));
    s.help->setVisible(helpShown);
    s.caption->setVisible(captionShown);
    // The arrow has no flag of its own and follows the caption, so the last shown step has one
    // too.
    s.arrow->setVisible(captionShown);
    s.caption->setText(caption);
    s.caption->setFont(bold ? m_bold : m_normal);
}

// Empties every slot first, so that a change from eleven steps to two leaves none of the other
// nine behind.
void CStepWzard::RefreshSteps()
{
    for (int slot = 1; slot <= kSlots; ++slot)
        SetStep(slot, 0, false, false, false, QString(), false);
    // Without a callback the default context has no view, and the guide stays empty.
    const StepContext c = context ? context() : StepContext{};
    const std::vector<GuideStep> steps = GuideSteps(c);
    for (size_t i = 0; i < steps.size() && i < size_t(kSlots); ++i) {
        const GuideStep &step = steps[i];
        SetStep(int(i) + 1, step.code, true, true, step.action != StepAction::None, step.caption,
                step.bold);
    }
    update();
}

void CStepWzard::ShowStepHelp(int code)
{
    if (code != 0 && showHelp)
        showHelp(code);
}

// Tests the action again, because a caller can pass the code of a step whose perform button is
// hidden.
void CStepWzard::PerformStep(int code)
{
    if (code != 0 && perform && StepActionOf(code) != StepAction::None)
        perform(code);
}

void CStepWzard::AskNeverShow()
{
    const QString question = QStringLiteral(
        "以降、初心者ガイドを表示しないようにしてよろしいか？\n再度表示したい場合には、環境設定から再表示の設定が可能です。");
    // The order counts: without a question callback, or without a Yes, neverShow is not called.
    if (ask && ask(question) && neverShow)
        neverShow();
}

// 0 for a slot outside the range, the same as for an empty slot.
int CStepWzard::code(int slot) const
{
    return slot >= 1 && slot <= kSlots ? m_slots[size_t(slot - 1)].code : 0;
}

// This and the two button getters return null outside slots 1 to 11. For an empty slot they return
// the hidden widget.
QLabel *CStepWzard::caption(int slot) const
{
    return slot >= 1 && slot <= kSlots ? m_slots[size_t(slot - 1)].caption : nullptr;
}

QToolButton *CStepWzard::helpButton(int slot) const
{
    return slot >= 1 && slot <= kSlots ? m_slots[size_t(slot - 1)].help : nullptr;
}

QToolButton *CStepWzard::performButton(int slot) const
{
    return slot >= 1 && slot <= kSlots ? m_slots[size_t(slot - 1)].perform : nullptr;
}

// Counts by code and not by visibility, so the number also holds while the guide itself is hidden.
int CStepWzard::shownSteps() const
{
    int n = 0;
    for (const Slot &s : m_slots)
        n += s.code != 0 ? 1 : 0;
    return n;
}

} // namespace wizard
