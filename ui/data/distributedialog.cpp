/*
 * Binds the widgets of the CSV mapping dialog to a CDistributeLogic, which holds the state and the
 * rules. A user action that depends on the edit fields first copies them into the logic with
 * readFields, then calls a logic method, and the result is drawn again with showLists for the two
 * lists and showFields for the controls. The m_showing flag keeps a redraw from being read back as
 * input. SetData has to run before the lists have anything to show, and accept reads the fields a
 * last time before the caller fetches the values.
 */
#include "ui/data/distributedialog.h"

#include "ui/data/dialogbuttons.h"
#include "ui/table/columnreference.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace mapping;

namespace {

// One hook shared by all dialogs. As a static inside a function it is built at its first use, so
// it can be set before any dialog exists.
CDistribute::CsvEditorHook &csvEditorHook()
{
    static CDistribute::CsvEditorHook hook;
    return hook;
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(false);
    return label;
}

} // namespace

// Returns the hook that was set before, so the caller can put it back later. The moved-from value
// is overwritten at once and is not read again.
CDistribute::CsvEditorHook CDistribute::SetCsvEditorHook(CsvEditorHook hook)
{
    CsvEditorHook before = std::move(csvEditorHook());
    csvEditorHook() = std::move(hook);
    return before;
}

