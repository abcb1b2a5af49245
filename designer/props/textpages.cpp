/*
 * Runs the main pages of text fields and static texts: the two logic classes decide, and the two
 * page classes bind them to widgets. Seed loads an object's record into the logic, OnSetActive
 * shows it, click handlers update it at once, and ReadValues collects the typed texts. The text
 * field's accumulation tag takes another path: it lives in the sheet's Values(), is fetched on
 * activation and written back after an insert or when the page is left. AccumulationSourcesOf
 * gathers the permitted tags from the document for the tag list and the check on leaving.
 */
#include "designer/props/textpages.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/sheetdata.h"
#include "designer/props/textwidgets.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

QString TextPropPageLogic::AccumulationHint()
{
    return QStringLiteral("レポートヘッダ時全合計　グループヘッダ、フッタ時ｸﾞﾙｰﾌﾟ合計 "
                          "その他明細以外はﾍﾟｰｼﾞ合計");
}

// Call it after accumulationTags has been assigned. Leave() compares with this copy, so an
// outdated one would raise the macro question for a tag nobody changed.
void TextPropPageLogic::Activate()
{
    m_shownAccumulation = accumulationTags;
}

bool TextPropPageLogic::InsertEnabled() const
{
    return AccumulationEnabled() && m_chosenRow >= 0 && m_chosenRow < m_tagRows.size();
}

void TextPropPageLogic::ChooseKind(int row, const AccumulationSources &sources)
{
    // Rows follow the order of TagKinds(): 0 "Text", 1 "Data". Any other row empties the tag list.
    if (row == 0)
        m_tagRows = sources.detailFieldTags;
    else if (row == 1)
        m_tagRows = sources.dataObjectNames;
    else
        m_tagRows.clear();
    // The old index pointed into the previous list. Keeping it would let the insert button take a
    // tag the user never chose from the new one.
    m_chosenRow = -1;
}

void TextPropPageLogic::ChooseTagRow(int row)
{
    m_chosenRow = row >= 0 && row < m_tagRows.size() ? row : -1;
}

void TextPropPageLogic::InsertChosenTag()
{
    if (!InsertEnabled())
        return;
    // The chosen tag replaces the whole text. It also becomes the comparison value, so Leave()
    // does not ask the macro question for an inserted tag, whereas the same tag typed by hand does
    // raise it.
    accumulationTags = m_tagRows.at(m_chosenRow);
    m_shownAccumulation = accumulationTags;
}

void TextPropPageLogic::ClickFrame(bool checked)
{
    frameAlways = checked ? 1 : 0;
    // Marks the box as answered, so FrameResult() reports 0 or 1 instead of -1. Clicking twice
    // restores the old state but still counts as an answer. ClickHidden() works the same way.
    m_frameTouched = true;
}

void TextPropPageLogic::ClickHidden(bool checked)
{
    hidden = checked ? 1 : 0;
    m_hiddenTouched = true;
}

// The checks run in a fixed order: the field's own tag, then whether the accumulation tag exists,
// then the macro question. Several selected fields skip them all, and a field without accumulation
// stops after the first.
PageFocus TextPropPageLogic::Leave(const AccumulationSources &sources,
                                   const PageLeaveHooks &hooks)
{
    if (multiSelection)
        return PageFocus::None;
    if (hooks.validateTag && !hooks.validateTag(tag))
        return PageFocus::Tag;
    if (!accumulationAllowed || accumulationTags.isEmpty())
        return PageFocus::None;
    // The run matches the whole text exactly, so the page does too.
    const bool unknown = sources.isUnknown
                             ? sources.isUnknown(accumulationTags) != 0
                             : !sources.detailFieldTags.contains(accumulationTags)
                                   && !sources.dataObjectNames.contains(accumulationTags);
    // An unknown tag does not hold the page: it is removed with a message and the page may be
    // left. The comparison value is cleared too, so a tag typed later counts as a change.
    if (unknown) {
        if (hooks.message)
            hooks.message(QStringLiteral("積算該当タグが有効なタグではありません。"
                                         "積算該当タグは解除されました。"));
        accumulationTags.clear();
        m_shownAccumulation.clear();
        return PageFocus::None;
    }
    // Example: "A" was shown, "B" is typed and a macro is set. Yes makes "B" the comparison value,
    // so the next Leave() does not ask again; No keeps the page open with "B" still in the edit. A
    // missing ask hook counts as No.
    if (!displayMacro.isEmpty() && accumulationTags != m_shownAccumulation) {
        const bool yes = hooks.ask
            && hooks.ask(QStringLiteral("積算処理"),
                         QStringLiteral("計算式が設定されています。積算処理が正しく動作するか"
                                        "確認を要します。\n実施しますか"));
        if (!yes)
            return PageFocus::Accumulation;
        m_shownAccumulation = accumulationTags;
    }
    return PageFocus::None;
}

