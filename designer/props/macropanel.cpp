/*
 * Drives the macro panel, a tool window whose buttons and tag lists put pieces of macro text into
 * the owner's editor. MacroPanelLogic holds the button table, the rules for what each context
 * allows and the texts, without touching widgets; the dialogs only ask it. SetTarget() takes a
 * snapshot of the form and the context, and RefreshPanel() must follow it to bring the buttons and
 * categories up to date. A click then goes through Press() or insertTag() to insert(), which sets
 * the clipboard and calls the owner's callback. The tag category chosen last is kept as state in
 * the logic and decides how a tag is written.
 */
#include "designer/props/macropanel.h"

#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using Button = MacroPanelLogic::Button;

// Starts with a line break because it is appended to a button's own tip.
const QString kColourTip = QStringLiteral(
    "\n'赤','青','黄','緑','シアン','マゼンタ','白','黒','灰'\nまたはRGB値");

// Each entry gives id, caption, inserted text and tip, and the order is the order in the panel's
// grid. Entries with an empty text get theirs elsewhere: Press() opens a dialog or inserts several
// pieces, and TextOf() builds the texts for the largest and smallest value.
std::vector<Button> makeButtons()
{
    std::vector<Button> b = {
        {1114, "＋", "+", "加算"}, {1115, "－", "-", "減算"}, {1117, "＊", "*", "乗算"},
        {1118, "／", "/", "除算"}, {1119, "％", "%", "剰余"}, {1120, "（", "(", "左括弧"},
        {1121, "）", ")", "右括弧"}, {1122, "＝", "=", "イコール"},
        {1123, "！", "!", "ノットイコール"}, {1124, "＜", "<", "小なり"},
        {1125, "＞", ">", "大なり"}, {1126, "<=", "<=", "以下"}, {1127, ">=", ">=", "以上"},
        {1128, "｜", "|", "論理和(OR)"}, {1129, "＆", "&", "論理積(AND)"},
        {1144, "_", " ", "スペース"},
        {1159, "0", "0", "0"}, {1156, "1", "1", "1"}, {1157, "2", "2", "2"},
        {1158, "3", "3", "3"}, {1152, "4", "4", "4"}, {1153, "5", "5", "5"},
        {1154, "6", "6", "6"}, {1149, "7", "7", "7"}, {1150, "8", "8", "8"},
        {1151, "9", "9", "9"}, {1160, ".", ".", "小数点"},
        {1155, "#define", "", ""},
        {1131, "if", "if ", "プログラム言語(IF)"}, {1132, "then", "then ", "プログラム言語(THEN)"},
        {1133, "else", "else ", "プログラム言語(ELSE)"},
        {1021, "if 一式", "if [XXX] >0  then return XXX else return XXX",
         "プログラム言語(IF文一式)"},
        {1147, "switch", "switch [this] ", "プログラム言語(SWITTCH　CASE：XXX)で使用"},
        {1140, "case", "case 1:'売上' 2:'仕入' default:PastColor(ff0000)",
         "プログラム言語(SWITTCH　CASE：XXX)で使用"},
        {1130, "return", "return ", "値を返す"},
        {1138, "this", "[this]", "自分自身テキストのデータを取得"},
        {1137, "明細番号", "", "明細番号を取得"},
        {1145, "$", "$", "文字データとして扱う"}, {1148, "#", "#", "数字データとして扱う"},
        {1146, "ﾗﾀﾞｰﾌﾞﾚｰｸ", "[@GroupBreak1] ", "ラダーのブレイクを実行する"},
        {1457, "thisTitle", "[@thisTitle] ", "クロス集計の自分のタイトル"},
        {1458, "titleRow", "[@titleRow] ", "クロス集計のタイトル行"},
        {1459, "titleColm", "[@titleColm] ", "クロス集計のタイトル列"},
        {1460, "BreakSta", "[@BreakStatus] ",
         "ラダーの改頁の状態を取得\n１：改頁設定PAGE　２：改頁の次ページ　３：両方　０：それ以外"},
        {1461, "ページ", "[@PageN] ", "現在のページ取得"},
        {1462, "ページ数", "[@TotalPageN] ", "全頁数取得"},
        {1463, "ﾏﾙﾁﾌｫｰﾑＮｏ", "[@MultiformNo] ",
         "マルチフォーム時の表示しているフォームの番号を取得"},
        {1199, "left", ".left(3) ", "文字列の先頭から指定した数の文字を取得"},
        {1201, "right", ".right(3) ", "文字列の末尾から指定した数の文字を取得"},
        {1202, "mid", ".mid(3,2) ", "文字列の指定範囲の文字を取得"},
        {1205, "trim", ".trim() ", "末尾の半角ｽﾍﾟｰｽを削除"},
        {1216, "大文字", ".toupper() ", "小文字を大文字に変換"},
        {1217, "小文字", ".tolower() ", "大文字を小文字に変換"},
        {1212, "全角", ".tomb() ", "半角を全角に変換"},
        {1213, "半角", ".toasc() ", "全角を半角に変換"},
        {1200, "文字数", ".len() ", "文字数を取得"},
        {1204, "置換", ".replace('old', 'new') ", "対象文字列を置換"},
        {1061, "検索", ".Find( [Tag1]) ",
         "指定した文字列の開始位置を取得\n　-1：該当なし　1:1文字目"},
        {1203, "日付", ".date('yy/mm/dd') ", "数字を年月日表記で表示"},
        {1218, "日付加算", ".AddDate('d',10) //y:年 m:月 d:日　10:加算", ""},
        {1060, "数値書式", ".Using( '##,###.##') ", "数値の書式変換"},
        {1062, "参照変換", ".refer(1,1,2) 参照CsvﾌｧｲﾙNo, 比較列, データ参照列",
         "比較列データと一致する参照列データを取得"},
        {1063, "分割", ".element( '-',1)", "区切り文字で分割した文字列を取得"},
        {1298, "文字繰返し", "repeatString('\\n',5) ", "指定文字を繰返し表示"},
        {1065, "数値化", "val(XXX) ", "文字データを数値に変換"},
        {1066, "文字化", "vtoa(YYY) ", "数値データを文字に変換"},
        {1134, "文字色", "TextColor(ff0000) ", "文字色を変更"},
        {1135, "塗潰し色", "PastColor(ff0000) ", "塗りつぶし色を変更"},
        {1136, "線の色", "LineColor(ff0000) ", "線色を変更"},
        {1299, "表示位置", "DrawHPos(1) ", "表示水平位置を変更\n 0:左寄 1:中央配置 2:右寄"},
        {1192, "ﾌｫﾝﾄNo", "FontNo( 1 ) ", "フォントを変更"},
        {1193, "ﾌｫﾝﾄｽﾀｲﾙ", "", "フォントスタイルを変更"},
        {1197, "線種", "", "線種を変更"},
        {1198, "線太さ", "LineWidth(1) ", "線太さを変更"},
        {1142, "線描画", "DrawItem('@Line:5,10,1500,10,0,1,ff0000') ", "テーブル上に線を描画"},
        {1139, "四角描画", "DrawItem('@Rect:5,10,150,50,0,1,ff0000,ff') ",
         "テーブル上に四角を描画"},
        {1141, "円描画", "DrawItem('@Ellipse:5,10,150,50,0,1,ff0000,ff') ",
         "テーブル上に円を描画"},
        {1143, "ｲﾒｰｼﾞ描画", "DrawItem('@Image:tavirn.bmp') ", "テーブル上に画像を描画"},
        {1064, "取消し線", "StrikeOut(2) 2は取り消し線の太さ", "取消し線を表示"},
        {1206, "端数処理", "round([this],2,5)   2:少数以下有効桁数 / 1:切捨 5:四捨五入 9:切上",
         "端数処理"},
        {1214, "最大値", "", "最大値を取得"}, {1215, "最小値", "", "最小値を取得"},
        {1207, "絶対値", "abs([this]) ", "絶対値に変換"},
        {1208, "log", "log10([this]) ", "対数を取得"},
        {1209, "sin", "sin([this]) ", "角度のサイン値を取得"},
        {1211, "cos", "cos([this]) ", "角度のコサイン値を取得"},
        {1210, "tan", "tan([this]) ", "角度のタンジェント値を取得"},
        {1194, "縦線消去", "eraseVertLine(1) ", "縦罫線を非表示"},
        {1195, "ｶﾗﾑ結合", "ColmJoin(2) ", "列を結合"},
        {1196, "改頁", "SetBreak() ", "改ページの設定"},
        {1219, "合計計算", "SUM(3,6) //カラム3列から6列まで合計する", "指定範囲の列合計を計算で取得"},
    };
    // The list of colour names is added once here for the text, fill and line colour entries, 1134
    // to 1136.
    for (Button &button : b) {
        if (button.id >= 1134 && button.id <= 1136)
            button.tip += kColourTip;
    }
    return b;
}

