/*
 * Checks finished PDF files and the stored PDF settings from the outside. Most tests fill a
 * PDFDOCINFO, build a Document from it, add a page and save; they then look at the returned bytes,
 * the decoded text, or what qpdf and pdfinfo report about the file on disk. The save has to come
 * before a tool is run on doc.path(), since the tool reads the written file. Two tests turn on
 * deterministic output, a switch that lives outside the documents and is reset at their end. The
 * last tests write no PDF: they send PDFPROPINFO through the settings store, which their fixture
 * moves to a temporary folder.
 */
#include "tests/output/pdf/pdftesting.h"

#include "engine/base/sinks/deterministic.h"
#include "output/pdf/pdfsettings.h"
#include "platform/settings.h"

#include <QDir>
#include <QThread>
#include <QStandardPaths>

#include <ctime>

using pdftest::Document;
using pdftest::runTool;

namespace {

// Returns qpdf's text on the encryption of the saved file, so the document must have been saved
// first. The default empty password suits files that open without one.
QString encryption(const Document &doc, const QString &password = QString())
{
    QStringList args{QStringLiteral("--show-encryption")};
    // Without the option qpdf tries the empty password, which opens a file that has an owner
    // password but no user password.
    if (!password.isEmpty())
        args << QStringLiteral("--password=") + password;
    args << doc.path();
    return runTool(QStringLiteral("qpdf"), args);
}

// One row of the table in SecurityOfTheDocument: the passwords and permission that go in, and the
// pieces of text that qpdf's report must contain.
struct SecurityCase {
    const char *name;
    QString owner, user;
    // Taken as a set of bits, with exceptions: 4 is printing, 0 is nothing and 60 is 4 + 8 + 16 +
    // 32, everything. 100 is 64 + 32 + 4 and lacks the 8 and 16, yet it has to grant everything
    // too, so it cannot be read bit by bit.
    int permission;
    std::vector<const char *> expected;
};

// qpdf's reading of a document that allows everything, 128-bit.
const std::vector<const char *> kEverything{
    "R = 3",
    "P = -4",
    "extract for accessibility: allowed",
    "extract for any purpose: allowed",
    "print low resolution: allowed",
    "print high resolution: allowed",
    "modify document assembly: allowed",
    "modify forms: allowed",
    "modify annotations: allowed",
    "modify other: allowed",
    "modify anything: allowed",
};

// Runs each combination of passwords and permission through a save and compares qpdf's view of it.
// The permission has an effect only with a password: the first case asks for print only, but has
// no password and must come out unencrypted.
TEST(PdfFinish, SecurityOfTheDocument)
{
    REQUIRE_TOOL("qpdf");
    // P is the signed 32-bit permission word of the PDF standard. With nothing granted it is -3904
    // (0xFFFFF0C0), where the bits still set are reserved ones. Print only adds 4 for low and 2048
    // for high resolution: -3904 + 2052 = -1852. Everything granted is -4, all bits but the lowest
    // two.
    const SecurityCase cases[] = {
        {"no passwords", {}, {}, 4, {"File is not encrypted"}},
        {"owner password with print only", QStringLiteral("owner"), {}, 4,
         {"R = 3", "P = -1852", "print low resolution: allowed", "print high resolution: allowed",
          "modify other: not allowed", "modify document assembly: not allowed",
          "modify forms: not allowed", "extract for any purpose: not allowed",
          "extract for accessibility: not allowed"}},
        {"read only", QStringLiteral("owner"), {}, 0,
         {"P = -3904", "print low resolution: not allowed", "print high resolution: not allowed",
          "modify anything: not allowed", "extract for any purpose: not allowed"}},
        {"permission 100 is all", QStringLiteral("owner"), {}, 100, kEverything},
        {"permission -1 is all", QStringLiteral("owner"), {}, -1, kEverything},
        // 60, the permission when the data names none, is everything too: a
        // user password alone keeps the document open to every use.
        {"user password alone", {}, QStringLiteral("reader"), 60, kEverything},
    };
    for (const SecurityCase &c : cases) {
        PDFDOCINFO info;
        info.szOwnerPassword = c.owner;
        info.szUserPassword = c.user;
        info.nPermission = c.permission;
        Document doc(info);
        doc.page();
        const QByteArray bytes = doc.save();
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        // The user password is passed, not the owner's, so the report is the one a plain reader of
        // the file gets. In the owner-only cases it is empty and the option is left out.
        const QString shown = encryption(doc, c.user);
        // A plain substring search is enough to tell the two answers apart: "modify other:
        // allowed" does not occur in "modify other: not allowed", because "not" follows the colon.
        for (const char *e : c.expected)
            EXPECT_TRUE(shown.contains(QLatin1String(e))) << c.name << ": " << e << "\n"
                                                           << shown.toStdString();
        // Looks at the raw bytes as well, independent of qpdf: an encrypted PDF has an /Encrypt
        // entry in its trailer, and a file without passwords must not have one.
        if (c.owner.isEmpty() && c.user.isEmpty())
            EXPECT_FALSE(bytes.contains("/Encrypt")) << c.name;
        else
            EXPECT_TRUE(bytes.contains("/Encrypt")) << c.name;
    }
}

// Complements the "R = 3" of the security table, which names the revision but not the key length.
// The encryption mode is left at its default here.
TEST(PdfFinish, EncryptionIs128BitRc4)
{
    REQUIRE_TOOL("qpdf");
    PDFDOCINFO info;
    info.szOwnerPassword = QStringLiteral("owner");
    info.nPermission = 4;
    Document doc(info);
    doc.page();
    ASSERT_FALSE(doc.save().isEmpty());
    // The JSON form states the key length as a number. The search depends on qpdf's spacing after
    // the colon.
    const QString shown = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"),
                                                           QStringLiteral("--json-key=encrypt"),
                                                           doc.path()});
    EXPECT_TRUE(shown.contains(QStringLiteral("\"bits\": 128"))) << shown.toStdString();
}

