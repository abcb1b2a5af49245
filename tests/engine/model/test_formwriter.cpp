// Writing form files: the writer's order, shared section headers, the
// target path, the companion file and what a save does to the engine.

#include "formtesting.h"

#include "engine/base/formgrammar.h"
#include "engine/model/formwriter.h"

#include <QDir>
#include <QTemporaryDir>

using namespace formtest;

namespace {

// Each test gets its own folder and engine. The folder is declared before the engine, so it is
// destroyed after it and outlives anything the engine does with its files. Tests hand raw object
// pointers to the document's lists and do not delete them.
class FormWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With this flag at 0 a save returns 1 and leaves no file, so written() would have nothing
        // to unpack.
        engine.m_doc.header.m_bFormLoaded = 1;
        // An empty version text would bring up the old-version warning on each save.
        engine.m_doc.header.m_szFormVersion = QStringLiteral("8.0.0");
        engine.m_doc.header.m_strFormPath = dir.filePath(QStringLiteral("form.qvf"));
    }
    CLinePrntObj *addLine(int x)
    {
        auto *line = new CLinePrntObj(&engine);
        // Heights run upward, so the bottom edge is below zero: addLine(10) gives the rectangle
        // 10,0,20,-10, which is how its row in the file begins.
        line->m_data.m_rcPrint = RECT{x, 0, x + 10, -10};
        engine.m_doc.m_objects.push_back(line);
        return line;
    }
    QString written()
    {
        // A fatal ASSERT needs a function returning void, so a failed save is recorded here with
        // its reason and the test goes on to the unpacking.
        EXPECT_EQ(engine.WriteFormFile(), 1) << engine.FormFileError().toStdString();
        return unpackForm(engine.m_doc.header.m_strFormPath);
    }
    // Section keys in the order they stand in the text.
    static QStringList keys(const QString &text)
    {
        QStringList out;
        for (const QString &line : text.split(u'\n')) {
            if (line.startsWith(u'@'))
                out.append(line);
        }
        return out;
    }

    QTemporaryDir dir;
    CShowCtrl engine;
};

TEST_F(FormWriting, RunsOfOneKindShareASection)
{
    // The objects stand as line, line, static, line. Object order is kept, so the last line may
    // not join the first two and needs a second @Line header.
    addLine(0);
    addLine(10);
    auto *text = new CStaticPrntObj(&engine);
    engine.m_doc.m_objects.push_back(text);
    addLine(20);
    const QString out = written();
    const QStringList sections = keys(out);
    const qsizetype first = sections.indexOf(QStringLiteral("@Line"));
    // Without a @Line section the index is -1 and the cut below would not start at the objects.
    ASSERT_GE(first, 0);
    EXPECT_EQ(sections.mid(first), (QStringList{QStringLiteral("@Line"), QStringLiteral("@Static"),
                                                QStringLiteral("@Line")}));
    // Both rows follow one header with no blank line between them. The first four numbers are the
    // rectangle, the rest are values the test left alone.
    EXPECT_TRUE(out.contains(QStringLiteral("\n@Line\n0,0,10,-10,0,0,1,0\n10,0,20,-10,0,0,1,0\n")));
}

TEST_F(FormWriting, DataObjectsComeFirst)
{
    addLine(0);
    for (const char *name : {"A", "B"}) {
        // Data objects are held in a list of their own. The line was added before them, yet their
        // section is written ahead of it, in the order A, B.
        auto *data = new CDataObj();
        data->m_data.m_strText = QString::fromLatin1(name);
        engine.m_doc.m_dataObjects.push_back(data);
    }
    const QString out = written();
    EXPECT_TRUE(out.contains(QStringLiteral("\n@DataStore\nA\nB\n\n@Line\n")));
}

TEST_F(FormWriting, WriterOrderOfTheSettingsSections)
{
    // The values are set in another order than the file's: the CSV setting comes before the copies
    // here and after the printer in the text. Comparing the whole list also catches a section that
    // should not be there.
    engine.m_doc.layout.m_nSheetType = 2;
    engine.m_doc.locks.m_bFormLock = 1;
    engine.m_doc.options.m_bCsvTrim = 1;
    engine.m_doc.options.m_nPrintCopies = 2;
    engine.m_doc.options.m_strPrintDevice = QStringLiteral("P");
    const QString out = written();
    EXPECT_EQ(keys(out), (QStringList{QStringLiteral("@EditorVer"), QStringLiteral("@ExcelConvInfo"),
                                      QStringLiteral("@ExcelOptionInfo"), QStringLiteral("@Lock"),
                                      QStringLiteral("@LadderType"), QStringLiteral("@PaperSize"),
                                      QStringLiteral("@SectionSize"), QStringLiteral("@PrintCopies"),
                                      QStringLiteral("@PrintDevice"), QStringLiteral("@CsvTrim"),
                                      QStringLiteral("@Font")}));
}