QString StaticPropPageLogic::Hint()
{
    return QStringLiteral("入力例） 日付：yy年mm月dd日\n　　　　　　時間：HH時MM分SS秒\n"
                          "入力が無い場合は標準形式で表示します");
}

int StaticPropPageLogic::PickerKindFor(int dateTime)
{
    return dateTime == 1 ? 21 : dateTime == 2 ? 22 : 0;
}

void StaticPropPageLogic::Choose(int choice)
{
    // Any other value is ignored and the current choice stays.
    if (choice >= 0 && choice <= 2)
        dateTime = choice;
}

// ---------------------------------------------------------------- widgets

AccumulationSources AccumulationSourcesOf(const CShowCtrl &engine, const CDrawObj *field)
{
    AccumulationSources sources;
    for (CDrawObj *object : engine.m_doc.m_objects) {
        auto *text = dynamic_cast<CStrPrntObj *>(object);
        // The field itself is left out so that it is not offered as its own accumulation target.
        if (text && text != field && text->m_nBand == TextPropPageLogic::kDetailBand)
            sources.detailFieldTags << text->m_data.m_strTag;
    }
    for (CDataObj *data : engine.m_doc.m_dataObjects)
        sources.dataObjectNames << data->m_data.m_strText;
    // Holds a reference to the engine and the bare field pointer, so the returned sources must not
    // outlive either. Because this check is set, Leave() uses it and not the two lists.
    sources.isUnknown = [&engine, field](const QString &tag) {
        return engine.Editor().IsUnknownAccumulationTag(field, tag);
    };
    return sources;
}

CTextPropPage::CTextPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 194, QStringLiteral("固有項目"), kMainPageCode)
{
    auto *layout = new QVBoxLayout(this);
    auto *tagRow = new QGridLayout;
    tagRow->addWidget(new QLabel(QStringLiteral("テキストタグ"), this), 0, 0);
    m_tag = new QLineEdit(this);
    tagRow->addWidget(m_tag, 0, 1);
    layout->addLayout(tagRow);
    m_frame = new QCheckBox(QStringLiteral("データが無い時でも外枠や線は表示する"), this);
    layout->addWidget(m_frame);

    auto *group = new QGroupBox(QStringLiteral("積算該当タグ"), this);
    m_sumGroup = group;
    auto *grid = new QGridLayout(group);
    m_accumulation = new QLineEdit(group);
    grid->addWidget(m_accumulation, 0, 0, 1, 5);
    const char16_t *kinds[] = {u"合計値", u"平均値", u"件数", u"最大値", u"最小値"};
    auto *sumKinds = new QButtonGroup(this);
    // The button ids are stored directly as sumKind, so the caption order must match its codes, 0
    // sum to 4 minimum.
    for (int i = 0; i < 5; ++i) {
        m_kindsOfSum[size_t(i)] = new QRadioButton(QString::fromUtf16(kinds[i]), group);
        sumKinds->addButton(m_kindsOfSum[size_t(i)], i);
        grid->addWidget(m_kindsOfSum[size_t(i)], 1, i);
    }
    auto *hint = new QLabel(TextPropPageLogic::AccumulationHint(), group);
    hint->setWordWrap(true);
    grid->addWidget(hint, 2, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("タグの種類"), group), 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("タグ名"), group), 3, 2, 1, 3);
    m_kinds = new QListWidget(group);
    m_tags = new QListWidget(group);
    grid->addWidget(m_kinds, 4, 0, 1, 2);
    grid->addWidget(m_tags, 4, 2, 1, 3);
    m_insert = new QPushButton(QStringLiteral("積算該当タグに挿入"), group);
    grid->addWidget(m_insert, 5, 2, 1, 3);
    layout->addWidget(group);

    m_hidden = new QCheckBox(
        QStringLiteral("非表示　（編集中は表示するが、印刷時は表示されない）"), this);
    layout->addWidget(m_hidden);
    layout->addStretch();

    // clicked is raised by the user and not by setChecked(), so showValues() cannot mark a box as
    // touched. With toggled, merely showing the page could turn an "unchanged" result into a
    // value.
    connect(m_frame, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickFrame(on); });
    connect(m_hidden, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickHidden(on); });
    connect(sumKinds, &QButtonGroup::idClicked, this, [this](int id) { m_logic.sumKind = id; });
    connect(m_kinds, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const CShowCtrl *engine = Values().engine;
        if (!engine)
            return;
        m_logic.ChooseKind(m_kinds->row(item), AccumulationSourcesOf(*engine, Values().object));
        // The visible list is rebuilt from TagRows() so that its row numbers match the indexes
        // ChooseTagRow() expects.
        m_tags->clear();
        m_tags->addItems(m_logic.TagRows());
        showEnabling();
    });
    connect(m_tags, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_logic.ChooseTagRow(m_tags->row(item));
        showEnabling();
    });
    connect(m_insert, &QPushButton::clicked, this, [this] {
        m_logic.InsertChosenTag();
        m_accumulation->setText(m_logic.accumulationTags);
        // Stored in the sheet at once, because OnSetActive() reloads the tag from there.
        Values().accumulationTags = m_logic.accumulationTags;
    });
}