// Enabling by context kind: one cell per column 0-8, 10 and "other" (9 and
// above 10). Y enabled, - disabled, 0 / 1 only with that sub-value, a with
// sub-value 0 or 1, b with 1 or 2.
struct EnableRow {
    // The ids that share this rule; an id should stand in one row, since Enabled() stops at the
    // first row that has it.
    std::vector<int> ids;
    // Must be eleven characters long, one for each result of columnOf() from 0 to 10, because it
    // is indexed without a check.
    const char *cells;
};

// Both ends are included, so 1117 to 1133 gives 17 ids; a first above last gives an empty list.
std::vector<int> idRange(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

const std::vector<EnableRow> &enableRows()
{
    static const std::vector<EnableRow> rows = [] {
        std::vector<int> operators = {1114, 1115, 1140, 1144};
        for (int id : idRange(1117, 1133))
            operators.push_back(id);
        // To read a row, take 1062 with "-Y1----1b--": kind 1 always allows it, kinds 2 and 7 need
        // sub-value 1, kind 8 needs 1 or 2, and the other kinds refuse it. A row of dashes, as for
        // 1216 and 1217, disables its buttons in every context.
        return std::vector<EnableRow>{
            {operators, "YYYYYYYYYY-"},
            {{1199, 1201, 1202, 1205}, "YYYYYYYYY--"},
            {{1203, 1204, 1218}, "-YYY---YY--"},
            {{1461, 1462}, "000000000--"},
            {{1457, 1458, 1459}, "--------Y--"},
            {{1216, 1217}, "-----------"},
            {{1062}, "-Y1----1b--"},
            {{1064}, "-Y---------"},
            {{1134}, "Y01----11--"},
            {{1135}, "Y01---Y----"},
            {{1136}, "Y0----Y----"},
            {{1137}, "Y0Y-YYYY-Y-"},
            {{1138}, "-YY-YYY--Y-"},
            {{1139, 1141, 1142, 1143}, "--1----1---"},
            {{1192, 1193}, "Y01----1---"},
            {{1194, 1196}, "--0--------"},
            {{1195}, "--0----1---"},
            {{1197, 1198}, "Y01---Y1---"},
            {{1219}, "--Y--------"},
            {{1298}, "-YY----Y---"},
            {{1299}, "Y0a---Y1---"},
        };
    }();
    return rows;
}

// A dash has no case of its own: it and any unknown character end in the default and disable the
// button.
bool cellAllows(char cell, int sub)
{
    switch (cell) {
    case 'Y': return true;
    case '0': return sub == 0;
    case '1': return sub == 1;
    case 'a': return sub == 0 || sub == 1;
    case 'b': return sub == 1 || sub == 2;
    default: return false;
    }
}

// Kind 10 takes cell 9, while 9, negative kinds and those above 10 share cell 10. That cell is a
// dash in every row, so the ids in the table are disabled there.
int columnOf(int kind)
{
    if (kind >= 0 && kind <= 8)
        return kind;
    return kind == 10 ? 9 : 10;
}

// Bare names without a bracket: TagText() relies on this to tell them from column tags such as
// [1].
const QStringList kTableFunctions = {QStringLiteral("sum"), QStringLiteral("ave"),
                                     QStringLiteral("cnt"), QStringLiteral("max"),
                                     QStringLiteral("min")};

} // namespace

