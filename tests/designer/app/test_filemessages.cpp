// The designer's words for forms not opened or not saved: one row per cause,
// each naming the file.

#include "designer/app/filemessages.h"
#include "engine/base/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace designer;

// Runs one table of failed opens and saves through the two message functions. Each row sets up its
// file in a fresh temporary folder, picks the open or the save wording, and looks for a telling
// phrase and the file's path in the result. A last test checks that form-file diagnostics get the
// same wording while others pass through unchanged.
struct MessageCase {
    const char *name;
    const char *file;        // under the temporary folder
    const char *contents;    // null: no such file
    const char *reason;      // the engine's reason
    bool save;
    const char16_t *says;    // a part of the message; empty: nothing is said
};

const MessageCase kCases[] = {
    {"open_missing", "none.qvf", nullptr, "", false, u"が見つかりません"},
    {"open_empty", "empty.qvf", "", "", false, u"ファイルが空です"},
    {"open_not_a_form", "junk.qvf", "PK\x03\x04junk", "cannot be unpacked", false,
     u"帳票ファイルではないか、壊れています"},
    {"save_missing_folder", "gone/x.qvf", nullptr, "the folder does not exist", true,
     u"がありません"},
    {"save_disk_full", "full.qvf", nullptr, "Cannot write: the disk is full", true,
     u"ディスクの空き容量が足りません"},
    {"save_read_only", "ro.qvf", "x", "ro.qvf is read-only", true, u"読み取り専用"},
    {"save_other", "other.qvf", nullptr, "something else", true, u"を保存できません"},
    {"save_declined", "old.qvf", "x", "saving was declined", true, u""},
};

class FileMessages : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(FileMessages, SayWhatHappenedToWhichFile)
{
    const MessageCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.file));
    // Null and empty contents differ: null creates nothing, while "" creates a file of zero bytes.
    // The row in the folder "gone" needs null, because that folder does not exist and the open
    // would fail.
    if (c.contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
    }
    const QString reason = QString::fromUtf8(c.reason);
    const QString text = c.save ? SaveFailureMessage(path, reason) : OpenFailureMessage(path, reason);
    const QString says = QString::fromUtf16(c.says);
    // Needs its own branch, since every text contains the empty string and the check below would
    // pass whatever was said. A declined save must produce no message.
    if (says.isEmpty()) {
        EXPECT_TRUE(text.isEmpty()) << qPrintable(text);
        return;
    }
    EXPECT_TRUE(text.contains(says)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << qPrintable(text);
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Designer, FileMessages, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileMessages, DiagnosticsOfTheFormFileAreWordedAndOthersPassThrough)
{
    // The file is not needed on disk here; the English reason in the text has to be replaced by
    // the Japanese wording.
    Diagnostic read;
    read.code = QStringLiteral("form.read");
    read.formPath = QStringLiteral("/nowhere/a.qvf");
    read.text = QStringLiteral("/nowhere/a.qvf: not found");
    const QString worded = DesignerMessageText(read);
    EXPECT_TRUE(worded.contains(QStringLiteral("a.qvf")) && worded.contains(QStringLiteral("が見つかりません")))
        << qPrintable(worded);
    Diagnostic other;
    other.code = QStringLiteral("message");
    other.text = QStringLiteral("テーブルは複数登録できません");
    EXPECT_EQ(DesignerMessageText(other), other.text);
}

} // namespace
