// The control's print dialog without widgets, on listed printers: the
// printers a restriction lists, the status and queue texts, paper names,
// the range and copies checks of OK, a printer that cannot be chosen, and
// the electronic-printer test and paper look-up the print job shares.

#include "output/print/printdialoglogic.h"

#include <gtest/gtest.h>

namespace {

ListedPrinterSystem queues()
{
    ListedPrinterSystem s;
    const std::vector<PrinterPaper> papers{{QStringLiteral("A4"), 2100, 2970, 9},
                                           {QStringLiteral("Hagaki Own"), 1000, 1480, 43}};
    s.printers = {{QStringLiteral("Laser"), papers, {}},
                  {QStringLiteral("CupsPdf"), papers, {}},
                  {QStringLiteral("FileOut"), papers, {}},
                  {QStringLiteral("IppPdf"), papers, {}},
                  {QStringLiteral("Refusing"), papers, {}}};
    s.defaultName = QStringLiteral("Laser");
    s.queues[QStringLiteral("Laser")] = {1, 3, QStringLiteral("Generic PCL Laser"),
                                         QStringLiteral("ipp://user:secret@host/printers/laser"),
                                         QStringLiteral("2階事務室")};
    s.queues[QStringLiteral("CupsPdf")] = {0, 0, QStringLiteral("Generic CUPS-PDF Printer"),
                                           QStringLiteral("cups-pdf:/"), QString()};
    s.queues[QStringLiteral("FileOut")] = {2, 0, QStringLiteral("Raw"),
                                           QStringLiteral("file:///tmp/out.prn"), QString()};
    s.queues[QStringLiteral("IppPdf")] = {0, 0, QStringLiteral("Generic PDF Printer"),
                                          QStringLiteral("ipp://host/printers/pdf"), QString()};
    // Idle, but refusing jobs.
    s.queues[QStringLiteral("Refusing")] = {0, 0, QStringLiteral("Generic PCL Laser"),
                                            QStringLiteral("ipp://host/printers/r"), QString(),
                                            false};
    return s;
}

PrintDialogRequest request(int pages = 5)
{
    PrintDialogRequest r;
    r.printer = QStringLiteral("Laser");
    r.maxPage = r.toPage = pages;
    return r;
}

} // namespace

TEST(PrintDialog, ElectronicPrintersByTheirQueue)
{
    const ListedPrinterSystem s = queues();
    struct Row {
        const char *printer;
        bool electronic;
    };
    for (const Row &r : {Row{"CupsPdf", true}, Row{"FileOut", true}, Row{"IppPdf", true},
                         Row{"Laser", false}, Row{"Missing", false}})
        EXPECT_EQ(IsElectronicPrinter(QString::fromLatin1(r.printer), s), r.electronic)
            << r.printer;
}

TEST(PrintDialog, RestrictionsListTheirPrinters)
{
    const ListedPrinterSystem s = queues();
    struct Row {
        int restriction;
        QStringList listed;
    };
    const Row rows[] = {
        {0, {"Laser", "CupsPdf", "FileOut", "IppPdf", "Refusing"}},
        {1, {"Laser", "Refusing"}},
        {2, {"CupsPdf", "FileOut", "IppPdf"}},
    };
    for (const Row &r : rows) {
        PrintDialogRequest q = request();
        q.restriction = r.restriction;
        EXPECT_EQ(PrintDialogLogic(s, q).Printers(), r.listed) << r.restriction;
    }
}

TEST(PrintDialog, QueueTexts)
{
    const ListedPrinterSystem s = queues();
    struct Row {
        const char *printer;
        const char16_t *status;
    };
    for (const Row &r : {Row{"Laser", u"一時停止 印刷待ちドキュメント 3　個"},
                         Row{"CupsPdf", u"準備完了"}, Row{"FileOut", u"一時停止*"},
                         Row{"Refusing", u"一時停止*"}}) {
        PrintDialogRequest q = request();
        q.printer = QString::fromLatin1(r.printer);
        EXPECT_EQ(PrintDialogLogic(s, q).StatusText(), QString::fromUtf16(r.status));
    }
    const PrintDialogLogic laser(s, request());
    EXPECT_EQ(laser.TypeText(), QStringLiteral("Generic PCL Laser"));
    EXPECT_FALSE(laser.PlaceText().contains(QStringLiteral("secret")))
        << laser.PlaceText().toStdString();
    EXPECT_TRUE(laser.PlaceText().contains(QStringLiteral("host/printers/laser")));
    EXPECT_EQ(laser.CommentText(), QStringLiteral("2階事務室"));
}