// Copies what the panel needs out of the form, so later edits to the form stay unseen until
// SetTarget() runs again. Objects that are neither text, grid nor table are passed over.
MacroPanelForm MacroPanelFormOf(const CShowCtrl &engine)
{
    MacroPanelForm form;
    const FormDocument &doc = engine.m_doc;
    form.layoutMode = doc.layout.m_nSheetType;
    for (const CDrawObj *object : engine.FormObjects().pointers()) {
        if (auto *text = dynamic_cast<const CStrPrntObj *>(object))
            form.textTags << text->m_data.m_strTag;
        else if (auto *grid = dynamic_cast<const CGridObj *>(object))
            form.grids.push_back({grid->d.Tag, grid->ColumnCount()});
        else if (auto *table = dynamic_cast<const CTblPrtObj *>(object)) {
            // One set of column counts is kept, so with several tables the last one in the object
            // list decides both numbers.
            form.hasTable = true;
            form.tableColumns = table->s.colmCnt;
            form.tableSummaryColumns = table->s.BottomColmCnt;
        }
    }
    for (const CDataObj *data : doc.m_dataObjects.pointers())
        form.dataTags << data->m_data.m_strText;
    return form;
}

// Built on the first call and constant afterwards, so the pointers that FindButton() returns into
// it stay valid. The first call must come after this file's constants are initialised, since the
// colour tip is one of them.
const std::vector<Button> &MacroPanelLogic::Buttons()
{
    static const std::vector<Button> buttons = makeButtons();
    return buttons;
}

