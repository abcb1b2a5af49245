/*
 * Shows a MarginEditor's printer and form rows in two tables and lets the user edit the offsets of
 * one row of each. A chosen row is copied into the edits, and typed text goes straight back into
 * the editor's row and its table line. Table rows and the editor's vectors share the same indices,
 * so fillLists must run whenever the vectors change size. OK hands everything to the editor's
 * Save, and a refusal keeps the dialog open at the offending value.
 */
#include "ui/common/margendialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

QTableWidget *makeList(const QString &first, QWidget *parent)
{
    auto *list = new QTableWidget(0, 3, parent);
    list->setHorizontalHeaderLabels(
        {first, QStringLiteral(u"ﾄｯﾌﾟﾏｰｼﾞﾝ"), QStringLiteral(u"ﾚﾌﾄﾏｰｼﾞﾝ")});
    list->setColumnWidth(0, 220);
    list->setColumnWidth(1, 70);
    list->setColumnWidth(2, 70);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->verticalHeader()->hide();
    return list;
}

void setRow(QTableWidget *list, int row, const MarginEditor::Row &r)
{
    const QString texts[3] = {r.name, r.top, r.left};
    for (int c = 0; c < 3; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes the one it replaces, so this serves
        // for filling and for refreshing a row.
        list->setItem(row, c, item);
    }
}

} // namespace