// Creates and connects the widgets only; rows, texts and enabled states come with SetData.
CDistribute::CDistribute(QWidget *parent) : QDialog(parent), m_asker(this)
{
    setWindowTitle(QStringLiteral("データマッピング"));
    m_tagList = new MappingListView(m_logic.TagList(), this);
    m_mapList = new MappingListView(m_logic.MappingList(), this);
    m_tagList->setObjectName(QStringLiteral("list1114"));
    m_mapList->setObjectName(QStringLiteral("list1110"));
    // The mapping list takes drops from both lists: tags dragged in from the left and its own rows
    // moved within it. dropped() tells the two cases apart by the source pointer.
    m_tagList->dropTarget = m_mapList;
    m_mapList->dropTarget = m_mapList;
    m_mapList->setAcceptDrops(true);
    m_mapList->viewport()->setAcceptDrops(true);
    m_tagList->setMinimumSize(230, 420);
    m_mapList->setMinimumSize(420, 420);
    m_tagList->SetColumns({QStringLiteral("　タグ名"), QStringLiteral("済")},
                          {Qt::AlignLeft, Qt::AlignHCenter}, {889, 111},
                          {LightYellow(), LightGrey()});
    m_mapList->SetColumns({QStringLiteral("　設定タグ名"), QStringLiteral("ＣＳＶ項目"),
                           QStringLiteral("№")},
                          {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight}, {450, 420, 130},
                          {LightYellow(), LightGrey(), LightGrey()});
    // The result of the edit needs no test here: the list is drawn again from the logic, so a
    // refused text is replaced by the row's former one.
    m_mapList->EnableLabelEdit([this](int row, const QString &text) {
        m_logic.EndLabelEdit(row, text, false, m_asker);
        showLists();
    });
    // A click changes no rows, only which row buttons are usable, so the controls alone are
    // refreshed.
    m_mapList->onClicked = [this] {
        m_logic.OnMappingListClick(m_mapList->SelectedRows());
        showFields();
    };
    m_mapList->onDropped = [this](MappingListView *source, const std::vector<int> &rows,
                                  int dropRow, bool ctrl, bool shift) {
        dropped(source, rows, dropRow, ctrl, shift);
    };

    // Enters the button in m_buttons under its id, through which showFields, button() and the
    // connections below find it. An id used in showFields has to be created here first, since
    // operator[] would add a null pointer.
    const auto makeButton = [this](int id, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("button%1").arg(id));
        m_buttons[id] = b;
        return b;
    };
    auto *rowButtons = new QHBoxLayout;
    for (const auto &[id, text] : std::vector<std::pair<int, QString>>{
             {1111, QStringLiteral("挿入")}, {1109, QStringLiteral("削除")},
             {1099, QStringLiteral("切り取り")}, {1100, QStringLiteral("貼り付け")},
             {1141, QStringLiteral("選択したものを解除")}, {1140, QStringLiteral("全解除")}}) {
        QPushButton *b = makeButton(id, text);
        rowButtons->addWidget(b);
        // The id is copied with an init capture because a structured binding cannot be captured by
        // name before C++20, and the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, id = id] { rowButton(id); });
    }
    auto *lists = new QGridLayout;
    lists->addWidget(note(QStringLiteral("タグ名をCSVの項目にｾｯﾄしてください"), this), 0, 0, 1, 2);
    lists->addWidget(m_tagList, 1, 0);
    lists->addWidget(m_mapList, 1, 1);
    lists->addLayout(rowButtons, 2, 1);
    lists->setColumnStretch(1, 2);
    lists->setColumnStretch(0, 1);

    auto *side = new QVBoxLayout;
    m_tagData = new QCheckBox(QStringLiteral("タグ指定データ"), this);
    side->addWidget(m_tagData);
    side->addWidget(note(QStringLiteral("指定列のﾃﾞｰﾀをﾀｸﾞとみなし\n該当ﾀｸﾞにﾃﾞｰﾀを設定する"), this));
    auto *breakGroup = new QGroupBox(QStringLiteral("ブレークカラム番号 (改ページ設定)"), this);
    auto *breakLayout = new QVBoxLayout(breakGroup);
    m_break = new QLineEdit(breakGroup);
    breakLayout->addWidget(m_break);
    breakLayout->addWidget(note(QStringLiteral("[，]区切りで最大４項目"), breakGroup));
    side->addWidget(breakGroup);
    m_shiftGroup = new QGroupBox(QStringLiteral("シフトカラム番号"), this);
    auto *shiftLayout = new QVBoxLayout(m_shiftGroup);
    m_shift = new QLineEdit(m_shiftGroup);
    shiftLayout->addWidget(m_shift);
    shiftLayout->addWidget(note(QStringLiteral("[，]区切りで最大４項目"), m_shiftGroup));
    side->addWidget(m_shiftGroup);
    m_topForm = new QCheckBox(QStringLiteral("改ページ毎にﾄｯﾌﾟﾌｫｰﾑで表示"), this);
    m_spool = new QCheckBox(QStringLiteral("ﾌﾞﾚｰｸで改ページ毎にスプール替え"), this);
    side->addWidget(m_topForm);
    side->addWidget(m_spool);
    auto *skipRow = new QHBoxLayout;
    m_skip = new QCheckBox(QStringLiteral("N行分ﾃﾞｰﾀｽｷｯﾌﾟ"), this);
    m_skipCount = new QSpinBox(this);
    m_skipCount->setRange(0, 100);
    m_skipLabel = new QLabel(QStringLiteral("行"), this);
    skipRow->addWidget(m_skip);
    skipRow->addWidget(m_skipCount);
    skipRow->addWidget(m_skipLabel);
    skipRow->addStretch();
    side->addLayout(skipRow);
    side->addWidget(note(QStringLiteral("・ 1行目がタイトルの時指定すれば\n　　この行読込まない。\n"
                                        "・ ﾃﾞｰﾀｳｲﾝﾄﾞｳから新規作成時\n    CSVﾀｲﾄﾙでﾀｸﾞ名が作成できます。"),
                         this));
    m_title = new QCheckBox(QStringLiteral("CSVﾀｲﾄﾙ(N)行をﾃｰﾌﾞﾙﾀｲﾄﾙに設定"), this);
    side->addWidget(m_title);
    side->addWidget(note(QStringLiteral("＊　同じカラムに複数タグ設定を\n　　するときは／ を区切に使用\n"
                                        "例　Tag1 / Tag2"),
                         this));
    side->addWidget(note(QStringLiteral("Ctrlキーを押しながらドロップすると\n複数タグを追加設定できます"), this));
    for (const auto &[id, text] : std::vector<std::pair<int, QString>>{
             {1072, QStringLiteral("タグチェック")}, {1060, QStringLiteral("CSVﾌｧｲﾙ表示")},
             {1156, QStringLiteral("ﾃｰﾌﾞﾙﾀｲﾄﾙ参照")}})
        side->addWidget(makeButton(id, text));
    side->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(lists, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ"), true));

    // The check works on the rows and the mode already held by the logic, so the edit fields need
    // not be read first.
    connect(m_buttons[1072], &QPushButton::clicked, this, [this] {
        int faults = 0;
        const QString report = m_logic.OnTagCheck(&faults);
        m_asker.Tell(report);
    });
    connect(m_buttons[1060], &QPushButton::clicked, this, [this] {
        // Tested again at the click, since the hook can be replaced while the dialog is open and
        // calling an empty std::function throws.
        if (csvEditorHook())
            csvEditorHook()(this, m_logic.form().testDataPath);
    });
    connect(m_buttons[1156], &QPushButton::clicked, this, [this] { showColumnTitles(); });
    // clicked comes from the user only, not from setChecked, so showFields cannot trigger it. The
    // mode replaces the offered tags as well as the rows, hence both redraws; reading the fields
    // first keeps what was typed elsewhere.
    connect(m_tagData, &QCheckBox::clicked, this, [this](bool on) {
        readFields();
        m_logic.OnTagDataMode(on ? 1 : 0);
        showLists();
        showFields();
    });
    // textEdited is sent for typing but not for setText, so the redraw at the end does not start
    // this handler again.
    connect(m_break, &QLineEdit::textEdited, this, [this] {
        readFields();
        m_logic.OnBreakColumnsChange();
        showFields();
    });
    connect(m_shift, &QLineEdit::textEdited, this, [this] {
        readFields();
        m_logic.OnShiftColumnsChange();
        showFields();
    });
    connect(m_topForm, &QCheckBox::clicked, this, [this] {
        readFields();
        m_logic.OnTopFormCheck();
        showFields();
    });
    connect(m_skip, &QCheckBox::clicked, this, [this] {
        readFields();
        m_logic.OnSkipRowsCheck();
        showFields();
    });
    // Unlike the other signals used here, valueChanged is also sent when showFields sets the
    // value. The m_showing test in readFields stops that call; without it the title check box,
    // which showFields updates after the count, would be read in its old state and overwrite the
    // new flag.
    connect(m_skipCount, &QSpinBox::valueChanged, this, [this] { readFields(); });
    connect(m_spool, &QCheckBox::clicked, this, [this] { readFields(); });
    connect(m_title, &QCheckBox::clicked, this, [this] { readFields(); });
    resize(1040, 640);
}

