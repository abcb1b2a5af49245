// The forms a control form lists: each class read from tiny plain and
// packed forms, damaged files classed 1, the folder listed in name order
// with control forms left out, the 1000-form limit over a generated folder
// and the error for a folder that cannot be listed.

#include "engine/base/textfile.h"
#include "platform/codepage.h"
#include "ui/run/formclass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rundialogs;

namespace {

// The text is written as Shift-JIS. A failed ASSERT leaves only this helper, not the calling test,
// which then goes on without the file. The QFile closes itself on return, so the form can be read
// at once.
void WritePlain(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::encodeText(text, platform::TextCode::ShiftJis));
}

// The whole text, inner line ends included, goes out in a single WriteLine call. Close is asserted
// too, so a failure that shows only when the file is finished is not missed.
void WritePacked(const QString &path, const QString &text)
{
    CTextFile f;
    ASSERT_TRUE(f.Open(path, "w", 103));
    ASSERT_TRUE(f.WriteLine(text));
    ASSERT_TRUE(f.Close());
}

} // namespace

// Every body is classed twice, once from a plain and once from a packed file, and both must give
// the same class.
TEST(FormClass, ClassesOfPlainAndPackedForms)
{
    // Class 0 is a form with one column and one row, -1 a control form, and 1 everything else:
    // "1,1" gives 0, while "1,4" and "3,1" give 1. A blank line after @SeetType does not decide
    // the class; reading goes on to later keys, so a second @SeetType with "1,1" still gives 0.
    const struct {
        const char *name;
        const char *body;  // after the version line
        int formClass;
    } cases[] = {
        {"one sticker", "@SeetType\n1,1,9000,-4000,0,0,0\n", 0},
        {"one column, several rows", "@SeetType\n1,4,9000,-4000,0,0,0\n", 1},
        {"several columns", "@SeetType\n3,1,9000,-4000,0,0,0\n", 1},
        {"blank line after the key", "@SeetType\n   \n@Table\n", 1},
        {"blank line then one sticker", "@SeetType\n\n@SeetType\n1,1\n", 0},
        {"control form", "@CtrlForm\n1,2\n", -1},
        {"cross table", "@ClossType\n1\n", 1},
        {"table", "@Table\n", 1},
        {"ladder", "@LadderType\n0,0,0,0,0,0,0,0,0\n", 1},
        {"nothing", "@PaperSize\nA4,0,2970,2100,0\n", 1},
        {"key at the end", "@SeetType\n", 1},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("@EditorVer\n8.0.0\n\n") + QString::fromUtf8(c.body);
        // Both file names are used again for each case, so a class is read only after its own text
        // has been written.
        const QString plain = dir.filePath(QStringLiteral("plain.qvf"));
        WritePlain(plain, text);
        EXPECT_EQ(ClassifyForm(plain), c.formClass);
        const QString packed = dir.filePath(QStringLiteral("packed.qvf"));
        WritePacked(packed, text);
        EXPECT_EQ(ClassifyForm(packed), c.formClass);
    }
    // A file that is not there is classed 1 like a damaged one; the caller gets no separate error.
    EXPECT_EQ(ClassifyForm(dir.filePath(QStringLiteral("missing.qvf"))), 1);
    const QString damaged = dir.filePath(QStringLiteral("damaged.qvf"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 15 bytes are four of junk, ten of the key line and the literal's closing zero. Had the
    // key been recognised the class would be -1, so the 1 shows that it was not.
    f.write(QByteArray("\x01\x02\xff\xfe@CtrlForm\n", 15));
    f.close();
    EXPECT_EQ(ClassifyForm(damaged), 1);
}

TEST(FormClass, FolderScanListsByNameAndLeavesControlFormsOut)
{
    QTemporaryDir dir;
    WritePlain(dir.filePath("b.qvf"), "@EditorVer\n8.0.0\n@Table\n");
    WritePlain(dir.filePath("A.QVF"), "@EditorVer\n8.0.0\n@SeetType\n1,1\n");
    WritePlain(dir.filePath("c.x.qvf"), "@EditorVer\n8.0.0\n");
    WritePlain(dir.filePath("ctrl.qvf"), "@EditorVer\n8.0.0\n@CtrlForm\n1\n");
    WritePlain(dir.filePath("notes.txt"), "@Table\n");
    // The linked form lies in a folder of its own, so the scan can meet it only through link.qvf.
    QTemporaryDir outside;
    WritePlain(outside.filePath("far.qvf"), "@EditorVer\n8.0.0\n");
    ASSERT_TRUE(QFile::link(outside.filePath("far.qvf"), dir.filePath("link.qvf")));

    // The current directory belongs to the whole process, so a scan that left it changed would
    // upset relative paths elsewhere.
    const QString before = QDir::currentPath();
    const FormFolderScan scan = ScanFormFolder(dir.path());
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(scan.error.isEmpty());
    EXPECT_TRUE(scan.warning.isEmpty());
    // Of the six entries, the control form, the text file and the link drop out. The extension
    // matches in either case, and the name is cut at its first dot: "c.x.qvf" is listed as "c".
    ASSERT_EQ(scan.forms.size(), 3u);
    EXPECT_EQ(scan.forms[0].name, "A");
    EXPECT_EQ(scan.forms[0].formClass, 0);
    EXPECT_EQ(scan.forms[1].name, "b");
    EXPECT_EQ(scan.forms[2].name, "c");

    const FormFolderScan missing = ScanFormFolder(dir.filePath("none"));
    EXPECT_EQ(missing.error, QStringLiteral("指定されたディレクトリに移動できません。[%1]").arg(dir.filePath("none")));
    EXPECT_TRUE(missing.forms.empty());
}

TEST(FormClass, OverAThousandFormsWarnsAndListsTheFirstThousand)
{
    QTemporaryDir dir;
    // Two forms more than the limit. The four-digit padding makes name order equal number order:
    // f0000 to f1001 are written, and the thousandth name is f0999. Unpadded, "f10" would sort
    // before "f2".
    for (int i = 0; i < kMaxListedForms + 2; ++i)
        WritePlain(dir.filePath(QStringLiteral("f%1.qvf").arg(i, 4, 10, QLatin1Char('0'))),
                   "@EditorVer\n8.0.0\n");
    const FormFolderScan scan = ScanFormFolder(dir.path());
    EXPECT_EQ(scan.forms.size(), size_t(kMaxListedForms));
    EXPECT_EQ(scan.warning, QStringLiteral(
        "同一フォルダーに表示可能なファイル数を超えました。\nすべてのファイルが表示されていません。\n"
        "指定ファイル数(1000)以下にしてください。"));
    EXPECT_EQ(scan.forms.back().name, "f0999");
}
