// "小計 平均 最大": the tiers of totals of a table with their break columns,
// captions, fonts, colours, calculation kinds and ratio entries.

#include "designer/props/pages/table/tabletotalspage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/run/showctrl.h"
#include "ui/table/kubunsyukeidlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tablepages {

namespace {

using T = TableTotalsLogic;

// Widths in pixels for the kinds list: 30 for a numbered column, 40 for the grey label column in
// front of them. fillColumnList applies them after it has set the column count.
constexpr int kListColumnWidth = 30;
constexpr int kListLabelWidth = 40;

// Writes only on a difference because setText moves the caret to the end and drops the selection.
// The typing handlers run this after each keystroke, so an accepted text must leave the caret
// where it is. setText does not raise textEdited, so no handler is re-entered.
void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}


} // namespace

// ---------------------------------------------------------------- column list

void CTableKeiCalmListCtrl::Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // The cell is drawn from the item's own brushes and nothing else, so the style's selected,
    // focused or disabled look never shows. The highlight of the chosen column is therefore just
    // the black and white pair that paintColumnList stores in the item. An item without brushes
    // comes out black on white.
    const QVariant background = index.data(Qt::BackgroundRole);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->save();
    painter->fillRect(option.rect, background.isValid() ? background.value<QBrush>()
                                                        : QBrush(Qt::white));
    painter->setPen(foreground.isValid() ? foreground.value<QBrush>().color() : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

CTableKeiCalmListCtrl::CTableKeiCalmListCtrl(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("1345"));
    setItemDelegate(new Delegate(this));
    // Qt keeps no selection here. The chosen column is m_logic.column, and a click only reports
    // its position through cellClicked or sectionClicked, which still arrive with selection,
    // editing and focus switched off.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    // setColor without a colour group covers active, inactive and disabled alike, so the empty
    // area stays white when the list is disabled for a tier without a record.
    setPalette([this] {
        QPalette p = palette();
        p.setColor(QPalette::Base, Qt::white);
        return p;
    }());
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The header height has to be fixed before the next statement, which reads it back to work out
    // the height of the whole list.
    horizontalHeader()->setFixedHeight(fontMetrics().height() + 8);
    // Exactly one row fits: row, header, the scroll bar that is always shown, the frame above and
    // below, and 2 pixels to spare. The vertical scroll bar is off, so a smaller height would cut
    // the row without a way to reach it.
    setFixedHeight(kRowHeight + horizontalHeader()->height()
                   + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth() + 2);
}

// ---------------------------------------------------------------- the page