TEST_F(FormWriting, EditUserVersionFollowsTheEditorVersion)
{
    // As long as no number is set the section is left out altogether. The second save below goes
    // to the same path and replaces this file.
    EXPECT_FALSE(written().contains(QStringLiteral("@EditUserVer")));
    engine.m_doc.header.m_nEditUserVersion = 42;
    const QString out = written();
    // The comparison runs from the first character, so it fixes both the position of the section
    // and the single blank line between sections.
    EXPECT_TRUE(out.startsWith(QStringLiteral("@EditorVer\n") + engine.m_doc.header.m_szEditorVersion
                               + QStringLiteral("\n\n@EditUserVer\n42\n\n@ExcelConvInfo\n")));
}

TEST_F(FormWriting, SaveAsWritesToTheGivenPath)
{
    addLine(0);
    const QString other = dir.filePath(QStringLiteral("copy.qvf"));
    // A path given to the call wins over the one in the header and then replaces it. Nothing is
    // written at the old path.
    ASSERT_EQ(engine.WriteFormFile(other), 1);
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("form.qvf"))));
    EXPECT_EQ(engine.m_doc.header.m_strFormPath, other);  // the next plain save goes there too
}

TEST_F(FormWriting, NoFormMeansNothingToWrite)
{
    engine.m_doc.header.m_bFormLoaded = 0;
    // The result is 1 although no file appears, so a caller can't take 1 as proof that a file
    // exists.
    EXPECT_EQ(engine.WriteFormFile(), 1);
    EXPECT_FALSE(QFile::exists(engine.m_doc.header.m_strFormPath));
}

// The version warning comes before a form of an older editor, and before a
// form whose version text is empty (nothing says which editor made it); it
// can decline the save.
TEST_F(FormWriting, OldVersionWarningCanDeclineTheSave)
{
    // The order of the rows matters. The declined saves come first, because the file left by the
    // accepted one would still be there when a later row checks that none exists.
    const struct {
        const char *version;
        bool asked;
    } rows[] = {{"7,1,0,0", true}, {"", true}, {"8,0,0,0", false}};
    for (const auto &row : rows) {
        engine.m_doc.header.m_szFormVersion = QString::fromLatin1(row.version);
        int asked = 0;
        // The handler counts into this row's variable, so it is set anew for each row and must not
        // be called after the row has ended. Returning false declines the save, which then gives
        // 0.
        engine.m_oldVersionSaveHandler = [&] {
            ++asked;
            return false;
        };
        EXPECT_EQ(engine.WriteFormFile(), row.asked ? 0 : 1) << row.version;
        EXPECT_EQ(asked, row.asked ? 1 : 0) << row.version;
        EXPECT_EQ(QFile::exists(engine.m_doc.header.m_strFormPath), !row.asked) << row.version;
    }
}

// Whatever the reader did not take would be lost from the file: the writer
// itself refuses, whoever asks it to save, also after the load-time version
// check has shown its message and cleared the unsupported-content flag.
TEST(FormWritingUnread, AFormWithUnreadContentIsNotSaved)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.qvf"));
    // Only @FutureSection is unknown to the reader: the same text without it is saved further
    // down.
    ASSERT_TRUE(writePlainForm(in, QStringLiteral("@EditorVer\n8,0,0,0\n\n@PaperSize\nA4,0\n\n"
                                 "@FutureSection\nvalue\n\n")));
    CShowCtrl engine;
    CollectingDiagnostics sink;
    engine.m_pDiagnostics = &sink;
    // Reading succeeds despite the unread section, so a 1 from the reader does not mean that the
    // form can be saved.
    ASSERT_EQ(engine.ReadFormFile(in, nullptr, 0), 1);
    // The test sets the flag by hand. Were it 0, the save would return 1 without writing, and the
    // refusal would not be reached.
    engine.m_doc.header.m_bFormLoaded = 1;
    engine.CheckFormVersion();
    // With the flag back at 0, the refusal below has to rest on something else that the document
    // or engine still remembers.
    EXPECT_EQ(engine.m_doc.header.m_bUnsupportedContent, 0);
    const QString out = dir.filePath(QStringLiteral("out.qvf"));
    EXPECT_EQ(engine.WriteFormFile(out), 0);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(engine.FormFileError().contains(QStringLiteral("does not read")))
        << engine.FormFileError().toStdString();

    // A form read whole saves as before.
    ASSERT_TRUE(writePlainForm(in, QStringLiteral("@EditorVer\n8,0,0,0\n\n@PaperSize\nA4,0\n\n")));
    // The same engine reads again, so the memory of unread content must be renewed by each read.
    // If it stayed from the first one, this save would be refused as well.
    ASSERT_EQ(engine.ReadFormFile(in, nullptr, 0), 1);
    engine.m_doc.header.m_bFormLoaded = 1;
    EXPECT_EQ(engine.WriteFormFile(out), 1) << engine.FormFileError().toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(FormWriting, UnwritableTargetIsReported)
{
    CollectingDiagnostics sink;
    engine.m_pDiagnostics = &sink;
    // The writer does not create missing folders, so this target can't be opened.
    const QString target = dir.filePath(QStringLiteral("no/such/dir/f.qvf"));
    EXPECT_EQ(engine.WriteFormFile(target), 0);
    // One failure with its reason, which the host words for its user once.
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].severity, Severity::Error);
    EXPECT_EQ(sink.items[0].code, QStringLiteral("form.write"));
    EXPECT_EQ(sink.items[0].formPath, target);
    EXPECT_EQ(sink.items[0].text, engine.FormFileError());
    EXPECT_FALSE(sink.items[0].text.isEmpty());
    // The sink ends with this test body while the fixture's engine lives on, so the engine must
    // let go of it first.
    engine.m_pDiagnostics = nullptr;
}

