#include "designer/props/formatlists.h"

namespace {

// The backslash of the first and last entries shows as the yen sign in
// Japanese fonts.
const char16_t *const kNumberFormats[] = {
    u"\\,", u",", u",Z", u"△,", u",.2", u".B3", u".b2", u"04", u"###.###", u"###.##Z",
    u"##,###,###", u"##,###,###,##Z", u"△###,###,###", u"(-)#,###,###", u"(*)\\,",
};

// Dates first, then the five times; the static text's two lists are its halves.
const char16_t *const kDateTimeFormats[] = {
    u"yymmdd", u"yymm", u"mmdd", u"ymd", u"yyyymmdd", u"yy/mm/dd", u"d month y",
    u"mmp d, y", u"month dth, y", u"yy年mm月dd日", u"y年m月d日", u"和暦y年m月d日",
    u"和暦ｙ年ｍ月ｄ日", u"和年yymmdd", u"週",
    u"HH:MM:SS", u"HH:MM", u"HH", u"HH時MM分SS秒", u"H時M分S秒",
};
constexpr int kDateCount = 15;
constexpr int kDateTimeCount = int(std::size(kDateTimeFormats));

QStringList listOf(const char16_t *const *texts, int from, int to)
{
    QStringList list;
    for (int i = from; i < to; ++i)
        list << QString::fromUtf16(texts[i]);
    return list;
}

} // namespace

QStringList FormatPickerTexts(int kind)
{
    switch (kind) {
    case 10: return listOf(kNumberFormats, 0, int(std::size(kNumberFormats)));
    case 20: return listOf(kDateTimeFormats, 0, kDateTimeCount);
    case 21: return listOf(kDateTimeFormats, 0, kDateCount);
    case 22: return listOf(kDateTimeFormats, kDateCount, kDateTimeCount);
    default: return {};
    }
}
