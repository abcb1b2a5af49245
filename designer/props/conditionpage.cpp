#include "designer/props/conditionpage.h"

#include "engine/base/texthelpers.h"

#include <algorithm>

namespace {

const QString kComparisons = QStringLiteral(
    "\r\n if [Tag1] = '冷蔵庫'    等しいとき"
    "\r\n if [Tag1] != '冷蔵庫'   違うとき"
    "\r\n if [Tag1] >= 100        以上の時"
    "\r\n if [Tag1] = 'A' | [Tag2] = 'B'  または"
    "\r\n if [Tag1] = 'A' & [Tag2] = 'B'  且つ");

} // namespace

void ConditionPageLogic::Setup(const ConditionSheetItems &sheet)
{
    m_tabs = {QStringLiteral("表示時マクロ")};
    if (sheet.printType == 6)
        m_tabs << QStringLiteral("読込時マクロ");
    m_baseKind = PanelKindFor(sheet.printType);
    currentTab = 0;
}

void ConditionPageLogic::Activate(const ConditionSheetItems &sheet)
{
    if (sheet.printType == 6 && sheet.dataSetMethod == 1 && m_tabs.size() > 1) {
        m_tabs.removeLast();
        currentTab = 0;
    }
    text = currentTab == 1 ? sheet.loadMacro : sheet.displayMacro;
    m_loadMarker = sheet.loadMacro.isEmpty() ? QString() : QStringLiteral("*");
    if (sheet.printType < 0)
        text.clear();
}

int ConditionPageLogic::PanelKindFor(int printType)
{
    switch (printType) {
    case 1:
    case 2: return 60;
    case 4: return 40;
    case 5: return 0;
    case 6: return 10;
    case 7: return 50;
    case 11: return 80;
    case 13: return 100;
    default: return 10;
    }
}

QString ConditionPageLogic::ExampleText(int printType)
{
    const QString head = QStringLiteral("　【例】\r\n");
    switch (printType) {
    case 1:
    case 2:
        return head + QStringLiteral("if [Tag1]　= '冷蔵庫'  then LineColor(ff00ff) ")
               + kComparisons;
    case 4:
        return head + QStringLiteral("if [Tag1] = '冷蔵庫' then return 'Imag.bmp'  ﾌｧｲﾙ変更")
               + kComparisons;
    case 5:
        return head + QStringLiteral("if [Tag1]　= '冷蔵庫'  then TextColor(ff00ff) 塗りつぶし")
               + kComparisons;
    case 7:
        return head + QStringLiteral("if [Tag1]　= '冷蔵庫'  then return '0012'   ｺｰﾄﾞ指定")
               + kComparisons;
    case 6:
        return head
               + QStringLiteral("PastColor(ff00ff)"
                                "\r\n if [Tag1] = '冷蔵庫' then return [Tag2] else return [Tag3]"
                                "\r\n [Tag1]"
                                "\r\n [Tag1] * [Tag2] + 100"
                                "\r\n case 1:明治 2:大正 3:昭和 4:平成"
                                "\r\n [Tag1].left(5)  [Tag1].mid(5,4)  [Tag1].right(5)");
    default:
        return QString();
    }
}

bool ConditionPageLogic::ShowsEditingNote(int printType)
{
    return printType < 0 || printType == 1 || printType == 2 || printType == 4
           || printType == 5 || printType == 7;
}

QString ConditionPageLogic::EditingNote()
{
    return QStringLiteral("* 編集画面では編集都合上\n  常にオブジェクトは表示され\n　ます。");
}

void ConditionPageLogic::SetText(const QString &value)
{
    text = value.left(kMaxTextLength);
    edited = true;
}

void ConditionPageLogic::Clear()
{
    text.clear();
    cleared = true;
}

QString ConditionPageLogic::ColorText(COLORREF colour)
{
    const unsigned rgb = unsigned(GetRValue(colour)) << 16 | unsigned(GetGValue(colour)) << 8
                         | unsigned(GetBValue(colour));
    return QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

bool ConditionPageLogic::ChangeTab(int tab, ConditionSheetItems &sheet, const CheckText &check)
{
    if (tab == currentTab || tab < 0 || tab >= m_tabs.size())
        return false;
    if (!text.isEmpty() && check && !check(text))
        return false;
    (currentTab == 1 ? sheet.loadMacro : sheet.displayMacro) = text;
    currentTab = tab;
    text = currentTab == 1 ? sheet.loadMacro : sheet.displayMacro;
    return true;
}

bool ConditionPageLogic::Leave(ConditionSheetItems &sheet, const AskYesNo &ask,
                               const CheckText &check)
{
    const bool differs = text != sheet.displayMacro;
    if (differs)
        changed = true;
    if (!text.isEmpty()) {
        if (!sheet.accumulationTags.isEmpty() && differs) {
            const QString question = QStringLiteral(
                "積算処理が設定されています。積算処理が正しく動作するか確認を要します。\n実施しますか");
            if (!ask || !ask(QStringLiteral("積算処理"), question))
                return false;
        }
        if (check && !check(text))
            return false;
    }
    TrimTrailingBlanks(text);
    (currentTab == 1 ? sheet.loadMacro : sheet.displayMacro) = text;
    return true;
}

QPoint ConditionPageLogic::PanelPosition(const QRect &sheet, const QSize &panel)
{
    const int x = sheet.left() - 10 - panel.width();
    const int y = sheet.top() - 50;
    return QPoint(std::max(0, x), std::max(0, y));
}
