// Tag targets and load-macro objects remembered while a data file is read
// answer as a fresh look-up would, and are forgotten when the object lists or
// the bindings change; the values a sticker run keeps are its own copies.
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/largememory.h"
#include "tests/support/runrows.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using testsupport::RunRows;

CStrPrntObj *addText(CShowCtrl &engine, const QString &tag)
{
    STR_PRNT_DATA d;
    d.m_strTag = tag;
    d.m_rcPrint = RECT{100, -100, 800, -200};
    auto *field = new CStrPrntObj(d, &engine);
    engine.m_doc.m_objects.push_back(field);
    return field;
}

CDataObj *addData(CShowCtrl &engine, const QString &name)
{
    auto *object = new CDataObj();
    object->m_data.m_strText = name;
    engine.m_doc.m_dataObjects.push_back(object);
    return object;
}

// A 2 x 2 sticker sheet of 90 x 50 mm cells.
void makeStickerForm(CShowCtrl &engine)
{
    LayoutSettings &l = engine.m_doc.layout;
    l.m_nSheetType = 1;
    l.m_nStickerCols = 2;
    l.m_nStickerRows = 2;
    l.m_nStickerWidth = 9000;
    l.m_nStickerHeight = -5000;
}

} // namespace

TEST(FeedCache, RememberedTargetsFollowObjectsAddedDuringTheScope)
{
    CShowCtrl engine;
    CStrPrntObj *first = addText(engine, QStringLiteral("T"));
    engine.ResetRun();
    FeedCache::Scope scope(engine.m_feedCache);
    ASSERT_TRUE(engine.m_feedCache.IsOpen());
    EXPECT_EQ(engine.SetTagData(QStringLiteral("T"), QStringLiteral("1")), 1);
    EXPECT_EQ(engine.SetTagData(QStringLiteral("D"), QStringLiteral("x")), 0);
    // A tag in a buffer written again afterwards: the remembered tag is a copy.
    QString buffer = QStringLiteral("T");
    EXPECT_EQ(engine.SetTagData(buffer, QStringLiteral("2")), 1);
    buffer[0] = u'D';
    EXPECT_EQ(engine.SetTagData(buffer, QStringLiteral("x")), 0);

    CDataObj *data = addData(engine, QStringLiteral("D"));
    EXPECT_EQ(engine.SetTagData(QStringLiteral("D"), QStringLiteral("d")), 1);
    EXPECT_EQ(data->GetDataText(RunRows(engine), -1), QStringLiteral("d"));

    // An object inserted before the first one with the tag takes its data.
    STR_PRNT_DATA d;
    d.m_strTag = QStringLiteral("T");
    auto *inserted = new CStrPrntObj(d, &engine);
    engine.m_doc.m_objects.insertAt(0, inserted);
    EXPECT_EQ(engine.SetTagData(QStringLiteral("T"), QStringLiteral("3")), 1);
    EXPECT_EQ(inserted->m_bDataReceived, 1);
    EXPECT_EQ(inserted->GetRowText(RunRows(engine), 1, 0), QStringLiteral("3"));
    EXPECT_EQ(ShownRows(RunRows(engine), *first).back().strValue, QStringLiteral("2"));
}

TEST(FeedCache, ManyDistinctTagsAreStillFound)
{
    CShowCtrl engine;
    for (int i = 0; i < int(FeedCache::kMaxTags) + 10; ++i)
        addText(engine, QStringLiteral("t%1").arg(i));
    engine.ResetRun();
    FeedCache::Scope scope(engine.m_feedCache);
    for (int round = 0; round < 2; ++round) {
        for (int i = int(FeedCache::kMaxTags) + 9; i >= 0; --i)
            ASSERT_EQ(engine.SetTagData(QStringLiteral("t%1").arg(i), QStringLiteral("v")), 1)
                << i;
    }
    EXPECT_EQ(engine.SetTagData(QStringLiteral("t999"), QStringLiteral("v")), 0);
}

