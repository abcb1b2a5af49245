/*
 * Binds two dialogs to csvremake's rules and paints the small pictures of the reshaping. The main
 * dialog holds its state as texts in m_texts: handlers that change settings call read() to pull
 * the widgets into it, let a csvremake function work on it, and showValues() writes it back and
 * sets what is enabled. The sort dialog does the same around m_keys, rebuilding its list, or one
 * cell of it, after a change. openSort() hands the sort keys over and takes them back on
 * acceptance. GetSettings() converts m_texts, so it reflects the last read(); accept() does one
 * before it checks.
 */
#include "ui/data/csvremakedialog.h"

#include "ui/common/messageasker.h"

#include "ui/data/dialogbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Narrow edit for a column number or a count. The length caps the characters, but no validator is
// set, so text that is not a number can be typed; csvremake converts that to 0.
QLineEdit *numberEdit(int length)
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(length);
    edit->setFixedWidth(60);
    return edit;
}

} // namespace

// ------------------------------------------------------------- sort keys

CSortInfo::CSortInfo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ソート条件"));
    setObjectName(QStringLiteral("dialog249"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QString(), QStringLiteral("列番号"), QStringLiteral("比較ﾀｲﾌﾟ"),
                             QStringLiteral("並び順")});
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 70);
    m_list->setColumnWidth(2, 100);
    m_list->setColumnWidth(3, 100);
    m_list->setMinimumSize(340, 170);
    layout->addWidget(m_list);
    auto *row = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("設定追加"));
    m_delete = new QPushButton(QStringLiteral("設定削除"));
    row->addWidget(m_add);
    row->addWidget(m_delete);
    row->addStretch();
    layout->addLayout(row);
    auto *edits = new QHBoxLayout;
    m_column = new QLineEdit;
    // 0 passes the validator and is refused later by SetColumn(), which has a message for it.
    m_column->setValidator(new QIntValidator(0, 4000, m_column));
    m_column->setFixedWidth(60);
    m_kind = new QComboBox;
    // The item index equals the stored value, 0 or 1, so it goes to SetKind() and comes back from
    // kind() without conversion. The order box below works the same way.
    m_kind->addItems({csvremake::SortKeys::KindName(0), csvremake::SortKeys::KindName(1)});
    m_order = new QComboBox;
    m_order->addItems({csvremake::SortKeys::OrderName(0), csvremake::SortKeys::OrderName(1)});
    edits->addWidget(new QLabel(QStringLiteral("列番号")));
    edits->addWidget(m_column);
    edits->addWidget(m_kind);
    edits->addWidget(m_order);
    edits->addStretch();
    layout->addLayout(edits);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ"), false));
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { rowChanged(); });
    connect(m_column, &QLineEdit::textEdited, this, [this] { columnEdited(); });
    // activated fires for the user's choice and not for setCurrentIndex(), so rowChanged() can set
    // the boxes without ending up here. current() is evaluated before refill() clears the list,
    // which keeps the same row selected across the rebuild.
    connect(m_kind, &QComboBox::activated, this, [this](int index) {
        m_keys.SetKind(current(), index);
        refill(current());
    });
    connect(m_order, &QComboBox::activated, this, [this](int index) {
        m_keys.SetOrder(current(), index);
        refill(current());
    });
    refill(-1);
}

// Replaces the keys held so far. The rebuild selects no row, so the edits stay disabled until one
// becomes current.
void CSortInfo::SetKeys(const std::array<int, 18> &keys)
{
    m_keys = csvremake::SortKeys(keys);
    refill(-1);
}

// Index of the current row, or -1 without one. It doubles as the key's index in m_keys because
// refill() adds the rows in key order; sorting the list by a header would break that.
int CSortInfo::current() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

