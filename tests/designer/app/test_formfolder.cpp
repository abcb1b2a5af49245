// The folder pane's file work without widgets: listing, names, delete,
// rename and copy with the companion files, and the ".inf" first line.

#include "designer/app/formfolder.h"
#include "folderfixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using designer::FolderResult;
using designer::FormFolder;
using foldertest::Line;
using foldertest::Split;
using foldertest::WorkFolder;

// ---------------------------------------------------------------- listing

TEST(FormFolderListing, KeepsOnlyAFinalQvfInAnyCase)
{
    // Both columns are lists separated by blanks: the files to create, and the form names expected
    // from them.
    struct Row {
        const char *files;
        const char *names;
    };
    const Row rows[] = {
        {"a.qvf B.QVF c.qvfx d.qvf.bak", "B a"},
        {"x.qvf x.y.qvf", "x x.y"},   // two forms: only the final extension goes
        {"TestData/in.qvf .qvf", ""},  // not in the folder itself; no name
        {"", ""},
    };
    // A new work folder for each row keeps the files of one row out of the next.
    for (const Row &row : rows) {
        WorkFolder w;
        w.touchAll(Split(row.files));
        designer::FormListing listing = FormFolder(w.path()).List();
        // Sorted here because the order in which List returns the names is not part of this check.
        listing.names.sort();
        EXPECT_TRUE(listing.ok);
        EXPECT_FALSE(listing.truncated);
        EXPECT_EQ(Line(listing.names), Line(Split(row.names))) << row.files;
    }
}

TEST(FormFolderListing, StopsAtFiveHundredAndSaysSo)
{
    WorkFolder w;
    // One form more than the default limit of 500.
    for (int i = 0; i < 501; ++i)
        w.touch(QStringLiteral("f%1.qvf").arg(i));
    const designer::FormListing listing = FormFolder(w.path()).List();
    EXPECT_TRUE(listing.ok);
    EXPECT_TRUE(listing.truncated);
    EXPECT_EQ(listing.names.size(), 500);
    // A limit equal to the number of forms is not a truncation: the flag means that a form was
    // left out, not that the limit was reached.
    const designer::FormListing exact = FormFolder(w.path()).List(501);
    EXPECT_FALSE(exact.truncated);
}

TEST(FormFolderListing, AFolderThatCannotBeReadIsNotOk)
{
    WorkFolder w;
    w.touch(QStringLiteral("file"));
    // Three ways to fail: a folder that does not exist, a path that is a plain file, and an empty
    // path. An empty listing alone would not tell these from an empty folder, which is ok.
    EXPECT_FALSE(FormFolder(w.file(QStringLiteral("none"))).List().ok);
    EXPECT_FALSE(FormFolder(w.file(QStringLiteral("file"))).List().ok);
    EXPECT_FALSE(FormFolder(QString()).List().ok);
}

// ---------------------------------------------------------------- names

TEST(FormFolderNames, TypedNamesStayInsideTheFolder)
{
    struct Row {
        const char *typed;
        bool accepted;
    };
    // A typed extension is allowed in any case, but something must remain once it is taken off, so
    // ".qvf" is refused. Separators of both kinds, dot names, tabs and the characters ':' and '*'
    // are refused too.
    const Row rows[] = {
        {"B", true}, {"請求書", true}, {"x.y", true}, {"B.qvf", true}, {"B.QVF", true},
        {"", false}, {"   ", false}, {".qvf", false}, {"..", false}, {".", false},
        {"../B", false}, {"a/b", false}, {"a\\b", false}, {"/etc/x", false},
        {"a\tb", false}, {"a:b", false}, {"a*b", false},
    };
    for (const Row &row : rows) {
        const QString error = designer::FormNameError(QString::fromUtf8(row.typed));
        EXPECT_EQ(error.isEmpty(), row.accepted) << row.typed << " " << error.toStdString();
        EXPECT_FALSE(error.contains(u'\n') && row.accepted);
    }
    EXPECT_EQ(designer::FormNameError(QString()),
              QStringLiteral("ファイル名が指定されていません中止します。"));
    // The limit is inclusive: a name of exactly kMaxFormNameLength characters passes, one more
    // fails.
    EXPECT_FALSE(designer::FormNameError(QString(designer::kMaxFormNameLength + 1, u'a')).isEmpty());
    EXPECT_TRUE(designer::FormNameError(QString(designer::kMaxFormNameLength, u'a')).isEmpty());
    EXPECT_EQ(designer::FormNameOfFile(QStringLiteral("x.y.QvF")), QStringLiteral("x.y"));
}

