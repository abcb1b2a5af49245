// Macro texts come from form files that may come from anywhere: whatever the
// text, an evaluation ends with a result or a message, never with a crash, a
// hang or another exception.

#include "engine/macro/macrointerp.h"
#include "fakehost.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Pieces of the language, and pieces that break it, glued at random.
const QStringView kPieces[] = {
    u"if ", u"then ", u"else ", u"else if ", u"return ", u"set(", u"switch ", u"case ",
    u"default:", u"using(", u"#define ", u"#end ", u"val ", u"str ", u"valArry ", u"strArry ",
    u"<a>", u"<a>(", u"<", u">", u"[", u"]", u"[x]", u"[1]", u"[this]", u"[d]", u".", u".left(",
    u".mid(", u".right(", u".date(", u".AddDate(", u".replace(", u".pluralReplace(", u".trim()",
    u".len()", u".tomb()", u".toasc()", u".Using(", u".reading()", u".Find(", u".refer(",
    u".element(", u".befor", u".after", u"round(", u"abs(", u"mindata(", u"val(", u"vtoa(",
    u"repeatString(", u"SUM(", u"TextColor(", u"FontNo(", u"DrawItem(", u"LineStyle(",
    u"StrikeOut(", u"(", u")", u"'", u"\\'", u",", u" ", u"  ", u"+", u"-", u"*", u"/", u"%",
    u"=", u"!", u"&", u"|", u"$", u"#", u"0", u"1", u"2", u"-1", u"999999999999", u"1.5",
    u"'a'", u"'m'", u"'d'", u"ｱ", u"あ", u"%d", u"%s", u"\r\n", u"\r", u":", u"//", QStringView(u"\0", 1),
};

TEST(MacroRandomTexts, EndWithAResultOrAMessage)
{
    FakeHost host;
    host.items.insert(QStringLiteral("x"), QStringLiteral("12"));
    host.items.insert(QStringLiteral("d"), QStringLiteral("2024/02/29"));
    host.subCsv.resize(1);
    host.subCsv[0].push_back({QStringLiteral("1"), QStringLiteral("a")});
    const QString row[] = {QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("2024/1/1")};
    const quint16 flags[] = {0, 0x100, 0x80};

    std::mt19937 random(20240131);
    std::uniform_int_distribution<int> piece(0, int(std::size(kPieces)) - 1);
    std::uniform_int_distribution<int> length(1, 24);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += kPieces[piece(random)];
        CMacroInterp context = i % 2
            ? CMacroInterp::InitForObject(QStringLiteral("x"), 2)
            : CMacroInterp::InitForTable(i % 4 ? 9 : 8, QStringLiteral("Table"), 3, row, 3, row,
                                         3, row, flags, 0, 1);
        try {
            context.Evaluate(text, 1, &host);
            context.Evaluate(text, 2, &host);  // again on the same context
        } catch (const MacroError &error) {
            ASSERT_FALSE(error.message().isEmpty()) << text.toStdString();
        }
    }
}

} // namespace