CTableKeiPropPage::CTableKeiPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 181, QStringLiteral("小計 平均 最大"), 23)
{
    // The page is taller than the sheet's other pages: it scrolls rather
    // than making the sheet grow.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, and scrolling begins once its minimum height no
    // longer fits.
    m_scroll->setWidgetResizable(true);
    outer->addWidget(m_scroll);
    auto *body = new QWidget(m_scroll);
    m_scroll->setWidget(body);
    // The group boxes below are created with the page as parent. Adding them to this layout makes
    // them children of body, and that is what lets them scroll; a box left out of it would lie on
    // the page itself.
    auto *layout = new QGridLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // Tiers with their buttons.
    auto *tiers = new QGroupBox(QStringLiteral("集計ランク"), this);
    auto *tierGrid = new QGridLayout(tiers);
    static const char *const tierIds[] = {"1068", "1069", "1149", "1150",
                                          "1151", "1152", "1153", "1154"};
    static const char16_t *const tierTexts[] = {u"ﾗﾝｸ１", u"ﾗﾝｸ2", u"ﾗﾝｸ3", u"ﾗﾝｸ4",
                                                u"ﾗﾝｸ5", u"ﾗﾝｸ6", u"ﾗﾝｸ7", u"ﾗﾝｸ8"};
    for (int t = 0; t < T::kTiers; ++t) {
        m_tiers[size_t(t)] = Named(new QRadioButton(QString::fromUtf16(tierTexts[t]), tiers),
                                   tierIds[t]);
        // Four radios to a row: tier 5 goes to row 1, column 1. Grid columns 4 and 5 stay free for
        // the buttons.
        tierGrid->addWidget(m_tiers[size_t(t)], t / 4, t % 4);
        connect(m_tiers[size_t(t)], &QRadioButton::clicked, this, [this, t] {
            if (m_updating)
                return;
            // The result is not needed here. A refused switch leaves m_logic.tier as it was and
            // queues a message, and the Refresh below then puts the mark back on the old tier's
            // radio, although the click had already moved it.
            m_logic.SwitchTier(copy(), t);
            flushMessages();
            Refresh();
        });
    }
    m_add = Named(new QPushButton(QStringLiteral("追加"), tiers), "1066");
    m_delete = Named(new QPushButton(QStringLiteral("削除"), tiers), "1028");
    m_titleRef = Named(new QPushButton(QStringLiteral("ﾀｲﾄﾙ参照"), tiers), "1156");
    tierGrid->addWidget(m_add, 0, 4);
    tierGrid->addWidget(m_delete, 1, 4);
    tierGrid->addWidget(m_titleRef, 0, 5);
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_logic.AddTier(copy());
        Refresh();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_logic.DeleteTier(copy());
        Refresh();
    });
    connect(m_titleRef, &QPushButton::clicked, this, [this] { Sheet().ShowColumnReference(0); });
    layout->addWidget(tiers, 0, 0, 1, 2);

    // Break columns, caption and its place.
    auto *captionBox = new QGroupBox(QStringLiteral("ブレーク・名称"), this);
    auto *cg = new QGridLayout(captionBox);
    cg->addWidget(new QLabel(QStringLiteral("ブレーク判定列"), captionBox), 0, 0);
    m_break = Named(new QLineEdit(captionBox), "1073");
    m_break->setFont(sheet.EditFont());
    cg->addWidget(m_break, 0, 1, 1, 3);
    // textEdited comes from the user's typing only, so the setText in Refresh does not write back.
    // The text is held per tier in m_logic, unparsed, and half-typed column lists are therefore
    // accepted here.
    connect(m_break, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_logic.SetBreakText(text); });
    cg->addWidget(new QLabel(QStringLiteral("名称"), captionBox), 1, 0);
    m_caption = Named(new QLineEdit(captionBox), "1072");
    m_caption->setFont(sheet.EditFont());
    cg->addWidget(m_caption, 1, 1, 1, 3);
    connect(m_caption, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The logic answers with the text to show, which can differ from what was typed. It is put
        // back in the field before a message appears, so the user reads the message next to the
        // stored caption.
        const QString stored = m_logic.SetCaption(copy(), text);
        setTextIfDifferent(m_caption, stored);
        flushMessages();
    });
    // Keeps a stepped value between 1 and the number of columns: with 12 columns, a step up from
    // 12 stays at 12 and a step up from 0 gives 1. The inner max keeps the upper bound at 1 or
    // more when there are no columns, as std::clamp is undefined for a reversed range. The count
    // is read at each step, so it follows changes to the table.
    auto columnStep = [this](int value, int steps) {
        return std::clamp(value + steps, 1, std::max(1, T::Columns(copy())));
    };
    cg->addWidget(new QLabel(QStringLiteral("表示列"), captionBox), 2, 0);
    m_captionColumn = new StepSpin(captionBox, QStringLiteral("1074"), -9999, 99999);
    m_captionColumn->step = columnStep;
    cg->addWidget(m_captionColumn, 2, 1);
    // setValue raises valueChanged just as typing does. Without the m_updating guard, showing a
    // tier would store the shown numbers back into its record while Refresh is still filling the
    // page. The same holds for the other spin boxes.
    connect(m_captionColumn, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_updating)
            m_logic.SetCaptionColumn(copy(), value);
    });
    cg->addWidget(new QLabel(QStringLiteral("列結合数"), captionBox), 2, 2);
    m_join = new StepSpin(captionBox, QStringLiteral("1075"), -9999, 99999);
    m_join->step = columnStep;
    cg->addWidget(m_join, 2, 3);
    connect(m_join, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_updating)
            m_logic.SetJoinCount(copy(), value);
    });
    // The position in these arrays is the stored alignment: 0 left, 1 centre, 2 right. The ids do
    // not run in that order, so the two arrays must be kept in step.
    static const char *const alignIds[] = {"1088", "1078", "1079"};
    static const char16_t *const alignTexts[] = {u"左", u"中央", u"右"};
    auto *alignRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_align[size_t(i)] =
            Named(new QRadioButton(QString::fromUtf16(alignTexts[i]), captionBox), alignIds[i]);
        alignRow->addWidget(m_align[size_t(i)]);
        connect(m_align[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!m_updating)
                m_logic.SetAlignment(copy(), i);
        });
    }
    alignRow->addStretch(1);
    cg->addWidget(new QLabel(QStringLiteral("表示位置"), captionBox), 3, 0);
    cg->addLayout(alignRow, 3, 1, 1, 3);
    layout->addWidget(captionBox, 1, 0);

    // The two fonts with their decorations.
    auto fontBox = [this](const QString &title, bool caption, const char *offId,
                          const char *onId, const char *faceId, const char *sizeId,
                          std::array<const char *, 4> decoIds) {
        // Builds one font group and is called twice; `caption` chooses between the members of the
        // caption font and those of the total row font. The local references below bind to those
        // members, so creating a control here also fills the page's pointer.
        auto *box = new QGroupBox(title, this);
        auto *g = new QGridLayout(box);
        auto &on = caption ? m_captionFontOn : m_rowFontOn;
        on[0] = Named(new QRadioButton(QStringLiteral("無し"), box), offId);
        on[1] = Named(new QRadioButton(QStringLiteral("あり"), box), onId);
        g->addWidget(on[0], 0, 0);
        g->addWidget(on[1], 0, 1);
        for (int i = 0; i < 2; ++i)
            connect(on[size_t(i)], &QRadioButton::clicked, this, [this, caption, i] {
                if (m_updating)
                    return;
                // Index 0 is "none" and index 1 is "present". The page is shown again afterwards
                // because the font index in the record decides what the combos show.
                m_logic.SetFontOn(copy(), caption, i == 1);
                Refresh();
            });
        QComboBox *&face = caption ? m_captionFace : m_rowFace;
        QComboBox *&size = caption ? m_captionSize : m_rowSize;
        face = Named(new QComboBox(box), faceId);
        face->setMinimumWidth(100);
        size = Named(new QComboBox(box), sizeId);
        g->addWidget(face, 0, 2, 1, 2);
        g->addWidget(size, 0, 4);
        // activated is raised by the user's choice and not by setCurrentIndex, so these slots need
        // no m_updating guard. They capture `caption` by value and look the member up again, since
        // the local references end when fontBox returns.
        connect(face, &QComboBox::activated, this,
                [this, caption](int index) { chooseFace(caption, index); });
        connect(size, &QComboBox::activated, this, [this, caption] {
            // Without an engine there is no palette to search, so nothing is stored. Refresh still
            // runs and puts the combos back to what the record holds.
            if (const CShowCtrl *engine = Values().engine) {
                m_logic.SetFont(copy(), caption,
                                designer::FindFontFromCombos(caption ? m_captionFace : m_rowFace,
                                                             caption ? m_captionSize : m_rowSize,
                                                             *engine));
            }
            Refresh();
        });
        static const char16_t *const decoTexts[] = {u"太字", u"斜体", u"下線", u"取り消し線"};
        auto &decos = caption ? m_captionDeco : m_rowDeco;
        for (int i = 0; i < 4; ++i) {
            decos[size_t(i)] = Named(new QCheckBox(QString::fromUtf16(decoTexts[i]), box),
                                     decoIds[size_t(i)]);
            g->addWidget(decos[size_t(i)], 1, i + 1);
            connect(decos[size_t(i)], &QCheckBox::toggled, this, [this, caption, i](bool on) {
                // Each box owns one bit of the decoration value: bold 1, italic 2, underline 4,
                // strikeout 8. Bold with underline is stored as 5. toggled also fires for
                // setChecked, hence the guard.
                if (!m_updating)
                    m_logic.SetDecoration(copy(), caption, 1 << i, on);
            });
        }
        return box;
    };
    auto *fonts = new QWidget(this);
    auto *fontsLayout = new QVBoxLayout(fonts);
    fontsLayout->setContentsMargins(0, 0, 0, 0);
    fontsLayout->addWidget(fontBox(QStringLiteral("名称フォント"), true, "1077", "1070", "1128",
                                   "1067", {"1086", "1087", "1091", "1094"}));
    fontsLayout->addWidget(fontBox(QStringLiteral("計行フォント"), false, "1058", "1059", "4801",
                                   "4802", {"1082", "1083", "1084", "1085"}));
    layout->addWidget(fonts, 1, 1);

    // The total row: colours, line, page break and segments.
    auto *rowBox = new QGroupBox(QStringLiteral("計行"), this);
    auto *rg = new QGridLayout(rowBox);
    m_textColour = Named(new ColourSwatchButton(QStringLiteral("文字色 設定"), rowBox), "1524");
    rg->addWidget(m_textColour, 0, 0, 1, 2);
    connect(m_textColour, &QPushButton::clicked, this, [this] {
        // The tier may have no record, and then there is no colour to start the picker from and
        // nowhere to store the result.
        const SYOUKEI *r = m_logic.Current(copy());
        if (!r)
            return;
        // An empty result stores nothing. The record is changed through the logic and not through
        // `r`, which is only a read-only view for the starting colour.
        if (const std::optional<COLORREF> chosen = PickPageColour(this, r->textColor))
            m_logic.SetTextColour(copy(), *chosen);
        Refresh();
    });
    rg->addWidget(new QLabel(QStringLiteral("塗りつぶし"), rowBox), 1, 0);
    m_fillOn[0] = Named(new QRadioButton(QStringLiteral("無し"), rowBox), "1093");
    m_fillOn[1] = Named(new QRadioButton(QStringLiteral("あり"), rowBox), "1092");
    rg->addWidget(m_fillOn[0], 1, 1);
    rg->addWidget(m_fillOn[1], 1, 2);
    for (int i = 0; i < 2; ++i)
        connect(m_fillOn[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.SetFillOn(copy(), i == 1);
            Refresh();
        });
    m_fillColour = Named(new ColourSwatchButton(QStringLiteral("設定"), rowBox), "1129");
    rg->addWidget(m_fillColour, 1, 3);
    connect(m_fillColour, &QPushButton::clicked, this, [this] {
        const SYOUKEI *r = m_logic.Current(copy());
        if (!r)
            return;
        if (const std::optional<COLORREF> chosen = PickPageColour(this, r->fillColor))
            m_logic.SetFillColour(copy(), *chosen);
        Refresh();
    });
    rg->addWidget(new QLabel(QStringLiteral("横罫線の太さ"), rowBox), 2, 0);
    m_lineWidth = Named(new QLineEdit(rowBox), "1348");
    m_lineWidth->setFont(sheet.EditFont());
    m_lineWidth->setMaximumWidth(60);
    rg->addWidget(m_lineWidth, 2, 1);
    connect(m_lineWidth, &QLineEdit::textEdited, this, [this](const QString &text) {
        // m_lineWidthShown is the last text that was accepted and serves as the fallback. With
        // "12" shown, typing "12x" gives "12" back; "200" after "20" gives "20", because 127 is
        // the highest value. The field is rewritten only when the answer differs from what was
        // typed.
        const QString shown = m_logic.TypeLineWidth(copy(), text, m_lineWidthShown);
        setTextIfDifferent(m_lineWidth, shown);
        m_lineWidthShown = shown;
    });
    m_pageBreak = Named(new QCheckBox(QStringLiteral("計をとった後改ページ"), rowBox), "1103");
    rg->addWidget(m_pageBreak, 2, 2, 1, 2);
    connect(m_pageBreak, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            m_logic.SetPageBreak(copy(), on);
    });
    rg->addWidget(new QLabel(QStringLiteral("セグメント数"), rowBox), 3, 0);
    m_segCount = new StepSpin(rowBox, QStringLiteral("1071"), -9999, 99999);
    // The arrows stay within 1 to 4, so a step up from 4 changes nothing.
    m_segCount->step = [](int value, int steps) { return std::clamp(value + steps, 1, 4); };
    rg->addWidget(m_segCount, 3, 1);
    connect(m_segCount, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_updating)
            return;
        m_logic.SetSegmentCount(copy(), value);
        // This Refresh runs inside the spin box's own signal. If it sets another value,
        // valueChanged comes again, but m_updating is true by then and the nested call returns at
        // once, so there is no endless loop.
        Refresh();
    });
    rg->addWidget(new QLabel(QStringLiteral("セグメント列"), rowBox), 3, 2);
    m_segColumn = new StepSpin(rowBox, QStringLiteral("1076"), -9999, 99999);
    m_segColumn->step = columnStep;
    rg->addWidget(m_segColumn, 3, 3);
    connect(m_segColumn, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_updating)
            m_logic.SetSegmentColumn(copy(), value);
    });
    layout->addWidget(rowBox, 2, 0);

    // Options of the whole table and the category totals.
    auto *options = new QGroupBox(QStringLiteral("オプション"), this);
    auto *og = new QVBoxLayout(options);
    m_hideDetail = Named(new QCheckBox(QStringLiteral("明細データを表示しない\n"
                                                      "(集計結果だけを表示する)\n"
                                                      "＊集計欄での合計は処理は中止されます"),
                                       options),
                         "1140");
    m_skipSame = Named(new QCheckBox(QStringLiteral("小計と中計のﾌﾞﾚｰｸした結果ﾃﾞｰﾀが同じ時\n"
                                                    "小計だけ表示して中計表示を省略する"),
                                     options),
                       "1141");
    m_skipSingle =
        Named(new QCheckBox(QStringLiteral("小計の明細行が１行のとき小計を省略する"), options),
              "1142");
    m_category = Named(new QPushButton(QStringLiteral("区分集計"), options), "1362");
    og->addWidget(m_hideDetail);
    og->addWidget(m_skipSame);
    og->addWidget(m_skipSingle);
    og->addWidget(m_category, 0, Qt::AlignLeft);
    // The three options are kept in m_logic and not written to the copy at this point. They use
    // clicked, which setChecked does not raise, so Refresh can set the marks without a guard here.
    connect(m_hideDetail, &QCheckBox::clicked, this, [this](bool on) {
        m_logic.hideDetail = on;
        Refresh();
    });
    connect(m_skipSame, &QCheckBox::clicked, this, [this](bool on) {
        m_logic.skipSame = on;
        Refresh();
    });
    connect(m_skipSingle, &QCheckBox::clicked, this, [this](bool on) {
        m_logic.skipSingle = on;
        Refresh();
    });
    connect(m_category, &QPushButton::clicked, this, [this] { openCategoryTotals(); });
    layout->addWidget(options, 2, 1);

    // "集計列の指定": the column list and the kind radios.
    auto *kinds = new QGroupBox(QStringLiteral("集計列の指定"), this);
    auto *kg = new QGridLayout(kinds);
    kg->addWidget(new QLabel(QStringLiteral("列番号欄をｸﾘｯｸ後\n集計方法指定する"), kinds), 0, 0);
    m_columns = new CTableKeiCalmListCtrl(kinds);
    kg->addWidget(m_columns, 0, 1);
    // A click on a cell and a click on its header number do the same. Table column 0 is the label,
    // so the table column equals the 1-based number in m_logic.column, while m_logic.cells is
    // indexed one lower.
    connect(m_columns, &QTableWidget::cellClicked, this,
            [this](int, int column) { columnClicked(column); });
    connect(m_columns->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { columnClicked(column); });
    auto *kindRow = new QHBoxLayout;
    // The position in these arrays is the kind given to ChooseKind: 0 none, 1 sum, 2 average, 3
    // count, 4 maximum, 5 minimum. The id of "none" is the highest one, so the order must not be
    // taken from the ids.
    static const char *const kindIds[] = {"1164", "1159", "1160", "1161", "1162", "1163"};
    static const char16_t *const kindTexts[] = {u"無し", u"合計", u"平均",
                                                u"件数", u"最大値", u"最小値"};
    for (int k = 0; k < 6; ++k) {
        m_kinds[size_t(k)] =
            Named(new QRadioButton(QString::fromUtf16(kindTexts[k]), kinds), kindIds[k]);
        kindRow->addWidget(m_kinds[size_t(k)]);
        connect(m_kinds[size_t(k)], &QRadioButton::clicked, this, [this, k] {
            if (m_updating)
                return;
            m_logic.ChooseKind(copy(), k);
            Refresh();
        });
    }
    kindRow->addStretch(1);
    kg->addLayout(kindRow, 1, 1);
    layout->addWidget(kinds, 3, 0, 1, 2);

    // "比率計算": the ratio list and the selected entry.
    auto *ratio = new QGroupBox(QStringLiteral("比率計算"), this);
    auto *qg = new QGridLayout(ratio);
    m_ratioList = Named(new QTableWidget(0, 4, ratio), "1118");
    m_ratioList->setHorizontalHeaderLabels({QStringLiteral("合計列"), QStringLiteral("比率列"),
                                            QStringLiteral("タイプ"), QStringLiteral("余処理")});
    m_ratioList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ratioList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ratioList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ratioList->verticalHeader()->hide();
    m_ratioList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ratioList->verticalHeader()->setDefaultSectionSize(18);
    m_ratioList->setFixedHeight(110);
    m_ratioList->setMinimumWidth(280);
    qg->addWidget(m_ratioList, 0, 0, 4, 1);
    connect(m_ratioList, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_updating)
            return;
        const auto rows = m_ratioList->selectionModel()->selectedRows();
        // No selected row is passed on as -1. Only the entry's controls are updated afterwards: a
        // full Refresh would clear and rebuild this very list while it is still reporting its
        // selection.
        m_logic.SelectRatio(rows.isEmpty() ? -1 : rows.front().row());
        showRatioEntry();
    });
    m_ratioAdd = Named(new QPushButton(QStringLiteral("追加"), ratio), "1115");
    m_ratioDelete = Named(new QPushButton(QStringLiteral("削除"), ratio), "1116");
    qg->addWidget(m_ratioAdd, 0, 1);
    qg->addWidget(m_ratioDelete, 1, 1);
    connect(m_ratioAdd, &QPushButton::clicked, this, [this] {
        m_logic.AddRatio(copy());
        Refresh();
    });
    connect(m_ratioDelete, &QPushButton::clicked, this, [this] {
        m_logic.DeleteRatio(copy());
        Refresh();
    });
    qg->addWidget(new QLabel(QStringLiteral("合計集計列"), ratio), 0, 2);
    qg->addWidget(new QLabel(QStringLiteral("計毎で集計時\n計の有る列を\n指定"), ratio), 2, 1, 2, 1);
    m_ratioTotal = new StepSpin(ratio, QStringLiteral("1121"), -9999, 99999);
    qg->addWidget(m_ratioTotal, 0, 3);
    qg->addWidget(new QLabel(QStringLiteral("比率設定列"), ratio), 1, 2);
    m_ratioColumn = new StepSpin(ratio, QStringLiteral("1122"), -9999, 99999);
    qg->addWidget(m_ratioColumn, 1, 3);
    for (StepSpin *spin : {m_ratioTotal, m_ratioColumn}) {
        // Stepping stops at 1 but has no upper bound here, unlike the caption and segment columns,
        // which are held to the number of columns.
        spin->step = [](int value, int steps) { return std::max(1, value + steps); };
        connect(spin, &QSpinBox::valueChanged, this, [this, spin](int value) {
            if (m_updating)
                return;
            // The pointer leads into the list that m_logic holds for the tier, so the assignment
            // below changes the entry in place and leaves the sheet's copy alone. It is null when
            // no entry is selected.
            RATIOENTRY *e = m_logic.SelectedRatio();
            if (!e)
                return;
            (spin == m_ratioTotal ? e->nTotalColumn : e->nRatioColumn) = value;
            const int row = m_logic.ratioRow;
            const int cell = spin == m_ratioTotal ? 0 : 1;
            // Only the changed cell is rewritten, cell 0 for the total column and cell 1 for the
            // ratio column. Rebuilding the list for each number typed would drop its selection and
            // set it again.
            if (QTableWidgetItem *item = m_ratioList->item(row, cell))
                item->setText(T::RatioCell(*e, cell));
        });
    }
    qg->addWidget(new QLabel(QStringLiteral("計算のタイプ"), ratio), 2, 2);
    m_ratioType = Named(new QComboBox(ratio), "1123");
    m_ratioType->addItems({QStringLiteral("小中計に対して"), QStringLiteral("総合に対して")});
    qg->addWidget(m_ratioType, 2, 3);
    qg->addWidget(new QLabel(QStringLiteral("計算の余りの処理"), ratio), 3, 2);
    m_ratioRule = Named(new QComboBox(ratio), "1124");
    m_ratioRule->addItems({QStringLiteral("処理なし"), QStringLiteral("最大値の行に入れる"),
                           QStringLiteral("最終行に入れる")});
    qg->addWidget(m_ratioRule, 3, 3);
    for (QComboBox *combo : {m_ratioType, m_ratioRule}) {
        // The combo index is the stored value itself: 0 or 1 for the type, 0 to 2 for the
        // remainder rule. Adding or reordering the entries would change the meaning of stored
        // forms.
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            RATIOENTRY *e = m_logic.SelectedRatio();
            if (!e)
                return;
            (combo == m_ratioType ? e->nBase : e->nRule) = index;
            const int cell = combo == m_ratioType ? 2 : 3;
            if (QTableWidgetItem *item = m_ratioList->item(m_logic.ratioRow, cell))
                item->setText(T::RatioCell(*e, cell));
        });
    }
    layout->addWidget(ratio, 4, 0, 1, 2);
    // Row 5 holds nothing and takes up spare height, so the groups stay together at the top when
    // the page is tall.
    layout->setRowStretch(5, 1);
}