TEST(FormFolderNames, ATakenNameIsFoundIgnoringCase)
{
    WorkFolder w;
    w.touchAll({QStringLiteral("A.qvf"), QStringLiteral("x.y.qvf")});
    const FormFolder f(w.path());
    // The results are -1 for a taken name, 0 for a free one and 1 when there is no folder. A plain
    // existence test would miss "a" beside "A.qvf" on a case-sensitive file system, so names have
    // to be compared ignoring case.
    EXPECT_EQ(f.CheckNewName(QStringLiteral("a")), -1);
    EXPECT_EQ(f.CheckNewName(QStringLiteral("A.QVF")), -1);
    EXPECT_EQ(f.CheckNewName(QStringLiteral("X.Y")), -1);
    // "x" is free beside "x.y.qvf", because the whole name before the final extension counts.
    EXPECT_EQ(f.CheckNewName(QStringLiteral("x")), 0);
    EXPECT_EQ(FormFolder(QString()).CheckNewName(QStringLiteral("x")), 1);
}

// ---------------------------------------------------------------- delete

const char *const kAllOfA =
    "A.qvf A.qva A.rmk TestData/A.csv TestData/A.tsv TestData/A.inf TestData/A.wrk "
    "TestData/A_@2@.csv TestData/A_@3@.csv TestData/A_@x TestData/ExcelTemplate/A.xlsx "
    "TestData/ExcelTemplate/A.xlsm B.qvf TestData/AB.csv TestData/B.csv";

TEST(FormFolderDelete, TheFormAndItsCompanionsGoToTheTrash)
{
    WorkFolder w;
    w.touchAll(Split(kAllOfA));
    // The name is given in lower case although the files start with "A", so the form and its
    // companions must be found ignoring case.
    EXPECT_EQ(FormFolder(w.path()).Delete(QStringLiteral("a")),
              FormFolder::DeleteResult::Deleted);
    // The ".tsv" stays while there is a ".csv"; only the first template goes;
    // "A_@x" has no '.'; other forms keep theirs.
    EXPECT_EQ(Line(w.files()), Line(Split("B.qvf TestData/A.tsv TestData/A_@x TestData/AB.csv "
                               "TestData/B.csv TestData/ExcelTemplate/A.xlsm")));
    // The trash can be read here because WorkFolder points XDG_DATA_HOME at its own data folder.
    // Files from the subfolders lie there side by side under their bare names.
    EXPECT_EQ(Line(w.trashed()), Line(Split("A.csv A.inf A.qva A.qvf A.rmk A.wrk A.xlsx A_@2@.csv A_@3@.csv")));
}

TEST(FormFolderDelete, AMissingFormStopsEverything)
{
    WorkFolder w;
    w.touchAll(Split("TestData/A.csv A.qva"));
    // A missing form gives the same result as one that cannot be deleted. The companions must
    // still be there afterwards, so they may not be touched before the form itself is dealt with.
    EXPECT_EQ(FormFolder(w.path()).Delete(QStringLiteral("A")),
              FormFolder::DeleteResult::ReadOnly);
    EXPECT_EQ(Line(w.files()), Line(Split("A.qva TestData/A.csv")));
}