TEST_F(FormWriting, CompanionFileReplacesOnlyTheExtension)
{
    // The folder name holds a dot as well. Cutting the path at its first dot would lose the file
    // name, so only the last extension may be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mixed.Case")));
    engine.m_doc.header.m_strFormPath = dir.filePath(QStringLiteral("Mixed.Case/Invoice.qvf"));
    engine.m_doc.data.m_strConnect = QStringLiteral("Driver=QSQLITE;Database=db");
    // This flag moves the connection string out of the form text and into the companion file.
    engine.m_doc.data.m_bConnectInQva = 1;
    engine.m_doc.data.m_dbFields.push_back(DBFIELD{QStringLiteral("NAME"), {QStringLiteral("Name")}});
    const QString out = written();
    EXPECT_FALSE(out.contains(QStringLiteral("Connect:")));
    const QString companion = dir.filePath(QStringLiteral("Mixed.Case/Invoice.QVA"));
    QFile file(companion);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the comparison sees the real line end: CR LF
    // here, while the unpacked form uses a bare LF.
    EXPECT_EQ(file.readAll(), QByteArray("Connect:Driver=QSQLITE;Database=db\r\n"));

    // The form text holds no Connect: line, so the string read back has to come from the companion
    // file.
    auto read = readForm(engine.m_doc.header.m_strFormPath);
    EXPECT_EQ(read->engine->m_doc.data.m_strConnect, engine.m_doc.data.m_strConnect);
    EXPECT_EQ(read->engine->m_doc.data.m_bConnectInQva, 1);
}

