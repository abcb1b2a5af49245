// The statement a form's database read runs: field list for "*", the where
// text merged with the statement's own condition, the "<@@@>" marker.
#include "engine/data/databasesql.h"

#include <gtest/gtest.h>

namespace {

struct SqlCase {
    // Becomes the last part of the gtest name, so it has to be unique in the list and hold no
    // spaces or punctuation.
    const char *name;
    const char *sql;
    const char *where;
    // An empty list leaves `*` as it stands, and a list changes nothing in a statement that names
    // its own columns.
    QStringList fields;
    // Compared character by character, so the doubled space in `T  where a>0 group by a` and the
    // one kept in `(b=1 )` count.
    const char *expected;
};

class BuildsStatement : public ::testing::TestWithParam<SqlCase> {};

TEST_P(BuildsStatement, AsTheFormRunsIt)
{
    const SqlCase &c = GetParam();
    EXPECT_EQ(BuildDatabaseSql(QString::fromUtf8(c.sql), QString::fromUtf8(c.where), c.fields),
              QString::fromUtf8(c.expected));
}

const QStringList kAB{QStringLiteral("A"), QStringLiteral("B")};

// An existing condition and the added one are each put in parentheses, so an `or` in either keeps
// its grouping: `b=1` with `c=2` gives `(c=2) and (b=1 )`. Without a usable `from` after the
// select list the result is empty.
INSTANTIATE_TEST_SUITE_P(
    DatabaseSql, BuildsStatement,
    ::testing::Values(
        SqlCase{"StarTakesTheFieldsAndWhereIsAppended", "select * from T", "x=1", kAB,
                "select A, B from T where x=1"},
        SqlCase{"OwnConditionIsMergedBeforeOrderBy", "select a from T where b=1 order by a",
                "c=2", {}, "select a from T where (c=2) and (b=1 )order by a"},
        SqlCase{"MarkerTakesTheConditionWithoutWhere", "select a from T where b in (<@@@>)",
                "1,2", {}, "select a from T where b in (1,2)"},
        SqlCase{"KeywordsInAnyCase", "select * from T Where a=1", "c=2", {},
                "select * from T Where (c=2) and (a=1)"},
        SqlCase{"ConditionGoesBeforeGroupBy", "select a from T group by a", "a>0", {},
                "select a from T  where a>0 group by a"},
        SqlCase{"EmptyConditionLeavesTheStatement", "select a from T", "", kAB,
                "select a from T"},
        SqlCase{"StarWithoutFieldsStays", "select * from T", "", {}, "select * from T"},
        SqlCase{"WhereInsideQuotesIsNoClause", "select a from T order by ' where '", "c=2", {},
                "select a from T  where c=2 order by ' where '"},
        SqlCase{"FromRightAfterSelectIsNoStatement", "selectfrom T", "x=1", kAB, ""},
        SqlCase{"NoFromIsNoStatement", "select a", "x=1", kAB, ""}),
    [](const ::testing::TestParamInfo<SqlCase> &info) { return std::string(info.param.name); });

} // namespace
