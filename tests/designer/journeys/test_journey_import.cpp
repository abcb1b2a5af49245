// Ctrl+O on a form of another folder: the designer copies the form file into
// the work folder and opens the copy. The user is told so once, and, where
// the form has test data and other companion files beside it, asked whether
// they come too: No leaves them behind, Yes copies them as the folder pane's
// copy command does, and the copy opens with its data.

#include "designer/app/subpane.h"
#include "journey.h"
#include "tests/support/testpaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace journey;

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// The modal windows whose text holds `part`.
std::vector<ModalSeen> Said(const ModalWatcher &modals, const QString &part)
{
    std::vector<ModalSeen> found;
    for (const ModalSeen &s : modals.seen) {
        if (s.text.contains(part))
            found.push_back(s);
    }
    return found;
}

TEST(Journey, CtrlOOfAFormElsewhereSaysItOpensACopyAndOffersItsData)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(work);
    const QString sample = testsupport::DataPath("/../../samples/estimate.qvf");
    const QString invoice = testsupport::DataPath("/../../samples/invoice.qvf");
    ASSERT_TRUE(QFile::copy(sample, work + QStringLiteral("/start.qvf")));
    QDir().mkpath(other);
    for (const char *name : {"third", "fourth"}) {
        ASSERT_TRUE(QFile::copy(invoice, other + u'/' + QLatin1String(name) + QStringLiteral(".qvf")));
        WriteFile(other + QStringLiteral("/TestData/") + QLatin1String(name) + QStringLiteral(".csv"),
                  "伝票番号,品名\r\nB-001,商品01号\r\n");
        WriteFile(other + QStringLiteral("/TestData/") + QLatin1String(name) + QStringLiteral(".inf"), "0,1\r\n");
    }
    ASSERT_TRUE(QFile::copy(sample, other + QStringLiteral("/plain.qvf")));

    ModalWatcher modals;
    QString chosen;
    modals.work = [&](QDialog &dialog) { return AnswerFileDialog(dialog, chosen); };
    QMessageBox::StandardButton companions = QMessageBox::No;
    modals.answer = [&](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("付属ファイルもコピーしますか")) ? companions
                                                                              : QMessageBox::Ok;
    };
    Designer d(work + QStringLiteral("/start.qvf"));
    ASSERT_TRUE(d.started);

    // No: the form alone comes over, and the user was told its data stayed.
    chosen = other + QStringLiteral("/third.qvf");
    d.key(Qt::Key_O, Qt::ControlModifier);
    std::vector<ModalSeen> told = Said(modals, QStringLiteral("third.qvf"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().text,
              QStringLiteral("「third.qvf」を作業フォルダ（%1）にコピーして開きます。\n"
                             "テストデータなどの付属ファイルは元のフォルダ（%2）に残っています。"
                             "付属ファイルもコピーしますか？")
                  .arg(work, other));
    EXPECT_EQ(told.front().buttons.size(), 2);
    EXPECT_EQ(d.app->document()->formPath(), work + QStringLiteral("/third.qvf"));
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("third")))
        << qPrintable(d.frame->windowTitle());
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/third.qvf")));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/TestData/third.csv")));
    EXPECT_EQ(d.frame->folderPane()->selectedText(), QStringLiteral("third"));

    // Yes: the data and the display choice come with the form, byte for byte,
    // and the copy opens with them.
    companions = QMessageBox::Yes;
    chosen = other + QStringLiteral("/fourth.qvf");
    d.key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Said(modals, QStringLiteral("fourth.qvf")).size(), 1u);
    EXPECT_EQ(d.app->document()->formPath(), work + QStringLiteral("/fourth.qvf"));
    EXPECT_EQ(FileBytes(work + QStringLiteral("/TestData/fourth.csv")),
              FileBytes(other + QStringLiteral("/TestData/fourth.csv")));
    EXPECT_EQ(FileBytes(work + QStringLiteral("/TestData/fourth.inf")), QByteArray("0,1\r\n"));
    EXPECT_EQ(d.app->document()->testDataFolder(), work + QStringLiteral("/TestData"));
    // The source folder keeps its files.
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/TestData/fourth.csv")));

    // A form with nothing beside it: said once, asked nothing.
    chosen = other + QStringLiteral("/plain.qvf");
    d.key(Qt::Key_O, Qt::ControlModifier);
    told = Said(modals, QStringLiteral("plain.qvf"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().text,
              QStringLiteral("「plain.qvf」を作業フォルダ（%1）にコピーして開きます。").arg(work));
    EXPECT_EQ(told.front().buttons.size(), 1);
    EXPECT_EQ(d.app->document()->formPath(), work + QStringLiteral("/plain.qvf"));

    // A form of the work folder itself opens as it is, without a word.
    const std::size_t before = modals.seen.size();
    chosen = work + QStringLiteral("/start.qvf");
    d.key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(d.app->document()->formPath(), work + QStringLiteral("/start.qvf"));
    for (std::size_t i = before; i < modals.seen.size(); ++i)
        EXPECT_FALSE(modals.seen[i].text.contains(QStringLiteral("コピー")))
            << qPrintable(modals.seen[i].text);
}

} // namespace