CDistribute::~CDistribute() = default;

// Gives null for an id that has no button.
QPushButton *CDistribute::button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

void CDistribute::SetData(const DistributeValues &values, const QString &csvItemText,
                          const MappingForm &form, int breakLocked)
{
    m_logic.SetData(values, csvItemText, form, breakLocked);
    open();
}

// Open builds the offered tags, the marks and the control states that the two redraws read, so it
// has to come first.
void CDistribute::open()
{
    m_logic.Open();
    showLists();
    showFields();
}

// Draws both lists anew from the logic. The star in the left list comes from the marks, so it
// follows each change of the rows; the number column is counted from 1 while the logic counts rows
// from 0.
void CDistribute::showLists()
{
    const QStringList &names = m_logic.FormTags();
    m_tagList->SetRows(int(names.size()), [&](int row, int column) {
        if (column == 0)
            return names[row];
        return m_logic.IsMarked(row) ? QStringLiteral("☆") : QString();
    });
    m_mapList->SetRows(m_logic.RowCount(), [&](int row, int column) {
        switch (column) {
        case 0: return m_logic.RowText(row);
        case 1: return m_logic.CsvItem(row);
        default: return QString::number(row + 1);
        }
    });
}

// Writes the logic's state into the controls and changes nothing in the logic. m_showing has to
// stay set from the first widget to the last.
void CDistribute::showFields()
{
    m_showing = true;
    const CDistributeLogic::Controls &c = m_logic.controls();
    const CDistributeLogic::Fields &f = m_logic.fields();
    m_buttons[1111]->setEnabled(c.insert);
    m_buttons[1109]->setEnabled(c.remove);
    m_buttons[1099]->setEnabled(c.cut);
    m_buttons[1100]->setEnabled(c.paste);
    // Needs both an existing test data file and an editor to open it with.
    m_buttons[1060]->setEnabled(c.csvFile && csvEditorHook() != nullptr);
    m_buttons[1156]->setEnabled(c.titles);
    m_break->setEnabled(c.breakEdit);
    // Set only when it differs: setText moves the cursor to the end, which would disturb typing in
    // the middle of the text.
    if (m_break->text() != f.breakText)
        m_break->setText(f.breakText);
    m_shiftGroup->setEnabled(c.shift);
    if (m_shift->text() != f.shiftText)
        m_shift->setText(f.shiftText);
    m_topForm->setEnabled(c.topForm);
    m_topForm->setChecked(f.topForm != 0);
    m_spool->setVisible(c.spoolShown);
    m_spool->setEnabled(c.spool);
    m_spool->setChecked(f.spool != 0);
    m_tagData->setEnabled(c.tagData);
    m_tagData->setChecked(f.tagData != 0);
    m_skip->setEnabled(c.skip);
    m_skip->setChecked(f.skipFlag != 0);
    m_skipCount->setVisible(c.skipCountShown);
    m_skipLabel->setVisible(c.skipCountShown);
    m_skipCount->setValue(f.skipCount);
    m_title->setEnabled(c.titleFlag);
    m_title->setChecked(f.titleFlag != 0);
    m_showing = false;
}