// Rebuilds the list from m_keys and makes row `select` current. An index outside the list, such as
// the -1 that Remove() returns when no key is left, selects nothing.
void CSortInfo::refill(int select)
{
    // Clearing the list and setting the current item emit currentItemChanged. The flag holds
    // rowChanged() back while the rows are incomplete; it then runs once, by hand, after the flag
    // is dropped.
    m_filling = true;
    m_list->clear();
    for (int k = 0; k < m_keys.count(); ++k) {
        auto *item = new QTreeWidgetItem(
            {QString::number(k + 1), QString::number(m_keys.column(k)),
             csvremake::SortKeys::KindName(m_keys.kind(k)),
             csvremake::SortKeys::OrderName(m_keys.order(k))});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        m_list->addTopLevelItem(item);
    }
    if (select >= 0 && select < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(select));
    m_filling = false;
    rowChanged();
}

// Copies the current key into the edits, or disables them and the delete button when there is no
// current row. setText() does not emit textEdited, so filling the column edit does not call
// columnEdited().
void CSortInfo::rowChanged()
{
    if (m_filling)
        return;
    const int key = current();
    const bool on = key >= 0;
    m_column->setEnabled(on);
    m_kind->setEnabled(on);
    m_order->setEnabled(on);
    m_delete->setEnabled(on);
    if (on) {
        m_column->setText(QString::number(m_keys.column(key)));
        m_kind->setCurrentIndex(m_keys.kind(key));
        m_order->setCurrentIndex(m_keys.order(key));
    } else {
        m_column->clear();
    }
}

// Appends a key with default values and selects its row, so the edits at once refer to it. With
// six keys present Add() returns -1 and its message is shown; the list is left as it was.
void CSortInfo::add()
{
    QString message;
    const int key = m_keys.Add(&message);
    if (key < 0) {
        say(message);
        return;
    }
    refill(key);
    m_list->setFocus();
}

void CSortInfo::remove()
{
    const int key = current();
    if (key < 0)
        return;
    // Remove() returns the row to select next: deleting the third of four keys (index 2) selects
    // index 1.
    refill(m_keys.Remove(key));
}

// Runs on each keystroke, so typing 12 stores column 1 first and then 12.
void CSortInfo::columnEdited()
{
    const int key = current();
    // An emptied edit is a step on the way to a new number. The key keeps its last column
    // meanwhile and no message interrupts the typing.
    if (key < 0 || m_column->text().isEmpty())
        return;
    QString message;
    if (!m_keys.SetColumn(key, m_column->text().toInt(), &message)) {
        say(message);
        // A refused number leaves the key unchanged, so the edit is put back to what the key still
        // holds.
        m_column->setText(QString::number(m_keys.column(key)));
        return;
    }
    // Just this cell is updated. A refill() would set the edit's text again through rowChanged()
    // and move the caret to the end in the middle of typing.
    QTreeWidgetItem *item = m_list->topLevelItem(key);
    item->setText(1, QString::number(m_keys.column(key)));
}

// A messageShown callback, when set, receives the text in place of the TellUser() call.
void CSortInfo::say(const QString &text)
{
    if (messageShown)
        messageShown(text);
    else
        uicommon::TellUser(this, windowTitle(), text);
}

// ------------------------------------------------------------ read edit