void CTextPropPage::Seed(CDrawObj *object)
{
    auto *field = dynamic_cast<CStrPrntObj *>(object);
    const CShowCtrl *engine = Values().engine;
    // Without a text field or an engine the logic keeps its previous state.
    if (!field || !engine)
        return;
    m_logic.multiSelection = false;
    m_logic.tag = field->m_data.m_strTag;
    m_logic.frameAlways = field->m_data.m_bFrameAlways;
    m_logic.sumKind = field->m_data.m_nSumKind;
    m_logic.hidden = field->m_data.m_bHidden;
    // Accumulation needs sheet type 2 and a band other than the detail band: type 2 with band 3
    // allows it, type 2 with band 2 does not. The accumulation tag itself is not loaded here but
    // in OnSetActive().
    m_logic.accumulationAllowed = TextPropPageLogic::AllowsAccumulation(
        engine->m_doc.layout.m_nSheetType, field->m_nBand);
}

void CTextPropPage::SeedUnchanged()
{
    // A fresh logic also clears the touched flags, so both boxes report -1 until clicked. The tag
    // edit and the accumulation group are disabled by multiSelection.
    m_logic = TextPropPageLogic();
    m_logic.multiSelection = true;
    m_logic.sumKind = -1;
}

void CTextPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Fetched again on each activation, since the sheet's values are shared and may have changed
    // meanwhile. Both must be in place before Activate() and showValues() use them.
    m_logic.accumulationTags = Values().accumulationTags;
    m_logic.displayMacro = Values().condition;
    m_logic.Activate();
    // The kinds are fixed, so they are added once; adding them on each activation would repeat the
    // rows.
    if (m_kinds->count() == 0)
        m_kinds->addItems(TextPropPageLogic::TagKinds());
    showValues();
    showEnabling();
}

void CTextPropPage::showValues()
{
    const QSignalBlocker blockTag(m_tag);
    m_tag->setText(m_logic.tag);
    m_frame->setChecked(m_logic.frameAlways == 1);
    m_hidden->setChecked(m_logic.hidden == 1);
    m_accumulation->setText(m_logic.accumulationTags);
    for (int i = 0; i < 5; ++i)
        m_kindsOfSum[size_t(i)]->setChecked(i == m_logic.sumKind);
}

void CTextPropPage::showEnabling()
{
    m_tag->setEnabled(m_logic.TagEditEnabled());
    m_sumGroup->setEnabled(m_logic.AccumulationEnabled());
    m_insert->setEnabled(m_logic.InsertEnabled());
}

bool CTextPropPage::ReadValues()
{
    // Just the typed texts are collected here; the check boxes and the kind of sum reach the logic
    // through their click handlers.
    m_logic.tag = m_tag->text();
    m_logic.accumulationTags = m_accumulation->text();
    return true;
}

