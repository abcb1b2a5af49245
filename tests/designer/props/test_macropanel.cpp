// The macro panel without its window: which buttons each macro context
// offers, what they insert, and the tag browser's categories and texts.

#include "designer/props/macropanel.h"

#include <gtest/gtest.h>

namespace {

// Only the layout mode varies, because the ladder buttons depend on it. The tag browser test
// relies on these exact tags and column counts, so a change here also changes what it expects.
MacroPanelForm sampleForm(int layoutMode)
{
    MacroPanelForm form;
    form.layoutMode = layoutMode;
    form.textTags = {QStringLiteral("Price"), QStringLiteral("Amount")};
    form.dataTags = {QStringLiteral("Customer")};
    form.grids.push_back({QStringLiteral("明細"), 3});
    form.hasTable = true;
    form.tableColumns = 4;
    form.tableSummaryColumns = 2;
    return form;
}

TEST(MacroPanel, ButtonsByContext)
{
    // Several ids appear twice with opposite results, such as 1461, on in context 10 and off in
    // 11, or 1062, on in 71 and off in 70. Such pairs show that the context decides and not the
    // button alone.
    const struct {
        const char *name;
        int context;
        int id;
        bool enabled;
    } rows[] = {
        {"line colour for a line's condition", 60, 1136, true},
        {"text colour not for a line's condition", 60, 1134, false},
        {"page number on a text field's display macro", 10, 1461, true},
        {"page number not on the load-time macro", 11, 1461, false},
        {"colours off on the load-time macro", 11, 1134, false},
        {"fonts off on the load-time macro", 11, 1192, false},
        {"line style off on the load-time macro", 11, 1197, false},
        {"position off on the load-time macro", 11, 1299, false},
        {"operators for a barcode", 50, 1114, true},
        {"left not for the summary column of kind 10", 100, 1199, false},
        {"operators not in an unknown context", 90, 1114, false},
        {"upper case never", 10, 1216, false},
        {"digits always", 90, 1159, true},
        {"reference for a grid decoration macro", 71, 1062, true},
        {"reference not for a grid data macro", 70, 1062, false},
        {"cross-table titles only for kind 8", 80, 1457, true},
        {"cross-table titles not for a text field", 10, 1457, false},
    };
    for (const auto &row : rows) {
        // Adds the row's text to a failure message, which would otherwise show only the compared
        // booleans.
        SCOPED_TRACE(row.name);
        MacroPanelLogic panel;
        panel.SetTarget(sampleForm(0), row.context);
        EXPECT_EQ(panel.Enabled(row.id), row.enabled);
    }
}

TEST(MacroPanel, LadderButtonsFollowTheLayout)
{
    MacroPanelLogic panel;
    // One panel is used for all targets, so SetTarget has to replace the earlier state completely.
    // With layout mode 0 neither ladder button is on in these contexts.
    for (int context : {0, 10, 40, 60}) {
        SCOPED_TRACE(context);
        panel.SetTarget(sampleForm(0), context);
        EXPECT_FALSE(panel.Enabled(MacroPanelLogic::kLadderBreak));
        EXPECT_FALSE(panel.Enabled(MacroPanelLogic::kBreakStatus));
    }
    panel.SetTarget(sampleForm(2), 10);
    EXPECT_TRUE(panel.Enabled(MacroPanelLogic::kLadderBreak));
    EXPECT_TRUE(panel.Enabled(MacroPanelLogic::kBreakStatus));
    // The two buttons follow separate rules: layout 1 with context 60 allows the break status but
    // not the ladder break.
    panel.SetTarget(sampleForm(1), 60);
    EXPECT_FALSE(panel.Enabled(MacroPanelLogic::kLadderBreak));
    EXPECT_TRUE(panel.Enabled(MacroPanelLogic::kBreakStatus));
}

TEST(MacroPanel, Texts)
{
    MacroPanelLogic panel;
    panel.SetTarget(sampleForm(0), 60);
    // Inserted texts end with a blank, so that one insertion does not run into the next; 1144
    // inserts the blank alone.
    EXPECT_EQ(panel.TextOf(1136), QStringLiteral("LineColor(ff0000) "));
    EXPECT_EQ(panel.TextOf(1144), QStringLiteral(" "));
    // The doubled backslash puts a backslash and an n into the macro text, not a real line feed.
    EXPECT_EQ(panel.TextOf(1298), QStringLiteral("repeatString('\\n',5) "));
    // The sample arguments follow the context: names such as [Text1] in context 60, but bare
    // numbers such as [1] after the switch to 20.
    EXPECT_EQ(panel.TextOf(1214), QStringLiteral("maxdata([Text1] [Text2] [Text3]) "));
    panel.SetTarget(sampleForm(0), 20);
    EXPECT_EQ(panel.TextOf(1215), QStringLiteral("mindata([1] [2] [3]) "));
    EXPECT_EQ(MacroPanelLogic::DefineTexts().size(), 8);
    // Joining with an empty string adds nothing, so the 7 counted here are real line feeds inside
    // the eight texts.
    EXPECT_EQ(MacroPanelLogic::DefineTexts().join(QString()).count(u'\n'), 7);
    EXPECT_EQ(MacroPanelLogic::DetailNumberText(2), QStringLiteral("[@G№(1)] "));
    EXPECT_EQ(MacroPanelLogic::DetailNumberMode(0), 1);
    EXPECT_EQ(MacroPanelLogic::DetailNumberMode(2), 2);
    EXPECT_EQ(MacroPanelLogic::DetailNumberMode(4), 0);
    // With no style chosen the result is fully empty, without even the trailing blank.
    EXPECT_EQ(MacroPanelLogic::LineStyleText(-1), QString());
    EXPECT_EQ(MacroPanelLogic::LineStyleText(1), QStringLiteral("LineStyle('dot') "));
    EXPECT_EQ(MacroPanelLogic::FontStyleText(false, false, false, false),
              QStringLiteral("FontStyle(0) "));
    // The first and third choices add up to 5, from the bit values 1 and 4. With no choice at all
    // FontStyle(0) is still written, unlike the empty line style.
    EXPECT_EQ(MacroPanelLogic::FontStyleText(true, false, true, false),
              QStringLiteral("FontStyle(5) "));
}

TEST(MacroPanel, TagBrowser)
{
    MacroPanelLogic panel;
    panel.SetTarget(sampleForm(0), 60);
    EXPECT_EQ(panel.Categories(), (QStringList{QStringLiteral("Text"), QStringLiteral("Data"),
                                               QStringLiteral("Grid"), QStringLiteral("Table")}));
    EXPECT_EQ(panel.TagsOf(QStringLiteral("Text")).first(), QStringLiteral("Price"));
    EXPECT_EQ(panel.TagText(QStringLiteral("Price")), QStringLiteral("[Price]"));
    // Seen from another object's macro, the grid offers only its sum, and the inserted text gains
    // the argument (1) inside the brackets.
    EXPECT_EQ(panel.TagsOf(QStringLiteral("Grid")), QStringList{QStringLiteral("明細.sum")});
    EXPECT_EQ(panel.TagText(QStringLiteral("明細.sum")), QStringLiteral("[明細.sum(1)]"));
    // The sample table has four columns and two summary columns, yet five tags, so the list is not
    // simply one tag for each of the six.
    EXPECT_EQ(panel.TagsOf(QStringLiteral("Table")).size(), 5);
    EXPECT_EQ(panel.TagText(QStringLiteral("sum")), QStringLiteral("[Table.sum(1)]"));

    // The load-time macro offers text fields at most.
    panel.SetTarget(sampleForm(0), 11);
    EXPECT_EQ(panel.Categories(), QStringList{QStringLiteral("Text")});

    // A grid's column macro lists its columns, inserted as they are.
    panel.SetTarget(sampleForm(0), 70);
    EXPECT_EQ(panel.TagsOf(QStringLiteral("Grid")),
              (QStringList{QStringLiteral("[1]"), QStringLiteral("[2]"), QStringLiteral("[3]")}));
    // These tags already carry brackets, so TagText must not add a second pair as it does for
    // Price.
    EXPECT_EQ(panel.TagText(QStringLiteral("[2]")), QStringLiteral("[2]"));
}

} // namespace