CCsvDataRemake::CCsvDataRemake(const CsvRemakeValues &values, bool sticker, bool dataBreak,
                               bool addedCsv, QWidget *parent)
    : QDialog(parent), m_texts(csvremake::TextsOf(values, sticker)), m_sticker(sticker),
      m_dataBreak(dataBreak), m_addedCsv(addedCsv)
{
    setWindowTitle(QStringLiteral("CSVデータ読込時編集処理"));
    setObjectName(QStringLiteral("dialog165"));
    auto *layout = new QVBoxLayout(this);

    auto *selection = new QGroupBox(QStringLiteral("データ取込時選択マクロ"));
    auto *selectionLayout = new QVBoxLayout(selection);
    m_selection = new QLineEdit;
    m_selection->setMaxLength(255);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(11);
    m_selection->setFont(font);
    selectionLayout->addWidget(m_selection);
    auto *ops = new QHBoxLayout;
    // The button captions are partly full-width characters, while the inserted operators are ASCII
    // with a trailing space. Both arrays share one index, so an operator must be changed in both.
    const char16_t *labels[8] = {u"＝", u"！", u"＜", u"＞", u"<=", u">=", u"｜", u"＆"};
    const char16_t *inserted[8] = {u"= ", u"! ", u"< ", u"> ", u"<= ", u">= ", u"| ", u"& "};
    for (int i = 0; i < 8; ++i) {
        m_operators[i] = new QPushButton(QString::fromUtf16(labels[i]));
        m_operators[i]->setFixedWidth(36);
        const QString op = QString::fromUtf16(inserted[i]);
        connect(m_operators[i], &QPushButton::clicked, this, [this, op] { insertOperator(op); });
        ops->addWidget(m_operators[i]);
    }
    ops->addStretch();
    selectionLayout->addLayout(ops);
    selectionLayout->addWidget(
        new QLabel(QStringLiteral("例：　[2]=10　CSVﾌｧｲﾙの２列目が10のデータ行のみ取り込む")));
    layout->addWidget(selection);

    // Puts an up and a down button beside an edit and returns the row for the caller to place. The
    // id is captured by value because the connections outlive this call; spin() uses it to find
    // the field.
    const auto spinPair = [this](int id, QLineEdit *edit) {
        auto *box = new QWidget;
        auto *pair = new QVBoxLayout(box);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(0);
        auto *up = new QToolButton;
        up->setArrowType(Qt::UpArrow);
        up->setFixedSize(18, 12);
        auto *down = new QToolButton;
        down->setArrowType(Qt::DownArrow);
        down->setFixedSize(18, 12);
        pair->addWidget(up);
        pair->addWidget(down);
        connect(up, &QToolButton::clicked, this, [this, id] { spin(id, 1); });
        connect(down, &QToolButton::clicked, this, [this, id] { spin(id, -1); });
        box->setObjectName(QStringLiteral("spin%1").arg(id));
        // The order of the spinPair() calls matters: the print count's buttons must come first, as
        // the code below disables front() for it and showValues() treats index 1 onwards as
        // belonging to the modes.
        m_spins << box;
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(box);
        return row;
    };

    auto *middle = new QHBoxLayout;
    m_printCountGroup = new QGroupBox(QStringLiteral("シール印刷枚数指定"));
    auto *countLayout = new QVBoxLayout(m_printCountGroup);
    m_printCount = numberEdit(2);
    countLayout->addWidget(new QLabel(QStringLiteral("枚数指定列")));
    countLayout->addLayout(spinPair(1057, m_printCount));
    countLayout->addWidget(new QLabel(QStringLiteral("この列のデータで同じｼｰﾙを指定枚数印刷できます")));
    middle->addWidget(m_printCountGroup);
    auto *sortGroup = new QGroupBox(QStringLiteral("ソート"));
    auto *sortLayout = new QVBoxLayout(sortGroup);
    m_sort = new QPushButton(QStringLiteral("ｿｰﾄ条件"));
    m_summary = new QLabel;
    m_sortNote = new QLabel(QStringLiteral("読み込み時この条件でﾃﾞｰﾀをソートし取り込みます"));
    sortLayout->addWidget(m_sort);
    sortLayout->addWidget(m_summary);
    sortLayout->addWidget(m_sortNote);
    middle->addWidget(sortGroup);
    layout->addLayout(middle);

    auto *pack = new QGroupBox(QStringLiteral("明細行パック /  明細作成"));
    auto *packLayout = new QGridLayout(pack);
    const char16_t *modes[3] = {u"不可", u"明細行パック", u"明細行に変換"};
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(QString::fromUtf16(modes[i]));
        packLayout->addWidget(m_modes[i], 0, i);
        // clicked is emitted for the user and not for setChecked(), so showValues() can check a
        // button without choosing the mode again.
        connect(m_modes[i], &QRadioButton::clicked, this, [this, i] { chooseMode(i); });
    }
    m_start = numberEdit(3);
    m_end = numberEdit(3);
    m_maximum = numberEdit(3);
    m_breaks = new QLineEdit;
    m_breaks->setMaxLength(100);
    packLayout->addWidget(new QLabel(QStringLiteral("明細処理開始列↓")), 1, 0);
    packLayout->addWidget(new QLabel(QStringLiteral("↓明細処理終了列")), 1, 1);
    packLayout->addLayout(spinPair(1058, m_start), 2, 0);
    packLayout->addLayout(spinPair(1059, m_end), 2, 1);
    packLayout->addLayout(spinPair(1061, m_maximum), 2, 2);
    packLayout->addWidget(new QLabel(QStringLiteral("↑最大繰り返し回数")), 3, 2);
    packLayout->addWidget(new QLabel(QStringLiteral("最大繰り返し回数を超えるか、指定ブレーク列で改行されます")), 4, 0, 1, 3);
    packLayout->addWidget(new QLabel(QStringLiteral("ブレーク指定列（最大４）")), 5, 0);
    packLayout->addWidget(m_breaks, 5, 1);
    packLayout->addWidget(new QLabel(QStringLiteral("（カンマ区切りで列番号を入力）")), 5, 2);
    m_explain = new QLabel;
    m_explain->setWordWrap(true);
    // The explanation is empty in mode 0; the reserved height keeps room for it.
    m_explain->setMinimumHeight(36);
    packLayout->addWidget(m_explain, 6, 0, 1, 3);
    // Both pictures take the same place in the layout; showValues() makes one of them visible.
    m_packPicture = new PackingPicture(false);
    m_packPicture->setObjectName(QStringLiteral("1047"));
    m_unpackPicture = new PackingPicture(true);
    m_unpackPicture->setObjectName(QStringLiteral("1659"));
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_packPicture);
    pictures->addWidget(m_unpackPicture);
    pictures->addStretch();
    packLayout->addLayout(pictures, 7, 0, 1, 3);
    layout->addWidget(pack);

    auto *swap = new QGroupBox(QStringLiteral("CSVファイルXY軸交換"));
    auto *swapLayout = new QVBoxLayout(swap);
    m_axisSwap = new QCheckBox(QStringLiteral("許可"));
    swapLayout->addWidget(m_axisSwap);
    swapLayout->addWidget(new QLabel(QStringLiteral(
        "CSVデータ読み込み時、X軸とY軸を入れ替えて処理する(クロス集計などで使用）")));
    layout->addWidget(swap);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("キャンセル"), true));

    connect(m_sort, &QPushButton::clicked, this, [this] { openSort(); });
    // The check box changes no other text, so storing it and updating the enabling is enough.
    connect(m_axisSwap, &QCheckBox::clicked, this, [this] {
        read();
        applyEnabling();
    });

    // Opening.
    m_printCountGroup->setVisible(m_sticker);
    // The print count applies to a sticker form without a data break column. Otherwise its text is
    // cleared before the widgets are filled, so a stored column is not shown and GetSettings()
    // returns 0 for it.
    if (!m_sticker || m_dataBreak) {
        m_texts.printCount.clear();
        m_printCount->setEnabled(false);
        m_spins.front()->setEnabled(false);
    }
    if (m_addedCsv)
        m_sortNote->setEnabled(false);
    // Must come after the adjustments above, and is the one call that also fills the edits which
    // showValues(false) leaves alone.
    showValues(true);
}

