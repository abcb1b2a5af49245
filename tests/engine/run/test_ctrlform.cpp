// Control forms: switch and multi-page runs laid out as stretches of pages,
// the form of a page opened with its data lines, entries that would leave the
// control form's folder, the names of sub-data files, the sub-data of charts
// and of grids with their axes swapped, and charts fed by their bindings.
#include "engine/chart/graphobj.h"
#include "engine/device/fdc.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/formtext.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A single form with the field 氏名 bound to the data's second column.
void writeMemberForm(const QString &path)
{
    CShowCtrl engine;
    engine.OpenForm(nullptr, QString());
    engine.AppendFont(new CFont());
    STR_PRNT_DATA d;
    d.m_strTag = QStringLiteral("氏名");
    // Tenths of a millimetre with y growing upwards, matching the MM_LOMETRIC mode the drawing
    // tests set: 80 mm wide and 5 mm high.
    d.m_rcPrint = RECT{100, -100, 900, -150};
    d.m_nPageDisp = 4;
    engine.m_doc.m_objects.push_back(new CStrPrntObj(d, &engine));
    // One name a line, the line's position giving the column: 氏名 is on the second line and so
    // takes the second column.
    engine.m_doc.data.m_strDistHeader = QStringLiteral("区分\r\n氏名");
    // ASSERT_EQ leaves this helper alone and needs it to return void. The calling test goes on and
    // fails at its own checks.
    ASSERT_EQ(engine.WriteFormFile(path), 1) << engine.FormFileError().toStdString();
}

// Writes a form that holds no objects of its own, just the list of forms to run. The tests pass
// type 1 for a switch form and 2 for a multi-page form.
void writeControlForm(const QString &path, int type, const std::vector<CTRLFORM> &entries)
{
    CShowCtrl engine;
    engine.OpenForm(nullptr, QString());
    ControlFormSettings &c = engine.m_doc.control;
    c.m_nCtrlFormType = type;
    // Counted from 0: the first column holds the text that a switch form compares with the
    // entries' data.
    c.m_nFormColm = 0;
    c.m_ctrlForms = entries;
    ASSERT_EQ(engine.WriteFormFile(path), 1) << engine.FormFileError().toStdString();
}

// The bytes go out unchanged, so the caller decides the encoding. The literals passed directly are
// UTF-8.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

CTRLFORM entry(const char *data, const char *form, int number = -1)
{
    CTRLFORM e;
    e.data = QString::fromUtf8(data);
    e.formFile = QString::fromUtf8(form);
    e.kind = number;
    return e;
}

// Asks for the field through the macro variables, so the answer shows which data lines the engine
// holds at the moment. Rows count from 1 and start at the first line of the open stretch.
QString nameOfRow(CShowCtrl &engine, int row)
{
    MacroVariableRequest request;
    request.name = QStringLiteral("氏名");
    request.row = row;
    engine.ExpandSystemVariables(request);
    return request.result;
}

} // namespace

