/*
 * Decides for each designer command whether it is available and checked, and supplies its prompt
 * text. A static table gives each id a rule; EvaluateCommandRule looks the row up and runs either
 * a rule shared by several commands or the command's own case in ownRule. The rules read nothing
 * but a CommandState, a plain copy of facts that SnapshotCommandState collects from the view, the
 * document and the editor. The state must therefore be taken anew after a change before rules are
 * evaluated, and a new condition needs both a field filled in the snapshot and a rule that reads
 * it.
 */
#include "designer/view/commandtable.h"

#include "designer/view/helpcommands.h"

#include "designer/view/kqeditorview.h"
#include "designer/view/scrolltool.h"
#include "engine/model/drawobj.h"
#include "engine/model/excelsettings.h"
#include "engine/model/formdocument.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <algorithm>

namespace designer {

namespace {

using R = CommandRule;
using H = CommandHandler;

// The table in the order of the view's message map: drawing tools,
// arrangement, locks and groups, text format, editing, columns, layout
// settings, data, output, combos and the ids without effect.
const std::vector<CommandRow> &rows()
{
    // Built once on first use and constant from then on. FindCommandRow keeps pointers into this
    // vector, so it must not grow or be reordered after this initializer returns.
    static const std::vector<CommandRow> table = [] {
        // Each row is id, prompt, rule and, where given, a handler. The rule decides where else an
        // id must appear: an R3 row needs its kind in ToolKindOfCommand, an R8 row a case in
        // formatRow and an Own row a branch in ownRule.
        std::vector<CommandRow> t = {
            {32770, u"処理する項目の選択", R::Own},
            {32776, u"線の新規作成", R::R3},
            {32772, u"四角の新規作成", R::R3},
            {32773, u"角丸四角の新規作成", R::R3},
            {32774, u"楕円の新規作成", R::R3},
            {32782, u"自由線の新規作成", R::R3},
            {32775, u"ﾍﾟｰｼﾞ項目新規作成", R::R3},
            {32777, u"ﾋﾞｯﾄﾏｯﾌﾟの新規作成", R::R3},
            {32778, u"ｽﾀﾃｨｯｸの新規作成", R::R3},
            {32779, u"テキストの新規作成", R::R3},
            {32780, u"バーコードの新規作成", R::R3},
            {32781, u"グリッドの新規作成", R::Own},
            {32847, u"ｸﾞﾗﾌ項目新規作成", R::Own},
            {32783, u"テーブルの新規作成", R::Own},
            {32866, u"ｸﾛｽ集計表(ｻﾌﾞ)の新規作成", R::Own},
            {32970, u"承認印の新規作成", R::R3},
            {139, u"ｺﾝﾄﾛｰﾙ新規作成継続", R::Own},
            {32795, u"画面の移動", R::R4},
            {32799, u"画面の拡大縮小", R::R4},

            {4301, u"コントロ-ルを左に揃える", R::R5},
            {4305, u"コントロ-ルの中央を揃える", R::R5},
            {4302, u"コントロ-ルを右に揃える", R::R5},
            {4303, u"コントロ-ルを上に揃える", R::R5},
            {4306, u"コントロ-ルの上下中央を揃える", R::R5},
            {4304, u"コントロ-ルの下を揃える", R::R5},
            {4307, u"コントロールの幅を合わせる", R::R6},
            {4308, u"コントロールの高さを合わせる", R::R6},
            {4309, u"コントロールのサイズを合わせる", R::Own},
            {4312, u"水平方向中央に配置", R::R7},
            {4313, u"垂直方法中央に配置", R::R7},
            {4310, u"コントロールの下にに位置合わせ", R::R5},
            {4311, u"コントロールの右に位置合わせ", R::R5},
            {32784, u"選択したアイテムを最前面にします", R::Own},
            {32785, u"選択したアイテムを最背面にします", R::Own},
            {32786, u"選択したアイテムを前面にします", R::Own},
            {32787, u"選択したアイテムを背面にします", R::Own},
            {32789, u"アイテムのZ層の表示・非表示を切り替えます", R::Own},
            {32790, u"Z層非表示", R::R1},
            {32940, u"格子に合わせる", R::Own},
            {4601, u"近くのコントロールに合わせる", R::Own},
            {32863, u"格子を表示", R::Own},
            {32797, u"格子に合わせる", R::Own},
            {32798, u"格子モード：格子, 近接", R::Own},
            {32862, u"セルモード：格子,密着,追加,外枠", R::Own},
            {32861, u"ｵﾌﾞｼﾞｪｸﾄ枠表示", R::Own},
            {32851, u"ルーラーを格子に合わせる", R::Own},

            {32800, u"選択したアイテムをロックします（保存されます）。", R::Own},
            {32792, u"選択したアイテムを追加でロックします", R::Own},
            {32793, u"選択ロック・追加選択ロックをしているアイテムをロック解除します", R::Own},
            {4110, u"アイテムのロック設定を行います", R::R1},
            {6001, u"オブジェクト全て移動出来なくする", R::Own},
            {32852, u"複数のアイテムのグループ化をします。", R::Own},
            {32854, u"複数のアイテムのグループ化を解除します。", R::Own},
            {133, u"グループの外枠罫線の表示を切り替えます", R::Own},

            {32806, u"文字左寄せ", R::R8},
            {32807, u"文字センタリング", R::R8},
            {32808, u"文字右寄せ", R::R8},
            {32815, u"枠上側表示", R::R8},
            {32816, u"枠上下中央表示", R::R8},
            {32817, u"枠下側表示", R::R8},
            {32829, u"一行で表示", R::R8},
            {32830, u"改行による複数行", R::R8},
            {32831, u"ﾜｰﾄﾞﾗｯﾌﾟ", R::R8},
            {32839, u"自動折返", R::R8},
            {32811, u"文字を太字にします", R::Own},
            {32812, u"文字を斜体にします", R::Own},
            {32813, u"文字の下線を設定します", R::Own},
            {32814, u"文字に取り消し線を設定します", R::Own},
            {149, u"塗りつぶしの色選択", R::Own},
            {150, u"テキスト色の選択", R::Own},
            {151, u"枠・罫線の色選択", R::Own},
            {4701, u"外枠罫線表示切替", R::Own},
            {59394, u"改行設定", R::Own},

            {57632, u"選択範囲を消去", R::R9},
            {57634, u"選択範囲をｺﾋﾟｰしてﾒﾓﾘｰに保存", R::Own},
            {57637, u"ﾒﾓﾘの内容を貼り付け", R::Own},
            {57642, u"ﾌｧｲﾙ内のすべてを選択", R::Own},
            {32948, u"複写", R::Own},
            {32864, u"最後に登録したクリップボードのデータをスタティックとして貼り付けます。",
             R::Own},
            {32820, u"テキストオブジェクトに切り替え", R::Own},
            {32801, u"オブジェクトのプロパティ表示", R::Own},
            {32849, u"ｸﾞﾗﾌ種類（&S）", R::Own},
            {57643, u"直前に行った動作を元に戻す", R::Own},
            {32845, u"タグ検索", R::R1},
            {32846, u"Tag名をCSVタイトル欄から取得", R::Own},

            {152, u"列の挿入", R::Own},
            {153, u"列の削除", R::Own},
            {157, u"タイトル列の挿入", R::Own},
            {158, u"タイトル列の削除", R::Own},
            {32945, u"カラム列の移動", R::Own},
            {32856, u"カラムサイズ調整", R::R1},

            {32791, u"用紙関連の設定を行います", R::R2},
            {32822, u"シールタイプでフォームを作成している場合、シールのサイズや分割に関する設定の"
                    u"変更を行います。", R::Own},
            {32843, u"シール領域設定", R::Own},
            {32838, u"ラダータイプでフォームを作成している場合、ラダーの各領域のサイズ変更を行います。",
             R::Own},
            {7001, u"ラダータイプでフォームを作成している場合、グループヘッダーフッダーの設定を"
                   u"行います。", R::Own},
            {32805, u"全表示", R::Own},
            {32803, u"ﾍｯﾀﾞｰ部のみ表示", R::Own},
            {32804, u"明細部のみ表示", R::Own},
            {32818, u"格子の設定を行います。", R::Own},
            {32840, u"用紙情報", R::None},
            {32935, u"環境設定", R::None},
            {228, u"その他設定", R::R2},
            {32802, u"フォントの追加・削除・変更", R::R2},
            {32809, u"画像ファイルリストの編集", R::R2},
            {7004, u"タヴリンビュアーやツールの「タヴリンロゴ」の変更設定", R::R2},
            {32964, u"タイルモード", R::Own},
            {32967, u"タイル追加", R::Own},

            {32827, u"エディター上で表示するテストデータの表示方法、テストデータの編集、CSVファイルの"
                    u"変更などを行います。", R::Own},
            {8001, u"エクセルでコピーしたデータをデータとして取り込みます。", R::R1},
            {32865, u"追加のCSVデータを設定します", R::Own},
            {32870, u"データ取込み時の処理を設定します", R::Own},
            {32844, u"CSVやデータベースからデータを読み込む際のトリムの処理について設定します。",
             R::R2},
            {1409, u"CSVデータのヘッダ情報を設定します", R::Own},
            {1423, u"2つ目のCSVデータの情報を設定します", R::Own},
            {201, u"データの繋ぎの設定を行います", R::R2},
            {5001, u"データオブジェクトの新規作成、修正", R::Own},
            {7002, u"データを取り込むデータベースを設定します。（ADO）", R::R2},
            {7003, u"フォームのアイテムとデータベース設定で設定したデータベースの項目とを繋ぎ"
                   u"合わせる操作を行います。", R::R2},

            {57607, u"作業中のﾌｧｲﾙを印刷", R::R1},
            {57609, u"印刷ｲﾒｰｼﾞを表示", R::R1},
            {57608, u"", R::None},
            {140, u"EXCELファイル作成", R::Own},
            {32937, u"HTMLテスタ", R::Own},
            {32794, u"各ファイル出力の設定を行います", R::Own},
            {32832, u"印刷ﾏｰｼﾞﾝ設定", R::None},
            {32833, u"運用ツールに関する設定を行います", R::R2},
            {32837, u"「テストデータ設定」で設定したテーブルやタグ情報を基にソースコードファイルを"
                    u"出力します。", R::R2},
            {32841, u"フォームファイルの仕様書を出力します", R::R1},
            {57600, u"新規にﾌｧｲﾙを作成", R::None},
            {57601, u"既存のﾌｧｲﾙを開く", R::None},
            {32819, u"外部ﾌｧｲﾙの取り込み", R::None},
            // Saving stays on without a form: the frame saves what the
            // engine holds, as it always has.
            {57603, u"作業中のﾌｧｲﾙを上書きして保存", R::None, H::Frame},
            {57602, u"作業中のﾌｧｲﾙを閉じる", R::R1},
            {57604, u"作業中のﾌｧｲﾙを新しい名前で保存", R::R1, H::Frame},
            {57606, u"ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更", R::R1},

            // The combos are the frame's: their choices reach the view as
            // property requests.
            {129, u"線種類設定", R::Own, H::Frame},
            {130, u"線太さ設定", R::Own, H::Frame},
            {131, u"表示倍率", R::R1, H::Frame},
            {132, u"塗潰し種類設定", R::None},
            {4801, u"フォント名称", R::Own, H::Frame},
            {4802, u"フォントサイズ", R::Own, H::Frame},
            {135, u"横幅に合せる", R::R2},
            {136, u"縦幅に合せる", R::R2},
            {4505, u"", R::None},
            {32821, u"", R::Own},
            {32823, u"", R::None},
            {32824, u"", R::None},
            {32825, u"", R::None},
            {134, u"最近使ったフォルダ", R::None, H::Frame},
            {1060, u"", R::R2},
            {1141, u"", R::R2},
            {9055, u"", R::R2},
            {9056, u"ウィンドウ", R::R2, H::Frame},
        };
        // Five rows for the recent folders; ownRule turns the same range back into a list
        // position.
        for (int id = 4101; id <= 4105; ++id)
            t.push_back({id, u"指定のディレクトリを開く", R::Own});
        // The how-to commands: their question and key as the prompt.
        for (int id = 9000; id <= 9079; ++id) {
            // These two ids already have rows above, and the look-up by id relies on one row per
            // id.
            if (id == 9055 || id == 9056)
                continue;
            // An id in this range without a help entry still gets a row, with an empty prompt. The
            // character code command follows the ordinary form rule; the others go to ownRule,
            // which asks the help entry itself.
            const HelpCommand *help = FindHelpCommand(id);
            t.push_back({id, help ? help->prompt : u"", id == kHelpCharCode ? R::R2 : R::Own});
        }
        return t;
    }();
    return table;
}

bool controlForm(const CommandState &s)
{
    return s.controlFormType != 0;
}

int selected(const CommandState &s)
{
    return int(s.selection.size());
}

bool anySelected(const CommandState &s, int printType)
{
    return std::any_of(s.selection.begin(), s.selection.end(),
                       [printType](const SelectedObject &o) { return o.printType == printType; });
}

// For plain commands: the result is not marked checkable, unlike that of checked(), which marks it
// so even when the command is disabled.
CommandUi on(bool enabled)
{
    CommandUi ui;
    ui.enabled = enabled;
    return ui;
}

CommandUi checked(bool enabled, bool isChecked)
{
    CommandUi ui;
    ui.enabled = enabled;
    ui.checkable = true;
    ui.checked = isChecked;
    return ui;
}

// 32781 and 32847: the tools of grids and charts.
CommandUi gridOrChartTool(const CommandState &s, int kind)
{
    // The page display mode can only take availability away; the check mark stays as the tool rule
    // set it.
    CommandUi ui = RuleDrawingTool(s, kind);
    ui.enabled = ui.enabled && s.pageDisplayMode != 2;
    return ui;
}

// R8 rows: the query each reads and the value that checks it.
bool formatRow(int id, const CommandState &s, int *answer, int *checkedWhen)
{
    // The vertical codes do not follow the order of the commands: top is 2, middle 0 and bottom 1.
    // With vAlign 0, for example, 32816 is the checked one. For an unknown id the outputs stay
    // untouched, so the caller must preset them.
    switch (id) {
    case 32806: *answer = s.hAlign; *checkedWhen = 0; return true;
    case 32807: *answer = s.hAlign; *checkedWhen = 1; return true;
    case 32808: *answer = s.hAlign; *checkedWhen = 2; return true;
    case 32815: *answer = s.vAlign; *checkedWhen = 2; return true;
    case 32816: *answer = s.vAlign; *checkedWhen = 0; return true;
    case 32817: *answer = s.vAlign; *checkedWhen = 1; return true;
    case 32829: *answer = s.lineMode; *checkedWhen = 0; return true;
    case 32830: *answer = s.lineMode; *checkedWhen = 1; return true;
    case 32831: *answer = s.lineMode; *checkedWhen = 2; return true;
    case 32839: *answer = s.lineMode; *checkedWhen = 3; return true;
    default: return false;
    }
}

// Bold, italic, underline, strike-out: the style byte's bit of each.
CommandUi styleBit(const CommandState &s, int bit, bool offForControlForm)
{
    // 255 and negative values stand for no usable style and must be caught before the bit test,
    // because 255 has every bit set and would check all four buttons. A style of 5 is 4 + 1, so it
    // checks underline and bold but not italic (2) or strike-out (8).
    if (s.style == 255 || s.style < 0 || (offForControlForm && controlForm(s)))
        return checked(false, false);
    return checked(true, (s.style & bit) != 0);
}

// 149, 150, 151: several objects, or one that has the colour.
CommandUi colourButton(const CommandState &s, bool SelectedObject::*has)
{
    // With several objects the per-object flags are not consulted, and they could not be: the
    // snapshot fills them only when exactly one object is selected. The size test in the second
    // return also keeps front() from running on an empty selection.
    if (selected(s) >= 2)
        return on(true);
    return on(selected(s) == 1 && s.selection.front().*has);
}

// Holds the conditions used by a single command or a small family. An id without a case falls
// through to the folder range, then to the help commands, and last to a default CommandUi.
CommandUi ownRule(int id, const CommandState &s)
{
    const int n = selected(s);
    switch (id) {
    case 32770: {
        // The selection tool behaves as one of a radio group with the drawing tools, but it loses
        // its check while a scroll tool exists, even if the tool kind is still 1.
        CommandUi ui = on(!controlForm(s));
        ui.checkable = ui.radio = true;
        ui.checked = !s.scrollToolExists && s.toolKind == 1;
        return ui;
    }
    case 32781: return gridOrChartTool(s, 13);
    case 32847: return gridOrChartTool(s, 15);
    case 32783: {
        // Only the radio look and the check mark come from the tool rule; its enabled answer is
        // replaced outright. A table needs layout mode 0 and a form that has none yet.
        CommandUi ui = RuleDrawingTool(s, 14);
        ui.enabled = !s.moveLock && !controlForm(s) && s.layoutMode == 0 && !s.hasTable;
        return ui;
    }
    case 32866: {
        CommandUi ui = RuleDrawingTool(s, 16);
        // Again a full replacement of the enabled answer. The sub cross table exists only in
        // layout mode 4, once per form, and not while the second data set or second CSV is taken.
        ui.enabled = s.layoutMode == 4 && !s.secondDataSetReferenced && !s.hasSubCrossTable
                     && !s.secondCsvInUse && !s.handMode && !s.zoomMode;
        return ui;
    }
    case 139: return checked(RuleFormOpen(s), s.keepCreating);
    case 4309:
        // Stricter than the width and height commands, which use RuleSameSize alone: one object of
        // kind 3 in the selection is enough to refuse.
        return on(RuleSameSize(s)
                  && std::none_of(s.selection.begin(), s.selection.end(),
                                  [](const SelectedObject &o) { return o.objectKind == 3; }));
    case 32784:
    case 32785:
    case 32786:
    case 32787: return on(RuleFormOpen(s) && n == 1);
    case 32789: return checked(RuleFormOpen(s), s.zOrderShown);
    // This command is available while snapping is on, whereas 32797 below is the switch itself: it
    // shows the snapping state as a check and can be used only while the grid is visible.
    case 32940: return on(s.snapToGrid);
    case 4601: return checked(RuleFormOpen(s), s.nearSnap);
    case 32863: return checked(true, s.gridShown);
    case 32797: return checked(s.gridShown, s.snapToGrid);
    case 32798: return checked(RuleFormOpen(s), s.gridMode);
    case 32862: return checked(RuleFormOpen(s), s.cellMode);
    case 32861: return checked(RuleFormOpen(s), s.objectFrames);
    case 32851: return checked(s.rulersShown, s.rulerSnap);
    case 32800:
    case 32792: return on(n >= 1);
    case 32793: return on(s.lockCount > 0);
    case 6001: return checked(RuleFormOpen(s), s.moveLock);
    // Grouping wants at least two objects and no selected group, so groups do not nest through
    // this command. Ungrouping wants exactly one selected group; with two selected, neither
    // command is available.
    case 32852: return on(s.selectedGroups == 0 && n >= 2);
    case 32854: return on(s.selectedGroups == 1);
    case 133: return on(n >= 2);
    case 32811: return styleBit(s, 1, false);
    case 32812: return styleBit(s, 2, false);
    case 32813: return styleBit(s, 4, true);
    case 32814: return styleBit(s, 8, false);
    case 149: return colourButton(s, &SelectedObject::hasFill);
    case 150: return colourButton(s, &SelectedObject::hasTextColour);
    case 151: return colourButton(s, &SelectedObject::hasLineColour);
    case 4701: return checked(s.frameLine != -1, s.frameLine == 1);
    case 59394: return on(s.lineMode != -1);
    case 57634: return on(RuleFormOpen(s) && n >= 1);
    case 57637: return on(RuleFormOpen(s) && s.viewHoldsCopies);
    case 57642: return on(!s.editBoxOpen && RuleFormOpen(s));
    case 32948:
        // all_of is true for an empty selection, so the count has to be tested as well. A single
        // object of a type outside this list refuses the duplicate for the whole selection.
        return on(n >= 1 && std::all_of(s.selection.begin(), s.selection.end(),
                                        [](const SelectedObject &o) {
                                            switch (o.printType) {
                                            case kPrintLine:
                                            case kPrintBitmap:
                                            case kPrintStatic:
                                            case kPrintText:
                                            case kPrintBarcode:
                                            case kPrintStamp: return true;
                                            default: return false;
                                            }
                                        }));
    case 32864:
        // Tests the range 1 to 3 instead of any non-zero type, so a control form of type 4 is not
        // refused here, though controlForm() would count it.
        return on(!(s.controlFormType >= 1 && s.controlFormType <= 3) && s.formOpen
                  && s.clipboardOpens);
    case 32820:
        // One static or frame shape among the selected objects is enough, and an empty selection
        // gives false.
        return on(std::any_of(s.selection.begin(), s.selection.end(),
                              [](const SelectedObject &o) {
                                  return o.printType == kPrintStatic || o.frameShape;
                              }));
    case 32801: {
        // SheetOpensFor judges the selection as a whole from its print types, in selection order
        // and with duplicates. An empty selection is passed on as an empty list.
        std::vector<int> types;
        for (const SelectedObject &o : s.selection)
            types.push_back(o.printType);
        return on(s.activated && SheetOpensFor(types));
    }
    case 32849: return on(s.activated);
    case 57643: return on(s.undoAvailable);
    case 32846: return on(s.dataHasHeader && anySelected(s, kPrintText));
    case 152:
    case 153:
    case 157:
    case 158:
    case 32945: return on(s.layoutMode != 4);
    case 32822:
    // Two commands share this line. 32843 needs only layout mode 1, while 32822 also needs an open
    // form; the id comparison makes that difference.
    case 32843: return on(s.layoutMode == 1 && (id == 32843 || RuleFormOpen(s)));
    case 32838:
    case 7001: return on(s.layoutMode == 2 && RuleFormOpen(s));
    // The three display commands are checked by parts 0, 1 and 2, so at most one of them carries
    // the mark. Outside layout mode 2 they are disabled.
    case 32805: return checked(s.layoutMode == 2, s.ladderDisplayPart == 0);
    case 32803: return checked(s.layoutMode == 2, s.ladderDisplayPart == 1);
    case 32804: return checked(s.layoutMode == 2, s.ladderDisplayPart == 2);
    case 32818: return on(s.gridShown);
    case 32964: return on(s.formHasTile);
    case 32967: return on(s.tileMode && s.formHasTile && !s.tileChosen);
    case 32827:
        return on(RuleFormOpen(s) && s.controlFormType != 3 && s.controlFormType != 4);
    case 32865: {
        // Several independent reasons switch the command off. The last one holds only in full: in
        // layout mode 4 a sub cross table alone or a second CSV alone does not disable it, both
        // together do. The check mark follows the second CSV in either case.
        const bool off = s.layoutMode == 1 || controlForm(s) || s.secondDataSetReferenced
                         || (s.layoutMode == 4 && s.hasSubCrossTable && s.secondCsvInUse);
        return checked(!off && RuleFormOpen(s), s.secondCsvInUse);
    }
    case 32870:
    case 32794: return on(RuleFormOpen(s) && s.controlFormType != 3);
    case 1409:
        // Outside layout mode 4 the data must have a header row; in mode 4 an open form is enough.
        return checked(RuleFormOpen(s) && (s.layoutMode == 4 || s.dataHasHeader),
                       s.headerWindowShown);
    case 1423: return checked(RuleFormOpen(s) && s.secondCsvInUse, s.addedCsvWindowShown);
    case 5001: return on(!s.handMode && !s.zoomMode && RuleFormOpen(s));
    case 140: return on(s.excelOutput);
    case 32937: return on(s.htmlOutput && !controlForm(s));
    case 129: return on(s.lineTypeEnabled);
    case 130: return on(s.lineWidthEnabled);
    case 4801:
    case 4802: return on(s.fontKnown);
    case 32821: return checked(true, s.objectToolbarShown);
    default:
        // id - 4101 is the folder's position counted from 0. With two recent folders 4101 and 4102
        // are available, while 4103 gives 2 < 2 and is not.
        if (id >= 4101 && id <= 4105)
            return on(id - 4101 < s.recentFolders);
        if (const HelpCommand *help = FindHelpCommand(id))
            return on(HelpCommandEnabled(*help, s.formOpen, s.controlFormType, s.layoutMode));
        return CommandUi{};
    }
}

} // namespace

const std::vector<CommandRow> &CommandTable()
{
    return rows();
}

const CommandRow *FindCommandRow(int id)
{
    // The rows by id (each id has one row): the frame and the view look each
    // command's row up on every state change, some 1,500 look-ups at the
    // designer's start.
    static const std::vector<const CommandRow *> byId = [] {
        // Sorting pointers keeps the table itself in message map order, which is what
        // CommandTable() hands out.
        std::vector<const CommandRow *> index;
        for (const CommandRow &row : rows())
            index.push_back(&row);
        std::sort(index.begin(), index.end(),
                  [](const CommandRow *a, const CommandRow *b) { return a->id < b->id; });
        return index;
    }();
    // lower_bound stops at the first id not below the one asked for, so an unknown id lands on its
    // neighbour or at the end. Asking for 32771 stops at 32772, and the comparison below turns
    // that into nullptr.
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [](const CommandRow *row, int key) { return row->id < key; });
    return found != byId.end() && (*found)->id == id ? *found : nullptr;
}