void CTableKeiPropPage::EnsureVisible(QWidget *control)
{
    m_scroll->ensureWidgetVisible(control);
}

TableSheetCopy &CTableKeiPropPage::copy()
{
    // This is the sheet's own working copy and not one of the page, so an edit is at once visible
    // to whatever else uses it. It is fetched anew on each call, and the page keeps no reference
    // to it between events.
    return Sheet().Columns().table;
}

void CTableKeiPropPage::flushMessages()
{
    // The queue is emptied before the first message is shown. Should another flush happen while a
    // message is up, it finds nothing left, and no message appears twice.
    const QStringList messages = m_logic.messages;
    m_logic.messages.clear();
    for (const QString &message : messages)
        ShowPageMessage(this, message);
}

void CTableKeiPropPage::fillFontCombos()
{
    const CShowCtrl *engine = Values().engine;
    for (auto [face, size] : {std::pair{m_captionFace, m_captionSize},
                              std::pair{m_rowFace, m_rowSize}}) {
        const QSignalBlocker blockFace(face);
        const QSignalBlocker blockSize(size);
        face->clear();
        size->clear();
        // Without an engine both combos stay empty.
        if (!engine)
            continue;
        designer::FillFontFaceCombo(face, *engine);
        // The list of sizes depends on a face, so the faces must be filled first. The first face
        // is only a starting point; Refresh calls showFont, which selects the record's real font
        // in both combos.
        designer::FillFontSizeCombo(size, face->itemText(0), *engine);
    }
}

