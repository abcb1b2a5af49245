/*
 * Turns each row of a constant table into an HTML page that loads a control script and then calls
 * the control with absolute paths. WriteSamplePages walks the table, WriteSamplePage names and
 * writes one file, and SamplePageBytes assembles the text and encodes it once at the end. Paths
 * can hold characters the page encoding lacks, so every path passes through scriptCall and
 * JsStringBody before it enters the script. Because the folder is written into the pages, they
 * must be generated again if the folder moves.
 */
#include "tools/pelvane/samplepages.h"

#include "engine/base/sinks/atomicfilesink.h"
#include "platform/codepage.h"

#include <array>

namespace pelvane {

namespace {

using platform::TextCode;

// clang-format off
const std::array<SamplePage, 25> kPages{{
    {"納品伝票", "納品伝票", "S_写し納品", "S_写し納品", nullptr, 0, false, true, false},
    {"払込伝票付納品書", "払込伝票付納品書", "S_払込伝票付納品書", "S_払込伝票付納品書",
     nullptr, 0, false, true, false},
    {"見積書_リスト形式データ", "見積書リスト", "T_見積", "T_見積", nullptr, 0, false, true,
     false},
    {"請求書", "請求書", "T_請求書_複数請求先", "T_請求書_複数請求先", nullptr, 0, false, true,
     false},
    {"区別集計表", "区別集計表", "T_区別集計表", "T_区別集計表", nullptr, 0, false, false, false},
    {"請求明細書", "請求明細表", "T_請求明細書", "T_請求明細書", nullptr, 0, false, false, false},
    {"都道府県郵便企業件数", "都道府県別郵便番号件数", "T_都道府県郵便企業件数",
     "T_都道府県郵便企業件数", nullptr, 0, false, false, false},
    {"グラフ", "グラフ", "グラフ", "グラフ", nullptr, 0, false, false, false},
    {"ガントチャート", "ガントチャート", "T_ガントチャート", "T_ガントチャート", nullptr, 0,
     false, false, false},
    {"グループ帳票", "グループ帳票", "L_見積書グループ", "L_見積書グループ", nullptr, 0, false,
     false, false},
    {"スイッチフォーム", "スイッチフォーム", "SW_スイッチフォーム", "SW_スイッチフォーム",
     nullptr, 0, false, false, false},
    {"スイッチフォーム（混合）", "スイッチフォーム混合", "SW_スイッチフォーム混合",
     "SW_スイッチフォーム混合", nullptr, 0, false, false, false},
    {"地域別月別データ", "X_地域別月別データ", "X_地域別月別データ", "X_地域別月別データ",
     nullptr, 0, false, false, false},
    {"エクセル出力（集計表タイプ）", "Ex_T_区別集計表", "Ex_T_区別集計表", "Ex_T_区別集計表",
     nullptr, 0, false, false, false},
    {"エクセル出力（単票タイプ）", "Ex_S_製造仕様書", "Ex_S_製造仕様書", "Ex_S_製造仕様書",
     nullptr, 0, false, false, false},
    {"マルチページフォーム", "マルチページフォーム", "MP_マルチページフォーム",
     "MP_マルチページフォーム", nullptr, 0, false, false, false},
    {"見積書CTRL", "見積書ctrl", "T_見積", "T_見積ctrl", nullptr, 0, false, true, false},
    {"見積書ラダー", "見積書ラダー", "L_見積書ラダー", "L_見積書ラダー", nullptr, 1, false,
     false, false},
    {"入荷実績リスト", "入荷実績リスト", "L_入荷実績リスト", "L_入荷実績リスト", nullptr, -1,
     false, false, false},
    {"成績一覧表", "成績一覧表", "T_成績一覧表", "T_成績一覧表", nullptr, 0, false, false, false},
    {"納品書", "納品書", "S_納品書", "S_納品書", nullptr, 0, true, false, false},
    {"健康診断結果", "健康診断結果", "S_健康診断結果", "S_健康診断結果", nullptr, 0, false,
     false, false},
    {"クロス集計", "X_クロス集計2つ", "X_クロス集計2つ", "X_クロス集計2つ", "X_クロス集計2つ_2",
     0, false, false, false},
    {"直接印刷", "直接印刷", "S_納品書", "S_納品書", nullptr, 2, false, false, true},
    {"シールスキップ", "住所シール", "S_住所ラベル12面", "S_住所ラベル12面", nullptr, 0, false,
     false, false},
}};
// clang-format on

QString unicodeEscape(char16_t unit)
{
    return QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
}

// True when the page's Shift-JIS carries `unit` and gives it back unchanged:
// a sign such as U+00A5 that the code page folds into another character
// would make the script see a different path.
bool survivesShiftJis(QChar unit)
{
    // Takes a single UTF-16 unit, so half of a surrogate pair means nothing here; JsStringBody
    // sorts those out first. A successful encoding is not enough, because a substituted character
    // can also encode without error; only the comparison after decoding shows it.
    bool ok = false;
    const QByteArray bytes = platform::encodeText(QString(unit), TextCode::ShiftJis, &ok);
    if (!ok)
        return false;
    bool decoded = false;
    return platform::decodeText(bytes, TextCode::ShiftJis, true, &decoded) == QString(unit)
           && decoded;
}

// The folder and a name joined with "/", without doubling the root's slash.
QString joined(const QString &folder, const QString &rest)
{
    // "/" gives "/qvf/a.qvf" and "/home/u" gives "/home/u/qvf/a.qvf". The folder is concatenated,
    // not used as an arg() pattern, so a percent sign in its name stays as it is.
    return folder.endsWith(u'/') ? folder + rest : folder + u'/' + rest;
}

QString scriptCall(const char *method, const QString &argument)
{
    // Both values go into one arg() call, which replaces in a single pass. With chained calls, a
    // folder name containing "%2" could be taken for a placeholder.
    return QStringLiteral("\tdocument.TavrinX.%1(\"%2\");\n")
        .arg(QLatin1String(method), JsStringBody(argument));
}

} // namespace

std::span<const SamplePage> SamplePages()
{
    // The view points at a constant array with static storage, so it and the strings in its rows
    // stay valid for the whole run.
    return kPages;
}

QString JsStringBody(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // Tested on characters before encoding, so a kanji whose second Shift-JIS byte equals a
        // backslash, such as 表 (95 5C), is not doubled; the browser decodes the page before it
        // reads the script.
        if (u == u'\\' || u == u'"') {
            out += u'\\';
            out += c;
        } else if (u == u'<' && i + 1 < text.size() && text.at(i + 1) == u'/') {
            // "</script" would end the element however it is quoted.
            out += QStringLiteral("<\\/");
            // The slash was already written together with its "<"; without this step it would
            // appear twice.
            ++i;
        } else if (u == u'<' && i + 1 < text.size() && text.at(i + 1) == u'!') {
            // "<!--" inside a script changes how the parser finds its end.
            out += unicodeEscape(u);
        } else if (u < 0x20 || u == 0x7F) {
            // A raw line feed would end the string literal in the middle and break the script.
            out += unicodeEscape(u);
        } else if (u < 0x80) {
            // The remaining ASCII needs no Shift-JIS round trip, so ordinary paths skip that cost.
            out += c;
        } else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029 || c.isSurrogate()
                   || !survivesShiftJis(c)) {
            // The order of the condition matters: surrogates are caught before survivesShiftJis,
            // which expects a whole character.
            out += unicodeEscape(u);
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray SamplePageBytes(const SamplePage &row, const QString &folder)
{
    const QString form = QString::fromUtf8(row.form);
    QString text;
    text += QStringLiteral("<html>\n<head>\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                           "charset=Shift_JIS\" />\n");
    // The title is the only table text that enters the page unescaped. A new row's title must
    // therefore be valid as HTML text and contain only characters that Shift-JIS has, or the
    // encoding at the end fails.
    text += QStringLiteral("<title>%1</title>\n").arg(QString::fromUtf8(row.title));
    if (row.resize) {
        text += QStringLiteral("<script type=\"text/javascript\">\n<!--\n"
                               "if( document.all || document.layer ) resizeTo( 800, 600 )\n"
                               "//-->\n</Script>\n");
    }
    text += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"TavrinX.css\">\n"
                           "</head>\n"
                           "<body bottomMargin=0 leftMargin=0 topMargin=0 rightMargin=0>\n");
    // direct takes precedence over codeBase if a row sets both. The markup itself never creates
    // document.TavrinX, so the chosen script has to come before the inline calls that use it.
    const char *script = row.direct     ? "TavrinX8tyokusetu.js"
                         : row.codeBase ? "TavrinX8_CodeBase.js"
                                        : "TavrinX8.js";
    text += QStringLiteral("<script src=\"%1\"></script>\n").arg(QLatin1String(script));
    text += QStringLiteral("<br />\n<script type=\"text/javascript\">\n");
    // The calls are written in the order the browser will make them: the form, for direct rows the
    // shutdown command, the data, and PrintReport last.
    text += scriptCall("open", joined(folder, QStringLiteral("qvf/%1.qvf").arg(form)));
    if (row.direct) {
        text += QStringLiteral(
            "\tdocument.TavrinX.setCommand(\"process\",\"ShutDown\",\"\",\"\",\"\");\n");
    }
    // Table names are UTF-8 without folder or extension: "T_見積ctrl" becomes
    // <folder>/Data/T_見積ctrl.csv.
    const auto dataPath = [&folder](const char *name) {
        return joined(folder, QStringLiteral("Data/%1.csv").arg(QString::fromUtf8(name)));
    };
    text += scriptCall("setData", dataPath(row.data));
    // A null data2 means the page gets no setData2 call at all, rather than one with an empty
    // path.
    if (row.data2)
        text += scriptCall("setData2", dataPath(row.data2));
    // The row's number is written as it stands, sign included: -1 gives "PrintReport( -1 );".
    text += QStringLiteral("\tdocument.TavrinX.PrintReport( %1 );\n").arg(row.print);
    text += QStringLiteral("</script>\n");
    if (row.direct) {
        text += QStringLiteral("<p align=\"center\"><img src=\"printing.png\" width=\"232\" "
                               "height=\"96\" border=\"0\"></p>\n");
    }
    text += QStringLiteral("</body>\n</html>\n");
    // Everything outside the table went through JsStringBody, so this holds.
    bool ok = false;
    // Encoding happens once over the finished text, so the bytes match the charset declared in the
    // head.
    QByteArray bytes = platform::encodeText(text, TextCode::ShiftJis, &ok);
    Q_ASSERT(ok);
    return bytes;
}

bool WriteSamplePage(const SamplePage &row, const QString &folder, QString *error)
{
    const QString path = joined(folder, QString::fromUtf8(row.page) + QStringLiteral(".html"));
    output::AtomicFileSink sink(path);
    sink.write(SamplePageBytes(row, folder));
    // The result of finish() alone decides success, so it must be called after the last write and
    // before errorText() is read.
    if (sink.finish())
        return true;
    // error may be null when the caller wants only the result; on success it is left untouched.
    if (error)
        *error = sink.errorText();
    return false;
}

QStringList WriteSamplePages(const QString &folder)
{
    // Reasons are collected in table order, and an empty list means every page was written;
    // pelvane's main derives its exit status from that.
    QStringList failures;
    for (const SamplePage &row : SamplePages()) {
        QString error;
        if (!WriteSamplePage(row, folder, &error))
            failures << error;
    }
    return failures;
}

} // namespace pelvane