TEST(ControlForms, ASwitchFormMakesAStretchPerGroupAndDrawsThePageOfItsForm)
{
    QTemporaryDir dir;
    writeMemberForm(dir.filePath(QStringLiteral("a.qvf")));
    writeMemberForm(dir.filePath(QStringLiteral("b.qvf")));
    const QString control = dir.filePath(QStringLiteral("ctrl.qvf"));
    writeControlForm(control, 1, {entry("A", "a.qvf"), entry("B", "b.qvf")});
    const QString data = dir.filePath(QStringLiteral("ctrl.csv"));
    // The last A line does not join the first two. A stretch is a run of neighbouring lines with
    // the same key, so A, A, B, A gives three stretches.
    writeText(data, "A,一郎\nA,二郎\nB,三郎\nA,四郎\n");

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, control), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    const auto &pages = engine.m_ctrl.pages;
    ASSERT_EQ(pages.size(), 3u);
    const struct {
        const char *form;
        // Lines count from 0 and pages from 1.
        int firstLine, lastLine, page;
    } expected[] = {{"a.qvf", 0, 1, 1}, {"b.qvf", 2, 2, 2}, {"a.qvf", 3, 3, 3}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].strForm, QString::fromUtf8(expected[i].form)) << i;
        EXPECT_EQ(pages[i].nFirstLine, expected[i].firstLine);
        EXPECT_EQ(pages[i].nLastLine, expected[i].lastLine);
        EXPECT_EQ(pages[i].nFirstPage, expected[i].page);
        EXPECT_EQ(pages[i].nLastPage, expected[i].page);
        // A switch stretch has no position within a set of forms. Multi-page runs number theirs
        // from 1.
        EXPECT_EQ(pages[i].nFormPosition, -1);
    }
    EXPECT_EQ(engine.GetPageCount(0), 3);
    int index = -1;
    // Returns 0 when the page is found and stores the index of its stretch, counted from 0: page 2
    // belongs to stretch 1.
    EXPECT_EQ(engine.FindFormOfPage(&index, 2), 0);
    EXPECT_EQ(index, 1);
    // One past the last of the three pages.
    EXPECT_EQ(engine.FindFormOfPage(&index, 4), -1);

    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    engine.DrawPage(&dc, 100, 2, 0);
    // gdi is declared after engine and is destroyed before it, so the pens are let go while the
    // device still exists.
    engine.m_pens.Clear();
    EXPECT_TRUE(engine.m_ctrl.openPath.endsWith(QStringLiteral("b.qvf")));
    EXPECT_EQ(nameOfRow(engine, 1), QStringLiteral("三郎"));
    EXPECT_FALSE(gdi.calls().filter(QStringLiteral("三郎")).isEmpty()) << "drawn with its line";

    CShowCtrl single;
    single.OpenForm(nullptr, QString());
    EXPECT_EQ(single.FindFormOfPage(&index, 1), -1) << "a single form has no stretches";
}

// Each ladder form of a switch run breaks its pages at its own group field,
// looked up by name in that form while its lines are read (the names of the
// form before are gone with it): A's x, x, y make two pages, B's p, q two,
// A's z one.
TEST(ControlForms, TheLadderFormsOfASwitchBreakAtTheirOwnGroupFields)
{
    QTemporaryDir dir;
    // The control form names the other two, so all three have to lie in the same folder before it
    // is opened.
    for (const char *name : {"ctrl", "a", "b"}) {
        const QString fixture = QStringLiteral("/run/switchladder/%1.txt").arg(QLatin1String(name));
        ASSERT_TRUE(testsupport::WritePlainForm(fixture.toUtf8().constData(),
                                                dir.filePath(QStringLiteral("%1.qvf").arg(QLatin1String(name)))));
    }
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, dir.filePath(QStringLiteral("ctrl.qvf"))), 1);
    ASSERT_EQ(engine.LoadDataFile(testsupport::DataPath("/run/switchladder/data.csv")), 1);
    const auto &pages = engine.m_ctrl.pages;
    ASSERT_EQ(pages.size(), 3u);
    // Page numbers run on from one stretch to the next: 2, 2 and 1 pages give 1 to 2, 3 to 4, and
    // 5.
    const int firstPages[] = {1, 3, 5}, lastPages[] = {2, 4, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].nFirstPage, firstPages[i]) << i;
        EXPECT_EQ(pages[i].nLastPage, lastPages[i]) << i;
    }
    EXPECT_EQ(engine.GetPageCount(0), 5);
}

TEST(ControlForms, AMultiPageFormWithoutBreakColumnGivesOnePagePerLineAndForm)
{
    QTemporaryDir dir;
    const QString control = dir.filePath(QStringLiteral("multi.qvf"));
    // Neither a.qvf nor b.qvf is written to the folder. The pages are laid out from the entries
    // and the data lines alone.
    writeControlForm(control, 2, {entry("1", "a.qvf"), entry("2", "b.qvf")});
    const QString data = dir.filePath(QStringLiteral("multi.csv"));
    writeText(data, "x,1\ny,2\nz,3\n");
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, control), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    // Three lines times two forms make six stretches of one page.
    ASSERT_EQ(engine.m_ctrl.pages.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(engine.m_ctrl.pages[i].nFormPosition, int(i % 2) + 1) << i;
        EXPECT_EQ(engine.m_ctrl.pages[i].nFirstPage, int(i) + 1);
        EXPECT_EQ(engine.m_ctrl.pages[i].nFirstLine, int(i / 2));
    }
    EXPECT_EQ(engine.GetPageCount(0), 6);
}

