// A text field named in a table form's macros: a field that changes at each
// page break answers, inside a table row, with the value of that row's
// record (each forced break starts the next record), and with no value for
// a row that holds no record; elsewhere with the first record's value.
#include "engine/macro/macrohost.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "tests/support/formtext.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char *name;
    int row;
    int tableRowFlag;
    int answer;
    const char *value;
};

const FieldCase kCases[] = {
    {"FirstRowOfTheFirstRecord", 1, 1, 1, "second"},
    {"SecondRowOfTheFirstRecord", 2, 1, 1, "second"},
    {"TheBreakMarkerHoldsNoRecord", 3, 1, -1, ""},
    {"TheRowAfterTheBreakIsTheNextRecord", 4, 1, 1, "third"},
    {"ARowTheTableDoesNotHold", 5, 1, -1, ""},
    {"OutsideATableRowTheFirstRecord", 4, 0, 1, "second"},
};

class TableField : public ::testing::TestWithParam<FieldCase>
{
};

} // namespace

TEST_P(TableField, AnswersForTheRecordOfTheTableRow)
{
    const FieldCase &c = GetParam();
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("table.qvf"));
    ASSERT_TRUE(testsupport::WritePlainForm("/run/tablefield/table.txt", form));
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1) << engine.FormFileError().toStdString();
    ASSERT_TRUE(LoadData(engine, testsupport::DataPath("/run/tablefield/data.csv")).read);
    MacroVariableRequest request;
    request.name = QStringLiteral("memo");
    request.row = c.row;
    request.tableRowFlag = c.tableRowFlag;
    EXPECT_EQ(engine.ExpandSystemVariables(request), c.answer);
    EXPECT_EQ(request.result, QString::fromUtf8(c.value));
}

INSTANTIATE_TEST_SUITE_P(Rows, TableField, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
