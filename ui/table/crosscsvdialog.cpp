/*
 * Lets the user pick a CSV file, previews it and copies it into the form's test data. m_logic
 * holds the state: LoadFile moves the fields into it, has ReadFile parse the file and guess the
 * layout, then shows the preview and the guessed numbers. accept() moves the fields into it again
 * and closes the dialog only when Accept returns no message. SetUp then turns the same numbers and
 * preview into what the cross table takes.
 */
#include "ui/table/crosscsvdialog.h"

#include "engine/base/textfile.h"
#include "engine/data/testdatafiles.h"
#include "ui/common/messageasker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace crosscsv {

namespace {

const QString &importFailed()
{
    static const QString text = QStringLiteral("CSVファイルがインポート出来ませんでした。");
    return text;
}

} // namespace

QString CrossCsvSelection::ReadFile(const QString &path)
{
    CTextFile file;
    // Returning before any member is assigned keeps the previous file's preview and numbers after
    // a failed read.
    if (!file.Open(path, "r", 8))
        return QStringLiteral("該当のファイルはありません");
    QStringList lines;
    QString line;
    // The size test stands before ReadLine, so no further line is read once the limit is reached;
    // longer lines are cut to kMaxLineLength characters.
    while (lines.size() < crossdesign::CsvPreview::kMaxLines && file.ReadLine(line))
        lines << line.left(crossdesign::CsvPreview::kMaxLineLength);
    sourcePath = path;
    preview = crossdesign::MakeCsvPreview(lines);
    // The current detailRow goes into the guess and is then replaced by the guess's own answer, so
    // the call must come before the assignments below.
    const crossdesign::CsvLayoutGuess guess = crossdesign::GuessCsvLayout(preview, detailRow);
    detailRow = guess.detailRow;
    titleRow = guess.titleRow;
    dataItems = guess.dataItems;
    fixedColumns = guess.fixedColumns;
    totalColumn = guess.totalColumn;
    return QString();
}

QString CrossCsvSelection::TargetPath() const
{
    if (formPath.isEmpty())
        return QString();
    // The lookup starts from the form's path, so an unsaved form has no target and gets an empty
    // string.
    return TestDataFiles::ForForm(formPath).additionalFile(1);
}

QString CrossCsvSelection::Accept(const std::function<bool(const QString &)> &askOverwrite)
{
    // The numbers are checked before anything on disk is looked at. The last argument tells the
    // check whether a file has been read successfully.
    const QString refused = crossdesign::CheckCsvNumbers(detailRow, titleRow, dataItems,
                                                         fixedColumns, !sourcePath.isEmpty());
    if (!refused.isEmpty())
        return refused;
    // A form that was never saved has no test-data folder to copy into.
    if (formPath.isEmpty() || !QFileInfo(formPath).absoluteDir().exists())
        return importFailed();
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    if (files.name.isEmpty())
        return importFailed();
    // The question is put only when the target exists. Both a "no" and a missing askOverwrite end
    // in the import-failed message, so the caller keeps its dialog open and the old file stays.
    if (QFileInfo::exists(TargetPath())
        && !(askOverwrite
             && askOverwrite(QStringLiteral("同じファイルがテストデータ内にあります。\n上書きしますか?"))))
        return importFailed();
    // ReplaceTestFile's own message is dropped; the user sees the general import failure instead.
    QString message;
    if (!ReplaceTestFile(files, sourcePath, true, &message))
        return importFailed();
    return QString();
}

crossdesign::CsvSetUp CrossCsvSelection::SetUp() const
{
    crossdesign::CsvSetUp u;
    u.detailRow = detailRow;
    u.titleRow = titleRow;
    u.dataItems = dataItems;
    u.fixedColumns = fixedColumns;
    u.totalColumn = totalColumn;
    u.widest = preview.widest;
    // The non-numeric columns are worked out from the current detailRow at each call, so SetUp
    // belongs after the user's final numbers are in.
    u.nonNumeric = crossdesign::NonNumericColumns(preview, detailRow);
    return u;
}

} // namespace crosscsv

namespace {

// One chooser is shared by all dialogs of the process. It is empty until a test sets it, and
// ChooseFile then falls back to the real file dialog.
CSelectClossCsvDlg::FileChooser &fileChooser()
{
    static CSelectClossCsvDlg::FileChooser chooser;
    return chooser;
}

QSpinBox *numberField(QWidget *parent, const char *name, int maximum)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The lower bound 0 matches the logic's starting values, so a dialog without a file can show
    // them unchanged.
    spin->setRange(0, maximum);
    return spin;
}

} // namespace