TEST(ControlForms, EntriesStayInsideTheControlFormsFolder)
{
    CShowCtrl engine;
    // The folder is set directly and need not exist, since the names are resolved as text.
    engine.m_ctrl.folder = QStringLiteral("/forms/set");
    // A subfolder is accepted. Refused are a path that climbs out, also after first going down, as
    // well as absolute and drive paths, network shares, names with a scheme, and an empty name,
    // which would give the folder itself.
    const struct {
        const char *name;
        const char *resolved;  // empty: refused
    } cases[] = {
        {"a.qvf", "/forms/set/a.qvf"},     {"sub/b.qvf", "/forms/set/sub/b.qvf"},
        {"../evil.qvf", ""},               {"sub/../../evil.qvf", ""},
        {"/etc/passwd", ""},               {"\\\\server\\share\\x.qvf", ""},
        {"C:\\forms\\x.qvf", ""},          {"http://example.com/x.qvf", ""},
        {"file:x.qvf", ""},                {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(engine.ResolveControlEntry(QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.resolved))
            << c.name;
    // With a web address as the folder the entry is joined to it, and the slash already at the end
    // is not doubled.
    engine.m_ctrl.folder = QStringLiteral("https://example.com/forms/");
    EXPECT_EQ(engine.ResolveControlEntry(QStringLiteral("a.qvf")),
              QStringLiteral("https://example.com/forms/a.qvf"));
}

TEST(ControlForms, SubDataNamesChangeEveryDotOfTheFileNameOnly)
{
    // The inserted text ends in the dot it replaces, so run.2024.csv gets it twice. Dots in
    // folders and host names stay. A file name without a dot gets the text at its end, minus the
    // dot: data becomes data_@1@.
    const struct {
        const char *path, *insert, *name;
    } cases[] = {
        {"/data.v2/run.csv", "_@3@.", "/data.v2/run_@3@.csv"},
        {"/data.v2/run.2024.csv", "_@3@.", "/data.v2/run_@3@.2024_@3@.csv"},
        {"https://h.example.com/d/x.csv", "_@売上@.", "https://h.example.com/d/x_@売上@.csv"},
        {"C:\\a.b\\data", "_@1@.", "C:\\a.b\\data_@1@"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CShowCtrl::SubDataFileName(QString::fromUtf8(c.path),
                                             QString::fromUtf8(c.insert)),
                  QString::fromUtf8(c.name))
            << c.path;
}

namespace {

// A form whose grid G (two columns) reads data set 2, or the set named `name`
// (with rows and columns exchanged when swap is set).
void writeGridForm(const QString &path, const QString &name, int titleRow, int swap = 0)
{
    CShowCtrl engine;
    engine.OpenForm(nullptr, QString());
    engine.AppendFont(new CFont());
    GRIDDEFAULT d;
    d.Tag = QStringLiteral("G");
    d.colmCnt = 2;
    d.len[0] = 10;
    d.len[1] = 10;
    d.CharPitch = 20;
    d.RowPitch = 45;
    d.TytlHi = 65;
    d.pnt = POINT{100, -300};
    // The set number stands in the sub-data file's name when no set name is given: ctrl.csv leads
    // to ctrl_@2@.csv. A name takes its place, as in ctrl_@extra@.csv.
    d.AddCsvNo = 2;
    d.AddCsvFile = name;
    // With 1, the first line of the sub-data gives the column titles and is left out of the rows.
    d.AddCsvTitleRow = titleRow;
    d.AddCsvSwapXY = swap;
    engine.m_doc.m_objects.push_back(new CGridObj(d, &engine));
    engine.m_doc.data.m_strDistHeader = QStringLiteral("区分\r\n氏名");
    ASSERT_EQ(engine.WriteFormFile(path), 1) << engine.FormFileError().toStdString();
}

// Rows of the first grid in the form now open. No grid and a grid without data both give an empty
// list, so a test for emptiness does not tell them apart.
std::vector<std::vector<QString>> gridRows(CShowCtrl &engine)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (auto *grid = dynamic_cast<CGridObj *>(object))
            return grid->DataGroups.empty() ? std::vector<std::vector<QString>>{}
                                            : grid->DataGroups.front().rows;
    }
    return {};
}

} // namespace

TEST(ControlForms, GridsOfAStretchReadTheirSubDataAndGetItBackWhenTheirPageIsDrawn)
{
    QTemporaryDir dir;
    writeGridForm(dir.filePath(QStringLiteral("a.qvf")), QString(), 0);
    writeGridForm(dir.filePath(QStringLiteral("b.qvf")), QStringLiteral("extra"), 1);
    writeMemberForm(dir.filePath(QStringLiteral("c.qvf")));
    // The sub-data files are named after the data file, not after the control form, so this extra
    // dot plays no part in finding them.
    const QString control = dir.filePath(QStringLiteral("ctrl.v2.qvf"));
    writeControlForm(control, 1,
                     {entry("A", "a.qvf"), entry("B", "b.qvf"), entry("C", "c.qvf")});
    // A dotted folder: only the file name's extension dot takes the number.
    QDir(dir.path()).mkdir(QStringLiteral("run.d"));
    const QString data = dir.filePath(QStringLiteral("run.d/ctrl.csv"));
    writeText(data, "A,x\nB,y\nC,z\n");
    writeText(dir.filePath(QStringLiteral("run.d/ctrl_@2@.csv")), "p,1  \nq,2\n");
    // T1,T2 is the title line that form b asks for.
    writeText(dir.filePath(QStringLiteral("run.d/ctrl_@extra@.csv")), "T1,T2\nr,3\n");

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, control), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    ASSERT_EQ(engine.m_ctrl.pages.size(), 3u);
    // The sub-data is read for all stretches while the data file is loaded, before a page is
    // drawn.
    const auto &records = engine.m_ctrl.subData;
    ASSERT_EQ(records.size(), 2u) << "the stretch without grids has no record";
    EXPECT_EQ(records[0].nFirstPage, 1);
    ASSERT_EQ(records[0].entries.size(), 1u);
    EXPECT_EQ(records[0].entries[0].lines, (QStringList{QStringLiteral("p,1"),
                                                        QStringLiteral("q,2")}))
        << "trailing blanks cut";
    // Records follow the order of the stretches and are tied to them by the first page.
    EXPECT_EQ(records[1].nFirstPage, 2);
    EXPECT_EQ(records[1].entries[0].source.target.dataName, QStringLiteral("extra"));

    using Rows = std::vector<std::vector<QString>>;
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    // Page 2 is drawn before page 1. The rows must therefore come from the record of the drawn
    // stretch and not from whatever was read last.
    engine.DrawPage(&dc, 100, 2, 0);
    // The title line is gone from the rows, leaving r,3.
    EXPECT_EQ(gridRows(engine), (Rows{{QStringLiteral("r"), QStringLiteral("3")}}));
    EXPECT_FALSE(gdi.calls().filter(QStringLiteral("\"T1\"")).isEmpty())
        << "the first line gave the titles";
    // Going back opens form a again, whose new grid gets its two rows from the kept record.
    engine.DrawPage(&dc, 100, 1, 0);
    EXPECT_EQ(gridRows(engine), (Rows{{QStringLiteral("p"), QStringLiteral("1")},
                                      {QStringLiteral("q"), QStringLiteral("2")}}));
    // As in the switch test, the pens go before the device that is destroyed ahead of the engine.
    engine.m_pens.Clear();
}

