// The print set-up ("ﾌﾟﾘﾝﾀの設定") without its widgets, on listed printers:
// what it opens on, and what each choice changes and marks as chosen.

#include "ui/print/printsetuplogic.h"

#include <gtest/gtest.h>

namespace {

using printdialogs::PrintSetupLogic;

ListedPrinterSystem listed()
{
    ListedPrinterSystem s;
    s.printers = {{QStringLiteral("Office"),
                   {{QStringLiteral("A4"), 2100, 2970, 9},
                    {QStringLiteral("JIS B5"), 1820, 2570, 13},
                    {QStringLiteral("Label 90x50"), 900, 500, 256}},
                   {}},
                  {QStringLiteral("Plain"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}},
                  {QStringLiteral("Gone"), {}, {}}};
    s.defaultName = QStringLiteral("Office");
    s.bins[QStringLiteral("Office")] = {{QStringLiteral("Upper Tray"), 1, QStringLiteral("Upper")},
                                        {QStringLiteral("Lower Tray"), 2, QStringLiteral("Lower")}};
    return s;
}

// Printers that cannot be opened ("Gone").
struct Unopenable : ListedPrinterSystem {
    Unopenable() { static_cast<ListedPrinterSystem &>(*this) = listed(); }
    bool papers(const QString &printer, std::vector<PrinterPaper> *out) const override
    {
        return printer != QStringLiteral("Gone") && ListedPrinterSystem::papers(printer, out);
    }
};

TEST(PrintSetupLogic, OpensOnTheJobsPaperAndTray)
{
    const Unopenable s;
    PrinterDefaults job(s);
    job.settings.paperCode = 13;
    job.settings.orientation = 2;
    job.settings.source = 2;
    PrintSetupLogic logic(job);
    EXPECT_EQ(logic.Printers(), (QStringList{"Office", "Plain", "Gone"}));
    EXPECT_EQ(logic.Result().printer, QStringLiteral("Office"));
    EXPECT_EQ(logic.Papers()[size_t(logic.PaperIndex())].name, QStringLiteral("JIS B5"));
    EXPECT_EQ(logic.TrayNames(), (QStringList{"自動選択", "Upper Tray", "Lower Tray"}));
    EXPECT_EQ(logic.TrayIndex(), 2);
    EXPECT_FALSE(logic.Result().paperChosen || logic.Result().printerChosen
                 || logic.Result().sourceChosen);

    // A user size the printer does not list is the list's first paper.
    job.settings.paperCode = kPaperUser;
    job.settings.paperWidth = 1200;
    job.settings.paperLength = 1800;
    PrintSetupLogic user(job);
    EXPECT_EQ(user.PaperIndex(), 0);
    EXPECT_EQ(user.Papers().front().name, QStringLiteral("ユーザーサイズ 120.0 x 180.0 mm"));
    EXPECT_EQ(user.Papers().size(), 4u);
}

TEST(PrintSetupLogic, ChoicesChangeTheJobAndAreMarked)
{
    const Unopenable s;
    PrinterDefaults job(s);
    job.settings.source = 2;
    PrintSetupLogic logic(job);
    // A printer that cannot be opened: the old one stays, with the message.
    QString message;
    EXPECT_FALSE(logic.ChoosePrinter(QStringLiteral("Gone"), &message));
    EXPECT_EQ(message, QStringLiteral("ﾌﾟﾘﾝﾀを変更できませんでした"));
    EXPECT_EQ(logic.Result().printer, QStringLiteral("Office"));

    logic.ChoosePaper(2);  // Label 90x50: a paper of the printer by its size
    EXPECT_EQ(logic.Result().settings.paperCode, kPaperUser);
    EXPECT_EQ(logic.Result().settings.paperName, QStringLiteral("Label 90x50"));
    EXPECT_EQ(logic.Result().settings.paperWidth, 900);
    logic.ChoosePaper(1);
    EXPECT_EQ(logic.Result().settings.paperCode, 13);
    EXPECT_TRUE(logic.Result().settings.paperName.isEmpty());
    EXPECT_TRUE(logic.Result().paperChosen);
    logic.ChooseTray(1);
    EXPECT_EQ(logic.Result().settings.source, 1);
    EXPECT_TRUE(logic.Result().sourceChosen);
    logic.ChooseOrientation(2);
    EXPECT_EQ(logic.Result().settings.orientation, 2);

    // Another printer: its own trays, the tray left to it; JIS B5 not
    // listed there, so shown as the job's own first.
    ASSERT_TRUE(logic.ChoosePrinter(QStringLiteral("Plain"), &message));
    EXPECT_TRUE(logic.Result().printerChosen);
    EXPECT_EQ(logic.Result().settings.source, 0);
    EXPECT_EQ(logic.TrayNames(), QStringList{"自動選択"});
    EXPECT_EQ(logic.PaperIndex(), 0);
    EXPECT_EQ(logic.Papers().front().name, QStringLiteral("B5"));
}

} // namespace