void CTableKeiPropPage::showFont(bool caption)
{
    QComboBox *face = caption ? m_captionFace : m_rowFace;
    QComboBox *size = caption ? m_captionSize : m_rowSize;
    const QSignalBlocker blockFace(face);
    const QSignalBlocker blockSize(size);
    const SYOUKEI *r = m_logic.Current(copy());
    // -1 stands both for a tier without a record and for a font that is switched off. In either
    // case both combos are left blank below.
    const int index = r ? (caption ? r->nCaptionFont : r->nRowFont) : -1;
    const CShowCtrl *engine = Values().engine;
    if (index < 0 || !engine) {
        face->setCurrentIndex(-1);
        size->setCurrentIndex(-1);
        return;
    }
    designer::SelectFontInCombos(face, size, engine->FontAt(index), *engine);
}

void CTableKeiPropPage::chooseFace(bool caption, int index)
{
    CShowCtrl *engine = Values().engine;
    const SYOUKEI *r = m_logic.Current(copy());
    if (!engine || !r)
        return;
    QComboBox *face = caption ? m_captionFace : m_rowFace;
    QComboBox *size = caption ? m_captionSize : m_rowSize;
    // The extra entry is recognised by its text and not by its position, so the number of faces in
    // the list does not matter.
    if (face->itemText(index) == designer::OtherFontEntry()) {
        // The font dialog adds a font to the palette; a cancel changes nothing.
        const int current = caption ? r->nCaptionFont : r->nRowFont;
        // With no font set the dialog starts from null, and any font chosen then counts as a
        // change.
        CFont *before = current >= 0 ? engine->FontAt(current) : nullptr;
        CFont *chosen = designer::ChooseFontFace(face, size, index, before, *engine, this);
        if (chosen && chosen != before)
            m_logic.SetFont(copy(), caption, engine->FindFontIndex(chosen));
        // The dialog may have added a font to the palette, so both pairs of combos are refilled,
        // not just the one used. Refilling also takes the mark off the extra entry; the Refresh at
        // the end selects the stored font.
        fillFontCombos();
    } else {
        m_logic.SetFont(copy(), caption, designer::OnFontFaceComboChange(face, size, *engine));
    }
    Refresh();
}

