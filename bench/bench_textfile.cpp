// Reading a 50 MB Shift-JIS CSV line by line through CTextFile, next to a
// bare iconv conversion of the same bytes in the same run. Target: the line
// reader reaches at least half the speed of the bare conversion.
#include "engine/base/textfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include "benchmain.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Builds one CSV in memory and on disk, then times two ways of turning its bytes into UTF-16. The
// line reader opens the file anew in each iteration, while iconv converts the in-memory copy in a
// single call. Both take their data from fixture(), which is filled on first use, before either
// timing loop starts. After the runs the reporter turns the median times into speeds.
constexpr qsizetype kTargetBytes = 50 * 1000 * 1000;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

    Fixture()
    {
        const QString companies[] = {
            QStringLiteral("株式会社テスト商事"), QStringLiteral("有限会社山田製作所"),
            QStringLiteral("ABC Trading"), QStringLiteral("合同会社みらい"),
        };
        // The notes vary what the reader meets: an empty last field, a quoted field with a comma
        // inside, half-width katakana, and ①, which CP932 has but plain Shift-JIS lacks.
        const QString notes[] = {
            QStringLiteral("至急"), QString(), QStringLiteral("\"分納, 二回\""),
            QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ ﾃｽﾄ"), QStringLiteral("備考欄のテキスト①"),
        };
        quint32 x = 1;
        QByteArray all;
        // The loop checks the size before it adds a row, so the text ends less than one row past
        // the target; the spare 1000 bytes hold that row without another allocation.
        all.reserve(kTargetBytes + 1000);
        all += platform::encodeText(QStringLiteral("番号,取引先,住所,日付,金額,備考\r\n"),
                                    platform::TextCode::ShiftJis);
        for (int row = 0; all.size() < kTargetBytes; ++row) {
            // The fixed seed and the unsigned wraparound give the same file on every run. The
            // first step makes x 1103527590, so row 0 gets company 2 (ABC Trading), the date
            // 2024/9/7 and the amount 3527590.
            x = x * 1103515245u + 12345u;
            const QString line = QStringLiteral("%1,%2,東京都千代田区丸の内%3-%4,2024/%5/%6,%7,%8\r\n")
                                     .arg(row)
                                     .arg(companies[(x >> 8) % 4])
                                     .arg((x >> 12) % 9 + 1)
                                     .arg((x >> 16) % 30 + 1)
                                     .arg((x >> 20) % 12 + 1)
                                     .arg((x >> 4) % 28 + 1)
                                     .arg(x % 10000000)
                                     .arg(notes[(x >> 24) % 5]);
            all += platform::encodeText(line, platform::TextCode::ShiftJis);
        }
        bytes = all;
        path = dir.filePath(QStringLiteral("bench.csv"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CTextFileLines(benchmark::State &state)
{
    Fixture &fx = fixture();
    qint64 lines = 0;
    for (auto _ : state) {
        CTextFile f;
        if (!f.Open(fx.path, "r", 8)) {
            state.SkipWithError(qPrintable(f.lastError()));
            return;
        }
        QString line;
        // Reset in each iteration, so that the counter shows the lines of one pass, not their sum.
        lines = 0;
        qint64 characters = 0;
        while (f.ReadLine(line)) {
            ++lines;
            characters += line.size();
        }
        if (f.hasError()) {
            state.SkipWithError(qPrintable(f.lastError()));
            return;
        }
        benchmark::DoNotOptimize(characters);
        f.Close();
    }
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(state.iterations() * fx.bytes.size());
}
BENCHMARK(BM_CTextFileLines)->Unit(benchmark::kMillisecond);

void BM_BareIconv(benchmark::State &state)
{
    Fixture &fx = fixture();
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no CP932");
        return;
    }
    // One CP932 byte yields at most two bytes of UTF-16, so twice the input is always room enough.
    QByteArray out(fx.bytes.size() * 2 + 16, Qt::Uninitialized);
    for (auto _ : state) {
        // Puts the descriptor back into its initial state. iconv also advances the pointers and
        // counts it is given, so they are set afresh below for every pass.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *in = fx.bytes.data();
        size_t inLeft = size_t(fx.bytes.size());
        char *dst = out.data();
        size_t outLeft = size_t(out.size());
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) == size_t(-1)) {
            state.SkipWithError("iconv failed");
            // Leaves by break, not return, so that iconv_close still runs.
            break;
        }
        benchmark::DoNotOptimize(dst);
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * fx.bytes.size());
}
BENCHMARK(BM_BareIconv)->Unit(benchmark::kMillisecond);

// Prints the two speeds side by side once both have run.
class TextRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double reader = medianTime("BM_CTextFileLines");  // ms
        const double bare = medianTime("BM_BareIconv");
        if (reader <= 0 || bare <= 0)
            return;
        // Bytes / 1e6 over milliseconds, times 1e3, gives MB/s: 50 MB in 200 ms is 250 MB/s.
        const double megabytes = double(fixture().bytes.size()) / 1e6;
        // Same bytes: the ratio of speeds is the inverse ratio of times.
        std::printf("\n%.1f MB Shift-JIS CSV: CTextFile lines %.1f MB/s, bare iconv %.1f MB/s, "
                    "ratio %.2f (median; target at least 0.50)\n",
                    megabytes, megabytes / reader * 1e3, megabytes / bare * 1e3,
                    medianRatio("BM_BareIconv", "BM_CTextFileLines"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWith<TextRatioReporter>(argc, argv, 2.0);
}