TEST(FormFolderDelete, ACompanionLinkedFromOutsideIsLeftAlone)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    // Lies beside the work folder, not in it, so the link made below leads out of the folder.
    QFile outside(w.dir.filePath(QStringLiteral("outside.csv")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("keep");
    outside.close();
    // Only the form was created so far, and a link cannot be made in a folder that does not exist.
    QDir().mkpath(w.file(QStringLiteral("TestData")));
    ASSERT_TRUE(QFile::link(outside.fileName(), w.file(QStringLiteral("TestData/A.csv"))));
    EXPECT_TRUE(FormFolder(w.path()).FindCompanions(QStringLiteral("A")).data.isEmpty());
    EXPECT_EQ(FormFolder(w.path()).Delete(QStringLiteral("A")),
              FormFolder::DeleteResult::Deleted);
    // Both ends are checked: isSymLink looks at the link itself, and the next line at the file it
    // points to.
    EXPECT_TRUE(QFileInfo(w.file(QStringLiteral("TestData/A.csv"))).isSymLink());
    EXPECT_TRUE(QFile::exists(outside.fileName()));
}

// ---------------------------------------------------------------- rename

TEST(FormFolderRename, CompanionsFollowUnlessTheirNewNameIsTaken)
{
    struct Row {
        const char *before;
        const char *after;
        // The number of companions reported as left behind, not the number moved.
        int notes;
    };
    // In the second row five companion names are taken but only four notes are expected, for
    // ".qva", ".rmk", ".csv" and ".inf". The last row finds "a.TSV" ignoring case and renames it
    // to "B.TSV", so the extension keeps its spelling.
    const Row rows[] = {
        {"A.qvf A.qva A.rmk TestData/A.csv TestData/A.inf TestData/A.wrk TestData/A_@2@.csv "
         "TestData/A_@3@.csv TestData/ExcelTemplate/A.xltx",
         "B.qva B.qvf B.rmk TestData/B.csv TestData/B.inf TestData/B.wrk TestData/B_@2@.csv "
         "TestData/B_@3@.csv TestData/ExcelTemplate/B.xltx",
         0},
        // Taken companion names stay as they were, each said once (".wrk" silently).
        {"A.qvf A.qva A.rmk TestData/A.csv TestData/A.inf TestData/A.wrk B.qva B.rmk "
         "TestData/B.csv TestData/B.inf TestData/B.wrk",
         "A.qva A.rmk B.qva B.qvf B.rmk TestData/A.csv TestData/A.inf TestData/A.wrk "
         "TestData/B.csv TestData/B.inf TestData/B.wrk",
         4},
        // Only the ".csv" is the data file when both are there.
        {"A.qvf TestData/A.csv TestData/A.tsv", "B.qvf TestData/A.tsv TestData/B.csv", 0},
        {"A.qvf TestData/a.TSV", "B.qvf TestData/B.TSV", 0},
    };
    for (const Row &row : rows) {
        WorkFolder w;
        w.touchAll(Split(row.before));
        const FolderResult r = FormFolder(w.path()).Rename(QStringLiteral("A"), QStringLiteral("B"));
        // Companions left behind do not make the rename fail; they only add notes.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(Line(w.files()), Line(Split(row.after))) << row.before;
        EXPECT_EQ(r.notes.size(), row.notes) << row.before;
    }
}

TEST(FormFolderRename, NeverOverAnExistingForm)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf B.qvf TestData/A.csv"));
    // A taken form name stops the whole rename, so A's data file must not move either, unlike a
    // taken companion name, which holds back just that companion.
    const FolderResult r = FormFolder(w.path()).Rename(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Line(w.files()), Line(Split("A.qvf B.qvf TestData/A.csv")));
    // touchAll writes each file's relative path into it, so the contents show which file the bytes
    // came from.
    EXPECT_EQ(w.read(QStringLiteral("B.qvf")), QByteArray("B.qvf"));
}

// ---------------------------------------------------------------- copy

TEST(FormFolderCopy, TheCopyCommandKeepsWhatTheTargetHas)
{
    struct Row {
        const char *before;
        const char *after;
        int notes;
    };
    // Unlike a rename, a copy leaves out ".rmk" and ".wrk", and it takes the ".tsv" only when
    // there is no ".csv". In the last row "b.csv" blocks "B.csv" although the case differs, which
    // with the taken ".inf" makes two notes.
    const Row rows[] = {
        {"A.qvf A.qva A.rmk TestData/A.csv TestData/A.tsv TestData/A.inf TestData/A.wrk "
         "TestData/A_@2@.csv TestData/A_@3@.csv TestData/ExcelTemplate/A.xlsm",
         "A.qva A.qvf A.rmk B.qva B.qvf TestData/A.csv TestData/A.inf TestData/A.tsv "
         "TestData/A.wrk TestData/A_@2@.csv TestData/A_@3@.csv TestData/B.csv TestData/B.inf "
         "TestData/B_@2@.csv TestData/B_@3@.csv TestData/ExcelTemplate/A.xlsm "
         "TestData/ExcelTemplate/B.xlsm",
         0},
        {"A.qvf TestData/A.tsv", "A.qvf B.qvf TestData/A.tsv TestData/B.tsv", 0},
        {"A.qvf TestData/A.csv TestData/A.inf TestData/b.csv TestData/B.inf",
         "A.qvf B.qvf TestData/A.csv TestData/A.inf TestData/B.inf TestData/b.csv", 2},
    };
    for (const Row &row : rows) {
        WorkFolder w;
        w.touchAll(Split(row.before));
        const FormFolder f(w.path());
        // The form file and its companions are copied by separate calls; here the same folder is
        // both source and target.
        ASSERT_TRUE(f.CopyFormFile(QStringLiteral("A"), f, QStringLiteral("B")).ok);
        const FolderResult r = f.CopyCompanions(QStringLiteral("A"), f, QStringLiteral("B"), true);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(Line(w.files()), Line(Split(row.after))) << row.before;
        EXPECT_EQ(r.notes.size(), row.notes) << row.before;
        // What the target had is kept byte for byte.
        if (row.notes) {
            // Only the row with notes has this file; in the others read() would return
            // "<missing>".
            EXPECT_EQ(w.read(QStringLiteral("TestData/b.csv")), QByteArray("TestData/b.csv"));
        }
    }
}