QString CommandPrompt(int id)
{
    // An unknown id and a row with an empty prompt both give an empty string; a caller that must
    // tell them apart has to use FindCommandRow.
    const CommandRow *row = FindCommandRow(id);
    return row ? QString::fromUtf16(row->prompt) : QString();
}

int ToolKindOfCommand(int id)
{
    // Gives the kind that RuleDrawingTool compares with the current tool. Ids and kinds do not run
    // in parallel (32776 is 3, 32772 is 4), so no arithmetic can replace the list. An R3 row left
    // out here would get 0 and show as checked whenever the tool kind is 0.
    switch (id) {
    case 32770: return 1;
    case 32776: return 3;
    case 32772: return 4;
    case 32773: return 5;
    case 32774: return 6;
    case 32782: return 7;
    case 32775: return 8;
    case 32777: return 9;
    case 32778: return 10;
    case 32779: return 11;
    case 32780: return 12;
    case 32781: return 13;
    case 32783: return 14;
    case 32847: return 15;
    case 32866: return 16;
    case 32970: return 19;
    default: return 0;
    }
}

bool RuleFormOpen(const CommandState &s)
{
    return s.formOpen;
}

bool RuleOrdinaryForm(const CommandState &s)
{
    return !controlForm(s) && RuleFormOpen(s);
}