CMargen::CMargen(const QStringList &printers, const QString &currentPrinter,
                 const QString &currentForm, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(u"用紙ﾏｰｼﾞﾝ設定"));
    m_editor.Load(printers, currentPrinter, currentForm);

    m_printerList = makeList(QStringLiteral(u"　プリンタ"), this);
    m_formList = makeList(QStringLiteral(u" フォーム"), this);
    m_printerName = new QLabel(this);
    m_formName = new QLabel(this);
    m_printerTop = new QLineEdit(this);
    m_printerLeft = new QLineEdit(this);
    m_formTop = new QLineEdit(this);
    m_formLeft = new QLineEdit(this);
    // The printer edits stay disabled until choosePrinterRow has a row for them to write to.
    m_printerTop->setEnabled(false);
    m_printerLeft->setEnabled(false);
    m_sum = new QRadioButton(QStringLiteral(u"合計"), this);
    m_alone = new QRadioButton(QStringLiteral(u"単独"), this);
    m_explanation = new QLabel(this);
    auto *remove = new QPushButton(QStringLiteral(u"削除"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral(u"①プリンタ毎"), this), 0, 0);
    grid->addWidget(m_printerList, 1, 0, 1, 4);
    grid->addWidget(m_printerName, 2, 0);
    grid->addWidget(m_printerTop, 2, 1);
    grid->addWidget(m_printerLeft, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral(u"②フォーム毎"), this), 3, 0);
    grid->addWidget(m_formList, 4, 0, 1, 4);
    grid->addWidget(m_formName, 5, 0);
    grid->addWidget(m_formTop, 5, 1);
    grid->addWidget(m_formLeft, 5, 2);
    grid->addWidget(remove, 5, 3);
    grid->addWidget(m_sum, 6, 0);
    grid->addWidget(m_alone, 6, 1);
    grid->addWidget(m_explanation, 7, 0, 1, 4);
    grid->addWidget(buttons, 8, 0, 1, 4);

    // The lists are filled and the starting rows chosen before the signals are connected, so none
    // of this setup runs the handlers.
    fillLists();
    (m_editor.type == 0 ? m_sum : m_alone)->setChecked(true);
    // The toggled signal is not connected yet, so the explanation has to be set by a direct call.
    showExplanation();
    if (m_editor.currentPrinterRow >= 0)
        choosePrinterRow(m_editor.currentPrinterRow);
    if (m_editor.currentFormRow >= 0)
        chooseFormRow(m_editor.currentFormRow);

    // The row is -1 when the table loses its current cell; the choose methods turn that away and
    // keep the last chosen row.
    connect(m_printerList, &QTableWidget::currentCellChanged, this,
            [this](int row) { choosePrinterRow(row); });
    connect(m_formList, &QTableWidget::currentCellChanged, this,
            [this](int row) { chooseFormRow(row); });
    // textEdited fires for the user's typing but not for setText, so copying a row into the edits
    // does not come back as an edit.
    connect(m_printerTop, &QLineEdit::textEdited, this, [this] { editChanged(true, true); });
    connect(m_printerLeft, &QLineEdit::textEdited, this, [this] { editChanged(true, false); });
    connect(m_formTop, &QLineEdit::textEdited, this, [this] { editChanged(false, true); });
    connect(m_formLeft, &QLineEdit::textEdited, this, [this] { editChanged(false, false); });
    // The two radio buttons exclude each other, so this one signal reports a change in either
    // direction.
    connect(m_sum, &QRadioButton::toggled, this, [this] { showExplanation(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteFormRow(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CMargen::fillLists()
{
    m_copying = true;
    m_printerList->setRowCount(int(m_editor.printers.size()));
    for (size_t i = 0; i < m_editor.printers.size(); ++i)
        setRow(m_printerList, int(i), m_editor.printers[i]);
    m_formList->setRowCount(int(m_editor.forms.size()));
    for (size_t i = 0; i < m_editor.forms.size(); ++i)
        setRow(m_formList, int(i), m_editor.forms[i]);
    m_copying = false;
}

void CMargen::choosePrinterRow(int row)
{
    if (row < 0 || row >= int(m_editor.printers.size()))
        return;
    // Selecting the row below can change the current cell and call this method again for the same
    // row. The repeat ends there, since the current cell then no longer moves.
    m_copying = true;
    m_printerRow = row;
    const MarginEditor::Row &r = m_editor.printers[size_t(row)];
    m_printerName->setText(r.name);
    m_printerTop->setText(r.top);
    m_printerLeft->setText(r.left);
    m_printerTop->setEnabled(true);
    m_printerLeft->setEnabled(true);
    m_printerList->selectRow(row);
    m_copying = false;
}

void CMargen::chooseFormRow(int row)
{
    if (row < 0 || row >= int(m_editor.forms.size()))
        return;
    m_copying = true;
    m_formRow = row;
    const MarginEditor::Row &r = m_editor.forms[size_t(row)];
    m_formName->setText(r.name);
    m_formTop->setText(r.top);
    m_formLeft->setText(r.left);
    m_formList->selectRow(row);
    m_copying = false;
}

// Takes over one typed offset: `printer` picks the table and `top` the column. A message about the
// text does not stop it from being stored; whether the rows are acceptable is decided by Save in
// accept().
void CMargen::editChanged(bool printer, bool top)
{
    if (m_copying)
        return;
    QLineEdit *edit = printer ? (top ? m_printerTop : m_printerLeft)
                              : (top ? m_formTop : m_formLeft);
    const QString message = CheckOffsetText(edit->text());
    if (!message.isEmpty())
        QMessageBox::information(this, windowTitle(), message);
    // The row is -1 while none is chosen, and the typed text is then stored nowhere.
    const int row = printer ? m_printerRow : m_formRow;
    auto &rows = printer ? m_editor.printers : m_editor.forms;
    if (row < 0 || row >= int(rows.size()))
        return;
    (top ? rows[size_t(row)].top : rows[size_t(row)].left) = edit->text();
    setRow(printer ? m_printerList : m_formList, row, rows[size_t(row)]);
}

void CMargen::showExplanation()
{
    // Type 0 adds the two offsets, type 1 takes the form's alone. The editor's type is set from
    // the button here, so the button's state is what Save sees.
    m_editor.type = m_sum->isChecked() ? 0 : 1;
    m_explanation->setText(MarginTypeExplanation(m_editor.type));
}

void CMargen::deleteFormRow()
{
    // A non-empty message means the editor refused, so the table and the chosen row stay as they
    // are.
    const QString message = m_editor.DeleteFormRow(m_formRow);
    if (!message.isEmpty()) {
        QMessageBox::information(this, windowTitle(), message);
        return;
    }
    fillLists();
    const int rows = int(m_editor.forms.size());
    // The old index may now name another row or none, so it is dropped before a new one is chosen.
    // With no forms left it stays -1, and editChanged then stores nothing.
    m_formRow = -1;
    if (rows > 0)
        chooseFormRow(std::min(m_formList->currentRow() < 0 ? 0 : m_formList->currentRow(),
                               rows - 1));
}

void CMargen::accept()
{
    // Save fills this in when it returns false: which list, which row and which of the two offsets
    // it objects to.
    MarginEditor::Refusal refusal;
    if (!m_editor.Save(&refusal)) {
        QMessageBox::information(this, windowTitle(), refusal.message);
        // The offending row goes into the edits, with the focus on its text.
        if (refusal.printerRow)
            choosePrinterRow(refusal.row);
        else
            chooseFormRow(refusal.row);
        QLineEdit *edit = refusal.printerRow ? (refusal.top ? m_printerTop : m_printerLeft)
                                             : (refusal.top ? m_formTop : m_formLeft);
        // This must follow the choose call above, because setText would drop the selection and a
        // printer edit that is still disabled could not take the focus.
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // Reached after a successful Save only, so an accepted result means the offsets were saved.
    QDialog::accept();
}
