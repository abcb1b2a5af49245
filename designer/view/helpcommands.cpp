/*
 * Holds the how-to commands as a table and answers lookups on it. Three builders each make a row
 * for one kind of action, kTable lists the rows, and the functions after it find a row, hand out
 * the table, give a prompt or decide whether a row is enabled. Nothing changes the rows after
 * start-up, so pointers to them stay valid. Acting on a row is left to the caller, who goes by its
 * action.
 */
#include "designer/view/helpcommands.h"

#include <algorithm>
#include <iterator>

namespace designer {

namespace {

using A = HelpAction;

// Sets only what a property page needs; topic stays an empty string and command 0, so check action
// before reading either. The rows that open page 1, such as 9002, pass rule 1.
HelpCommand page(int id, const char16_t *prompt, int pageId, int rule = 0)
{
    HelpCommand c;
    c.id = id;
    c.action = A::PropertyPage;
    c.prompt = prompt;
    c.page = pageId;
    c.rule = rule;
    return c;
}

// The row stores the pointers and copies no text, so prompt and file must be literals or outlive
// the table.
HelpCommand topic(int id, const char16_t *prompt, const char16_t *file)
{
    HelpCommand c;
    c.id = id;
    c.action = A::HelpTopic;
    c.prompt = prompt;
    c.topic = file;
    return c;
}

// command is either a command id of the view or one of the kHelp values, which the code that runs
// it has to tell apart.
HelpCommand run(int id, const char16_t *prompt, int command)
{
    HelpCommand c;
    c.id = id;
    c.action = A::Command;
    c.prompt = prompt;
    c.command = command;
    return c;
}

// Rows stand in ascending number order, which HelpCommands passes on. Because of the gap after
// 9053 a row cannot be indexed by id minus 9000: 9057 stands at index 54, not 57. The prompts of
// 9042, 9044 and 9064 have no line break, so splitting a prompt can give a single part. The rows
// come from ordinary function calls, so static initialisers in other source files cannot count on
// finding them filled.
const HelpCommand kTable[] = {
    page(9000, u"現在の日付や時間を表示したい\nStatic1", 8),
    topic(9001, u"外枠をつけたい\nStatic2", u"S_Txt外枠.htm"),
    page(9002, u"２頁以降にも表示させたい\nStatic3", 1, 1),
    page(9003, u"文字を均等に配置したい\nStatic4", 14),
    page(9004, u"文字を縦書きにしたい\nStatic5", 14),
    page(9005, u"数値をカンマ区切りにしたい\nText1", 14),
    topic(9006, u"外枠をつけたい\nText2", u"S_Txt外枠.htm"),
    topic(9007, u"データを改行したい\nText3", u"S_Txt改行.htm"),
    page(9008, u"後ろに「御中」をつけたい\nText4", 11),
    topic(9009, u"文字が多い時枠に収めたい\nText5", u"S_Txt文字多い.htm"),
    page(9010, u"文字を均等に配置したい\nText6", 14),
    page(9011, u"２頁以降にも表示させたい\nText7", 1, 1),
    topic(9012, u"データの無い時に外枠が消えてしまう\nText8", u"S_Txt常時外枠.htm"),
    topic(9013, u"改ページしてもデータが変わらない\nText9", u"S_Txtデータ更新.htm"),
    page(9014, u"バーコード種類を変更したい\nBarcode1", 8),
    page(9015, u"２頁以降にも表示させたい\nBarcode2", 1, 1),
    page(9016, u"改ページ毎に表示するバーコードを変えたい\nBarcode3", 1, 1),
    page(9017, u"表示する画像を変えたい\nImage1", 8),
    page(9018, u"２頁以降にも表示させたい\nImage2", 1, 1),
    page(9019, u"改ページ毎に表示する画像を変えたい\nImage3", 1, 1),
    page(9020, u"画像を原寸で表示したい\nImage4", 8),
    page(9021, u"改ページで１からカウントしたい\nPage1", 8),
    page(9022, u"グリッドの行毎の高さを変えたい\nGrid1", 8),
    topic(9023, u"文字が多い時枠に収めたい\nGrid2", u"S_Grd文字多い.htm"),
    topic(9024, u"表示データを改行したい\nGrid3", u"S_表改行.htm"),
    page(9025, u"1行おきに塗りつぶしたい\nGrid4", 28),
    topic(9026, u"データの無い時に外枠が消えてしまう\nGrid5", u"S_Grd常時外枠.htm"),
    topic(9027, u"小計をとりたい\nTable1", u"S_集計_小計設定.htm"),
    page(9028, u"数値をカンマ区切りにしたい\nTable2", 6),
    topic(9029, u"データを改行したい\nTable3", u"S_表改行.htm"),
    topic(9030, u"文字が多い時枠に収めたい\nTable4", u"S_Tbl文字多い.htm"),
    page(9031, u"文字を縦書きにしたい\nTable5", 30),
    page(9032, u"表示位置を変更したい\nTable6", 22),
    page(9033, u"1行おきに塗りつぶしたい\nTable7", 28),
    page(9034, u"外枠を丸めて表示したい\nTable8", 3),
    topic(9035, u"小計から比率を表示したい\nTable9", u"S_Tbl比率.htm"),
    run(9036, u"フォントを追加したい\nQA1", 32802),
    run(9037, u"フォントの設定を一覧したい\nQA2", kHelpFolderPaneProp),
    topic(9038, u"項目の表示順を確認したい\nQA3", u"S_Z層.htm"),
    topic(9039, u"項目の領域を確認したい\nQA4", u"S_編集外枠.htm"),
    topic(9040, u"画像をつけたい\nQA5", u"S_画像貼付.htm"),
    run(9041, u"パンチ穴を表示したい\nQA6", kHelpSettingsSheet),
    run(9042, u"QA7", 228),
    topic(9043, u"ラダーで1行おきに色をつけたい\nQA8", u"S_ラダー_帯罫線.htm"),
    topic(9044, u"QA9", u"S_集計_折返.htm"),
    topic(9045, u"CSVのタイトルをスキップしたい\nQA10", u"S_n行スキップ.htm"),
    run(9046, u"データをソートしたい\nQA11", 32870),
    run(9047, u"テストCSVデータを差し替えたい\nQA12", 32827),
    run(9048, u"所定のプリンタに切り替えたい\nQA13", 32833),
    topic(9049, u"シールの開始位置を変えたい\nQA14", u"S_シール_開始位置.htm"),
    run(9050, u"データが文字化けしている\nQA15", kHelpCharCode),
    run(9051, u"旧バージョンと表示内容が違う\nQA16", 228),
    topic(9052, u"設定変更しても画面が更新されない\nQA17", u"Q_画面更新.htm"),
    topic(9053, u"貼り付けた項目が消えた\nQA18", u"Q_項目消える.htm"),
    topic(9057, u"EAN128のデータの作り方\nBarcode4", u"S_BarEan128.htm"),
    topic(9058, u"チェックサムについて\nBarcode5", u"S_Barチェックサム.htm"),
    topic(9059, u"黄色く表示される\nBarcode6", u"S_Bar黄色.htm"),
    topic(9060, u"小計の集計結果を出したい\nTable10", u"S_Tbl合計のみ.htm"),
    topic(9061, u"最後に区分毎の計を表示したい\nTable11", u"S_Tbl区分集計.htm"),
    topic(9062, u"条件に合わせて表示させたい\nLine1", u"S_罫線マクロ.htm"),
    topic(9063, u"条件に合わせて表示させたい\nPolyLine1", u"S_罫線マクロ.htm"),
    run(9064, u"文字コードの設定", kHelpCharCode),
    topic(9065, u"グラフについて\nGraph1", u"S_グラフについて.htm"),
    topic(9066, u"エクセル出力チュートリアル\nQA19", u"Q_エクセル出力チュートリアル.htm"),
    topic(9067, u"チェックのレ点を表示したい\nQA20", u"S_Ex_マクロ_レ点表示.htm"),
    topic(9068, u"よく使うフォントを登録したい\nQA21", u"S_新規フォント登録.htm"),
    topic(9069, u"帳票タイプの確認方法\nQA22", u"S_帳票タイプ確認方法.htm"),
    topic(9070, u"タブ区切りのデータを使いたい\nQA23", u"S_データタブ区切り.htm"),
    topic(9071, u"請求書と請求書控えを同時に出したい\nQA24", u"S_Ex_MP_請求書.htm"),
    topic(9072, u"納品書・請求書・受領書を1枚で出したい\nQA25", u"S_Ex_明細P_納品請求.htm"),
    topic(9073, u"画像ファイルの「×」が出てくる\nQA26", u"S_Tr_画像.htm"),
    topic(9074, u"値が変わらない\nQA27", u"S_Tr_値が変わらない.htm"),
    topic(9075, u"サブCSV設定の解除方法\nQA28", u"S_Tr_サブCSV解除.htm"),
    topic(9076, u"ビュアーでExcelが出力できない\nQA29", u"S_Tr_Excel.htm"),
    topic(9077, u"マクロがうまく動かない\nQA30", u"S_Tr_マクロ.htm"),
    topic(9078, u"文字のオフセットを変更したい\nText10", u"S_文字オフセット.htm"),
    topic(9079, u"マクロの判定列を非表示にしたい\ntable12", u"S_Tbl非表示列.htm"),
};

} // namespace

// A linear search that does not depend on the row order; the first row would win if a number
// occurred twice. 9055 runs to the end and gives null.
const HelpCommand *FindHelpCommand(int id)
{
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [id](const HelpCommand &c) { return c.id == id; });
    return found == std::end(kTable) ? nullptr : &*found;
}

// count is written without a check and must not be null.
const HelpCommand *HelpCommands(int *count)
{
    *count = int(std::size(kTable));
    return kTable;
}

QString HelpCommandPrompt(int id)
{
    const HelpCommand *row = FindHelpCommand(id);
    return row ? QString::fromUtf16(row->prompt) : QString();
}

bool HelpCommandEnabled(const HelpCommand &row, bool formOpen, int controlFormType,
                        int layoutMode)
{
    if (!formOpen || controlFormType != 0)
        return false;
    // Row 9002 has rule 1, so it is off in layout mode 1 but on in mode 2; row 9003 has rule 0 and
    // is on in both. A rule other than 0 acts like 1.
    return row.rule == 0 || layoutMode != 1;
}

} // namespace designer