TEST(PrintDialog, PaperNamesAndTheirFallBacks)
{
    const ListedPrinterSystem s = queues();
    struct Row {
        int code;
        const char16_t *name;
    };
    const Row rows[] = {{256, u"ユーザーサイズ"}, {9, u"A4"},      {43, u"Hagaki Own"},
                        {8, u"A3"},             {11, u"A5"},     {12, u"B4"},
                        {13, u"B5"},            {45, u"10x11 ｲﾝﾁ"}, {46, u"15x11 ｲﾝﾁ"},
                        {69, u"往復はがき"},     {70, u""},       {1, u""}};
    for (const Row &r : rows)
        EXPECT_EQ(PrintDialogLogic::PaperName(s, QStringLiteral("Laser"), r.code),
                  QString::fromUtf16(r.name))
            << r.code;
    EXPECT_EQ(PrintDialogLogic::PaperName(s, QStringLiteral("Missing"), 43),
              QStringLiteral("はがき"));
    PrintDialogRequest q = request();
    q.settings.duplex = 2;
    EXPECT_EQ(PrintDialogLogic(s, q).DuplexText(), QStringLiteral("両面"));
    q.settings.duplex = 1;
    EXPECT_EQ(PrintDialogLogic(s, q).DuplexText(), QString());
}

TEST(PrintDialog, RangeAndCopiesOnOk)
{
    const ListedPrinterSystem s = queues();
    struct Row {
        const char *from, *to, *copies;
        PrintDialogLogic::OkResult result;
        const char16_t *message;
    };
    using R = PrintDialogLogic::OkResult;
    const Row rows[] = {
        {"3", "2", "1", R::Refuse, u"開始ページは終了ページより小さい値を設定してください。"},
        {"2", "2", "1", R::Accept, u""},
        {"0", "2", "1", R::Refuse, u"この値は有効な範囲を超えています。\n1から5の範囲で設定してください。"},
        {"2", "9", "1", R::Refuse, u"この値は有効な範囲を超えています。\n1から5の範囲で設定してください。"},
        {"", "", "1", R::Accept, u""},
        {"1", "5", "50", R::Accept, u""},
        {"1", "5", "51", R::Ask, u"51　を印刷します。　指定は間違っていませんか？"},
    };
    for (const Row &r : rows) {
        PrintDialogRequest q = request();
        q.pageRange = true;
        PrintDialogLogic logic(s, q);
        QString message;
        EXPECT_EQ(logic.CheckOk(QString::fromLatin1(r.from), QString::fromLatin1(r.to),
                                QString::fromLatin1(r.copies), &message),
                  r.result)
            << r.from << "-" << r.to << " x" << r.copies;
        EXPECT_EQ(message, QString::fromUtf16(r.message)) << r.from << "-" << r.to;
    }
    // The printer's own 60 copies ask in their own words.
    PrintDialogRequest many = request();
    many.settings.copies = 60;
    PrintDialogLogic logic(s, many);
    QString message;
    EXPECT_EQ(logic.CheckOk(QString(), QString(), QStringLiteral("60"), &message), R::Ask);
    EXPECT_EQ(message, QStringLiteral("印刷部数 60　確認ください。　このまま実行しますか？"));
}

TEST(PrintDialog, CopiesCollatePagesAndPrinterChanges)
{
    const ListedPrinterSystem s = queues();
    PrintDialogLogic logic(s, request());
    logic.SetCopies(0);
    EXPECT_EQ(logic.Result().settings.copies, 1);
    EXPECT_FALSE(logic.CollateEnabled());
    logic.SetCopies(2);
    EXPECT_TRUE(logic.CollateEnabled());
    EXPECT_TRUE(logic.PagesAllowed());
    EXPECT_FALSE(PrintDialogLogic(s, request(1)).PagesAllowed());

    QString message;
    EXPECT_FALSE(logic.SelectPrinter(QStringLiteral("Gone"), &message));
    EXPECT_EQ(message, QStringLiteral("ﾌﾟﾘﾝﾀを変更できませんでした"));
    EXPECT_EQ(logic.Result().printer, QStringLiteral("Laser"));
    EXPECT_TRUE(logic.SelectPrinter(QStringLiteral("CupsPdf"), &message));
    EXPECT_EQ(logic.Result().printer, QStringLiteral("CupsPdf"));
    EXPECT_EQ(logic.Result().settings.copies, 2) << "settings carried to the new queue";
}

TEST(PrintDialog, PaperNumbersByName)
{
    const ListedPrinterSystem s = queues();
    EXPECT_EQ(FindPrinterPaperByName(QStringLiteral("Laser"), QStringLiteral("Hagaki Own"), s), 43);
    EXPECT_EQ(FindPrinterPaperByName(QStringLiteral("Laser"), QStringLiteral("hagaki own"), s), 0);
    EXPECT_EQ(FindPrinterPaperByName(QStringLiteral("Gone"), QStringLiteral("A4"), s), 0);
}