// Looked up in the order of the last record first: tags arriving in another
// order, or one tag twice, still reach their own objects.
TEST(FeedCache, TagsInAnyOrderReachTheirOwnObjects)
{
    CShowCtrl engine;
    const QStringList tags{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    std::vector<CStrPrntObj *> fields;
    for (const QString &tag : tags)
        fields.push_back(addText(engine, tag));
    engine.ResetRun();
    FeedCache::Scope scope(engine.m_feedCache);
    const std::vector<std::vector<int>> orders{
        {0, 1, 2}, {0, 1, 2}, {2, 1, 0}, {1, 1, 0}, {2, 0, 1}};
    for (const std::vector<int> &order : orders) {
        for (int i : order) {
            const QString value = tags[i] + QString::number(i);
            ASSERT_EQ(engine.SetTagData(tags[i], value), 1);
            EXPECT_EQ(ShownRows(RunRows(engine), *fields[size_t(i)]).back().strValue, value);
        }
    }
}

// A data file whose second header line binds its columns the other way round:
// records after it reach the objects of the new bindings.
TEST(FeedCache, ANewHeaderInTheDataFileRebindsTheRecordsAfterIt)
{
    CShowCtrl engine;
    makeStickerForm(engine);
    CStrPrntObj *a = addText(engine, QStringLiteral("A"));
    CStrPrntObj *b = addText(engine, QStringLiteral("B"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rebind.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[@Distribute]\r\nA,B\r\n[@DistributeData]\r\na1,b1\r\n"
               "[@Distribute]\r\nB,A\r\n[@DistributeData]\r\nb2,a2\r\n");
    file.close();
    ASSERT_EQ(engine.LoadDataFile(path), 1);
    EXPECT_FALSE(engine.m_feedCache.IsOpen());
    ASSERT_EQ(ShownRows(RunRows(engine), *a).size(), 2u);
    EXPECT_EQ(a->GetRowText(RunRows(engine), 1, 0), QStringLiteral("a1"));
    EXPECT_EQ(a->GetRowText(RunRows(engine), 2, 0), QStringLiteral("a2"));
    EXPECT_EQ(b->GetRowText(RunRows(engine), 2, 0), QStringLiteral("b2"));
}

TEST(FeedCache, AStickerRunKeepsCopiesAndLeavesTheFieldsItWasHandedUnshared)
{
    CShowCtrl engine;
    makeStickerForm(engine);
    CStrPrntObj *name = addText(engine, QStringLiteral("氏名"));
    const QStringList header{QStringLiteral("氏名")};
    engine.ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                 {-1, -1, -1, -1}, {-1, -1, -1, -1});
    engine.ResetRun();
    engine.AssignSections();

    QStringList record{QString()};
    for (int i = 1; i <= 500; ++i) {
        // The reader writes each record over the fields of the one before.
        record[0] = QStringLiteral("名前%1").arg(i);
        engine.PutDistributedRecord(0, DataFields(record.constData(), 1));
        ASSERT_TRUE(record[0].isDetached()) << i;
    }
    ASSERT_EQ(ShownRows(RunRows(engine), *name).size(), 500u);
    EXPECT_EQ(name->GetRowText(RunRows(engine), 1, 0), QStringLiteral("名前1"));
    EXPECT_EQ(name->GetRowText(RunRows(engine), 321, 0), QStringLiteral("名前321"));
    engine.ResetRun();
    EXPECT_TRUE(ShownRows(RunRows(engine), *name).empty());
}

// A data file large enough for the run to place its lists and values in
// huge-page ranges: every record still reaches its cell, and a new run over
// the same engine starts afresh.
TEST(FeedCache, ALargeDataFileFillsEveryRecordThroughItsReservedMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    constexpr int kRecords = 70000;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text;
        for (int i = 1; i <= kRecords; ++i)
            text += QStringLiteral("名前%1,%2\n").arg(i).arg(i * 3).toUtf8();
        file.write(text);
        ASSERT_GT(file.size(), 1 << 20);
    }
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    engine.OpenForm(nullptr, QString());
    makeStickerForm(engine);
    std::vector<CStrPrntObj *> fields;
    const QStringList tags{QStringLiteral("氏名"), QStringLiteral("番号")};
    for (const QString &tag : tags) {
        fields.push_back(addText(engine, tag));
        fields.back()->m_data.m_nPageDisp = 4;  // repeated in every cell
    }
    const QString header = tags.join(QStringLiteral("\r\n"));
    engine.SetDistributeHeaderText(header, {-1, -1, -1, -1}, {-1, -1, -1, -1});
    engine.m_doc.data.m_strDistHeader = header;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(engine.LoadDataFile(path), 1);
        engine.CountPages(nullptr, 1);
        EXPECT_EQ(engine.GetPageCount(0), kRecords / 4);
        ASSERT_EQ(ShownRows(RunRows(engine), *fields[0]).size(), size_t(kRecords));
        // Reserved ahead, as one list placed at a huge-page boundary.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ShownRows(RunRows(engine), *fields[0]).data())
                      % platform::kHugePageBytes,
                  0u);
        for (const int row : {1, 2, 33333, kRecords}) {
            EXPECT_EQ(fields[0]->GetRowText(RunRows(engine), row, 0),
                      QStringLiteral("名前%1").arg(row))
                << row;
            EXPECT_EQ(fields[1]->GetRowText(RunRows(engine), row, 0), QString::number(row * 3))
                << row;
        }
    }
}