const Button *MacroPanelLogic::FindButton(int id)
{
    for (const Button &button : Buttons()) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}

// The category of the last TagsOf() call is not reset here; it stays until a category is chosen
// again.
void MacroPanelLogic::SetTarget(const MacroPanelForm &form, int context)
{
    m_form = form;
    m_context = context;
}

bool MacroPanelLogic::Enabled(int id) const
{
    const int k = kind();
    const int sub = subValue();
    const bool ladder = m_form.layoutMode == 2;
    // This id and the next depend on the layout mode as well, which the table cannot express, so
    // they are settled before it is searched. This one needs mode 2 with kind 0, or with kind 1
    // and sub-value 0.
    if (id == kLadderBreak)
        return ladder && (k == 0 || (k == 1 && sub == 0));
    // Allowed in layout modes 1 and 2, for kinds 0, 1, 4, 5 and 6 with any sub-value.
    if (id == kBreakStatus)
        return (m_form.layoutMode == 1 || ladder)
               && (k == 0 || k == 1 || k == 4 || k == 5 || k == 6);
    for (const EnableRow &row : enableRows()) {
        for (int rowId : row.ids) {
            if (rowId == id)
                return cellAllows(row.cells[columnOf(k)], sub);
        }
    }
    // An id without a row is enabled in every context, such as 1060 or 1200. A new button that
    // must be restricted therefore needs a row.
    return true;
}

QString MacroPanelLogic::TextOf(int id) const
{
    // The sample arguments follow the context: kind 2 gets column references such as [1], the
    // others get names such as [Text1].
    if (id == kMax || id == kMin) {
        const QString name = id == kMax ? QStringLiteral("maxdata") : QStringLiteral("mindata");
        return kind() == 2 ? name + QStringLiteral("([1] [2] [3]) ")
                           : name + QStringLiteral("([Text1] [Text2] [Text3]) ");
    }
    const Button *button = FindButton(id);
    // An unknown id gives an empty text, which insert() ignores.
    return button ? button->text : QString();
}