TEST(FormFolderCopy, SavingUnderAnotherNameReplacesTheTargetsCompanions)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf B.qvf A.qva B.qva TestData/A.csv TestData/B.csv"));
    const FormFolder f(w.path());
    // The last argument decides about taken names: true keeps the target's file and notes it,
    // false replaces it without a note.
    const FolderResult r = f.CopyCompanions(QStringLiteral("A"), f, QStringLiteral("B"), false);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.notes.isEmpty());
    // The target now holds the source's path as its contents, which proves that the bytes were
    // replaced.
    EXPECT_EQ(w.read(QStringLiteral("TestData/B.csv")), QByteArray("TestData/A.csv"));
    EXPECT_EQ(w.read(QStringLiteral("B.qva")), QByteArray("A.qva"));
}

TEST(FormFolderCopy, IntoAnotherFolderMakesItsTestData)
{
    WorkFolder w;
    // The file "keep" is there to create the folder "other" without a "TestData" in it.
    w.touchAll(Split("A.qvf TestData/A.csv other/keep"));
    const FormFolder f(w.path());
    const FormFolder other(w.file(QStringLiteral("other")));
    ASSERT_TRUE(f.CopyFormFile(QStringLiteral("A"), other, QStringLiteral("A")).ok);
    EXPECT_TRUE(f.CopyCompanions(QStringLiteral("A"), other, QStringLiteral("A"), true).ok);
    EXPECT_EQ(Line(w.files()), Line(Split("A.qvf TestData/A.csv other/A.qvf other/TestData/A.csv other/keep")));
}

TEST(FormFolderCopy, AFailedCompanionUndoesTheOnesBefore)
{
    WorkFolder w;
    // The target's "TestData" is a file: the data file cannot be copied.
    w.touchAll(Split("A.qvf A.qva TestData/A.csv other/TestData"));
    const FormFolder f(w.path());
    // The ".qva" could be copied, but the data file needs a folder where a file stands. The list
    // below therefore has no "other/B.qva": a failed copy must leave no part of itself in the
    // target and must keep the sources.
    const FolderResult r =
        f.CopyCompanions(QStringLiteral("A"), FormFolder(w.file(QStringLiteral("other"))),
                         QStringLiteral("B"), true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(r.error.contains(u'\n'));
    EXPECT_EQ(Line(w.files()), Line(Split("A.qva A.qvf TestData/A.csv other/TestData")));
}

// ---------------------------------------------------------------- display choice

TEST(FormFolderDisplayChoice, OnlyTheFirstLineChanges)
{
    // Follows the first line in one of the rows, to show that a long later line is neither cut nor
    // wrapped.
    const std::string longLine(300, 'y');
    struct Row {
        QByteArray before;
        QByteArray after;
    };
    // The first line keeps its own line ending, be it CR LF or LF alone, and gets CR LF when it
    // had none or the file was empty. Everything after it has to come back byte for byte,
    // including the non-ASCII bytes in the last row.
    const Row rows[] = {
        {"0,2\r\nx\r\n", "0,5\r\nx\r\n"},
        {"0,2\nx", "0,5\nx"},
        {"0,2", "0,5\r\n"},
        {"", "0,5\r\n"},
        {QByteArray("0,1\r\n") + longLine.c_str() + "\r\n\x82\xa0\r\n",
         QByteArray("0,5\r\n") + longLine.c_str() + "\r\n\x82\xa0\r\n"},
    };
    for (const Row &row : rows) {
        WorkFolder w;
        w.touch(QStringLiteral("TestData/A.inf"), row.before);
        EXPECT_TRUE(FormFolder(w.path()).WriteDisplayChoice(QStringLiteral("A"), 5));
        EXPECT_EQ(w.read(QStringLiteral("TestData/A.inf")), row.after) << row.before.constData();
    }
    // This work folder has no "TestData" yet, so the write has to create both the folder and the
    // file.
    WorkFolder none;
    EXPECT_TRUE(FormFolder(none.path()).WriteDisplayChoice(QStringLiteral("A"), 3));
    EXPECT_EQ(none.read(QStringLiteral("TestData/A.inf")), QByteArray("0,3\r\n"));
}

} // namespace
