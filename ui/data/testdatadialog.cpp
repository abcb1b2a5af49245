/*
 * Lets the user pick which data the designer shows, and edit or replace the test file behind it.
 * ForForm takes a snapshot of the engine and the form's files into a TestDataChoice, and the
 * dialog works on its own copy of that. Radio clicks change only the copy, and the engine learns
 * of the kind when Apply is called on the choice. The edit and replace buttons act at once,
 * through the same choice. Messages and file selection go through optional callbacks, with
 * standard Qt dialogs as the fallback for both.
 */
#include "ui/data/testdatadialog.h"

#include "engine/data/testdatafiles.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace testdata {

// Gathers the facts first and settles the kind last, because the final check needs databaseReady.
// The message is written only when a database kind is refused; otherwise the caller's string stays
// as it was, and the pointer may be null.
TestDataChoice TestDataChoice::ForForm(const CShowCtrl &engine, const QString &formPath,
                                       QString *message)
{
    TestDataChoice c;
    c.formPath = formPath;
    const DataSettings &data = engine.m_doc.data;
    c.databaseReady = !data.m_strConnect.isEmpty() && !data.m_strSql.isEmpty()
                      && !data.m_dbFields.empty();
    c.distributor = !data.m_strDistHeader.isEmpty();
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    c.additionalCsv = !files.existingAdditional(1).isEmpty();
    c.dataPath = engine.m_strDataPath;
    c.distributorHeader = data.m_strDistHeader;
    c.hasTable = engine.m_doc.m_pTable != nullptr;
    c.textDataType = engine.m_doc.options.m_nTextDataType;
    // The cast gives null for objects that are not grids, so only grid tags are collected, in the
    // order of the object list.
    for (const CDrawObj *object : engine.m_doc.m_objects)
        if (const auto *grid = dynamic_cast<const CGridObj *>(object))
            c.gridTags.push_back(grid->d.Tag);
    c.kind = ReadSourceKind(files, engine.m_nTestDataKind);
    // The dialog uses the kind as an index into its radio array, so a value out of range must not
    // get through.
    if (c.kind < kTestDataDefault || c.kind > kTestDataByForm)
        c.kind = kTestDataDefault;
    // Without this fallback the dialog would open with a disabled radio checked.
    if (!c.databaseReady && (c.kind == kTestDataDbAndSample || c.kind == kTestDataDb)) {
        c.kind = kTestDataDefault;
        if (message)
            *message = QStringLiteral("ﾃﾞｰﾀ表示をADO以外に再設定してください");
    }
    return c;
}

// A number out of range changes nothing and returns no text, so Description still tells of the
// former kind.
QString TestDataChoice::Choose(int chosen)
{
    if (chosen < kTestDataDefault || chosen > kTestDataByForm)
        return {};
    kind = chosen;
    return TextsForTestDataKind(kind).message;
}

QString TestDataChoice::Description() const
{
    return TextsForTestDataKind(kind).description;
}

int TestDataChoice::Apply(CShowCtrl &engine) const
{
    return engine.ApplyTestDataKind(formPath, kind);
}

// The kinds 1 to 5 give 40 to 44, for example 39 + 3 = 42. Everything else gives 45, which covers
// 0 and also numbers out of range such as 6.
int TestDataChoice::EventOfKind(int kind)
{
    return kind >= 1 && kind <= 5 ? 39 + kind : 45;
}

QString TestDataChoice::ReplaceTestFile(const QString &source, bool *copied) const
{
    QString message;
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function. The additional flag tells that function which test file is meant.
    const bool done = ::ReplaceTestFile(TestDataFiles::ForForm(formPath), source, additional, &message);
    if (copied)
        *copied = done;
    return message;
}

// The data file path wins over everything, even when the additional CSV is selected. Only the main
// test file's branch passes the message on, so the other two return a path without touching it.
QString TestDataChoice::EditFilePath(bool *external, QString *message) const
{
    if (external)
        *external = !dataPath.isEmpty();
    if (!dataPath.isEmpty())
        return dataPath;
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    if (additional)
        return files.additionalFile(1);
    return EnsureMainTestFile(files, distributorHeader, hasTable, gridTags, textDataType,
                              message);
}

} // namespace testdata