CommandUi RuleDrawingTool(const CommandState &s, int kind)
{
    CommandUi ui;
    // The check is set apart from availability, so the current tool keeps its mark while the move
    // lock or the hand or zoom tool has the buttons disabled.
    ui.enabled = !controlForm(s) && !s.moveLock && !s.handMode && !s.zoomMode;
    ui.checkable = ui.radio = true;
    ui.checked = s.toolKind == kind;
    return ui;
}

CommandUi RuleHandOrZoom(const CommandState &s, bool zoom)
{
    // With a drawing tool in hand, any kind other than 0 and 1, both commands are disabled and
    // unchecked whatever the two modes say.
    if (s.toolKind != 0 && s.toolKind != 1)
        return checked(false, false);
    return checked(RuleFormOpen(s), zoom ? s.zoomMode : s.handMode);
}

bool RuleArrangement(const CommandState &s, int id)
{
    // The state carries the refused command ids, not the permitted ones, so an id missing from
    // that list is allowed once two objects are selected.
    if (selected(s) < 2)
        return false;
    return std::find(s.arrangementRefused.begin(), s.arrangementRefused.end(), id)
           == s.arrangementRefused.end();
}

bool RuleSameSize(const CommandState &s)
{
    // Lines of several points, grids and tables cannot take a common size; a single one of them
    // refuses the command for the whole selection.
    return selected(s) >= 2
           && std::none_of(s.selection.begin(), s.selection.end(), [](const SelectedObject &o) {
                  return o.printType == kPrintPolyLine || o.printType == kPrintGrid
                         || o.printType == kPrintTable;
              });
}