void CTableKeiPropPage::fillColumnList()
{
    const QSignalBlocker block(m_columns);
    const int n = int(m_logic.cells.size());
    const bool exists = m_logic.Current(copy()) != nullptr;
    // clear removes the header items along with the cells, so both are built again below.
    m_columns->clear();
    m_columns->setRowCount(exists ? 1 : 0);
    // One more than the number of kinds for the label in front: 12 columns give 13 table columns.
    // A tier without a record gives 0, and Refresh tests for exactly these counts to decide
    // whether to rebuild.
    m_columns->setColumnCount(exists ? n + 1 : 0);
    m_columns->setEnabled(exists);
    if (!exists)
        return;
    QStringList headers{QStringLiteral("カラム")};
    for (int c = 1; c <= n; ++c)
        headers << QString::number(c);
    // This creates the header items. The loop below asks for them by number to align them and
    // would get null pointers if it ran earlier.
    m_columns->setHorizontalHeaderLabels(headers);
    m_columns->setColumnWidth(0, kListLabelWidth);
    for (int c = 1; c <= n; ++c) {
        m_columns->setColumnWidth(c, kListColumnWidth);
        m_columns->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_columns->setItem(0, 0, new QTableWidgetItem(QStringLiteral("種類")));
    for (int c = 1; c <= n; ++c)
        m_columns->setItem(0, c, new QTableWidgetItem(T::KindText(m_logic.cells[size_t(c - 1)])));
    paintColumnList();
    // A rebuild starts at the left edge again. An ordinary Refresh only repaints and so keeps the
    // user's scroll position.
    m_columns->horizontalScrollBar()->setValue(0);
}

void CTableKeiPropPage::paintColumnList()
{
    if (m_columns->rowCount() == 0)
        return;
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        QTableWidgetItem *item = m_columns->item(0, c);
        if (!item)
            continue;
        if (c == 0) {
            item->setBackground(QColor(CTableKeiCalmListCtrl::kLabelGrey));
            item->setForeground(Qt::black);
            continue;
        }
        // The chosen column is shown in reverse, white on black. Both indexes count from 1 here
        // because table column 0 is the label.
        const bool selected = c == m_logic.column;
        item->setBackground(selected ? Qt::black : Qt::white);
        item->setForeground(selected ? Qt::white : Qt::black);
        // Relies on the table having at most one column more than m_logic.cells. Refresh compares
        // the two counts first and rebuilds on a difference, so this index stays within the
        // vector.
        item->setText(T::KindText(m_logic.cells[size_t(c - 1)]));
    }
}