TEST(ControlForms, AMissingSubDataFileGivesNoRecord)
{
    QTemporaryDir dir;
    writeGridForm(dir.filePath(QStringLiteral("a.qvf")), QString(), 0);
    const QString control = dir.filePath(QStringLiteral("ctrl.qvf"));
    writeControlForm(control, 1, {entry("A", "a.qvf")});
    const QString data = dir.filePath(QStringLiteral("ctrl.csv"));
    // No ctrl_@2@.csv is written next to it, although the form's grid asks for set 2.
    writeText(data, "A,x\n");
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, control), 1);
    // A missing sub-data file does not make the load fail. The main data still counts as read.
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    EXPECT_TRUE(engine.m_ctrl.subData.empty());
    EXPECT_TRUE(gridRows(engine).empty());
}

namespace {

// Data and sub-data files are Shift-JIS text.
void writeSjis(const QString &path, const char *utf8)
{
    writeText(path, platform::encodeText(QString::fromUtf8(utf8), platform::TextCode::ShiftJis));
}

// A form with the chart 売上 reading data set 2 (or the set `name`).
void writeChartForm(const QString &path, int direction, bool itemNames, bool seriesNames,
                    const QString &name = QString())
{
    CShowCtrl engine;
    engine.OpenForm(nullptr, QString());
    engine.AppendFont(new CFont());
    GRAPH_DATASET d;
    d.Tag = QStringLiteral("売上");
    // An empty name leaves the set to be found by its number, as with the grids.
    d.AddCsvName = name;
    GRAPH_SETTING &s = d.Setting;
    s.GraphType = chart::kBar;
    s.RectSetting = RECT{100, -100, 1100, -700};
    s.CsvAddType = 2;
    // The two flags say whether the file carries item names and series names besides its values.
    // Their place depends on the direction.
    s.AddCsvItemNames = itemNames;
    s.AddCsvSeriesNames = seriesNames;
    // With 1 a line of the file is a series, with 0 a column is.
    s.DataDirection = std::int8_t(direction);
    s.XDataType = 1;
    s.YAuto = 1;
    // Two series are defined in the form, and the files in these tests supply values for two.
    for (const char *series : {"系列１", "系列２"}) {
        SUBSIDI def;
        def.Name = QString::fromUtf8(series);
        d.Series.push_back(def);
    }
    engine.m_doc.m_objects.push_back(new CGraphObj(d, &engine));
    ASSERT_EQ(engine.WriteFormFile(path), 1) << engine.FormFileError().toStdString();
}

// Searches the form now open, so the tests call it after drawing the page whose object they want.
// A null result means the form has no such object.
template <class T>
T *firstOf(CShowCtrl &engine)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (auto *found = dynamic_cast<T *>(object))
            return found;
    }
    return nullptr;
}