// Takes everything typed or checked into m_texts. The sort keys are not read here, since they have
// no widget in this dialog and change in openSort().
void CCsvDataRemake::read()
{
    m_texts.selection = m_selection->text();
    m_texts.printCount = m_printCount->text();
    m_texts.start = m_start->text();
    m_texts.end = m_end->text();
    m_texts.maximum = m_maximum->text();
    m_texts.breaks = m_breaks->text();
    m_texts.axisSwap = m_axisSwap->isChecked();
    // With no button checked the mode keeps its previous value.
    for (int i = 0; i < 3; ++i)
        if (m_modes[i]->isChecked())
            m_texts.mode = i;
}

// Writes m_texts to the widgets. Without `edits` the selection, print count, breaks and axis swap
// are left untouched, which spares their carets. The other fields are overwritten, so a handler
// must call read() first or lose what was typed in them.
void CCsvDataRemake::showValues(bool edits)
{
    if (edits) {
        m_selection->setText(m_texts.selection);
        m_printCount->setText(m_texts.printCount);
        m_breaks->setText(m_texts.breaks);
        m_axisSwap->setChecked(m_texts.axisSwap);
    }
    m_start->setText(m_texts.start);
    m_end->setText(m_texts.end);
    m_maximum->setText(m_texts.maximum);
    // The clamp keeps the index within the three buttons whatever mode was loaded.
    m_modes[std::clamp(m_texts.mode, 0, 2)]->setChecked(true);
    m_summary->setText(csvremake::SortSummary(m_texts.sortKeys));
    const int mode = m_texts.mode;
    m_explain->setText(csvremake::ModeExplanation(mode));
    for (QLineEdit *edit : {m_start, m_end, m_maximum})
        edit->setEnabled(mode != 0);
    // Starts at 1 because index 0 is the print count's pair, which does not depend on the mode.
    for (int i = 1; i < m_spins.size(); ++i)
        m_spins[i]->setEnabled(mode != 0);
    // Break columns are editable for packing (mode 1) alone. In mode 0 the packing picture stays
    // visible but greyed; mode 2 swaps it for the other one.
    m_breaks->setEnabled(mode == 1);
    m_packPicture->setVisible(mode != 2);
    m_packPicture->setEnabled(mode == 1);
    m_unpackPicture->setVisible(mode == 2);
    applyEnabling();
}

