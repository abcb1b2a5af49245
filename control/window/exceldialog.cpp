/*
 * Turns the settings record of a workbook run into editable fields and back. SetSettings() copies
 * the record into m_values and the widgets, the range and format handlers adjust pages and sheet
 * modes while the user works, and accept() reads the widgets, checks them and stores the result in
 * m_values. GetSettings() then lays m_values over the copy kept in m_record, so it belongs after
 * an accepted dialog. Widgets are found again by object name ("id1025"), so those names are part
 * of the logic. The conversions, checks and mode rules are free functions that touch no widget.
 */
#include "control/window/exceldialog.h"

#include "ui/common/updownbuttons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Sizes are cut to whole mm: 255 in the record becomes 25 here and returns from ApplyExcelValues()
// as 250. A size under 10 becomes 0, which CheckExcelValues() refuses.
ExcelDialogValues ExcelValuesOf(const EXCELRUNINFO &record)
{
    const EXCELCONVINFO &c = record.ConvInfo;
    ExcelDialogValues v;
    v.fileName = record.szOutputFile;
    v.from = record.nFirstPage;
    v.to = record.nLastPage;
    v.minWidth = c.nCellMinWidth / 10;
    v.minHeight = c.nCellMinHeight / 10;
    v.stdWidth = c.nCellStdWidth / 10;
    v.stdHeight = c.nCellStdHeight / 10;
    v.scaleX = c.nScaleX;
    v.scaleY = c.nScaleY;
    // Any form kind other than 1 counts as the image format, so the rest of the dialog can rely on
    // format being 0 or 1.
    v.format = c.nFormKind == 1 ? 1 : 0;
    v.sheetMode = c.nSheetMode;
    v.numberMode = c.nNumberMode;
    return v;
}

// Writes just the fields the dialog edits and leaves the rest of the record alone, so the caller
// must supply a filled record. The range choice has no field of its own; it is already resolved
// into from and to by read().
void ApplyExcelValues(const ExcelDialogValues &v, EXCELRUNINFO *record)
{
    EXCELCONVINFO &c = record->ConvInfo;
    record->szOutputFile = v.fileName;
    record->nFirstPage = v.from;
    record->nLastPage = v.to;
    c.nCellMinWidth = v.minWidth * 10;
    c.nCellMinHeight = v.minHeight * 10;
    c.nCellStdWidth = v.stdWidth * 10;
    c.nCellStdHeight = v.stdHeight * 10;
    c.nScaleX = v.scaleX;
    c.nScaleY = v.scaleY;
    c.nFormKind = v.format;
    c.nSheetMode = v.sheetMode;
    c.nNumberMode = v.numberMode;
}

QString CheckExcelValues(const ExcelDialogValues &v, int maxPage)
{
    // The upper limit is tested before the order of the pages, so with maxPage 4 a range of 5 to 3
    // reports too many pages, not a bad range. An empty page field arrives as 0 and is caught by
    // the next test.
    if (v.to > maxPage || v.from > maxPage)
        return QStringLiteral("最大ページを超えています");
    if (v.to < v.from || v.from == 0 || v.to == 0)
        return QStringLiteral("ページの指定が正しくありません");
    // The table order decides which message the user sees: the loop stops at the first value of 0
    // or less, so a bad width hides a bad scale.
    const struct {
        int value;
        const char16_t *text;
    } positive[] = {
        {v.minWidth, u"判定最小幅には正の整数を入力してください"},
        {v.minHeight, u"判定最小高さには正の整数を入力してください"},
        {v.stdWidth, u"セル標準幅には正の整数を入力してください"},
        {v.stdHeight, u"セル標準高さには正の整数を入力してください"},
        {v.scaleX, u"X軸拡大・縮小倍率には正の整数を入力してください"},
        {v.scaleY, u"Y軸拡大・縮小倍率には正の整数を入力してください"},
    };
    for (const auto &p : positive) {
        if (p.value <= 0)
            return QString::fromUtf16(p.text);
    }
    return QString();
}

// A path of 1000 passes and 1001 is refused; size() counts UTF-16 units, so a character outside
// the basic plane counts twice.
QString CheckExcelFileName(const QString &path)
{
    return path.size() > 1000 ? QStringLiteral("ファイル名が長すぎます") : QString();
}