TestDataDialog::TestDataDialog(const testdata::TestDataChoice &choice, QWidget *parent)
    : QDialog(parent), m_choice(choice)
{
    setWindowTitle(QStringLiteral("テストデータ"));
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("テストデータ"), this);
    auto *radios = new QVBoxLayout(group);
    // The position of a caption is its kind number, which is what the button hands to choose() and
    // what m_kinds is indexed by.
    const QString captions[6] = {
        QStringLiteral("ﾃﾞﾌｫﾙﾄﾃﾞｰﾀで表示"),     QStringLiteral("CSV　+　ﾃﾞﾌｫﾙﾄ　で表示"),
        QStringLiteral("CSVﾌｧｲﾙのﾃﾞｰﾀで表示"),  QStringLiteral("ADOのﾃﾞｰﾀ  +  ﾃﾞﾌｫﾙﾄ で表示"),
        QStringLiteral("ADOのﾃﾞｰﾀで表示"),      QStringLiteral("プロパティーを表示")};
    for (int kind = 0; kind < 6; ++kind) {
        m_kinds[kind] = new QRadioButton(captions[kind], group);
        m_kinds[kind]->setObjectName(QStringLiteral("kind%1").arg(kind));
        radios->addWidget(m_kinds[kind]);
        // clicked is not sent by setChecked, so checking the initial radio below shows no message
        // box. A connection to toggled would show one while the dialog is being built.
        connect(m_kinds[kind], &QRadioButton::clicked, this, [this, kind] { choose(kind); });
    }
    m_kinds[kTestDataDbAndSample]->setEnabled(m_choice.databaseReady);
    m_kinds[kTestDataDb]->setEnabled(m_choice.databaseReady);
    m_kinds[m_choice.kind]->setChecked(true);
    layout->addWidget(group);

    m_description = new QLabel(m_choice.Description(), this);
    m_description->setObjectName(QStringLiteral("description"));
    layout->addWidget(m_description);
    auto *note = new QLabel(QStringLiteral("ﾎｰﾑﾃﾞｨﾚｸﾄﾘ[TestDat]内\nのﾌｫｰﾑ同名CSVを参照します"), this);
    layout->addWidget(note);

    auto *files = new QHBoxLayout;
    // These two have the dialog as parent, while the kind radios have the group box. That keeps
    // the two sets exclusive on their own; under one parent, choosing a CSV would uncheck the
    // kind.
    auto *standard = new QRadioButton(QStringLiteral("標準CSV"), this);
    auto *additional = new QRadioButton(QStringLiteral("追加CSV"), this);
    standard->setChecked(true);
    standard->setVisible(m_choice.additionalCsv);
    additional->setVisible(m_choice.additionalCsv);
    // toggled fires on checking and unchecking alike, so this one connection also clears the flag
    // when the standard CSV is chosen.
    connect(additional, &QRadioButton::toggled, this,
            [this](bool on) { m_choice.additional = on; });
    files->addWidget(standard);
    files->addWidget(additional);
    m_edit = new QPushButton(QStringLiteral("CSVファイル編集"), this);
    m_edit->setObjectName(QStringLiteral("editTestFile"));
    connect(m_edit, &QPushButton::clicked, this, &TestDataDialog::edit);
    m_replace = new QPushButton(QStringLiteral("テストデータの差し替え"), this);
    connect(m_replace, &QPushButton::clicked, this, &TestDataDialog::replace);
    files->addWidget(m_edit);
    files->addWidget(m_replace);
    layout->addLayout(files);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // Accepting only closes the dialog with a positive result; the chosen kind is then read
    // through choice().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TestDataDialog::choose(int kind)
{
    const QString message = m_choice.Choose(kind);
    // The label is updated before the message, since a message box blocks until it is closed and
    // would leave the old description visible behind it.
    m_description->setText(m_choice.Description());
    if (!message.isEmpty())
        say(message);
}

void TestDataDialog::replace()
{
    const QString source = chooseSource
        ? chooseSource()
        : QFileDialog::getOpenFileName(this, QStringLiteral("データ元CSVファイル選択"), QString(),
                                       QStringLiteral("コピー元データファイル(*.csv);;(*.tsv)"));
    // Cancelling the file dialog gives an empty name, and nothing is replaced.
    if (source.isEmpty())
        return;
    say(m_choice.ReplaceTestFile(source, nullptr));
}

void TestDataDialog::edit()
{
    // Leaves before EditFilePath is called, because that call can create the main test file.
    if (!editTestFile)
        return;
    bool external = false;
    QString message;
    const QString path = m_choice.EditFilePath(&external, &message);
    if (path.isEmpty()) {
        say(message);
        return;
    }
    editTestFile(path, external);
}

// Empty text means there is nothing to report, so callers can pass on a message without testing
// it. A set messageShown takes the place of the message box.
void TestDataDialog::say(const QString &text)
{
    if (text.isEmpty())
        return;
    if (messageShown)
        messageShown(text);
    else
        QMessageBox::information(this, QStringLiteral("KQEditor"), text);
}