bool CTextPropPage::OnKillActive()
{
    ReadValues();
    const CShowCtrl *engine = Values().engine;
    // Without an engine no tag can be checked, so the page may be left with its texts read but
    // Values() not updated.
    if (!engine)
        return true;
    CDrawObj *object = Values().object;
    PageLeaveHooks hooks;
    // Capturing locals by reference works because Leave() calls the hooks before this method
    // returns.
    hooks.validateTag = [&](const QString &tag) {
        return CheckPageTag(this, *engine, object, tag);
    };
    hooks.message = [this](const QString &text) { ShowPageMessage(this, text); };
    hooks.ask = [this](const QString &title, const QString &text) {
        return AskPage(this, title, text);
    };
    const PageFocus focus = m_logic.Leave(AccumulationSourcesOf(*engine, object), hooks);
    // Written back whatever the answer, because Leave() may have cleared the tag; the sheet and
    // the edit would otherwise still hold the rejected text.
    Values().accumulationTags = m_logic.accumulationTags;
    m_accumulation->setText(m_logic.accumulationTags);
    if (focus == PageFocus::Tag)
        m_tag->setFocus();
    else if (focus == PageFocus::Accumulation)
        m_accumulation->setFocus();
    return focus == PageFocus::None;
}

CStaticPropPage::CStaticPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 136, QStringLiteral("固有項目"), kMainPageCode)
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("表示ﾃｷｽﾄ"), this), 0, 0);
    m_text = new QLineEdit(this);
    layout->addWidget(m_text, 0, 1, 1, 3);
    const char16_t *choices[] = {u"なし", u"日付を表示", u"時間を表示"};
    auto *group = new QButtonGroup(this);
    // The ids equal the dateTime values, 0 text, 1 date, 2 time. Column 0 is left free, hence i +
    // 1.
    for (int i = 0; i < 3; ++i) {
        m_choices[size_t(i)] = new QRadioButton(QString::fromUtf16(choices[i]), this);
        group->addButton(m_choices[size_t(i)], i);
        layout->addWidget(m_choices[size_t(i)], 1, i + 1);
    }
    layout->addWidget(new QLabel(QStringLiteral("日付と時間の書式"), this), 2, 0);
    m_format = new QLineEdit(this);
    layout->addWidget(m_format, 2, 1, 1, 2);
    m_reference = new QPushButton(QStringLiteral("参照"), this);
    layout->addWidget(m_reference, 2, 3);
    layout->addWidget(new QLabel(StaticPropPageLogic::Hint(), this), 3, 0, 1, 4);
    layout->setRowStretch(4, 1);

    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.Choose(id);
        showEnabling();
    });
    connect(m_reference, &QPushButton::clicked, this, [this] {
        const int kind = StaticPropPageLogic::PickerKindFor(m_logic.dateTime);
        if (kind == 0)
            return;
        // Cancelling gives no value and keeps the current format, whereas a picked empty text does
        // replace it and selects the standard format.
        if (const std::optional<QString> picked = CUsingDlg::Pick(this, kind)) {
            m_logic.TakePickedFormat(*picked);
            m_format->setText(m_logic.format);
        }
    });
}

void CStaticPropPage::Seed(CDrawObj *object)
{
    auto *text = dynamic_cast<CStaticPrntObj *>(object);
    if (!text)
        return;
    m_logic.text = text->m_data.m_strText;
    m_logic.dateTime = text->m_data.m_nDateTime;
    m_logic.format = text->m_data.m_strFormat;
}

void CStaticPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_format->setFont(Sheet().EditFont());
    m_text->setText(m_logic.text);
    m_format->setText(m_logic.format);
    for (int i = 0; i < 3; ++i)
        m_choices[size_t(i)]->setChecked(i == m_logic.dateTime);
    showEnabling();
}

void CStaticPropPage::showEnabling()
{
    // The format is disabled but not cleared when plain text is chosen, so it is back in use if
    // the user returns to date or time.
    m_format->setEnabled(m_logic.FormatEnabled());
    m_reference->setEnabled(m_logic.FormatEnabled());
}

bool CStaticPropPage::ReadValues()
{
    // The format is read even while its edit is disabled. The date or time choice is missing here
    // because Choose() has already stored it.
    m_logic.text = m_text->text();
    m_logic.format = m_format->text();
    return true;
}

CPropPage *MakeTextPage(CEditPropSheet &sheet)
{
    return new CTextPropPage(sheet);
}

CPropPage *MakeStaticPage(CEditPropSheet &sheet)
{
    return new CStaticPropPage(sheet);
}