// Sorting, the modes and the axis swap exclude one another; the decision is made from m_texts, so
// that has to be current before the call.
void CCsvDataRemake::applyEnabling()
{
    const csvremake::Enabling e =
        csvremake::UpdateEnabling(m_texts.sortKeys, m_texts.mode, m_texts.axisSwap, m_addedCsv);
    m_sort->setEnabled(e.sort);
    for (QRadioButton *radio : m_modes)
        radio->setEnabled(e.modes);
    m_axisSwap->setEnabled(e.axisSwap);
}

// The read() comes first because ChooseMode() looks at the typed start column to decide whether to
// fill in defaults, and because showValues() rewrites the three numbers.
void CCsvDataRemake::chooseMode(int mode)
{
    read();
    csvremake::ChooseMode(m_texts, mode);
    showValues(false);
}

// Steps the field of the given id by `step`, starting from the text as typed. An unknown id
// changes no field.
void CCsvDataRemake::spin(int spinId, int step)
{
    read();
    using csvremake::SpinField;
    QString *text = nullptr;
    SpinField field = SpinField::Start;
    switch (spinId) {
    case 1057: text = &m_texts.printCount, field = SpinField::PrintCount; break;
    case 1058: text = &m_texts.start, field = SpinField::Start; break;
    case 1059: text = &m_texts.end, field = SpinField::End; break;
    case 1061: text = &m_texts.maximum, field = SpinField::Maximum; break;
    default: return;
    }
    QString message;
    *text = csvremake::Spin(field, *text, step, &message);
    if (!message.isEmpty())
        say(message);
    // showValues(false) skips the print count, so its edit is written here.
    if (spinId == 1057)
        m_printCount->setText(m_texts.printCount);
    showValues(false);
}

void CCsvDataRemake::openSort()
{
    read();
    CSortInfo dialog(this);
    dialog.SetKeys(m_texts.sortKeys);
    const bool ok = runSortDialog ? runSortDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (ok)
        m_texts.sortKeys = dialog.GetKeys();
    showValues(false);
}

// Inserts the operator at the caret, replacing selected text as QLineEdit::insert() does. m_texts
// is not touched; the next read() picks the change up. The focus goes back to the edit so typing
// can continue.
void CCsvDataRemake::insertOperator(const QString &op)
{
    const QString text = csvremake::OperatorInsertion(m_selection->text(),
                                                      m_selection->cursorPosition(), op);
    m_selection->insert(text.left(128));
    m_selection->setFocus();
}