ExcelModeButtons ExcelModeButtonsFor(int layoutMode, int restriction, bool chart, int format,
                                     int sheetMode)
{
    // The rules below run in a fixed order and each may override the mode left by the one before.
    // With restriction 4, no chart and format 1, the mode becomes 1 and then 0, and all three
    // sheet buttons end up disabled.
    ExcelModeButtons b;
    b.sheetMode = sheetMode;
    b.list = layoutMode != 1 && restriction != 1;
    if (restriction == 1)
        b.sheetMode = 0;
    if (restriction == 4) {
        b.sheetMode = 1;
        b.normal = b.breaks = false;
    }
    if (chart) {
        b.split = false;
        // Split was just disabled, so a mode of 1, whether passed in or forced by restriction 4,
        // must fall back to 0; mode 2 stays.
        if (b.sheetMode == 1)
            b.sheetMode = 0;
    }
    if (format == 1) {
        b.normal = b.split = b.breaks = false;
        // With a chart the mode is kept although its buttons are disabled: 2 stays 2, while 1 has
        // already become 0 above.
        if (!chart)
            b.sheetMode = 0;
    }
    return b;
}

namespace {

// Names the widget "id<number>" and hands it back with its own type, so the call can sit inside
// addWidget(). The lookups edit(), radio(), button() and upDown() depend on this exact name
// format.
template <class W>
W *withId(W *widget, int id)
{
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

} // namespace

CExcelPrintDlg::CExcelPrintDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id361"));
    setWindowTitle(QStringLiteral("EXCEL出力ダイアログ"));
    // This default gives an empty path, which accept() takes as a cancelled save. The owner has to
    // assign a real function before OK can close the dialog.
    askSavePath = [this](const QString &proposed) { (void)proposed; return QString(); };
    refuse = [this](const QString &text) {
        QMessageBox::warning(this, QString(), text, QMessageBox::Ok);
    };
    auto *layout = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("ファイル名"), this));
    fileRow->addWidget(withId(new QLineEdit(this), 1025));
    layout->addLayout(fileRow);
    auto *paperRow = new QHBoxLayout;
    paperRow->addWidget(new QLabel(QStringLiteral("用紙"), this));
    auto *paper = withId(new QLineEdit(this), 1028);
    paper->setReadOnly(true);
    paperRow->addWidget(paper);
    layout->addLayout(paperRow);

    auto *range = withId(new QGroupBox(QStringLiteral("印刷範囲"), this), 1000);
    auto *rangeLayout = new QHBoxLayout(range);
    auto *rangeGroup = new QButtonGroup(this);
    rangeGroup->addButton(withId(new QRadioButton(QStringLiteral("すべて"), range), 1001), 0);
    rangeGroup->addButton(withId(new QRadioButton(QStringLiteral("ページ指定"), range), 1002), 1);
    for (QAbstractButton *b : rangeGroup->buttons())
        rangeLayout->addWidget(b);
    for (int id : {1003, 1004}) {
        auto *e = withId(new QLineEdit(range), id);
        // The validator restricts typing only; setText() bypasses it, and an empty field or 0 is
        // still possible. CheckExcelValues() therefore has to test the pages again on OK.
        e->setValidator(new QIntValidator(0, 999999, e));
        rangeLayout->addWidget(e);
        rangeLayout->addWidget(
            new QLabel(id == 1003 ? QStringLiteral("ページから") : QStringLiteral("ページまで"), range));
    }
    layout->addWidget(range);
    auto *upper = new QHBoxLayout;
    upper->addStretch();
    upper->addWidget(withId(new QPushButton(QStringLiteral("OK"), this), 3));
    upper->addWidget(withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), 4));
    upper->addWidget(withId(new QPushButton(QStringLiteral("詳細"), this), 234));
    layout->addLayout(upper);

    // The details, shown by "詳細".
    m_details = new QWidget(this);
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    auto *form = new QGroupBox(QStringLiteral("EXCELフォーム設定"), m_details);
    auto *formLayout = new QVBoxLayout(form);
    // The format and sheet-mode radios share one parent and would otherwise exclude each other as
    // a single set. Two button groups keep the two choices independent, and the group ids equal
    // the values of format and sheetMode.
    auto *formatGroup = new QButtonGroup(this);
    formatGroup->addButton(withId(new QRadioButton(QStringLiteral("帳票イメージ形式"), form), 1019), 0);
    formatGroup->addButton(withId(new QRadioButton(QStringLiteral("リスト形式"), form), 207), 1);
    auto *sheetGroup = new QButtonGroup(this);
    sheetGroup->addButton(withId(new QRadioButton(QStringLiteral("普通"), form), 1022), 0);
    sheetGroup->addButton(withId(new QRadioButton(QStringLiteral("シートに分割"), form), 1121), 1);
    sheetGroup->addButton(
        withId(new QRadioButton(QStringLiteral("ページの切れ間に改ページ出力"), form), 1021), 2);
    for (QButtonGroup *g : {formatGroup, sheetGroup}) {
        auto *row = new QHBoxLayout;
        for (QAbstractButton *b : g->buttons())
            row->addWidget(b);
        formLayout->addLayout(row);
    }
    details->addWidget(form);
    auto *numbers = withId(
        new QGroupBox(QStringLiteral("数値の扱い　（EXCEL入力で変換されるデータ対策　×例　10/10→10月10日　1.0→1　）"),
                      m_details),
        235);
    auto *numbersLayout = new QHBoxLayout(numbers);
    auto *numberGroup = new QButtonGroup(this);
    const char16_t *numberCaptions[] = {u"生データ", u"数値書式化して出力", u"文字列として出力"};
    for (int i = 0; i < 3; ++i) {
        // The ids 1056 to 1058 stand for number modes 0 to 2; SetSettings() and read() compute
        // them the same way, so the three must stay in a row.
        auto *b = withId(new QRadioButton(QString::fromUtf16(numberCaptions[i]), numbers), 1056 + i);
        numberGroup->addButton(b, i);
        numbersLayout->addWidget(b);
    }
    details->addWidget(numbers);
    // The cell sizes (mm) and the scales (%), each with its up-down.
    const auto field = [this](QWidget *group, QGridLayout *grid, int row, int column,
                              const char16_t *caption, int id, int upDownId) {
        grid->addWidget(new QLabel(QString::fromUtf16(caption), group), row, column);
        auto *e = withId(new QLineEdit(group), id);
        // Negative numbers can be typed here; they are refused on OK by CheckExcelValues(), not
        // while typing.
        e->setValidator(new QIntValidator(-99999, 99999, e));
        auto *spin = withId(new UpDownButtons(group), upDownId);
        // An empty or unreadable field counts as 0, so a step of +1 gives 1. At 1 a step of -1
        // gives max(1, 0), which is 1 again.
        connect(spin, &UpDownButtons::stepped, this, [e](int direction) {
            e->setText(QString::number(std::max(1, e->text().toInt() + direction)));
        });
        auto *pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(e);
        pair->addWidget(spin);
        grid->addLayout(pair, row, column + 1);
    };
    auto *cells = new QGroupBox(QStringLiteral("セルサイズ判定パラメータ"), m_details);
    auto *cellsLayout = new QGridLayout(cells);
    field(cells, cellsLayout, 0, 0, u"判定最小 巾", 1013, 1048);
    field(cells, cellsLayout, 0, 2, u"判定最小高さ", 1014, 1049);
    field(cells, cellsLayout, 1, 0, u"標準 巾", 1015, 1050);
    field(cells, cellsLayout, 1, 2, u"標準高さ", 1017, 1051);
    cellsLayout->addWidget(new QLabel(QStringLiteral("単位 mm"), cells), 1, 4);
    auto *scales = new QGroupBox(QStringLiteral("拡大縮小倍率"), m_details);
    scales->setObjectName(QStringLiteral("scales"));
    auto *scalesLayout = new QGridLayout(scales);
    field(scales, scalesLayout, 0, 0, u"X軸", 1024, 1052);
    field(scales, scalesLayout, 0, 2, u"Y軸", 1026, 1053);
    scalesLayout->addWidget(new QLabel(QStringLiteral("％"), scales), 0, 4);
    scalesLayout->addWidget(new QLabel(QStringLiteral("セルのサイズにみ拡大縮小します"), scales), 1,
                            0, 1, 5);
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(cells);
    sizes->addWidget(scales);
    details->addLayout(sizes);
    auto *lower = new QHBoxLayout;
    lower->addStretch();
    lower->addWidget(withId(new QPushButton(QStringLiteral("OK"), m_details), 1));
    lower->addWidget(withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), m_details), 2));
    details->addLayout(lower);
    layout->addWidget(m_details);
    m_details->hide();

    // idClicked answers to clicks, not to setChecked(), so SetSettings() can check radios without
    // running these handlers and has to call OnRange() and applyModes() itself.
    connect(rangeGroup, &QButtonGroup::idClicked, this, &CExcelPrintDlg::OnRange);
    connect(formatGroup, &QButtonGroup::idClicked, this, &CExcelPrintDlg::OnFormat);
    connect(button(234), &QPushButton::clicked, this, &CExcelPrintDlg::OnDetail);
    // The upper pair (3, 4) and the pair in the details (1, 2) share the same handlers, so it
    // makes no difference which one closes the dialog.
    for (int id : {1, 3})
        connect(button(id), &QPushButton::clicked, this, &CExcelPrintDlg::accept);
    for (int id : {2, 4})
        connect(button(id), &QPushButton::clicked, this, &CExcelPrintDlg::reject);
}