// Joins the runs of one series into a plain list. A missing value becomes -1, which no test file
// contains, so a gap can't pass for a number. The series must exist, because the index is not
// checked.
std::vector<double> values(const CGraphObj &chart, int series)
{
    std::vector<double> out;
    for (const GRAPHDATA_ITEM &run : chart.Data.YValues[size_t(series)]) {
        // Count, not the size of Values, says how many entries of a run are taken.
        for (int i = 0; i < run.Count; ++i)
            out.push_back(run.Values[size_t(i)].value_or(-1));
    }
    return out;
}

// Used for its effect on the engine: the page's form is opened and filled. The recorded calls are
// thrown away.
void drawPage(CShowCtrl &engine, int page)
{
    platform::RecordingDC gdi;
    testsupport::RecordOutputPage(engine, page, gdi);
}

// A bar chart 売上 (a series per column) bound by the distributor texts given;
// data set 1 keeps its rows as fixed rows for the cells bound to it.
void writeBoundChartForm(const QString &path, const QString &header, const QString &settings)
{
    CShowCtrl engine;
    engine.OpenForm(nullptr, QString());
    engine.AppendFont(new CFont());
    GRAPH_DATASET d;
    d.Tag = QStringLiteral("売上");
    GRAPH_SETTING &s = d.Setting;
    s.GraphType = chart::kBar;
    s.RectSetting = RECT{100, -100, 1100, -700};
    s.XDataType = 1;
    s.YAuto = 1;
    engine.m_doc.m_objects.push_back(new CGraphObj(d, &engine));
    // The two texts are the two ways of binding: header ties columns of the distributed data to
    // the chart, settings ties fixed cells to it. Each ChartFeeding test gives the chart's tag in
    // just one of them.
    engine.m_doc.data.m_strDistHeader = header;
    engine.m_doc.data.m_strDistSetting = settings;
    engine.m_doc.data.m_nAddCsvS[0] = 999;
    ASSERT_EQ(engine.WriteFormFile(path), 1) << engine.FormFileError().toStdString();
}

QStringList labels(const CGraphObj &chart)
{
    QStringList out;
    for (const LABEL_ITEM &label : chart.Data.ItemLabels)
        out << label.Text;
    return out;
}

