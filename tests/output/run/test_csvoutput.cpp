// One value of the CSV output: numeric columns cleaned of separators and
// with a leading triangle as the minus sign, text columns quoted as RFC 4180
// asks.

#include "output/run/csvoutput.h"

#include <gtest/gtest.h>

TEST(CsvOutput, CleanCsvValue)
{
    const struct {
        const char *text;
        int kind;
        const char *expected;
    } rows[] = {
        {"▲1,500", csvout::kNumericColumn, "-1500"},
        {"△ 20", csvout::kNumericColumn, "-20"},
        {"1▲", csvout::kNumericColumn, "1▲"},
        {"-5▲", csvout::kNumericColumn, "-5▲"},
        {",▲3", csvout::kNumericColumn, "▲3"},
        {"1,234", csvout::kNumericColumn, "1234"},
        {"\\1 234　円", csvout::kNumericColumn, "1234円"},
        {"1,234", -1, "\"1,234\""},
        {"plain", -1, "plain"},
        {"▲1,500", -1, "\"▲1,500\""},
        {"say \"hi\"", -1, "\"say \"\"hi\"\"\""},
        {"two\nlines", -1, "\"two\nlines\""},
        {"cr\rhere", -1, "\"cr\rhere\""},
        {"", -1, ""},
        {"", csvout::kNumericColumn, ""},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(csvout::CleanCsvValue(QString::fromUtf8(r.text), r.kind),
                  QString::fromUtf8(r.expected))
            << r.text << " kind " << r.kind;
    }
}