// Press() inserts these pieces one after another in this order, so the break at the head of a
// piece is what starts its line.
QStringList MacroPanelLogic::DefineTexts()
{
    const QString breakText = QStringLiteral("\n");
    return {QStringLiteral("#define"),
            breakText + QStringLiteral(" 例) val <v1> = [Tag1]*[Tag2]*10         //数値　変数名は<>を含む"),
            breakText + QStringLiteral(" 例) str <s1> = [TagA] + [TagB] + 'ABC'   //文字列"),
            breakText + QStringLiteral(" 例) strArry <sa> = [TagA] , [TagB], 'ABC' //文字配列列"),
            breakText
                + QStringLiteral(" 例) str <s2> = if [TagA] = 'ABC' then set([TagA]+'様') else "
                                 "set('XYZ')  //条件式で代入"),
            breakText + QStringLiteral("#end"),
            breakText + QStringLiteral(" 例) if <V1> = 0 then return <s1> else return [TagC]"),
            breakText};
}

// Turns the layout mode into the extra choice CMacroMeiNo enables: 0 gives 1, the table-break
// numbering, 2 gives 2, the numbering by group, and any other mode gives 0, neither.
int MacroPanelLogic::DetailNumberMode(int contextCode)
{
    return contextCode == 0 ? 1 : contextCode == 2 ? 2 : 0;
}

// The cases follow the order of the radio buttons in CMacroMeiNo; any other choice gives an empty
// text, which is not inserted.
QString MacroPanelLogic::DetailNumberText(int choice)
{
    switch (choice) {
    case 0: return QStringLiteral("[@№] ");
    case 1: return QStringLiteral("[@P№] ");
    case 2: return QStringLiteral("[@G№(1)] ");
    case 3: return QStringLiteral("[@R№] ");
    default: return QString();
    }
}

QString MacroPanelLogic::LineStyleText(int style)
{
    static const char *const names[] = {"solid", "dot", "dash", "double"};
    // Keeps the index within the four names. The empty text tells Press() that there is no style
    // to insert.
    if (style < 0 || style > 3)
        return QString();
    return QStringLiteral("LineStyle('%1') ").arg(QLatin1String(names[style]));
}

// Adds bold as 1, italic as 2, underline as 4 and strike-out as 8: bold with underline gives
// FontStyle(5), and no style at all gives FontStyle(0).
QString MacroPanelLogic::FontStyleText(bool bold, bool italic, bool underline, bool strikeOut)
{
    const int bits = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strikeOut ? 8 : 0);
    return QStringLiteral("FontStyle(%1) ").arg(bits);
}

QStringList MacroPanelLogic::Categories() const
{
    int text = m_form.textTags.size();
    int data = m_form.dataTags.isEmpty() ? 0 : 1;
    // Kinds 2 and 3 are offered no grids, even when the form has some.
    int grids = kind() == 2 || kind() == 3 ? 0 : int(m_form.grids.size());
    const int tables = m_form.hasTable ? 1 : 0;
    // Context 20 clears everything but the table.
    if (m_context == 20) {
        text = 0;
        data = 0;
        grids = 0;
    }
    if (m_context == 70 || m_context == 71)
        data = 0;
    QStringList categories;
    if (text > 0)
        categories << QStringLiteral("Text");
    // A sub-value other than 0 ends the list here, so such a context offers the text category at
    // most.
    if (subValue() != 0)
        return categories;
    if (data > 0)
        categories << QStringLiteral("Data");
    if (grids > 0)
        categories << QStringLiteral("Grid");
    if (tables > 0)
        categories << QStringLiteral("Table");
    return categories;
}

