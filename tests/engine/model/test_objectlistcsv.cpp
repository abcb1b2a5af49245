// The object-list CSV written beside a saved form.

#include "formtesting.h"

#include "engine/chart/graphobj.h"
#include "engine/model/objectlistcsv.h"

#include <QDir>
#include <QTemporaryDir>

using namespace formtest;

namespace {

// Every test starts with a loaded form named Invoice.qvf in a folder of its own. Its list belongs
// in the TestData folder beside it, under the same base name.
class ObjectList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The writer does not create this folder, and without it the save of the list fails.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("TestData")));
        engine.m_doc.header.m_bFormLoaded = 1;
        engine.m_doc.header.m_strFormPath = dir.filePath(QStringLiteral("Invoice.qvf"));
    }
    void addImage(const QString &file, RECT rect)
    {
        auto *image = new CBitmapPrntObj(&engine);
        image->m_data.m_strTag = QStringLiteral("Img");
        image->m_data.m_strFile = file;
        image->m_data.m_rcPrint = rect;
        engine.m_doc.m_objects.push_back(image);
    }
    QString listText()
    {
        QFile file(listPath());
        // A missing list reads as an empty text, so a comparison fails with a plain message.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
    QString listPath() const { return dir.filePath(QStringLiteral("TestData/Invoice.wrk")); }

    QTemporaryDir dir;
    CShowCtrl engine;
};

TEST_F(ObjectList, RowsInObjectOrderWithDownwardDistances)
{
    // The object's heights are negative below the top edge, and the list turns them round: -50 and
    // -300 become 50 and 300. The extension is written in lower case.
    addImage(QStringLiteral("logo.PNG"), RECT{100, -50, 600, -300});
    // An image type the list does not know, such as gif, keeps its row and is marked "non".
    addImage(QStringLiteral("anim.gif"), RECT{0, 0, 10, -10});
    auto *code = new CBarCodePrntObj(&engine);
    code->m_data.m_strKind = QStringLiteral("QR-Model2");
    code->m_data.m_strTag = QStringLiteral("qr");
    engine.m_doc.m_objects.push_back(code);
    engine.m_doc.m_objects.push_back(new CStaticPrntObj(&engine));  // never listed
    ObjectListSwitches on;
    on.image = 1;
    on.barcode = 1;
    EXPECT_EQ(engine.WriteObjectListCsv(on), 1);
    EXPECT_EQ(listText(), QStringLiteral("Object,Type,TagName,Left,Top,Right,Bottom\r\n"
                                         "Image,png,Img,100,50,600,300\r\n"
                                         "Image,non,Img,0,0,10,10\r\n"
                                         "Barcode,QR-Model2,qr,0,0,0,0\r\n"));
}

TEST_F(ObjectList, StampsGoWithTheBarcodeSwitch)
{
    auto *stamp = new CStampPrntObj(&engine);
    // The person's name takes the place of the type, and it is stored as UTF-8.
    stamp->m_data.m_strPerson = QStringLiteral("山田");
    stamp->m_data.m_strTag = QStringLiteral("Seal");
    engine.m_doc.m_objects.push_back(stamp);
    ObjectListSwitches on;
    on.barcode = 1;
    EXPECT_EQ(engine.WriteObjectListCsv(on), 1);
    EXPECT_TRUE(listText().endsWith(QStringLiteral("Stamp,山田,Seal,0,0,0,0\r\n")));
}

// Charts go with the graph switch, named by their type; an unknown type
// leaves the type empty and still lists the chart.
TEST_F(ObjectList, ChartsGoWithTheGraphSwitchByTheirType)
{
    // The first four types have a name in the list, 42 has none. Its row keeps the empty column so
    // that the later ones do not shift.
    const int types[] = {0, 5, 8, 10, 42};
    for (const int type : types) {
        auto *chart = new CGraphObj(&engine);
        chart->Data.Tag = QStringLiteral("G%1").arg(type);
        chart->Data.Setting.GraphType = type;
        chart->Data.Setting.RectSetting = RECT{100, -200, 900, -700};
        engine.m_doc.m_objects.push_back(chart);
    }
    ObjectListSwitches imagesOnly;
    imagesOnly.image = 1;
    EXPECT_EQ(engine.WriteObjectListCsv(imagesOnly), 1);
    // Only charts are in the form, so with the image switch alone nothing is left to list. That
    // counts as success, and no file is made, not even one with just the heading.
    EXPECT_FALSE(QFile::exists(listPath()));
    ObjectListSwitches graphs;
    graphs.graph = 1;
    EXPECT_EQ(engine.WriteObjectListCsv(graphs), 1);
    EXPECT_EQ(listText(), QStringLiteral("Object,Type,TagName,Left,Top,Right,Bottom\r\n"
                                         "Graph,ColumnClustered,G0,100,200,900,700\r\n"
                                         "Graph,Pai,G5,100,200,900,700\r\n"
                                         "Graph,Palato,G8,100,200,900,700\r\n"
                                         "Graph,BarStacked,G10,100,200,900,700\r\n"
                                         "Graph,,G42,100,200,900,700\r\n"));
}