TEST(SubData, ChartsReadTheirSetsAndGridsSwapTheirs)
{
    QTemporaryDir dir;
    // Series run along the lines, with item names and without series names, which matches the file
    // for set 2 below.
    writeChartForm(dir.filePath(QStringLiteral("a.qvf")), 1, true, false);
    writeGridForm(dir.filePath(QStringLiteral("b.qvf")), QStringLiteral("grid"), 0, 1);
    const QString control = dir.filePath(QStringLiteral("ctrl.qvf"));
    writeControlForm(control, 1, {entry("A", "a.qvf"), entry("B", "b.qvf")});
    const QString data = dir.filePath(QStringLiteral("ctrl.csv"));
    writeSjis(data, "A,x\nB,y\n");
    // Item names on the first line, one series a line.
    writeSjis(dir.filePath(QStringLiteral("ctrl_@2@.csv")), "4月,5月,6月\n10,20,30\n5,6,7\n");
    // Two lines of three values, which the swap turns into three rows for the grid's two columns.
    writeSjis(dir.filePath(QStringLiteral("ctrl_@grid@.csv")), "p,q,r\n1,2,3\n");

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, control), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    ASSERT_EQ(engine.m_ctrl.pages.size(), 2u);
    const auto &records = engine.m_ctrl.subData;
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].entries.size(), 1u);
    EXPECT_EQ(records[0].entries[0].source.kind, 2);
    EXPECT_EQ(records[0].entries[0].source.number, 2);
    // The form's flag for item names reaches the record, so the first line is known to hold labels
    // when the chart is filled.
    EXPECT_TRUE(records[0].entries[0].source.target.tickLabels);

    drawPage(engine, 1);
    CGraphObj *chart = firstOf<CGraphObj>(engine);
    ASSERT_TRUE(chart);
    // 4月, 5月 and 6月 come from the first line, which is then not counted as a series.
    ASSERT_EQ(chart->Data.ItemLabels.size(), 3u);
    EXPECT_EQ(chart->Data.ItemLabels[0].Text, QStringLiteral("4月"));
    // The second line of the file is the first series, because the direction is 1.
    EXPECT_EQ(values(*chart, 0), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(values(*chart, 1), (std::vector<double>{5, 6, 7}));

    drawPage(engine, 2);
    CGridObj *grid = firstOf<CGridObj>(engine);
    ASSERT_TRUE(grid);
    ASSERT_FALSE(grid->DataGroups.empty());
    using Rows = std::vector<std::vector<QString>>;
    // Column by column: p over 1, q over 2 and r over 3 each become a row.
    EXPECT_EQ(grid->DataGroups.front().rows,
              (Rows{{QStringLiteral("p"), QStringLiteral("1")},
                    {QStringLiteral("q"), QStringLiteral("2")},
                    {QStringLiteral("r"), QStringLiteral("3")}}));
}

TEST(SubData, ChartByColumnTakesSeriesNamesAndItemsPerLine)
{
    QTemporaryDir dir;
    // Series run down the columns, and both kinds of names are in the file: series names on the
    // first line, item names in the first column.
    writeChartForm(dir.filePath(QStringLiteral("a.qvf")), 0, true, true, QStringLiteral("月別"));
    const QString control = dir.filePath(QStringLiteral("ctrl.qvf"));
    writeControlForm(control, 1, {entry("A", "a.qvf")});
    const QString data = dir.filePath(QStringLiteral("ctrl.csv"));
    writeSjis(data, "A,x\n");
    // The corner text 月 belongs to neither list of names and appears in no check below.
    writeSjis(dir.filePath(QStringLiteral("ctrl_@月別@.csv")), "月,東,西\n4月,1,2\n5月,3,4\n");

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, control), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    drawPage(engine, 1);
    CGraphObj *chart = firstOf<CGraphObj>(engine);
    ASSERT_TRUE(chart);
    // The column under 東 read downwards: 1 from the first item, 3 from the second.
    EXPECT_EQ(values(*chart, 0), (std::vector<double>{1, 3}));
    EXPECT_EQ(values(*chart, 1), (std::vector<double>{2, 4}));
    // The names from the file are kept here, apart from the 系列１ and 系列２ that the form defines.
    ASSERT_EQ(chart->KeyedSeriesNames.size(), 2u);
    EXPECT_EQ(chart->KeyedSeriesNames[0].Name, QStringLiteral("東"));
    EXPECT_EQ(chart->KeyedSeriesNames[1].Name, QStringLiteral("西"));
    ASSERT_EQ(chart->Data.ItemLabels.size(), 2u);
    EXPECT_EQ(chart->Data.ItemLabels[1].Text, QStringLiteral("5月"));
    // The set still counts under number 2 even though its file is found by name.
    EXPECT_EQ(engine.GetMaxDataSourceNumber(1), 2);
}