// The search goes through all nested children, so fields inside group boxes are found too. An id
// without a matching widget of this type gives null, and the callers here use the result
// unchecked.
QLineEdit *CExcelPrintDlg::edit(int id) const
{
    return findChild<QLineEdit *>(QStringLiteral("id%1").arg(id));
}

QRadioButton *CExcelPrintDlg::radio(int id) const
{
    return findChild<QRadioButton *>(QStringLiteral("id%1").arg(id));
}

UpDownButtons *CExcelPrintDlg::upDown(int id) const
{
    return findChild<UpDownButtons *>(QStringLiteral("id%1").arg(id));
}

QGroupBox *CExcelPrintDlg::scaleGroup() const
{
    return findChild<QGroupBox *>(QStringLiteral("scales"));
}

QPushButton *CExcelPrintDlg::button(int id) const
{
    return findChild<QPushButton *>(QStringLiteral("id%1").arg(id));
}

// Call this before showing the dialog. m_record and m_values must be set first, because OnRange()
// and applyModes() at the end read them.
void CExcelPrintDlg::SetSettings(const EXCELRUNINFO &record, int layoutMode, int restriction,
                                 bool chart, const QString &paperText)
{
    m_record = record;
    m_values = ExcelValuesOf(record);
    m_nLayoutMode = layoutMode;
    m_nRestriction = restriction;
    m_bChart = chart;
    // At least one page is allowed: a last page of 0 gives 1, so the "all" range reads as 1 to 1
    // and passes the check.
    m_nMaxPage = std::max(1, record.nLastPage);
    edit(1025)->setText(m_values.fileName);
    edit(1028)->setText(paperText);
    const struct {
        int id;
        int value;
    } numbers[] = {{1003, m_values.from},    {1004, m_values.to},       {1013, m_values.minWidth},
                   {1014, m_values.minHeight}, {1015, m_values.stdWidth}, {1017, m_values.stdHeight},
                   {1024, m_values.scaleX},  {1026, m_values.scaleY}};
    for (const auto &n : numbers)
        edit(n.id)->setText(QString::number(n.value));
    radio(m_values.format == 1 ? 207 : 1019)->setChecked(true);
    // The clamp keeps the id among the three existing radios; a number mode of 7 checks 1058, and
    // read() then returns 2.
    radio(1056 + std::clamp(m_values.numberMode, 0, 2))->setChecked(true);
    radio(1001)->setChecked(true);
    OnRange(0);
    applyModes();
}