TEST_F(FormWriting, ConnectionStringsAreStoredWithoutTheirPassword)
{
    engine.m_doc.header.m_strFormPath = dir.filePath(QStringLiteral("Db.qvf"));
    // The password stands between other parts, so the test also shows that the parts on both sides
    // are kept, in order and with one separator between them.
    engine.m_doc.data.m_strConnect =
        QStringLiteral("Provider=PostgreSQL;Data Source=h;User ID=u;Password=s3cret;Port=5432");
    engine.m_doc.data.m_dbFields.push_back(DBFIELD{QStringLiteral("NAME"), {QStringLiteral("Name")}});
    QString out = written();
    EXPECT_TRUE(out.contains(QStringLiteral("Connect:Provider=PostgreSQL;Data Source=h;User ID=u;Port=5432")));
    EXPECT_FALSE(out.contains(QStringLiteral("s3cret")));
    // In memory the form keeps it for this session's reads.
    EXPECT_TRUE(engine.m_doc.data.m_strConnect.contains(QStringLiteral("s3cret")));

    // The companion file is a second way out for the same string, so the removal has to hold there
    // too.
    engine.m_doc.data.m_bConnectInQva = 1;
    out = written();
    QFile file(dir.filePath(QStringLiteral("Db.QVA")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret"));
}

TEST_F(FormWriting, ExcelTemplateControlFormHoldsNoFormSections)
{
    // With this type the document is saved as a template reference: the line added below and the
    // layout sections, even @Font, stay out of the file.
    engine.m_doc.control.m_nCtrlFormType = 3;
    engine.m_doc.control.m_strExcelTmpName = QStringLiteral("t.xlsx");
    addLine(0);
    const QString out = written();
    EXPECT_EQ(keys(out), (QStringList{QStringLiteral("@EditorVer"), QStringLiteral("@ExcelConvInfo"),
                                      QStringLiteral("@ExcelOptionInfo"),
                                      QStringLiteral("@ExcelTenplCtrlForm")}));
    // The sheet index was never set, and its row is still written with nothing after the comma.
    EXPECT_TRUE(out.endsWith(QStringLiteral("$XslTmpSheetIdx,\n")));
}

TEST_F(FormWriting, SwitchingControlFormWritesItsSettings)
{
    engine.m_doc.control.m_nCtrlFormType = 2;
    // This setting is not written as it is stored: 1 in memory becomes 2,0 in the file.
    engine.m_doc.control.m_nMultBreakColm = 1;
    engine.m_doc.control.m_nCtrlFormArar = 1;
    engine.m_doc.data.m_strDistText = QStringLiteral("x");
    addLine(0);
    const QString out = written();
    EXPECT_EQ(keys(out), (QStringList{QStringLiteral("@EditorVer"), QStringLiteral("@ExcelConvInfo"),
                                      QStringLiteral("@ExcelOptionInfo"), QStringLiteral("@CtrlForm"),
                                      QStringLiteral("@Distribute")}));
    EXPECT_TRUE(out.contains(QStringLiteral("$MultBreakColm,2,0\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("$CtrlFormArar,1\n")));
    // The save changes the document here. The value goes to the file as 1 and is 0 in memory
    // afterwards.
    EXPECT_EQ(engine.m_doc.control.m_nCtrlFormArar, 0);
}

TEST_F(FormWriting, TextFieldsOfNonNormalLayoutsGetAPageDisplay)
{
    engine.m_doc.layout.m_nSheetType = 1;
    auto *text = new CStrPrntObj(&engine);
    text->m_data.m_nPageDisp = -2;
    text->m_data.m_nTablePos = -1;
    engine.m_doc.m_objects.push_back(text);
    // Called for its effect on the object, since saving fills in values: the page display goes
    // from -2 to 4 and the table position from -1 to 0.
    written();
    EXPECT_EQ(text->m_data.m_nPageDisp, 4);
    EXPECT_EQ(text->m_data.m_nTablePos, 0);
}

TEST_F(FormWriting, DegeneratePolylinesAreNotWritten)
{
    auto *line = new CPolyLinePrntObj(&engine);
    // Two equal points make a polyline without length. Its section header must be left out along
    // with its row.
    line->m_data.m_aPoints = {POINT{5, 5}, POINT{5, 5}};
    engine.m_doc.m_objects.push_back(line);
    EXPECT_FALSE(written().contains(QStringLiteral("@PolyLine")));
}

TEST_F(FormWriting, SavingEmptiesTheUndoHistory)
{
    addLine(0);
    auto &history = engine.m_doc.m_undoHistory;
    history.entries.push_back(UNDOINDEX{});
    written();
    EXPECT_TRUE(history.entries.empty());
}

TEST_F(FormWriting, PasswordsAreStoredAsVerifiers)
{
    engine.m_doc.locks.m_strPrintPassword = QStringLiteral("secret1");
    engine.m_doc.locks.m_strSelectLockPassword = QStringLiteral("secret2");
    const QString out = written();
    // Both passwords begin with these letters, so one search covers them both.
    EXPECT_FALSE(out.contains(QStringLiteral("secret")));
    // A fresh engine reads the file, so the checks work on what was stored and not on the text
    // still held in memory.
    auto read = readForm(engine.m_doc.header.m_strFormPath);
    EXPECT_TRUE(CheckFormPassword(read->engine->m_doc.locks.m_strPrintPassword, QStringLiteral("secret1")));
    // The other password has to fail, which shows that the check does not accept just anything and
    // that the two fields were not swapped.
    EXPECT_FALSE(CheckFormPassword(read->engine->m_doc.locks.m_strPrintPassword, QStringLiteral("secret2")));
    EXPECT_TRUE(CheckFormPassword(read->engine->m_doc.locks.m_strSelectLockPassword, QStringLiteral("secret2")));
    // A form of an older editor holds the plain text; it still checks.
    EXPECT_TRUE(CheckFormPassword(QStringLiteral("plain"), QStringLiteral("plain")));
    // An empty stored password matches nothing, not even empty input, so a caller must find out
    // for itself whether a password is set.
    EXPECT_FALSE(CheckFormPassword(QString(), QString()));
}

} // namespace