bool RulePageCentring(const CommandState &s, int id)
{
    // One object is enough here, as it is placed against the page and not against other objects.
    // An open edit box blocks the command.
    if (selected(s) < 1 || s.editBoxOpen)
        return false;
    return std::find(s.arrangementRefused.begin(), s.arrangementRefused.end(), id)
           == s.arrangementRefused.end();
}

CommandUi RuleFormatQuery(int answer, int checkedWhen)
{
    // -1 means the selection gives no usable answer, which disables the command instead of just
    // leaving it unchecked. With a line mode of 2, for example, 32831 is checked while 32829,
    // 32830 and 32839 stay available without a mark.
    if (answer == -1)
        return checked(false, false);
    return checked(true, answer == checkedWhen);
}

bool RuleDelete(const CommandState &s)
{
    const int n = selected(s);
    if (n == 0)
        return false;
    // The limits below apply to a single object only; two or more are accepted without looking at
    // their types or groups.
    if (n >= 2)
        return true;
    const SelectedObject &only = s.selection.front();
    if (only.grouped || only.printType == kPrintTable)
        return false;
    // Of the cross tables only the sub one may be deleted by itself; the snapshot recognises it by
    // its place in the document.
    if (only.printType == kPrintCrossTable)
        return only.subCrossTable;
    return true;
}