void CTableKeiPropPage::columnClicked(int column)
{
    // The label column is no column of the table, so a click on it leaves the selection alone.
    if (column < 1)
        return;
    m_logic.SelectColumn(column);
    Refresh();
}

void CTableKeiPropPage::fillRatioList()
{
    const QSignalBlocker block(m_ratioList);
    // clearContents keeps the header labels, which are set only once in the constructor; clear
    // would remove them.
    m_ratioList->clearContents();
    m_ratioList->setRowCount(0);
    const SYOUKEI *r = m_logic.Current(copy());
    // Ratio lists exist for tier indexes 0 to 5 only. For 6 and 7 the list stays empty, and this
    // test must come before the array is indexed.
    if (!r || m_logic.tier >= T::kRatioTiers)
        return;
    const auto &list = m_logic.ratios[size_t(m_logic.tier)];
    m_ratioList->setRowCount(int(list.size()));
    for (int row = 0; row < int(list.size()); ++row)
        for (int cell = 0; cell < 4; ++cell)
            m_ratioList->setItem(row, cell,
                                 new QTableWidgetItem(T::RatioCell(list[size_t(row)], cell)));
    // Rebuilding the rows lost the selection, so it is restored from m_logic. Signals are blocked
    // meanwhile, and the selection slot does not run for it.
    if (m_logic.ratioRow >= 0 && m_logic.ratioRow < int(list.size()))
        m_ratioList->selectRow(m_logic.ratioRow);
}