void CExcelPrintDlg::applyModes()
{
    const ExcelModeButtons b =
        ExcelModeButtonsFor(m_nLayoutMode, m_nRestriction, m_bChart, m_values.format,
                            m_values.sheetMode);
    // The adjusted mode is stored back, so a mode that list format turned into 0 stays 0 after
    // switching back to the image format.
    m_values.sheetMode = b.sheetMode;
    radio(207)->setEnabled(b.list);
    radio(1022)->setEnabled(b.normal);
    radio(1121)->setEnabled(b.split);
    radio(1021)->setEnabled(b.breaks);
    // Indexed by sheet mode, so the order is normal, split, page breaks and not the numeric order
    // of the ids. The clamp below keeps an unexpected mode inside the array.
    const int ids[] = {1022, 1121, 1021};
    radio(ids[std::clamp(b.sheetMode, 0, 2)])->setChecked(true);
}

void CExcelPrintDlg::OnRange(int range)
{
    m_values.range = range;
    const bool pages = range == 1;
    // Each click on the page range fills both fields from the record again and replaces what was
    // typed there. List format has a single page, so its last page is 1.
    if (pages) {
        edit(1003)->setText(QString::number(m_record.nFirstPage));
        edit(1004)->setText(QString::number(m_values.format == 1 ? 1 : m_record.nLastPage));
    }
    edit(1003)->setEnabled(pages);
    edit(1004)->setEnabled(pages);
}

