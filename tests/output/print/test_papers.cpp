// Paper vocabulary, the form's paper on the printer defaults, and the
// printer defaults on a QPrinter, against a listed set of printers.

#include "engine/model/formdocument.h"
#include "output/print/papers.h"
#include "output/print/printerdefaults.h"
#include "tests/support/guiapp.h"

#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Three printers with papers as name, width and length in 0.1 mm, and code. "Office", the default,
// has Japanese papers under codes of its own (126, 127, 130), "Plain" has only A4, and "English"
// lists the postcard under an English name with the standard code 43.
ListedPrinterSystem printers()
{
    ListedPrinterSystem s;
    s.printers = {
        {QStringLiteral("Office"),
         {{QStringLiteral("A4"), 2100, 2970, 9},
          {QStringLiteral("Letter"), 2159, 2794, 1},
          {QStringLiteral(u"はがき 100x148mm"), 1000, 1480, 126},
          {QStringLiteral(u"往復はがき"), 2000, 1480, 127},
          {QStringLiteral(u"連続紙　10 × 11 インチ"), 2540, 2794, 130},
          {QStringLiteral("Label 90x50"), 900, 500, 256}},
         {1, 2, 7}},
        {QStringLiteral("Plain"), {{QStringLiteral("A4"), 2100, 2970, 9}}, {}},
        {QStringLiteral("English"),
         {{QStringLiteral("A4"), 2100, 2970, 9},
          {QStringLiteral("Japanese Postcard"), 1000, 1480, 43}},
         {}},
    };
    s.defaultName = QStringLiteral("Office");
    return s;
}

// The defaults describe an A4 portrait form. Orientation counts from 0 here, but from 1 in the
// printer settings: 0 becomes 1 (portrait) and 1 becomes 2 (landscape).
PaperSettings paper(const QString &name, int orientation = 0, int width = 2100,
                    int length = 2970)
{
    PaperSettings p;
    p.m_szPaperName = name;
    p.m_nOrientation = std::int16_t(orientation);
    p.m_nPaperWidth = width;
    p.m_nPaperHeight = length;
    return p;
}

} // namespace

TEST(PaperNames, CodesByName)
{
    struct Case {
        const char16_t *name;
        int code;
    };
    // Case does not matter, but blanks do: "FANFOLD_US" is found only with its trailing blank. An
    // unknown or empty name gives 0.
    for (const Case &c : {Case{u"letter", 1}, Case{u"LETTER", 1}, Case{u"A4", 9},
                          Case{u"FANFOLD_US", 0}, Case{u"FANFOLD_US ", 39},
                          Case{u"はがき", 43}, Case{u"往復はがき", 69}, Case{u"ユーザー", 256},
                          Case{u"連続紙 15x11 ｲﾝﾁ", 46}, Case{u"A6", 0}, Case{u"", 0}})
        EXPECT_EQ(PaperCodeFromName(QString::fromUtf16(c.name)), c.code)
            << QString::fromUtf16(c.name).toStdString();
    QStringList names;
    // The return value is the number of names, which go into the caller's list.
    EXPECT_EQ(ListPaperNames(names), 13);
    EXPECT_EQ(names.first(), QStringLiteral("Letter"));
    EXPECT_EQ(names.last(), QStringLiteral(u"連続紙 15x11 ｲﾝﾁ"));
}