void CTableKeiPropPage::showRatioEntry()
{
    // Called both from Refresh, where the flag is already true, and from the selection slot, where
    // it is false. Restoring the old value instead of clearing it keeps Refresh's guard in force
    // until Refresh ends.
    const bool wasUpdating = m_updating;
    m_updating = true;
    const T::Availability a = m_logic.Available(copy());
    const RATIOENTRY *e = m_logic.SelectedRatio();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ratioDelete, m_ratioTotal, m_ratioColumn,
                                                       m_ratioType, m_ratioRule})
        w->setEnabled(a.ratioEntry && e);
    if (e && a.ratioEntry) {
        m_ratioTotal->setValue(e->nTotalColumn);
        m_ratioColumn->setValue(e->nRatioColumn);
        // Any type other than 0 is shown as the second entry, and a rule outside 0 to 2 as the
        // first. This affects the display only: setCurrentIndex does not raise activated, so the
        // stored value is kept.
        m_ratioType->setCurrentIndex(e->nBase == 0 ? 0 : 1);
        m_ratioRule->setCurrentIndex(e->nRule >= 0 && e->nRule <= 2 ? e->nRule : 0);
    } else {
        m_ratioTotal->clear();
        m_ratioColumn->clear();
        m_ratioType->setCurrentIndex(-1);
        m_ratioRule->setCurrentIndex(-1);
    }
    m_updating = wasUpdating;
}

