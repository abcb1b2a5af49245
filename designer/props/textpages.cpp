#include "designer/props/textpages.h"

QString TextPropPageLogic::AccumulationHint()
{
    return QStringLiteral("レポートヘッダ時全合計　グループヘッダ、フッタ時ｸﾞﾙｰﾌﾟ合計 "
                          "その他明細以外はﾍﾟｰｼﾞ合計");
}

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
    if (row == 0)
        m_tagRows = sources.detailFieldTags;
    else if (row == 1)
        m_tagRows = sources.dataObjectNames;
    else
        m_tagRows.clear();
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
    accumulationTags = m_tagRows.at(m_chosenRow);
    m_shownAccumulation = accumulationTags;
}

void TextPropPageLogic::ClickFrame(bool checked)
{
    frameAlways = checked ? 1 : 0;
    m_frameTouched = true;
}

void TextPropPageLogic::ClickHidden(bool checked)
{
    hidden = checked ? 1 : 0;
    m_hiddenTouched = true;
}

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
    if (!sources.detailFieldTags.contains(accumulationTags)
        && !sources.dataObjectNames.contains(accumulationTags)) {
        if (hooks.message)
            hooks.message(QStringLiteral("積算該当タグが有効なタグではありません。"
                                         "積算該当タグは解除されました。"));
        accumulationTags.clear();
        m_shownAccumulation.clear();
        return PageFocus::None;
    }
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
    if (choice >= 0 && choice <= 2)
        dateTime = choice;
}