void CCsvDataRemake::say(const QString &text)
{
    if (messageShown)
        messageShown(text);
    else
        uicommon::TellUser(this, windowTitle(), text);
}

// Closes the dialog only when CheckOk() has no objection; a refusal is shown and the dialog stays
// open with its input intact.
void CCsvDataRemake::accept()
{
    read();
    if (const QString refusal = csvremake::CheckOk(m_texts); !refusal.isEmpty()) {
        say(refusal);
        return;
    }
    QDialog::accept();
}

// Converts the texts as last read; typing alone does not update them, so call it after the dialog
// was accepted.
CsvRemakeValues CCsvDataRemake::GetSettings() const
{
    return csvremake::ValuesOf(m_texts);
}

PackingPicture::PackingPicture(bool unpack, QWidget *parent) : QWidget(parent), m_unpack(unpack)
{
    setFixedSize(sizeHint());
}

// Draws in fixed pixels for the 196 x 52 size. Disabled widgets get greys instead of colours,
// which shows the packing picture as inactive in mode 0.
void PackingPicture::paintEvent(QPaintEvent *)
{
    // Three detail rows of one group (a key cell and two values each) on
    // one side, the one row holding the three pairs on the other.
    QPainter p(this);
    const bool on = isEnabled();
    const QColor line = on ? QColor(64, 64, 64) : QColor(170, 170, 170);
    const QColor key = on ? QColor(200, 220, 255) : QColor(235, 235, 235);
    const QColor pairs[3] = {on ? QColor(255, 214, 170) : QColor(225, 225, 225),
                             on ? QColor(190, 235, 190) : QColor(215, 215, 215),
                             on ? QColor(240, 200, 235) : QColor(205, 205, 205)};
    constexpr int w = 14, h = 12;
    // drawRect() outlines one pixel beyond w and h, so cells placed w apart share their border
    // line.
    const auto cell = [&](int x, int y, const QColor &fill) {
        p.fillRect(x, y, w, h, fill);
        p.setPen(line);
        p.drawRect(x, y, w, h);
    };
    // The source is on the left in both cases. Packing puts the rows at 4 and the packed row at
    // 86, ending at 86 + 7 * 14 = 184; unpacking puts the packed row at 4 and the rows at 150,
    // ending at 192.
    const int rowsX = m_unpack ? 150 : 4;
    const int packedX = m_unpack ? 4 : 86;
    for (int r = 0; r < 3; ++r) {
        const int y = 8 + r * (h + 2);
        cell(rowsX, y, key);
        cell(rowsX + w, y, pairs[r]);
        cell(rowsX + 2 * w, y, pairs[r]);
    }
    // The packed row lies level with the middle detail row: 8 + 12 + 2 = 22.
    const int y = 8 + h + 2;
    cell(packedX, y, key);
    for (int r = 0; r < 3; ++r) {
        // Pair r takes the cells 1 + 2r and 2 + 2r after the key cell, so the third pair fills
        // cells 5 and 6.
        cell(packedX + w * (1 + 2 * r), y, pairs[r]);
        cell(packedX + w * (2 + 2 * r), y, pairs[r]);
    }
    // The arrow from the source to the result.
    const int arrowFrom = m_unpack ? 4 + 7 * w + 6 : 4 + 3 * w + 6;
    // The arrow keeps 6 pixels from both sides: from 52 to 80 when packing, from 108 to 144 when
    // unpacking.
    const int arrowTo = m_unpack ? rowsX - 6 : packedX - 6;
    const int ay = y + h / 2;
    p.setPen(QPen(line, 2));
    p.drawLine(arrowFrom, ay, arrowTo, ay);
    p.drawLine(arrowTo, ay, arrowTo - 6, ay - 5);
    p.drawLine(arrowTo, ay, arrowTo - 6, ay + 5);
}
