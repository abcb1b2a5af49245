// CMap files as the device reads them: header fields, mapping blocks, the
// CMap a file builds on, and lines that are not mappings.
#include "output/pdf/ucs2cmaps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <hpdf.h>
#include <hpdf_encoder.h>

namespace {

struct CMapCase {
    const char *name;
    const char *text;
    const char *registry;
    const char *ordering;
    int supplement;
    bool vertical;
    // Codes and the CIDs expected for them (0: unmapped).
    std::vector<std::pair<int, int>> cids;
};

const char *const kBase =
    "/CIDSystemInfo 3 dict dup begin\n"
    "  /Registry (Adobe) def\n  /Ordering (Japan1) def\n  /Supplement 6 def\nend def\n"
    "/CMapName /UniJIS-UCS2-H def\n"
    "2 begincidrange\n<0020> <007e> 1\n<3000> <3002> 633\nendcidrange\n"
    "1 begincidchar\n<00a5> 61\nendcidchar\nendcmap\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(Ucs2CMaps, FileParsing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Adobe-Japan1")));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("Adobe-Japan1/UniJIS-UCS2-H")), kBase));
    const QByteArray oldFolder = qgetenv("NORVALE_CMAP_DIR");
    qputenv("NORVALE_CMAP_DIR", dir.path().toLocal8Bit());

    const CMapCase cases[] = {
        {"plain", kBase, "Adobe", "Japan1", 6, false,
         {{0x20, 1}, {0x41, 34}, {0x7E, 95}, {0x7F, 0}, {0x3001, 634}, {0xA5, 61}}},
        {"CRLF lines, blanks around and upper-case digits",
         "/Registry(Adobe)def\r\n/Ordering (Korea1) def\r\n/Supplement\t2 def\r\n"
         "1 begincidrange\r\n  <AC00>   <AC01>  100  \r\nendcidrange\r\n",
         "Adobe", "Korea1", 2, false, {{0xAC00, 100}, {0xAC01, 101}, {0xAC02, 0}}},
        {"built on another, vertical forms over it",
         "/UniJIS-UCS2-H usecmap\n/WMode 1 def\n1 begincidchar\n<3001> 7887\nendcidchar\n",
         "Adobe", "Japan1", 6, true, {{0x20, 1}, {0x3000, 633}, {0x3001, 7887}}},
        {"lines that are not mappings",
         "/Registry (A) /Supplement x /Supplement 3\n/WMode 0\n"
         "<0041> <0042> 5\n"                        // outside a block
         "2 begincidrange\n<0041> <0040> 5\n"       // low above high
         "<0043> <0044> 65535\n"                    // past the last CID
         "<0045> <0046> 7 8\n"                      // a word too many
         "<zz> <0047> 9\n<0048><0049> 9\n"          // not hexadecimal, one word
         "<10000> <10001> 1\n<0050> <0050> -3\n"    // code too large, negative CID
         "<0051> <0051> 12\nendcidrange\n"
         "1 begincidchar\n<0052> 70000\n<0053> +13\nendcidchar\n",
         "A", "", 3, false,
         {{0x41, 0}, {0x43, 0}, {0x45, 0}, {0x47, 0}, {0x48, 0}, {0x50, 0}, {0x51, 12},
          {0x52, 0}, {0x53, 13}}},
    };
    for (const CMapCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("case"));
        ASSERT_TRUE(writeFile(path, c.text));
        QString error;
        const auto map = output::pdf::parseCMapFile(path, &error);
        ASSERT_TRUE(map) << error.toStdString();
        EXPECT_EQ(map->registry, QLatin1String(c.registry));
        EXPECT_EQ(map->ordering, QLatin1String(c.ordering));
        EXPECT_EQ(map->supplement, c.supplement);
        EXPECT_EQ(map->vertical, c.vertical);
        for (const auto &[code, cid] : c.cids)
            EXPECT_EQ(map->cids[size_t(code)], cid) << "code " << code;
    }

    // A file that maps nothing, and one that is missing: one-line errors.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("empty")), "/Registry (Adobe) def\n"));
    for (const char *name : {"empty", "missing"}) {
        QString error;
        EXPECT_FALSE(output::pdf::parseCMapFile(dir.filePath(QLatin1String(name)), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(u'\n'));
    }
    qputenv("NORVALE_CMAP_DIR", oldFolder);
    if (oldFolder.isEmpty())
        qunsetenv("NORVALE_CMAP_DIR");
}

// The encoder a document asks for by name gives the CID of every code of the
// installed CMap (codes 1 to 0xFFFE, as its range list gave them), each code
// standing for itself as Unicode. The library's own table of CIDs holds one
// code, the first in its order (low byte first): the one the library makes
// a font from; the device completes its fonts from the CMap.
TEST(Ucs2CMaps, EncoderTablesFollowTheInstalledCMap)
{
    const output::pdf::Ucs2CMap *map =
        output::pdf::findUcs2CMap(QStringLiteral("UniJIS-UCS2-H"));
    ASSERT_NE(map, nullptr);
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    ASSERT_NE(doc, nullptr);
    output::pdf::registerUcs2Encoders(doc);
    HPDF_Encoder encoder = HPDF_GetEncoder(doc, "UniJIS-UCS2-H");
    ASSERT_NE(encoder, nullptr);
    const auto *attr = static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    int wrongCid = 0, wrongUnicode = 0, inTable = 0, first = -1;
    for (int code = 0; code < 0x10000; ++code) {
        const int expected = code == 0 || code == 0xFFFF ? 0 : map->cids[size_t(code)];
        wrongCid += output::pdf::encoderCid(*map, code) != expected;
        wrongUnicode += encoder->to_unicode_fn(encoder, HPDF_UINT16(code)) != code;
    }
    for (int low = 0; low < 0x100; ++low)
        for (int high = 0; high < 0x100; ++high) {
            const int code = (high << 8) | low;
            const int expected = code == 0 || code == 0xFFFF ? 0 : map->cids[size_t(code)];
            if (first < 0 && expected != 0)
                first = code;
            if (attr->cid_map[low][high] != 0) {
                ++inTable;
                EXPECT_EQ(code, first);
                EXPECT_EQ(attr->cid_map[low][high], expected);
            }
        }
    EXPECT_EQ(wrongCid, 0);
    EXPECT_EQ(wrongUnicode, 0);
    EXPECT_EQ(inTable, 1);
    EXPECT_EQ(output::pdf::encoderCid(*map, 0x20), 1);  // the space, CID 1 in every Japanese CMap
    EXPECT_EQ(std::string(attr->ordering), "Japan1");
    EXPECT_EQ(encoder->type, HPDF_ENCODER_TYPE_DOUBLE_BYTE);
    HPDF_Free(doc);
}

} // namespace