// Copies all the fields at once, whichever control was changed, so a logic method called next sees
// the current state of the whole dialog.
void CDistribute::readFields()
{
    if (m_showing)
        return;
    CDistributeLogic::Fields &f = m_logic.fields();
    f.breakText = m_break->text();
    f.shiftText = m_shift->text();
    f.topForm = m_topForm->isChecked() ? 1 : 0;
    f.spool = m_spool->isChecked() ? 1 : 0;
    f.skipFlag = m_skip->isChecked() ? 1 : 0;
    f.skipCount = m_skipCount->value();
    f.titleFlag = m_title->isChecked() ? 1 : 0;
    f.tagData = m_tagData->isChecked() ? 1 : 0;
}

// Runs one row command and shows its outcome. The release commands return no selection, so for
// them the rows selected before stay selected.
void CDistribute::rowButton(int id)
{
    const std::vector<int> selected = m_mapList->SelectedRows();
    std::vector<int> after = selected;
    switch (id) {
    case 1111: after = m_logic.OnInsertRow(selected, m_asker); break;
    case 1109: after = m_logic.OnDeleteRows(selected); break;
    case 1099: after = m_logic.OnCutRows(selected); break;
    case 1100: after = m_logic.OnPasteRows(selected, m_asker); break;
    case 1141: m_logic.OnReleaseSelected(selected); break;
    default: m_logic.OnReleaseAll(); break;
    }
    // The rows are drawn before the selection is set, because the command may have changed how
    // many there are.
    showLists();
    m_mapList->SelectRows(after);
    showFields();
}

// From the tag list tags are assigned, and Ctrl joins them onto one row; within the mapping list
// rows are moved, and Shift inserts them instead of overwriting.
void CDistribute::dropped(MappingListView *source, const std::vector<int> &rows, int dropRow,
                          bool ctrl, bool shift)
{
    if (source == m_tagList)
        m_logic.DropTags(rows, dropRow, ctrl, m_asker);
    else if (source == m_mapList)
        m_logic.MoveRows(rows, dropRow, ctrl, shift, m_asker);
    showLists();
    showFields();
}

void CDistribute::showColumnTitles()
{
    if (!m_logic.controls().titles)
        return;
    // The title window is built at the first request and kept for the next ones; the dialog is its
    // parent and deletes it.
    if (!m_titles) {
        m_titles = new CTableColmAsign(this);
        // The form's table, else the data's own titles.
        if (const TableTitles &t = m_logic.form().table; t.present)
            m_titles->SetColumns(t.rows, t.headings, t.widths, t.headingWidths, t.texts);
        else
            m_titles->SetColumnsFromData(m_logic.CsvItems());
    }
    m_titles->ShowBeside(this);
}

// The fields are read before OnOK so that the last input counts, and OnOK cuts the trailing empty
// rows before the dialog closes and the caller reads GetData.
void CDistribute::accept()
{
    readFields();
    m_logic.OnOK();
    QDialog::accept();
}
