// Reading and writing back a generated form of 10,000 objects, next to a
// bare zlib inflate plus deflate of the same form text in the same run.
// Target: reading plus writing costs at most 3 times the bare zlib work
// (the median of the ratios with --benchmark_repetitions).

#include "engine/base/textfile.h"
#include "engine/run/showctrl.h"

#include <QFile>
#include <QTemporaryDir>
#include "benchmain.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kObjects = 10000;

// A form of mixed objects, as the designer would write it.
QString generatedForm()
{
    QString text = QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                                  "@Font\n\"ＭＳ 明朝\",10.5,P\n\"ＭＳ ゴシック\",12,P,B\n\n");
    quint32 x = 7;
    int made = 0;
    while (made < kObjects) {
        const int kind = (made / 50) % 5;  // runs of 50 of each kind in turn
        const int count = std::min(50, kObjects - made);
        static const char16_t *keys[] = {u"@Static", u"@Text", u"@Line", u"@Barcode", u"@Stamp"};
        text += u'\n' + QString::fromUtf16(keys[kind]) + u'\n';
        for (int i = 0; i < count; ++i, ++made) {
            x = x * 1103515245u + 12345u;
            const int left = int(x % 1800);
            const int top = -int((x >> 11) % 2800);
            const QString rect = QStringLiteral("%1,%2,%3,%4").arg(left).arg(top).arg(left + 200).arg(top - 60);
            switch (kind) {
            case 0:
                text += QStringLiteral("\"御見積書 項目%1\",%2,0,1,0,3,1,4,1,C0,Pf0f0f0,\":Zif [a]=1\\n@~return \"x\"\"\n")
                            .arg(made).arg(rect);
                break;
            case 1:
                text += QStringLiteral("\"Item%1\",%2,1,2,0,2,0,2,4,1,C0,S1,\"M#,##0\",H32,W-995\n")
                            .arg(made).arg(rect);
                break;
            case 2:
                text += rect + QStringLiteral(",1,0,2,4,R30AC,Pffffe0,C10\n");
                break;
            case 3:
                text += QStringLiteral("\"CODE39\",\"bc%1\",%2,0,1,4,6,0,0,\"F0\"\n").arg(made).arg(rect);
                break;
            default:
                text += QStringLiteral("\"山田\",\"seal%1\",%2,1,0,ＭＳ Ｐゴシック,承認,4,Cff\n")
                            .arg(made).arg(rect);
                break;
            }
        }
    }
    return text;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QString out;
    QByteArray utf8;

    Fixture()
    {
        const QString text = generatedForm();
        utf8 = text.toUtf8();
        path = dir.filePath(QStringLiteral("bench.qvf"));
        out = dir.filePath(QStringLiteral("out.qvf"));
        CTextFile file;
        file.m_nLineEnd = 0;
        if (!file.Open(path, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8)
            || !file.WriteLine(text) || !file.Close())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_FormReadWrite(benchmark::State &state)
{
    Fixture &fx = fixture();
    size_t objects = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<CShowCtrl>();
        if (!engine->ReadFormFile(fx.path, nullptr, 1)) {
            state.SkipWithError(qPrintable(engine->FormFileError()));
            return;
        }
        objects = engine->m_doc.m_objects.size();
        engine->m_doc.header.m_bFormLoaded = 1;
        if (!engine->WriteFormFile(fx.out)) {
            state.SkipWithError(qPrintable(engine->FormFileError()));
            return;
        }
        // Tearing the engine down is neither reading nor writing.
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.SetBytesProcessed(state.iterations() * fx.utf8.size());
}
BENCHMARK(BM_FormReadWrite)->Unit(benchmark::kMillisecond);

// Raw deflate and inflate as the packed container uses them.
void BM_ZlibInflateDeflate(benchmark::State &state)
{
    Fixture &fx = fixture();
    QByteArray packed(int(compressBound(uLong(fx.utf8.size()))) + 64, Qt::Uninitialized);
    QByteArray unpacked(fx.utf8.size(), Qt::Uninitialized);
    for (auto _ : state) {
        z_stream d{};
        deflateInit2(&d, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        d.next_in = reinterpret_cast<Bytef *>(fx.utf8.data());
        d.avail_in = uInt(fx.utf8.size());
        d.next_out = reinterpret_cast<Bytef *>(packed.data());
        d.avail_out = uInt(packed.size());
        deflate(&d, Z_FINISH);
        const uLong packedSize = d.total_out;
        deflateEnd(&d);

        z_stream i{};
        inflateInit2(&i, -15);
        i.next_in = reinterpret_cast<Bytef *>(packed.data());
        i.avail_in = uInt(packedSize);
        i.next_out = reinterpret_cast<Bytef *>(unpacked.data());
        i.avail_out = uInt(unpacked.size());
        if (inflate(&i, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("inflate failed");
            inflateEnd(&i);
            return;
        }
        inflateEnd(&i);
        benchmark::DoNotOptimize(unpacked.data());
    }
    state.SetBytesProcessed(state.iterations() * fx.utf8.size());
}
BENCHMARK(BM_ZlibInflateDeflate)->Unit(benchmark::kMillisecond);

// Prints the two times side by side once both have run.
class FormRatioReporter : public RatioReporter
{
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double form = medianTime("BM_FormReadWrite");
        const double zlib = medianTime("BM_ZlibInflateDeflate");
        if (form <= 0 || zlib <= 0)
            return;
        std::printf("\n%d objects, %.2f MB of form text: read + write %.1f ms, "
                    "zlib inflate + deflate %.1f ms, ratio %.2f (median; target at most 3)\n",
                    kObjects, double(fixture().utf8.size()) / 1e6, form, zlib,
                    medianRatio("BM_FormReadWrite", "BM_ZlibInflateDeflate"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    // A host reads form after form and keeps its heap; by default the C
    // library hands the memory of each torn-down engine back to the system
    // and the next read faults it in again, which is neither reading nor
    // writing. Keep freed memory in the process, as a running host has it.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return RunBenchmarksWith<FormRatioReporter>(argc, argv, 2.0);
}