void CTableKeiPropPage::Refresh()
{
    // From here to the end the controls are being filled from the record, and the handlers that
    // test this flag must not store anything.
    m_updating = true;
    TableSheetCopy &c = copy();
    const T::Availability a = m_logic.Available(c);
    const SYOUKEI *r = m_logic.Current(c);
    for (int t = 0; t < T::kTiers; ++t)
        m_tiers[size_t(t)]->setEnabled(a.tierRadios[size_t(t)]);
    // This call gets one enable flag for the whole group, while the tiers differ from one another.
    // The loop after it therefore sets each radio's own state once more and has the last word.
    ShowRadioChoice(m_tiers, m_logic.tier, true);
    for (int t = 0; t < T::kTiers; ++t)
        m_tiers[size_t(t)]->setEnabled(a.tierRadios[size_t(t)]);
    m_add->setEnabled(a.add);
    m_delete->setEnabled(a.remove);

    // The break text comes from m_logic and not from the record, because what the user typed is
    // parsed into the record separately. Showing the record would lose an edit still in progress.
    setTextIfDifferent(m_break, r ? m_logic.breakTexts[size_t(m_logic.tier)] : QString());
    setTextIfDifferent(m_caption, r ? r->caption : QString());
    m_break->setEnabled(a.fields);
    m_caption->setEnabled(a.fields);
    for (StepSpin *spin : {m_captionColumn, m_join})
        spin->setEnabled(a.fields);
    if (r) {
        m_captionColumn->setValue(T::ShownCaptionColumn(*r));
        m_join->setValue(r->nCaptionWidth);
    } else {
        m_captionColumn->clear();
        m_join->clear();
    }
    // Without a record -1 is passed, which is the index of none of the radios.
    ShowRadioChoice(m_align, r ? r->nCaptionAlign : -1, a.fields);
    ShowRadioChoice(m_captionFontOn, r ? (r->nCaptionFont == -1 ? 0 : 1) : -1, a.fields);
    ShowRadioChoice(m_rowFontOn, r ? (r->nRowFont == -1 ? 0 : 1) : -1, a.fields);
    showFont(true);
    showFont(false);
    m_captionFace->setEnabled(a.captionCombos);
    m_captionSize->setEnabled(a.captionCombos);
    m_rowFace->setEnabled(a.rowCombos);
    m_rowSize->setEnabled(a.rowCombos);
    for (int i = 0; i < 4; ++i) {
        // Bit i belongs to box i: a stored 5 checks bold and underline.
        m_captionDeco[size_t(i)]->setChecked(r && (r->nCaptionDeco & (1 << i)));
        m_rowDeco[size_t(i)]->setChecked(r && (r->nRowDeco & (1 << i)));
        m_captionDeco[size_t(i)]->setEnabled(a.fields);
        m_rowDeco[size_t(i)]->setEnabled(a.fields);
    }
    // The swatches: black text and a white fill stand for "none".
    m_textColour->setEnabled(a.fields);
    m_textColour->SetColour(r ? (r->textColor == kNoColor ? 0 : r->textColor) : kColorNotSet);
    ShowRadioChoice(m_fillOn, r ? (r->fillColor == kNoColor ? 0 : 1) : -1, a.fields);
    m_fillColour->setEnabled(a.fillButton);
    m_fillColour->SetColour(r ? (r->fillColor == kNoColor ? T::kWhite : r->fillColor)
                              : kColorNotSet);
    // A stored -1 is shown as an empty field. The fallback text is renewed here too, so that a
    // refused keystroke after a tier change restores this tier's width and not that of the tier
    // before.
    m_lineWidthShown = r && r->nLineWidth != -1 ? QString::number(r->nLineWidth) : QString();
    setTextIfDifferent(m_lineWidth, m_lineWidthShown);
    m_lineWidth->setEnabled(a.fields);
    m_pageBreak->setChecked(r && r->bPageBreak != 0);
    m_pageBreak->setEnabled(a.pageBreak);
    // Only tier index 0 has its segment values shown. Other tiers with a record show 0 in both
    // fields, and a tier without one shows blanks.
    if (r && m_logic.tier == 0) {
        m_segCount->setValue(m_logic.ShownSegmentCount(c));
        m_segColumn->setValue(m_logic.ShownSegmentColumn(c));
    } else if (r) {
        m_segCount->setValue(0);
        m_segColumn->setValue(0);
    } else {
        m_segCount->clear();
        m_segColumn->clear();
    }
    m_segCount->setEnabled(a.segments);
    m_segColumn->setEnabled(a.segments);

    m_hideDetail->setChecked(m_logic.hideDetail);
    m_hideDetail->setEnabled(a.hideDetail);
    m_skipSame->setChecked(m_logic.skipSame);
    m_skipSame->setEnabled(a.skipSame);
    m_skipSingle->setChecked(m_logic.skipSingle);
    m_skipSingle->setEnabled(a.skipSingle);
    m_category->setEnabled(a.category);

    // The list is rebuilt only when the record appears or vanishes or the number of columns
    // changes. Otherwise repainting the existing cells is enough.
    if (m_columns->columnCount() != (r ? int(m_logic.cells.size()) + 1 : 0)
        || m_columns->isEnabled() != (r != nullptr))
        fillColumnList();
    else
        paintColumnList();
    ShowRadioChoice(m_kinds, r ? m_logic.SelectedKind() : 0, a.fields);

    fillRatioList();
    m_ratioList->setEnabled(a.ratioList);
    m_ratioAdd->setEnabled(a.ratioAdd);
    showRatioEntry();
    m_updating = false;
}

void CTableKeiPropPage::openCategoryTotals()
{
    // The kinds chosen on the page live in m_logic.cells until they are committed. The dialog
    // loads from the copy, so without this step it would start from outdated kinds.
    m_logic.CommitColumnKinds(copy());
    flushMessages();
    tabledialogs::CTableKubunSyukeiDlg dialog(this);
    dialog.Logic().LoadFromSheet(m_logic.tier, copy().s);
    dialog.ShowValues();
    // The dialog works on its own data and the copy is written only on acceptance, so a cancel
    // needs nothing undone.
    if (dialog.exec() == QDialog::Accepted)
        dialog.Logic().StoreToSheet(copy().s);
    Refresh();
}

void CTableKeiPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // The page state must be rebuilt before anything is shown, since the calls below read the
    // tier, the kinds and the texts from it.
    m_logic.Activate(copy(), copy().dataBreak != 0);
    fillFontCombos();
    // Refresh alone would rebuild the list only for a changed column count. Calling this here also
    // brings it back to its first column on each activation.
    fillColumnList();
    Refresh();
}

bool CTableKeiPropPage::OnKillActive()
{
    const bool ok = m_logic.Leave(copy());
    // Messages come before the focus is moved below, so a message window cannot take the focus
    // away from the field again.
    flushMessages();
    if (ok)
        return true;
    fillColumnList();
    // Shown again before the focus is set, because Refresh settles which controls are enabled and
    // a disabled one does not accept the focus.
    Refresh();
    QWidget *field = nullptr;
    // Turns the logic's field, which knows no widgets, into the control to correct. NoField leaves
    // the focus where it is.
    switch (m_logic.focus) {
    case T::BreakText: field = m_break; break;
    case T::Caption: field = m_caption; break;
    case T::CaptionColumn: field = m_captionColumn; break;
    case T::JoinCount: field = m_join; break;
    case T::SegmentCount: field = m_segCount; break;
    case T::SegmentColumn: field = m_segColumn; break;
    case T::LineWidth: field = m_lineWidth; break;
    case T::NoField: break;
    }
    if (field)
        field->setFocus();
    return false;
}

CPropPage *MakeTableKeiPage(CEditPropSheet &sheet)
{
    return new CTableKeiPropPage(sheet);
}

} // namespace tablepages