// Also records the category, which TagText() needs later to write the tag, so this must run before
// a tag of the list is inserted. The tags come back in display form, partly with their brackets.
QStringList MacroPanelLogic::TagsOf(const QString &category)
{
    QStringList tags;
    if (category == QLatin1String("Text")) {
        m_category = 0;
        tags = m_form.textTags;
    } else if (category == QLatin1String("Data")) {
        m_category = 1;
        tags = m_form.dataTags;
    } else if (category == QLatin1String("Grid")) {
        m_category = 2;
        for (const MacroPanelForm::Grid &grid : m_form.grids) {
            // Kind 7 lists plain column numbers, so a grid of three columns gives [1], [2] and
            // [3]. Elsewhere a grid contributes one entry, its tag with .sum added. Several grids
            // follow one another in the same list.
            if (kind() == 7) {
                for (int i = 1; i <= grid.columns; ++i)
                    tags << QStringLiteral("[%1]").arg(i);
            } else {
                tags << grid.tag + QStringLiteral(".sum");
            }
        }
    } else if (category == QLatin1String("Table")) {
        m_category = 3;
        // Kind 2 counts the table's columns and kind 3 its summary columns; for the rest there are
        // no column tags. Kind 3 with two summary columns therefore lists [1], [2] and then the
        // five functions.
        const int columns = kind() == 2 ? m_form.tableColumns
                            : kind() == 3 ? m_form.tableSummaryColumns : 0;
        for (int i = 1; i <= columns; ++i)
            tags << QStringLiteral("[%1]").arg(i);
        if (kind() != 2)
            tags << kTableFunctions;
    } else {
        // An unknown category gives an empty list, and TagText() would treat this value like a
        // text tag.
        m_category = -1;
    }
    return tags;
}

// Writes a listed tag as macro text by the category recorded in TagsOf(). A text tag Tag1 becomes
// [Tag1], a grid entry G.sum becomes [G.sum(1)] and the table function sum becomes [Table.sum(1)].
QString MacroPanelLogic::TagText(const QString &tag) const
{
    if (m_category <= 1)
        return QStringLiteral("[%1]").arg(tag);
    // Column tags such as [2] already have their brackets and go in unchanged; a second pair would
    // break the reference.
    if (tag.startsWith(u'['))
        return tag;
    return m_category == 2 ? QStringLiteral("[%1(1)]").arg(tag)
                           : QStringLiteral("[Table.%1(1)]").arg(tag);
}

// ---------------------------------------------------------------- dialogs