TEST_F(ObjectList, NothingListedDeletesAnOldList)
{
    // An empty file stands in for the list of an earlier save.
    QFile old(listPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    addImage(QStringLiteral("a.bmp"), RECT{});
    // Some switch has to be on to get as far as the deletion: with all of them off the call
    // returns 0 at once. The only object is an image, so the text switch selects nothing.
    ObjectListSwitches textOnly;
    textOnly.text = 1;
    EXPECT_EQ(engine.WriteObjectListCsv(textOnly), 1);
    EXPECT_FALSE(QFile::exists(listPath()));
}

TEST_F(ObjectList, AllSwitchesOffDoesNothing)
{
    addImage(QStringLiteral("a.bmp"), RECT{});
    EXPECT_EQ(engine.WriteObjectListCsv(ObjectListSwitches{}), 0);
    // Without an argument the switches come from the view, and this engine has none.
    EXPECT_EQ(engine.WriteObjectListCsv(), 0);  // no view: all off
    EXPECT_FALSE(QFile::exists(listPath()));
}

TEST_F(ObjectList, MissingFolderFails)
{
    // SetUp made TestData only beside Invoice.qvf. The folder "sub" does not exist, so neither
    // does a TestData in it.
    engine.m_doc.header.m_strFormPath = dir.filePath(QStringLiteral("sub/Other.qvf"));
    addImage(QStringLiteral("a.bmp"), RECT{});
    ObjectListSwitches on;
    on.image = 1;
    EXPECT_EQ(engine.WriteObjectListCsv(on), 0);
}

TEST(ObjectListHelpers, TypesPathsAndSwitches)
{
    EXPECT_EQ(ObjectListImageType(QStringLiteral("x.tiff")), QStringLiteral("tif"));
    // "tiff" is shortened to tif, but the long form "jpeg" is not recognised and gives "non".
    EXPECT_EQ(ObjectListImageType(QStringLiteral("x.jpeg")), QStringLiteral("non"));
    EXPECT_EQ(ObjectListImageType(QStringLiteral("x.Emf")), QStringLiteral("emf"));
    // Only the extension of the file is replaced; the dot in the folder name must not be taken for
    // it.
    EXPECT_EQ(ObjectListPath(QStringLiteral("/f/a.b/Form.qvf")),
              QStringLiteral("/f/a.b/TestData/Form.wrk"));
    // Without an extension there is nothing to replace, and the empty path tells the caller that
    // no list can be written.
    EXPECT_TRUE(ObjectListPath(QStringLiteral("/f/noext")).isEmpty());
    EXPECT_TRUE(ObjectListPath(QString()).isEmpty());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("wrk.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Blanks after a value are allowed, and a key may hold a blank itself, as "line rect" does.
    file.write("image=1  \r\nbarcode=0\r\nline rect=1\r\nGraph=1\r\n");
    file.close();
    const ObjectListSwitches s = ReadObjectListSwitches(file.fileName());
    EXPECT_EQ(s.image, 1);
    EXPECT_EQ(s.barcode, 0);
    EXPECT_EQ(s.lineRect, 1);
    EXPECT_EQ(s.graph, 0);  // compared with case
    // A missing switch file is no error. All switches stay off, and WriteObjectListCsv does
    // nothing with such a set.
    EXPECT_FALSE(ReadObjectListSwitches(dir.filePath(QStringLiteral("none.txt"))).anyOn());
}

} // namespace
