// The four form blocks ("@Table", "@Grid", "@Graph", "@ClossTable") read and
// written back: every fixture that holds one and every seed input of the
// block fuzzers must give exactly the block text kept under tests/data/blocks/.
// Those files were written by the block readers and writers this grammar
// replaced, so they hold the format as it has always been written.

#include "engine/chart/graphblock.h"
#include "engine/crosstable/crosssettings.h"
#include "engine/grid/gridblock.h"
#include "engine/model/formdocument.h"
#include "engine/model/formwriter.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/golden.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList &blockHeaders()
{
    static const QStringList headers{QStringLiteral("@Table"), QStringLiteral("@Grid"),
                                     QStringLiteral("@Graph"), QStringLiteral("@ClossTable")};
    return headers;
}

bool isBlockHeader(const QString &line)
{
    return blockHeaders().contains(line.trimmed());
}

// The lines of every block of the four kinds in a written form, each block
// from its header to the next section.
QString blocksOf(const QString &formText)
{
    QString out;
    bool inBlock = false;
    for (const QString &line : formText.split(u'\n')) {
        if (line.startsWith(u'@'))
            inBlock = isBlockHeader(line);
        if (inBlock)
            out += line + u'\n';
    }
    return out;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Fixtures (relative to tests/data) whose text holds one of the block headers.
QStringList blockFixtures()
{
    QStringList found;
    const QDir data(testsupport::DataPath());
    QDirIterator it(data.path(), {QStringLiteral("*.qvf"), QStringLiteral("*.txt")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = data.relativeFilePath(path);
        if (rel.startsWith(u"blocks/"))
            continue;
        // Fixtures are Shift_JIS or UTF-8; the headers are ASCII either way.
        const QByteArray bytes = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        for (const QString &header : blockHeaders()) {
            if (bytes.contains(QByteArray("\n") + header.toLatin1())) {
                found << rel;
                break;
            }
        }
    }
    found.sort();
    return found;
}

testsupport::GoldenPlaces blockPlaces()
{
    testsupport::GoldenPlaces places;
    places.goldenDir = testsupport::DataPath("/blocks");
    places.outputDir = testsupport::OutputPath("/blocks");
    return places;
}

QString unsupportedLine(bool unsupported)
{
    return QStringLiteral("unsupported=%1\n").arg(unsupported ? 1 : 0);
}

} // namespace

TEST(BlockFixtures, EveryFixtureWritesItsBlocksAsBefore)
{
    const QStringList fixtures = blockFixtures();
    ASSERT_GE(fixtures.size(), 20) << "the fixtures with blocks were not found";
    QTemporaryDir dir;
    int written = 0;  // fixtures whose blocks the writer wrote
    for (const QString &rel : fixtures) {
        SCOPED_TRACE(rel.toStdString());
        CShowCtrl engine;
        const QString path = testsupport::DataPath("/") + rel;
        // Text fixtures are UTF-8 and are packed as forms are stored; the
        // others are forms as they are stored.
        if (rel.endsWith(u".txt"))
            ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, rel.toUtf8().constData()), 1);
        else
            ASSERT_EQ(engine.ReadFormFile(path, nullptr, 1), 1);
        engine.m_doc.header.m_bFormLoaded = 1;
        const QString target = dir.filePath(QFileInfo(rel).fileName());
        const QString blocks = blocksOf(CFormWriter(engine.m_doc).FormText(target));
        written += blocks.isEmpty() ? 0 : 1;
        EXPECT_TRUE(testsupport::matchesGoldenBytes(blocks.toUtf8(), rel + QStringLiteral(".blocks"),
                                                    blockPlaces()));
    }
    // One fixture holds only blocks the reader refuses; the others are written.
    EXPECT_EQ(written, fixtures.size() - 1);
}

// The fuzzers' seed inputs go straight into each block reader; what the
// writer makes of them (and whether the reader refused something) is kept.
TEST(BlockFixtures, FuzzSeedsReadAndWriteAsBefore)
{
    const QDir corpus(testsupport::DataPath("/../../fuzz/corpus"));
    struct Kind {
        const char *folder;
        QString (*run)(const QString &input);
    };
    static const Kind kinds[] = {
        {"gridblock",
         [](const QString &input) {
             GridBlockReader reader(0, 0, [](int) { return FontRef(); });
             for (const QString &line : input.split(u'\n'))
                 reader.ReadLine(QStringView(line).trimmed());
             CGridObj grid(reader.definition, nullptr);
             QString out;
             WriteGridBlock(out, grid, [](const CFont *) { return -1; });
             QString colours;
             for (const auto &[type, colour] : reader.colours)
                 colours += QStringLiteral("colour %1 %2\n").arg(type).arg(colour);
             return out + colours + unsupportedLine(reader.unsupported);
         }},
        {"graphblock",
         [](const QString &input) {
             GraphBlockReader reader(0, 0, 0, [](int) { return FontRef(); });
             for (const QString &line : input.split(u'\n'))
                 reader.ReadLine(QStringView(line).trimmed());
             QString out;
             WriteGraphBlock(out, reader.definition, [](const CFont *) { return -1; });
             return out + reader.error + u'\n' + unsupportedLine(reader.unsupported);
         }},
        {"crossblock",
         [](const QString &input) {
             CrossSettings settings;
             for (const QString &line : input.split(u'\n'))
                 ReadCrossBlockLine(QStringView(line).trimmed(), settings, 0, 0);
             return CrossBlockText(settings) + unsupportedLine(settings.unsupported);
         }},
        {"tableblock",
         [](const QString &input) {
             const QStringList lines = input.split(u'\n');
             const qsizetype split = lines.indexOf(QStringLiteral("--"));
             const QStringList block = split < 0 ? lines : lines.mid(0, split);
             FormDocument doc;
             qsizetype next = 0;
             bool unsupported = false;
             auto table = ReadTableBlock(
                 &doc,
                 [&](QStringView &line) {
                     if (next >= block.size())
                         return false;
                     line = block[next++];
                     return !line.trimmed().isEmpty();
                 },
                 0, 0, unsupported);
             QString out;
             table->WriteTableBlock(out, false);
             return out + unsupportedLine(unsupported);
         }},
    };
    for (const Kind &kind : kinds) {
        const QDir folder(corpus.filePath(QLatin1String(kind.folder)));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty()) << kind.folder;
        for (const QString &file : files) {
            SCOPED_TRACE((folder.filePath(file)).toStdString());
            const QString written = kind.run(readText(folder.filePath(file)));
            const QString name = QStringLiteral("seeds/%1/%2.out").arg(kind.folder, file);
            EXPECT_TRUE(testsupport::matchesGoldenBytes(written.toUtf8(), name, blockPlaces()));
        }
    }
}
