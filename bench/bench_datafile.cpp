// Reading a 100 MB Shift-JIS CSV (10 fields a line, a third of them quoted,
// some with doubled quotes) with CTestDataDlg::ReadDataFile in distributor-
// data mode into an engine that only counts records, next to the bare
// CTextFile line read of the same file in the same run. Target: the reader
// reaches at least half the speed of the bare read.
//
// The file is generated once into a temporary folder and removed at exit.
#include "engine/data/datafilereader.h"
#include "engine/data/nulldataengine.h"
#include "engine/base/textfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kTargetBytes = 100 * 1000 * 1000;
constexpr int kFieldsPerLine = 10;

QByteArray sjis(const QString &text)
{
    return platform::encodeText(text, platform::TextCode::ShiftJis);
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
    qint64 lines = 0;

    Fixture()
    {
        // Encoded once; lines are put together from these pieces.
        const std::vector<QByteArray> plain = {
            sjis(QStringLiteral("株式会社テスト商事")), sjis(QStringLiteral("ABC Trading")),
            sjis(QStringLiteral("東京都千代田区丸の内1-2-3")), sjis(QStringLiteral("2024/05/31")),
            sjis(QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ ﾃｽﾄ")), QByteArray("1200"), QByteArray(),
        };
        const std::vector<QByteArray> quoted = {
            sjis(QStringLiteral("\"分納, 二回\"")),
            sjis(QStringLiteral("\"品名 \"\"特選\"\" りんご\"")),
            sjis(QStringLiteral("\"備考欄のテキスト①、続き\"")),
            QByteArray("\"a,b,c\""),
            sjis(QStringLiteral("\"\"\"引用\"\"\"")),
        };
        path = dir.filePath(QStringLiteral("bench.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return;
        }
        QByteArray chunk;
        chunk.reserve(4 << 20);
        quint32 x = 12345;
        for (qint64 row = 0; size + chunk.size() < kTargetBytes; ++row) {
            chunk += QByteArray::number(row);
            for (int f = 1; f < kFieldsPerLine; ++f) {
                x = x * 1103515245u + 12345u;
                chunk += ',';
                // Three fields of every nine after the number are quoted.
                if (f % 3 == 0)
                    chunk += quoted[(x >> 16) % quoted.size()];
                else
                    chunk += plain[(x >> 16) % plain.size()];
            }
            chunk += "\r\n";
            ++lines;
            if (chunk.size() > (4 << 20) - 1024) {
                size += file.write(chunk);
                chunk.clear();
            }
        }
        size += file.write(chunk);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CTextFileRead(benchmark::State &state)
{
    Fixture &fx = fixture();
    for (auto _ : state) {
        CTextFile f;
        if (!f.Open(fx.path, "r", CTextFile::kCodeAutoData)) {
            state.SkipWithError(qPrintable(f.lastError()));
            return;
        }
        QString line;
        qint64 characters = 0;
        while (f.ReadLine(line))
            characters += line.size();
        benchmark::DoNotOptimize(characters);
        f.Close();
    }
    state.SetBytesProcessed(state.iterations() * fx.size);
}
BENCHMARK(BM_CTextFileRead)->Unit(benchmark::kMillisecond);

void BM_ReadDataFile(benchmark::State &state)
{
    Fixture &fx = fixture();
    long long records = 0;
    for (auto _ : state) {
        NullDataEngine engine;
        engine.settings.doubledQuotes = true;
        CTestDataDlg reader(engine);
        if (!reader.ReadDataFile(0, fx.path)) {
            state.SkipWithError(qPrintable(reader.lastError()));
            return;
        }
        records = engine.records;
    }
    if (records != fx.lines)
        state.SkipWithError("not every line reached the engine");
    state.counters["records"] = double(records);
    state.SetBytesProcessed(state.iterations() * fx.size);
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

// Prints the two speeds side by side once both have run.
class DataRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double reader = medianTime("BM_ReadDataFile");  // ms
        const double bare = medianTime("BM_CTextFileRead");
        if (reader <= 0 || bare <= 0)
            return;
        const double megabytes = double(fixture().size) / 1e6;
        // Same bytes: the ratio of speeds is the inverse ratio of times.
        std::printf("\n%.1f MB Shift-JIS CSV: ReadDataFile %.1f MB/s, bare CTextFile %.1f MB/s, "
                    "ratio %.2f (median; target at least 0.50)\n",
                    megabytes, megabytes / reader * 1e3, megabytes / bare * 1e3,
                    medianRatio("BM_CTextFileRead", "BM_ReadDataFile"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWith<DataRatioReporter>(argc, argv, 1.0);
}