CMacroMeiNo::CMacroMeiNo(int mode, QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    const QStringList names = {QStringLiteral("明細番号　通常"), QStringLiteral("ページ毎の明細番号"),
                               QStringLiteral("グループ毎の明細番号"),
                               QStringLiteral("テーブル改ページ明細番号")};
    // The position of a radio button is the choice number that DetailNumberText() expects, so both
    // must keep the same order.
    for (int i = 0; i < names.size(); ++i) {
        auto *radio = new QRadioButton(names[i], this);
        // Checked before the signal is connected, so m_choice keeps its initial value until the
        // user picks another entry.
        radio->setChecked(i == 0);
        // The last two choices belong to ladder groups and table breaks.
        radio->setEnabled(i < 2 || (i == 2 && mode == 2) || (i == 3 && mode == 1));
        // The signal also comes from the button that is switched off, so only the one switched on
        // may store its number.
        connect(radio, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_choice = i;
        });
        layout->addWidget(radio);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// One dialog with two layouts. In line style mode the answer is left in lineStyle; otherwise it is
// left in the four font flags. The caller reads these members after exec().
CMacroSub::CMacroSub(Mode mode, bool doubleLine, QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    if (mode == kLineStyle) {
        const QStringList names = {QStringLiteral("実線"), QStringLiteral("点線"),
                                   QStringLiteral("破線"), QStringLiteral("二重線")};
        for (int i = 0; i < names.size(); ++i) {
            // The double line is the last entry, so leaving the loop drops it without shifting the
            // numbers of the other styles.
            if (i == 3 && !doubleLine)
                break;
            auto *radio = new QRadioButton(names[i], this);
            // Choosing a style closes the dialog at once.
            connect(radio, &QRadioButton::clicked, this, [this, i] {
                lineStyle = i;
                accept();
            });
            layout->addWidget(radio);
        }
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        return;
    }
    // Each caption is paired with the member that receives its state, so the OK handler can copy
    // all four in one loop.
    const std::pair<QString, bool *> boxes[] = {{QStringLiteral("ｱﾝﾀﾞｰﾗｲﾝ"), &underline},
                                                {QStringLiteral("太字"), &bold},
                                                {QStringLiteral("ｲﾀﾘｯｸ"), &italic},
                                                {QStringLiteral("取消線"), &strikeOut}};
    std::vector<std::pair<QCheckBox *, bool *>> checks;
    for (const auto &[name, flag] : boxes) {
        auto *box = new QCheckBox(name, this);
        layout->addWidget(box);
        checks.emplace_back(box, flag);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    // The list is captured by value because the local one ends with the constructor; the pointers
    // in it lead to members and child widgets of this dialog. The flags are written on OK alone,
    // so Cancel leaves them as they began.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, checks] {
        for (const auto &[box, flag] : checks)
            *flag = box->isChecked();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// ---------------------------------------------------------------- panel

CMacroSelectDlg::CMacroSelectDlg(QWidget *owner, Insert insert)
    : QDialog(owner, Qt::Tool), m_insert(std::move(insert))
{
    setWindowTitle(QStringLiteral("マクロ選択"));
    auto *layout = new QHBoxLayout(this);
    auto *buttonGrid = new QGridLayout;
    int index = 0;
    for (const MacroPanelLogic::Button &button : MacroPanelLogic::Buttons()) {
        auto *push = new QPushButton(button.caption, this);
        push->setToolTip(button.tip);
        // Push buttons in a dialog react to Enter by default; switching this off keeps the key
        // from inserting a macro by accident.
        push->setAutoDefault(false);
        const int id = button.id;
        connect(push, &QPushButton::clicked, this, [this, id] { Press(id); });
        m_buttons.emplace_back(id, push);
        // Eight buttons to a row: index 7 ends row 0 and index 8 starts row 1 at column 0.
        buttonGrid->addWidget(push, index / 8, index % 8);
        ++index;
    }
    layout->addLayout(buttonGrid);
    auto *tagColumn = new QVBoxLayout;
    auto *tagBox = new QGroupBox(QStringLiteral("　マクロ挿入可能タグ"), this);
    auto *tagLayout = new QVBoxLayout(tagBox);
    m_categories = new QListWidget(tagBox);
    m_tags = new QListWidget(tagBox);
    auto *insertTagButton = new QPushButton(QStringLiteral("マクロに挿入"), tagBox);
    insertTagButton->setEnabled(false);
    // Listed with the others so that ButtonOf() finds it, although RefreshPanel() passes over it.
    m_buttons.emplace_back(MacroPanelLogic::kInsertTag, insertTagButton);
    tagLayout->addWidget(m_categories);
    tagLayout->addWidget(m_tags);
    tagLayout->addWidget(insertTagButton);
    tagColumn->addWidget(tagBox);
    layout->addLayout(tagColumn);

    // Choosing a category refills the tag list and sets the category in the logic in one step. The
    // insert button goes off again because no tag of the new list is chosen yet.
    connect(m_categories, &QListWidget::itemClicked, this, [this, insertTagButton](auto *item) {
        m_tags->clear();
        m_tags->addItems(m_logic.TagsOf(item->text()));
        insertTagButton->setEnabled(false);
    });
    connect(m_tags, &QListWidget::itemClicked, this,
            [insertTagButton] { insertTagButton->setEnabled(true); });
    connect(insertTagButton, &QPushButton::clicked, this, [this] { insertTag(); });
    // A double click inserts the tag without the button.
    connect(m_tags, &QListWidget::itemDoubleClicked, this, [this] { insertTag(); });
}

// Without an engine the logic gets an empty form. The pointer is kept for Press(), so the engine
// must outlive its use here or be replaced by another call. The widgets do not change until
// RefreshPanel() runs.
void CMacroSelectDlg::SetTarget(CShowCtrl *engine, int context)
{
    m_engine = engine;
    m_logic.SetTarget(engine ? MacroPanelFormOf(*engine) : MacroPanelForm{}, context);
}

void CMacroSelectDlg::RefreshPanel()
{
    m_categories->clear();
    m_categories->addItems(m_logic.Categories());
    for (const auto &[id, button] : m_buttons) {
        // The insert button follows the clicks in the tag list and not the context, so it is left
        // out here.
        if (id != MacroPanelLogic::kInsertTag)
            button->setEnabled(m_logic.Enabled(id));
    }
}

// Gives null for an id that has no button, so a caller must test the result.
QPushButton *CMacroSelectDlg::ButtonOf(int id) const
{
    for (const auto &[buttonId, button] : m_buttons) {
        if (buttonId == id)
            return button;
    }
    return nullptr;
}

// Sends a button's id to its action. Ids that need a dialog or several pieces have their own case;
// the rest insert one text from TextOf().
void CMacroSelectDlg::Press(int id)
{
    switch (id) {
    case MacroPanelLogic::kDefine:
        for (const QString &text : MacroPanelLogic::DefineTexts())
            insert(text);
        return;
    case MacroPanelLogic::kDetailNumber: {
        // Read from the engine at the time of the click and not from the snapshot. Without an
        // engine it counts as 0, which DetailNumberMode() turns into mode 1.
        const int layout = m_engine ? m_engine->m_doc.layout.m_nSheetType : 0;
        CMacroMeiNo dialog(MacroPanelLogic::DetailNumberMode(layout), this);
        if (dialog.exec() == QDialog::Accepted)
            insert(MacroPanelLogic::DetailNumberText(dialog.choice()));
        return;
    }
    case MacroPanelLogic::kLineStyle: {
        CMacroSub dialog(CMacroSub::kLineStyle, m_logic.OffersDoubleLine(), this);
        dialog.exec();
        // The result is read from lineStyle and not from exec(); a value that names no style gives
        // an empty text and nothing is inserted.
        const QString text = MacroPanelLogic::LineStyleText(dialog.lineStyle);
        if (!text.isEmpty())
            insert(text);
        return;
    }
    case MacroPanelLogic::kFontStyle: {
        CMacroSub dialog(CMacroSub::kFontStyle, false, this);
        dialog.exec();
        // Cancel inserts the style with no bits.
        insert(MacroPanelLogic::FontStyleText(dialog.bold, dialog.italic, dialog.underline,
                                              dialog.strikeOut));
        return;
    }
    case MacroPanelLogic::kInsertTag:
        insertTag();
        return;
    default:
        insert(m_logic.TextOf(id));
        return;
    }
}

// The single way out of the panel for text. An empty text returns first, so it cannot wipe the
// clipboard.
void CMacroSelectDlg::insert(const QString &text)
{
    if (text.isEmpty())
        return;
    // Every insertion replaces the clipboard's content, as pasting it does.
    QApplication::clipboard()->setText(text);
    // The callback is optional; without one the text can still be pasted from the clipboard.
    if (m_insert)
        m_insert(text);
}

// Serves both the button and the double click. With no current tag it does nothing. The category
// used by TagText() fits the list, because the TagsOf() call that filled the list also set it.
void CMacroSelectDlg::insertTag()
{
    const QListWidgetItem *item = m_tags->currentItem();
    if (!item || m_tags->count() == 0)
        return;
    insert(m_logic.TagText(item->text()));
}