TEST(PaperNames, ContinuousInchNames)
{
    struct Case {
        int type;
        const char16_t *name;
        int expected;
    };
    // Type 1 stands for 10 x 11 inches and type 2 for 15 x 11; another type matches nothing. Text
    // before the size is allowed, as are blanks around the sign, a full-width or multiplication
    // sign, and an inch mark after it or none. The word is matched by case, so "Inch" fails where
    // "inch" passes, and "cm" is refused.
    for (const Case &c : {Case{1, u"連続紙　10 × 11 インチ", 1}, Case{1, u"10x11cm", 0},
                          Case{2, u"15X11", 1}, Case{1, u"10x11", 1}, Case{1, u"10 Ｘ 11 inch", 1},
                          Case{1, u"10x11\"", 1}, Case{1, u"10x11 Inch", 0},
                          Case{1, u"15x11", 0}, Case{2, u"連続紙 15ｘ11 ｲﾝﾁ", 1},
                          Case{1, u"10x", 0}, Case{3, u"10x11", 0}})
        EXPECT_EQ(IsContinuousInchPaperName(c.type, QString::fromUtf16(c.name)), c.expected)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(PaperNames, PrinterPapersByKind)
{
    const ListedPrinterSystem s = printers();
    // The standard code goes in and the printer's own code comes out: 43 is the postcard, which
    // "Office" lists as 126.
    EXPECT_EQ(FindPrinterPaperByKind(43, QStringLiteral("Office"), s), 126);
    EXPECT_EQ(FindPrinterPaperByKind(69, QStringLiteral("Office"), s), 127);
    EXPECT_EQ(FindPrinterPaperByKind(45, QStringLiteral("Office"), s), 130);
    // No such paper, or a printer that cannot be opened: 1.
    EXPECT_EQ(FindPrinterPaperByKind(46, QStringLiteral("Office"), s), 1);
    EXPECT_EQ(FindPrinterPaperByKind(43, QStringLiteral("Plain"), s), 1);
    EXPECT_EQ(FindPrinterPaperByKind(43, QStringLiteral("Gone"), s), 1);
    // Without a printer name there is nothing to look up, so the code comes back unchanged instead
    // of as 1.
    EXPECT_EQ(FindPrinterPaperByKind(43, QString(), s), 43) << "no printer defaults";
    // A queue naming its postcard in English: the standard postcard by its code.
    EXPECT_EQ(FindPrinterPaperByKind(43, QStringLiteral("English"), s), 43);
    // The flag adds the printer lookup to the name lookup: はがき is 43 by name alone and 126 on
    // "Office".
    EXPECT_EQ(PaperCodeFromName(QStringLiteral(u"はがき"), true, QStringLiteral("Office"), s),
              126);
}

TEST(PrinterDefaults, SetUpPathWritesTheFormsPaper)
{
    const ListedPrinterSystem s = printers();
    PrinterDefaults d(s);
    // Values that differ from what the call should write, so that each check below shows a real
    // change.
    d.settings.copies = 3;
    d.settings.duplex = 2;
    d.settings.orientation = 2;
    d.settings.paperCode = 1;
    // After the size come source, copies and duplex. Form orientation 0 turns into 1, and both
    // copies and duplex are set to 1.
    EXPECT_EQ(d.SelectPaperByName(QStringLiteral("A4"), 0, 2100, 2970, 0, 1, 1), 1);
    EXPECT_EQ(d.settings.paperCode, 9);
    EXPECT_EQ(d.settings.orientation, 1);
    EXPECT_EQ(d.settings.copies, 1);
    EXPECT_EQ(d.settings.duplex, 1);

    // The call returns 1 even for an unknown paper, so its result does not tell whether a paper
    // was set. The 5 copies and duplex 3 passed along are dropped too.
    const PrinterJobSettings before = d.settings;
    EXPECT_EQ(d.SelectPaperByName(QStringLiteral("Tabloid-ish"), 1, 10, 10, 0, 5, 3), 1);
    EXPECT_EQ(d.settings, before) << "an unknown paper changes nothing";

    // With no printers at all there are no defaults to write to, and the call reports 0.
    const ListedPrinterSystem noPrinters;
    PrinterDefaults none{noPrinters};
    EXPECT_EQ(none.ApplyPaperToPrinterDefaults(9, 1, 0, 0, 0, 1, 1), 0);
}

TEST(PrinterDefaults, RunPathLooksPapersUpAndLeavesZeroSettings)
{
    const ListedPrinterSystem s = printers();
    PrinterDefaults d(s);
    // Job settings made before the run. Applying the form's paper must leave them alone, unlike
    // the set-up path, which writes its own copies and duplex.
    d.settings.copies = 4;
    d.settings.source = 2;
    d.settings.duplex = 3;
    // The postcard is looked up on the selected printer, so the code is the 126 of "Office" and
    // not the standard 43.
    ASSERT_EQ(d.ApplyFormPaperToPrinter(paper(QStringLiteral(u"はがき"), 0, 1000, 1480)), 1);
    EXPECT_EQ(d.settings.paperCode, 126);
    EXPECT_EQ(d.settings.copies, 4);
    EXPECT_EQ(d.settings.source, 2);
    EXPECT_EQ(d.settings.duplex, 3);

    ASSERT_EQ(d.ApplyFormPaperToPrinter(paper(QStringLiteral("A4"), 1)), 1);
    EXPECT_EQ(d.settings.paperCode, 9);
    EXPECT_EQ(d.settings.orientation, 2);

    // A printer without postcards gets paper code 1.
    ASSERT_EQ(d.SelectPrinterByName(QStringLiteral("Plain")), 1);
    // The size 1 x 1 plays no part: a named paper is looked up by its name, and "Plain" has no
    // postcard.
    ASSERT_EQ(d.ApplyFormPaperToPrinter(paper(QStringLiteral(u"はがき"), 0, 1, 1)), 1);
    EXPECT_EQ(d.settings.paperCode, 1);

    // A user size takes a printer paper of exactly that size, else a custom media.
    ASSERT_EQ(d.SelectPrinterByName(QStringLiteral("Office")), 1);
    // 900 x 500 is exactly the size of "Label 90x50", so that paper is chosen by name.
    d.ApplyFormPaperToPrinter(paper(QStringLiteral(u"ユーザー"), 0, 900, 500));
    EXPECT_EQ(d.settings.paperName, QStringLiteral("Label 90x50"));
    // One millimetre wider and nothing matches: code 256 with the size from the form. The name has
    // to be cleared, or the label chosen before would still be named.
    d.ApplyFormPaperToPrinter(paper(QStringLiteral(u"ユーザー"), 0, 910, 500));
    EXPECT_EQ(d.settings.paperCode, 256);
    EXPECT_TRUE(d.settings.paperName.isEmpty());
    EXPECT_EQ(d.settings.paperWidth, 910);
}

// The control sets source, copies and duplex after the form's paper with
// code 0: the paper, its size and orientation stay the form's.
TEST(PrinterDefaults, PaperCodeZeroKeepsThePaper)
{
    const ListedPrinterSystem s = printers();
    PrinterDefaults d(s);
    // Landscape A4, so that both the code 9 and the orientation 2 would show a change made by the
    // next call.
    ASSERT_EQ(d.ApplyFormPaperToPrinter(paper(QStringLiteral("A4"), 1)), 1);
    // The four zeros are the paper's code, orientation and size; source 2, copies 3 and duplex 2
    // follow.
    ASSERT_EQ(d.PreparePrinterPaper(0, 0, 0, 0, 2, 3, 2), 1);
    EXPECT_EQ(d.settings.paperCode, 9);
    EXPECT_EQ(d.settings.orientation, 2);
    EXPECT_EQ(d.settings.source, 2);
    EXPECT_EQ(d.settings.copies, 3);
    EXPECT_EQ(d.settings.duplex, 2);

    // A file's defaults: no printer, any paper the form names.
    const PrinterDefaults file = PrinterDefaults::ForFile(s);
    // Defaults exist even though no printer is named, which is what lets a form's paper be set for
    // a file.
    EXPECT_TRUE(file.hasDefaults());
    EXPECT_TRUE(file.deviceName().isEmpty());
}

TEST(PrinterDefaults, SelectPrinterByName)
{
    const ListedPrinterSystem s = printers();
    PrinterDefaults d(s);
    ASSERT_EQ(d.SelectPrinterByName(QStringLiteral("Office")), 1);
    // A marker value: it survives only if the next call recognises the same printer and does not
    // load its defaults again.
    d.settings.copies = 7;
    EXPECT_EQ(d.SelectPrinterByName(QStringLiteral("OFFICE")), 1);
    EXPECT_EQ(d.settings.copies, 7) << "the current printer in other case keeps its settings";
    // A failed selection returns 0 and leaves the current printer in place.
    EXPECT_EQ(d.SelectPrinterByName(QStringLiteral("Nowhere")), 0);
    EXPECT_EQ(d.deviceName(), QStringLiteral("Office"));
    // Another printer brings its own defaults, so the 7 copies are gone. The device name takes the
    // spelling of the list, not of the call.
    EXPECT_EQ(d.SelectPrinterByName(QStringLiteral("plain")), 1);
    EXPECT_EQ(d.deviceName(), QStringLiteral("Plain"));
    EXPECT_EQ(d.settings.copies, 1);
    // An empty name counts as a request for the default printer, not as an unknown one.
    EXPECT_EQ(d.SelectPrinterByName(QString()), 1);
    EXPECT_EQ(d.deviceName(), QStringLiteral("Office")) << "back to the default printer";
}

TEST(PrinterDefaults, JobOptionsOnAPrinter)
{
    const ListedPrinterSystem s = printers();
    PrinterDefaults d(s);
    // A custom size in 0.1 mm: 1000 x 1480 has to arrive as 100 x 148 mm. Landscape is passed as
    // an orientation, so width and height are not swapped in the page size.
    d.settings.paperCode = 256;
    d.settings.paperWidth = 1000;
    d.settings.paperLength = 1480;
    d.settings.orientation = 2;
    d.settings.copies = 2;
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the test run without a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    d.ConfigurePrinter(printer);
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 100.0, 0.01);
    EXPECT_NEAR(mm.height(), 148.0, 0.01);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 2);

    // The custom width and length are still set, but with a standard code they must not count: the
    // page becomes A4, and the same QPrinter goes back to portrait.
    d.settings.paperCode = 9;
    d.settings.orientation = 1;
    d.ConfigurePrinter(printer);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}