// With no owner password given, the reader must still be held to the permission. Permission 4 is
// used because the 60 of the table above grants everything and would show no difference.
TEST(PdfFinish, UserPasswordAloneDoesNotOpenAsOwner)
{
    REQUIRE_TOOL("qpdf");
    PDFDOCINFO info;
    info.szUserPassword = QStringLiteral("reader");
    info.nPermission = 4;
    Document doc(info);
    doc.page();
    ASSERT_FALSE(doc.save().isEmpty());
    const QString shown = encryption(doc, QStringLiteral("reader"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Supplied password is user password")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("modify other: not allowed")));
}

// Expects the save to fail with a message that names the owner password, rather than to write a
// file with weaker protection or none. No tool is needed, as there is no file to inspect.
TEST(PdfFinish, EqualPasswordsAreRefusedNotDropped)
{
    PDFDOCINFO info;
    info.szUserPassword = QStringLiteral("same");
    info.szOwnerPassword = QStringLiteral("same");
    Document doc(info);
    doc.page();
    EXPECT_TRUE(doc.save().isEmpty()) << "a document the user asked to lock is not written open";
    EXPECT_TRUE(doc.dc.PdfSaveError().contains(QStringLiteral("owner password")));
}

// Extracts the text of the first UTF-16BE stream from a PDF whose streams are already decoded; in
// a compressed file neither the mark nor the text could be found. Returns an empty string if there
// is no byte-order mark.
QString scriptOf(const QByteArray &qdf)
{
    // The script stream holds UTF-16BE after its byte-order mark.
    const qsizetype at = qdf.indexOf("\xFE\xFF");
    if (at < 0)
        return QString();
    // If the end is not found this is -1, the loop below does not run and the result is empty.
    const qsizetype end = qdf.indexOf("\nendstream", at);
    QString out;
    // Starts after the two bytes of the mark and joins each pair, high byte first: 0x30 0xAA gives
    // U+30AA, "オ". The uchar casts matter where char is signed, as 0xAA would otherwise extend its
    // sign over the high byte. The test on i + 1 keeps a lone last byte from being paired with the
    // line break.
    for (qsizetype i = at + 2; i + 1 < end; i += 2)
        out += QChar(ushort((uchar(qdf[i]) << 8) | uchar(qdf[i + 1])));
    return out;
}

// A term given without a time must cover whole days: a from-date begins at 00:00:00 and an
// until-date ends at 23:59:59, so the last day itself still counts.
TEST(PdfFinish, OpenTermScripts)
{
    REQUIRE_TOOL("qpdf");
    const struct {
        const char *name;
        bool from;
        QString date, time, ending;
    } cases[] = {
        {"from-date without time", true, QStringLiteral("2030/01/01"), {},
         QStringLiteral("ODT_F_C(\"2030/01/01 00:00:00\");")},
        {"until-date without time", false, QStringLiteral("2020/12/31"), {},
         QStringLiteral("ODT_T_C(\"2020/12/31 23:59:59\");")},
    };
    for (const auto &c : cases) {
        PDFDOCINFO info;
        const QString alert = QStringLiteral("オープンできません！有効期限から外れています。");
        if (c.from) {
            info.szOpenFromDate = c.date;
            info.szOpenFromAlert = alert;
        } else {
            info.szOpenUntilDate = c.date;
            info.szOpenUntilAlert = alert;
        }
        Document doc(info);
        doc.page();
        ASSERT_FALSE(doc.save().isEmpty()) << c.name;
        const QString script = scriptOf(doc.decoded());
        // The call must be the last thing in the script, after the functions it relies on; a mere
        // contains would not check that.
        EXPECT_TRUE(script.endsWith(c.ending)) << c.name << ": " << script.toStdString();
        // The alert is Japanese on purpose: it comes back intact only if the script is written as
        // UTF-16 and scriptOf joins the bytes in the right order.
        EXPECT_TRUE(script.contains(QStringLiteral("app.alert( \"") + alert + u'"'));
        EXPECT_TRUE(script.contains(QStringLiteral("app.execMenuItem(\"Close\");")));
    }
}

// Dates and times end up inside a quoted string of the script, as OpenTermScripts shows. The first
// case would close that string and add a statement of its own, so text of another form has to stop
// the save. In the last case the date is good and the time alone is the cause.
TEST(PdfFinish, TermThatIsNoDateFailsTheSave)
{
    const struct {
        const char *name;
        QString date, time;
    } cases[] = {
        {"script in the date", QStringLiteral("2030/01/01\");app.alert(1);//"), {}},
        {"words", QStringLiteral("tomorrow"), {}},
        {"time of another form", QStringLiteral("2030/01/01"), QStringLiteral("9:00")},
    };
    for (const auto &c : cases) {
        PDFDOCINFO info;
        info.szOpenFromDate = c.date;
        info.szOpenFromTime = c.time;
        Document doc(info);
        doc.page();
        EXPECT_TRUE(doc.save().isEmpty()) << c.name;
        EXPECT_FALSE(doc.dc.PdfSaveError().isEmpty()) << c.name;
        // A refused save must leave no file at the target, not even a partial one.
        EXPECT_FALSE(QFile::exists(doc.path())) << c.name;
    }
}

// Drives CFDC directly, because the test needs a target path that cannot be written. Starting and
// the page must succeed; the failure is expected from SavePdf, as a 0 and an error text.
TEST(PdfFinish, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    {
        // The inner scope closes the file, so "old" is flushed to disk before the save is tried.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A folder where the temporary file should go cannot be written: the
    // target sits below a plain file.
    PDFDOCINFO info;
    output::pdf::RegisterPdfOutput();
    CFDC dc;
    // Gives a path such as kept.pdf/inside.pdf, where kept.pdf is a file and not a folder.
    info.szFilePath = path + QStringLiteral("/inside.pdf");
    ASSERT_TRUE(dc.StartPdf(info));
    dc.StartPdfPage();
    dc.EndPdfPage();
    EXPECT_EQ(dc.SavePdf(), 0);
    EXPECT_FALSE(dc.PdfSaveError().isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(PdfFinish, CreationDateCarriesTheMachinesOffset)
{
    REQUIRE_TOOL("qpdf");
    Document doc;
    doc.page();
    ASSERT_FALSE(doc.save().isEmpty());
    const QByteArray pdf = doc.decoded();
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    // Builds the sign and the hours as PDF dates write them: 32400 seconds give "+09'", 19800 give
    // "+05'" and -12600 give "-03'". The absolute value is taken before dividing so that the sign
    // appears once; the minutes are not compared. An offset of zero is written as "Z".
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : QByteArray(offset > 0 ? "+" : "-")
                                              + QByteArray::number(std::abs(offset) / 3600)
                                                    .rightJustified(2, '0')
                                              + '\'';
    EXPECT_TRUE(pdf.contains("/CreationDate (D:")) << pdf.left(400).constData();
    const qsizetype at = pdf.indexOf("/CreationDate (D:");
    // The window of 40 bytes holds the 17 of the key and "D:", the 14 digits of the time and the
    // start of the offset. A search of the whole file could find a short text like "Z" anywhere.
    EXPECT_TRUE(pdf.mid(at, 40).contains(zone)) << pdf.mid(at, 40).constData();
}

// Builds the same page twice, with a line and Japanese text so that more than an empty page is
// compared.
TEST(PdfFinish, DeterministicOutputIsTheSameBytes)
{
    output::setDeterministicOutput(true);
    auto once = [] {
        Document doc;
        doc.page();
        CPen pen;
        pen.CreatePen(PS_SOLID, 2, 0x102030);
        doc.dc.SelectPen(&pen);
        doc.dc.MoveTo(0, 0);
        doc.dc.LineTo(500, -500);
        doc.dc.TextOut(100, -100, QStringLiteral("同じ"));
        return doc.save();
    };
    const QByteArray a = once(), b = once();
    // Reset before the assertions, since a failed ASSERT leaves the test at once and would skip
    // it.
    output::setDeterministicOutput(std::nullopt);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a, b);
    // The fixed date shows that the clock was not used; two saves within one second could be equal
    // without that.
    EXPECT_TRUE(a.contains("D:20000101000000Z"));
}

// The library names an encrypted file after the clock and derives its keys
// from that name; a deterministic run writes the same bytes a second later,
// and both passwords still open the document, in every encryption mode.
TEST(PdfFinish, DeterministicEncryptedOutputIsTheSameBytesAndOpens)
{
    REQUIRE_TOOL("qpdf");
    output::setDeterministicOutput(true);
    // The document is built anew for each mode, with both passwords set, so that either one can be
    // tried on the result.
    for (const int mode : {1, 2, 3}) {
        PDFDOCINFO info;
        info.szOwnerPassword = QStringLiteral("owner");
        info.szUserPassword = QStringLiteral("reader");
        info.nPermission = 4;
        info.nEncryptMode = mode;
        Document first(info);
        first.page();
        first.dc.TextOut(100, -100, QStringLiteral("同じ"));
        const QByteArray a = first.save();
        // The next document in another second of the clock.
        const std::time_t started = std::time(nullptr);
        // Waits for the clock to reach the next whole second, up to about a second per mode.
        // Without it both files could fall in the same second and be equal even if their names
        // came from the clock.
        while (std::time(nullptr) == started)
            QThread::msleep(20);
        Document second(info);
        second.page();
        second.dc.TextOut(100, -100, QStringLiteral("同じ"));
        const QByteArray b = second.save();
        ASSERT_FALSE(a.isEmpty()) << "mode " << mode;
        EXPECT_EQ(a, b) << "mode " << mode;
        // qpdf says which of the two passwords it was given, so the two checks also prove that
        // they were not swapped.
        EXPECT_TRUE(encryption(second, QStringLiteral("reader"))
                        .contains(QStringLiteral("Supplied password is user password")))
            << "mode " << mode;
        EXPECT_TRUE(encryption(second, QStringLiteral("owner"))
                        .contains(QStringLiteral("Supplied password is owner password")))
            << "mode " << mode;
        // Accepting a password does not prove that the content can be read. The check makes qpdf
        // decrypt and decode the streams too, which fails if the key does not fit the data.
        const QString checked = runTool(QStringLiteral("qpdf"),
                                        {QStringLiteral("--check"),
                                         QStringLiteral("--password=reader"), second.path()});
        EXPECT_TRUE(checked.contains(QStringLiteral("No syntax or stream encoding errors")))
            << "mode " << mode << "\n" << checked.toStdString();
    }
    output::setDeterministicOutput(std::nullopt);
}

// The library names an encrypted file after the clock second: two files of
// one second with the same passwords had one key. Each is named at random now.
TEST(PdfFinish, EncryptedFilesOfOneSecondHaveKeysOfTheirOwn)
{
    REQUIRE_TOOL("qpdf");
    PDFDOCINFO info;
    info.szOwnerPassword = QStringLiteral("owner");
    info.szUserPassword = QStringLiteral("reader");
    // Writes one file and returns the line with its encryption key, or an empty string if qpdf
    // shows none. Both calls use the same info, so equal passwords and permissions cannot be the
    // cause of a difference. It uses EXPECT because ASSERT needs a function that returns void.
    auto written = [&] {
        Document doc(info);
        doc.page();
        doc.dc.TextOut(100, -100, QStringLiteral("同じ"));
        EXPECT_FALSE(doc.save().isEmpty());
        const QString shown = runTool(QStringLiteral("qpdf"),
                                      {QStringLiteral("--show-encryption"),
                                       QStringLiteral("--show-encryption-key"),
                                       QStringLiteral("--password=reader"), doc.path()});
        EXPECT_TRUE(shown.contains(QStringLiteral("Supplied password is user password")))
            << shown.toStdString();
        const qsizetype at = shown.indexOf(QStringLiteral("Encryption key = "));
        return at < 0 ? QString() : shown.mid(at).section(u'\n', 0, 0);
    };
    // Two files in one second of the clock (a second try if the first pair
    // straddles one).
    QString first, second;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::time_t started = std::time(nullptr);
        first = written();
        second = written();
        // The clock is read again after both files are done: the same second at the start and the
        // end means that both were written within it.
        if (std::time(nullptr) == started)
            break;
    }
    // An empty line would mean that no key was read, and the comparison below would then say
    // nothing about keys.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
}

TEST(PdfFinish, ProducerIsOurs)
{
    REQUIRE_TOOL("pdfinfo");
    Document doc;
    doc.page();
    ASSERT_FALSE(doc.save().isEmpty());
    // The run of spaces is pdfinfo's own column layout and must stay as it is.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {doc.path()})
                    .contains(QStringLiteral("Producer:        Norvale PDF Library")));
}

// Gives each settings test an empty store. The temporary folder belongs to the fixture object, so
// it outlasts TearDown and is deleted with the fixture.
class PdfSettingsTest : public ::testing::Test
{
protected:
    // The user's own settings stay untouched: the store lives in a folder of
    // the test (each test runs in a process of its own).
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // Has to come before the first use of the settings below, so that they are looked up in
        // the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF"));
    }
    void TearDown() override { platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF")); }

    QTemporaryDir m_config;
};

// With the group removed, the values seen here can come only from the defaults in the code. A
// folder that was never stored gives the desktop, unlike a stored empty one, which gives the home
// folder in the next test.
TEST_F(PdfSettingsTest, DefaultsWithNothingStored)
{
    PDFPROPINFO info;
    output::pdf::LoadPdfSettings(&info);
    EXPECT_EQ(info.nDpi, 600);
    EXPECT_EQ(info.nFontEmbedded, 0);
    EXPECT_EQ(info.nSaveCheck, 1);
    EXPECT_EQ(info.nFileOverwrite, 1);
    EXPECT_EQ(info.nSaveToOpen, 1);
    EXPECT_EQ(info.szSaveFolder, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

// Saves and loads again for each row. A resolution out of range falls back to the default 600 and
// is not moved to the nearest limit: both 50 and 3000 give 600, while 100 is accepted.
TEST_F(PdfSettingsTest, StoredValuesAndTheirLimits)
{
    const struct {
        const char *name;
        int dpi;
        QString folder;
        int expectedDpi;
        QString expectedFolder;
    } cases[] = {
        {"kept", 300, QStringLiteral("/srv/pdf"), 300, QStringLiteral("/srv/pdf")},
        {"too low", 50, QStringLiteral("/a"), 600, QStringLiteral("/a")},
        {"too high", 3000, QStringLiteral("/a"), 600, QStringLiteral("/a")},
        {"empty folder", 100, QString(), 100, QDir::homePath()},
    };
    for (const auto &c : cases) {
        PDFPROPINFO stored;
        stored.nDpi = c.dpi;
        stored.szSaveFolder = c.folder;
        // These two are the opposite of the defaults 0 and 1, so reading them back proves that
        // they were stored.
        stored.nFontEmbedded = 1;
        stored.nSaveCheck = 0;
        output::pdf::SavePdfSettings(&stored);
        PDFPROPINFO loaded;
        output::pdf::LoadPdfSettings(&loaded);
        EXPECT_EQ(loaded.nDpi, c.expectedDpi) << c.name;
        EXPECT_EQ(loaded.szSaveFolder, c.expectedFolder) << c.name;
        EXPECT_EQ(loaded.nFontEmbedded, 1) << c.name;
        EXPECT_EQ(loaded.nSaveCheck, 0) << c.name;
        // Compares with the value given, not the corrected one: 50 is stored as "50" and becomes
        // 600 only on loading, so the limits belong to LoadPdfSettings.
        EXPECT_EQ(platform::readSetting(QStringLiteral("Tavrin\\PDF\\PDF_PropData"),
                                        QStringLiteral("DPI")).toString(),
                  QString::number(c.dpi)) << "stored as a decimal text";
    }
}

} // namespace