// The page limit must change along with the format: read() uses m_nMaxPage for the "all" range and
// accept() checks against it. With 12 pages the limit goes to 1 for list format and back to 12 for
// the image format.
void CExcelPrintDlg::OnFormat(int format)
{
    m_values.format = format;
    m_nMaxPage = format == 1 ? 1 : std::max(1, m_record.nLastPage);
    edit(1004)->setText(QString::number(m_nMaxPage));
    applyModes();
}

// Works one way, with no step back to the short form. The upper buttons are hidden because the
// details bring their own OK and cancel.
void CExcelPrintDlg::OnDetail()
{
    m_bDetail = true;
    m_details->show();
    for (int id : {3, 4, 234})
        button(id)->hide();
    adjustSize();
}

ExcelDialogValues CExcelPrintDlg::read() const
{
    // Starting from m_values carries over what has no widget lookup below, such as the range
    // choice kept by OnRange().
    ExcelDialogValues v = m_values;
    v.fileName = edit(1025)->text();
    const auto number = [this](int id) { return edit(id)->text().toInt(); };
    if (v.range == 1) {
        v.from = number(1003);
        v.to = number(1004);
    } else {
        // The "all" range starts at page 1 whatever first page the record holds: a record of 3 to
        // 8 gives 1 to 8 here in image format.
        v.from = 1;
        v.to = m_nMaxPage;
    }
    v.minWidth = number(1013);
    v.minHeight = number(1014);
    v.stdWidth = number(1015);
    v.stdHeight = number(1017);
    v.scaleX = number(1024);
    v.scaleY = number(1026);
    v.format = radio(207)->isChecked() ? 1 : 0;
    v.sheetMode = radio(1121)->isChecked() ? 1 : radio(1021)->isChecked() ? 2 : 0;
    for (int i = 0; i < 3; ++i) {
        if (radio(1056 + i)->isChecked())
            v.numberMode = i;
    }
    return v;
}

// Checks the fields, asks for the path, then checks its length. Each early return skips
// QDialog::accept(), so the dialog stays open with the user's entries, and m_values is replaced
// only once everything has passed.
void CExcelPrintDlg::accept()
{
    ExcelDialogValues v = read();
    const QString refusal = CheckExcelValues(v, m_nMaxPage);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    const QString path = askSavePath(v.fileName);
    if (path.isEmpty())
        return;
    const QString tooLong = CheckExcelFileName(path);
    if (!tooLong.isEmpty()) {
        refuse(tooLong);
        return;
    }
    v.fileName = path;
    m_values = v;
    QDialog::accept();
}

// The whole stored record is copied first so that settings the dialog doesn't edit survive; the
// edited values go on top, and the reverse order would wipe them out. A null record is ignored.
void CExcelPrintDlg::GetSettings(EXCELRUNINFO *record) const
{
    if (!record)
        return;
    *record = m_record;
    ApplyExcelValues(m_values, record);
}