TEST(SubData, SwappedAxesAreAsWideAsTheFirstLine)
{
    struct Case {
        const char *name;
        std::vector<QStringList> rows;
        std::vector<QStringList> swapped;
    };
    // The first line's length fixes the number of result rows. For a,b,c over d the missing cells
    // are filled with empty texts, giving a,d then b and c with nothing beside them. For a over
    // b,c the c has no row to go to and is dropped. No lines give no rows.
    const Case cases[] = {
        {"empty", {}, {}},
        {"square", {{"a", "b"}, {"c", "d"}}, {{"a", "c"}, {"b", "d"}}},
        {"shortLaterLine", {{"a", "b", "c"}, {"d"}}, {{"a", "d"}, {"b", ""}, {"c", ""}}},
        {"longerLaterLineCut", {{"a"}, {"b", "c"}}, {{"a", "b"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SwapSubDataAxes(c.rows), c.swapped) << c.name;
}

} // namespace

// Charts fed by their form's bindings: a distributed record's bound columns
// as item names (":x") and values (":y").
TEST(ChartFeeding, DistributedColumnsReachTheBoundChart)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("chart.qvf"));
    // The first header line binds column 1 as item names, the second binds column 2 as values.
    // Both carry the same number, so they feed one series.
    writeBoundChartForm(form, QStringLiteral("売上(1:x)\r\n売上(1:y)"), QString());
    const QString data = dir.filePath(QStringLiteral("months.csv"));
    writeText(data, "4月,10\n5月,20\n6月,30\n");

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    // No page is drawn in this test: loading the data already fills the chart of a single form.
    CGraphObj *chart = firstOf<CGraphObj>(engine);
    ASSERT_TRUE(chart);
    EXPECT_EQ(labels(*chart), (QStringList{QStringLiteral("4月"), QStringLiteral("5月"),
                                           QStringLiteral("6月")}));
    // Three records give one value each, in the order of the file.
    EXPECT_EQ(values(*chart, 0), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(engine.m_bHasData, 1);
}

// A fixed-cell binding to data set 1 gives the chart that set's rows: item
// names down the first column, series names along the first row.
TEST(ChartFeeding, AFixedCellBindingFeedsTheChartTheRowsOfItsDataSet)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("chart.qvf"));
    // The header's name matches no object in the form, so the main data gives the chart nothing.
    // Its rows can come from the fixed-cell binding alone.
    writeBoundChartForm(form, QStringLiteral("名前"), QStringLiteral("1:1:1.売上"));
    const QString data = dir.filePath(QStringLiteral("main.csv"));
    writeText(data, "x\n");
    const QString sub = dir.filePath(QStringLiteral("sub.csv"));
    writeText(sub, "月,東,西\n4月,1,2\n5月,3,4\n");

    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1);
    ASSERT_EQ(engine.LoadDataFile(data), 1);
    DataLoadOptions options;
    // Sends the rows to data set 1, the set the binding names, and not to the main data loaded
    // above.
    options.dataSet = 1;
    ASSERT_EQ(LoadData(engine, sub, options).read, 1);
    // Comes after both loads, because it hands the chart the rows that loading set 1 has kept.
    engine.ApplySubCsvCellTags();
    CGraphObj *chart = firstOf<CGraphObj>(engine);
    ASSERT_TRUE(chart);
    // The labels start at the second line. The first line, 月,東,西, is used for the series names.
    EXPECT_EQ(labels(*chart), (QStringList{QStringLiteral("4月"), QStringLiteral("5月")}));
    EXPECT_EQ(values(*chart, 0), (std::vector<double>{1, 3}));
    EXPECT_EQ(values(*chart, 1), (std::vector<double>{2, 4}));
    // The form defines no series itself, so both names come from the first row of the set.
    ASSERT_EQ(chart->KeyedSeriesNames.size(), 2u);
    EXPECT_EQ(chart->KeyedSeriesNames[0].Name, QStringLiteral("東"));
    EXPECT_EQ(chart->KeyedSeriesNames[1].Name, QStringLiteral("西"));
}