void CSelectClossCsvDlg::SetFileChooserForTests(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

CSelectClossCsvDlg::CSelectClossCsvDlg(QWidget *parent, const QString &formPath)
    : QDialog(parent)
{
    m_logic.formPath = formPath;
    auto *layout = new QGridLayout(this);
    auto *box = new QGroupBox(QStringLiteral("テストCSVデータの選択"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("クロス集計に渡すCSVﾌｧｲﾙを選択してください"), box),
                    0, 0, 1, 3);
    auto *choose = new QPushButton(QStringLiteral("CSVﾌｧｲﾙ指定"), box);
    choose->setObjectName(QStringLiteral("1200"));
    m_file = new QLineEdit(box);
    m_file->setObjectName(QStringLiteral("1272"));
    m_file->setReadOnly(true);
    grid->addWidget(choose, 1, 0);
    grid->addWidget(m_file, 1, 1, 1, 2);
    m_preview = new QTableWidget(box);
    m_preview->setObjectName(QStringLiteral("1413"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setShowGrid(true);
    m_preview->verticalHeader()->hide();
    grid->addWidget(m_preview, 2, 0, 1, 3);
    // The detail row's limit is one above the title row's, so a title in row 100 can still have
    // its details in row 101.
    m_title = numberField(box, "1405", 100);
    m_detail = numberField(box, "1412", 101);
    m_fixed = numberField(box, "1404", 999);
    m_items = numberField(box, "1406", 999);
    grid->addWidget(new QLabel(QStringLiteral("ﾀｲﾄﾙ行位置"), box), 3, 0);
    grid->addWidget(m_title, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("明細行位置"), box), 4, 0);
    grid->addWidget(m_detail, 4, 1);
    auto *repeat = new QGroupBox(QStringLiteral("ﾃﾞｰﾀ繰り返し基本部"), box);
    auto *repeatGrid = new QGridLayout(repeat);
    repeatGrid->addWidget(new QLabel(QStringLiteral("固定列数"), repeat), 0, 0);
    repeatGrid->addWidget(m_fixed, 0, 1);
    repeatGrid->addWidget(new QLabel(QStringLiteral("ﾃﾞｰﾀｱｲﾃﾑ数"), repeat), 1, 0);
    repeatGrid->addWidget(m_items, 1, 1);
    m_fixed->setParent(repeat);
    m_items->setParent(repeat);
    grid->addWidget(repeat, 3, 2, 2, 1);
    layout->addWidget(box, 0, 0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The cancel button is there for Esc only.
    buttons->button(QDialogButtonBox::Cancel)->hide();
    layout->addWidget(buttons, 1, 0);
    connect(choose, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setWindowTitle(QStringLiteral("サブ＿クロス集計CSVファイル選択"));
    resize(640, 480);
    showNumbers();
}

void CSelectClossCsvDlg::ChooseFile()
{
    // An unsaved form has no folder to start in, so the choice gets an empty one.
    const QString folder = m_logic.formPath.isEmpty()
                               ? QString()
                               : QFileInfo(m_logic.formPath).absolutePath();
    const QString path = fileChooser()
        ? fileChooser()(this, folder)
        : QFileDialog::getOpenFileName(this, QStringLiteral("CSVﾌｧｲﾙ指定"), folder,
                                       QStringLiteral("CSV (*.csv *.CSV);;* (*)"));
    // An empty path means the choice was cancelled; the file, preview and numbers loaded before
    // stay.
    if (!path.isEmpty())
        LoadFile(path);
}

void CSelectClossCsvDlg::LoadFile(const QString &path)
{
    // Numbers typed so far go into the logic first, because ReadFile uses the detail row as input
    // to its guess. The other three are simply replaced by the guess when the read succeeds.
    readNumbers();
    m_file->setText(path);
    const QString error = m_logic.ReadFile(path);
    if (!error.isEmpty()) {
        uicommon::TellUser(this, windowTitle(), error);
        return;
    }
    const crossdesign::CsvPreview &p = m_logic.preview;
    m_preview->clear();
    // One column more than the widest CSV row, since column 0 holds the row number. With widest 3
    // the headers are blank, 1, 2, 3.
    m_preview->setColumnCount(p.widest + 1);
    m_preview->setRowCount(int(p.cells.size()));
    QStringList headers{QString()};
    for (int c = 1; c <= p.widest; ++c)
        headers << QString::number(c);
    m_preview->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < int(p.cells.size()); ++r) {
        // Shown 1-based, while r counts from 0. CSV field c goes to table column c + 1 for the
        // same extra column, and a row shorter than the widest leaves its remaining cells without
        // an item.
        m_preview->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        const auto &row = p.cells[size_t(r)];
        for (int c = 0; c < int(row.size()); ++c)
            m_preview->setItem(r, c + 1, new QTableWidgetItem(row[size_t(c)]));
    }
    // A tenth of the visible width, but at least 30 pixels: a viewport of 600 gives 60, one of 200
    // gives 30 rather than 20.
    const int width = std::max(m_preview->viewport()->width() / 10, 30);
    for (int c = 0; c <= p.widest; ++c)
        m_preview->setColumnWidth(c, width);
    showNumbers();
}

void CSelectClossCsvDlg::showNumbers()
{
    m_detail->setValue(m_logic.detailRow);
    m_title->setValue(m_logic.titleRow);
    m_items->setValue(m_logic.dataItems);
    m_fixed->setValue(m_logic.fixedColumns);
}

void CSelectClossCsvDlg::readNumbers()
{
    // Text still being edited is not yet the box's value; interpretText takes it over before
    // value() is read.
    for (QSpinBox *spin : {m_detail, m_title, m_items, m_fixed})
        spin->interpretText();
    m_logic.detailRow = m_detail->value();
    m_logic.titleRow = m_title->value();
    m_logic.dataItems = m_items->value();
    m_logic.fixedColumns = m_fixed->value();
}

void CSelectClossCsvDlg::accept()
{
    readNumbers();
    // The copy is made inside this call, before the dialog closes, so a failed copy can still be
    // reported with the user's entries intact.
    const QString message = m_logic.Accept([this](const QString &question) {
        return uicommon::AskUser(this, windowTitle(), question);
    });
    if (!message.isEmpty()) {
        uicommon::TellUser(this, windowTitle(), message);
        return;
    }
    QDialog::accept();
}