// Entry point for both frame and view. An id without a row gives a default CommandUi, and the
// row's rule alone picks the branch, so moving a command to another rule is an edit of the table.
CommandUi EvaluateCommandRule(int id, const CommandState &s)
{
    const CommandRow *row = FindCommandRow(id);
    if (!row)
        return CommandUi{};
    switch (row->rule) {
    case R::None: return on(true);
    case R::R1: return on(RuleFormOpen(s));
    case R::R2: return on(RuleOrdinaryForm(s));
    case R::R3: return RuleDrawingTool(s, ToolKindOfCommand(id));
    case R::R4: return RuleHandOrZoom(s, id == 32799);
    case R::R5: return on(RuleArrangement(s, id));
    case R::R6: return on(RuleSameSize(s));
    case R::R7: return on(RulePageCentring(s, id));
    case R::R8: {
        // -1 is preset because formatRow leaves it alone for an id it does not know;
        // RuleFormatQuery then disables the command.
        int answer = -1;
        int checkedWhen = 0;
        formatRow(id, s, &answer, &checkedWhen);
        return RuleFormatQuery(answer, checkedWhen);
    }
    case R::R9: return on(RuleDelete(s));
    case R::Own: return ownRule(id, s);
    }
    return CommandUi{};
}

CommandState SnapshotCommandState(const CKQEditorView &view)
{
    CommandState s;
    const CShowCtrl &engine = view.engine();
    const FormDocument &doc = engine.m_doc;
    const FormEditor &editor = engine.Editor();
    s.formOpen = view.formLoaded();
    s.controlFormType = doc.control.m_nCtrlFormType;
    s.layoutMode = doc.layout.m_nSheetType;
    s.hasTable = doc.m_bHasTable != 0;
    // Slot 1 holds the sub cross table; the loop over the selection below compares against the
    // same slot.
    s.hasSubCrossTable = doc.m_pCrossTables[1] != nullptr;
    s.secondCsvInUse = doc.data.m_nAddCsvCount >= 1;
    s.moveLock = doc.locks.m_bFormLock != 0;
    s.toolKind = editor.State().m_nDrawShape;
    s.keepCreating = editor.State().m_bKeepTool != 0;
    s.ladderDisplayPart = editor.State().m_nLadderDisplayPart;
    s.pageDisplayMode = view.pageDisplayMode();
    // The view is activated when its frame first shows it; it is never
    // hidden again while the designer runs.
    s.activated = view.isVisible();
    s.editBoxOpen = view.inPlaceEditBox() != nullptr;
    s.gridShown = view.gridShown();
    // Undo, the data header and the output switches count only with a form open, so what the
    // engine still holds without one cannot enable their commands.
    s.undoAvailable = s.formOpen && editor.CanUndo();
    s.dataHasHeader = s.formOpen && !engine.m_runState.headingTitles.isEmpty();
    s.viewHoldsCopies = !editor.State().m_clipboard.empty();
    s.lockCount = int(doc.locks.m_lockedObjects.size());
    // Slots with 0 are empty, so the non-zero ones are counted and not the size of the container.
    s.selectedGroups = int(std::count_if(editor.State().m_selectedGroups.begin(),
                                         editor.State().m_selectedGroups.end(),
                                         [](int slot) { return slot != 0; }));
    for (CDrawObj *object : editor.Selection()) {
        SelectedObject o;
        o.printType = object->m_nPrintType;
        o.objectKind = object->m_nObjectKind;
        o.grouped = editor.GroupOf(object) >= 0;
        o.subCrossTable = object == doc.m_pCrossTables[1];
        s.selection.push_back(o);
    }
    // Either the form's tile switch or an existing tile is enough, so a form that still has tiles
    // counts even with the switch off.
    s.formHasTile = doc.options.m_bTileMode != 0 || !doc.m_tiles.empty();
    s.tileMode = editor.State().m_bTileEditMode != 0;
    s.tileChosen = editor.State().m_nSelectedTile >= 0;
    // The output switches of the form's file output settings.
    s.excelOutput = s.formOpen && ExcelConvInfoOf(doc.output).nExcelOutput != 0;
    s.htmlOutput = s.formOpen && HtmlConvInfoOf(doc.output).nOutput != 0;
    bool enabled = false;
    // Both calls are made only for the flag they write through the pointer; the returned value is
    // dropped. Selector 0 feeds the line type combo and 1 the line width combo.
    editor.SelectionLineValue(0, &enabled);
    s.lineTypeEnabled = enabled;
    editor.SelectionLineValue(1, &enabled);
    s.lineWidthEnabled = enabled;
    s.fontKnown = editor.SelectionFont() != nullptr;
    // Grid switches, the hand and zoom tools, the arrangement check and the
    // format queries.
    s.snapToGrid = view.snapToGrid();
    s.gridMode = view.gridMode();
    s.cellMode = view.cellMode();
    s.nearSnap = !view.nearSnapOff();
    s.objectFrames = view.objectFramesShown();
    s.zOrderShown = view.drawingOrderShown();
    s.rulerSnap = view.rulerSnapOn();
    // The tool may be null, so its mode is read only behind this flag. Hand and zoom are two modes
    // of one tool and cannot both be true.
    s.scrollToolExists = view.scrollTool() != nullptr;
    s.handMode = s.scrollToolExists && view.scrollTool()->mode() == CScrollTool::Hand;
    s.zoomMode = s.scrollToolExists && view.scrollTool()->mode() == CScrollTool::Zoom;
    // The arranger's answers are asked for only with a form open; otherwise these fields keep the
    // initial values of CommandState.
    if (s.formOpen) {
        FormArranger arranger(view.engine().m_doc, view.engine().Editor());
        s.arrangementRefused = arranger.UpdateAlignCommand();
        s.hAlign = arranger.GetSelectionAlignment();
        s.vAlign = arranger.GetSelectionVerticalPosition();
        s.lineMode = arranger.GetSelectionFoldMode(0);
        s.style = arranger.GetSelectionFontStyle();
        s.frameLine = arranger.GetSelectionFrameState();
        // The three queries answer for the selection as a whole, so their result can be credited
        // to an object only when it is the sole one. colourButton relies on this and reads the
        // flags for a single object only.
        if (s.selection.size() == 1) {
            s.selection.front().hasFill = arranger.CanFillSelection();
            s.selection.front().hasTextColour = arranger.CanColorSelectionText();
            s.selection.front().hasLineColour = arranger.CanColorSelectionFrame();
        }
    }
    return s;
}

} // namespace designer
