#pragma once
// The CSV editor (470 "CSV編集") and the choice of the tool that opens a CSV
// file (476 "CSVファイルの編集ツール"). The grid and its rules live in
// CsvEditGrid and CsvEditFile; the dialog binds them to a table view.

#include "engine/edit/csvdataedit.h"
#include "ui/data/csveditgrid.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <set>

class CShowCtrl;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class CsvEditModel : public QAbstractTableModel
{
public:
    explicit CsvEditModel(CsvEditGrid &grid, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_grid(grid)
    {
    }
    // The file's rows and columns and 10 spare ones of each; no item per cell.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    std::set<int> boundColumns;

private:
    CsvEditGrid &m_grid;
};

class CCsvEditDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 470;
    explicit CCsvEditDlg(QWidget *parent = nullptr);

    // The file, its code (1, 2, 3 or 8), the doubled-quote rule and the data
    // columns (from 0) bound to the selected objects; `tabSeparated`: the
    // separator an empty or missing file starts with. Loads the file.
    void SetSource(int code, bool doubledQuotes, const QString &path,
                   const std::vector<int> &boundColumns, bool tabSeparated = false);

    CsvEditGrid &grid() { return m_grid; }
    QTableView *table() const { return m_table; }
    QLineEdit *cellEdit() const { return m_cell; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *warningLabel() const { return m_warning; }
    QPushButton *saveButton() const { return m_save; }
    CsvEditModel *model() const { return m_model; }

    // The selection as the grid takes it: whole rows, whole columns or cells.
    CsvEditGrid::Range CurrentRange() const;
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnDelete();
    void OnInsert();
    // Writes the file; the dialog closes only when it was written.
    void OnSave();

    // Where messages go (a message box by default).
    std::function<void(const QString &)> showMessage;

    // The keyboard in the grid: a move key moves the focus cell (the only
    // cell selected then); true when the key moved it.
    bool MoveFocus(int key, Qt::KeyboardModifiers keys);
    // The focus goes to the cell edit 1687 with its text selected; a typed
    // character then replaces it (F2 gives none). The clipboard keys work
    // there too: Ctrl+C copies the whole cell's text, Ctrl+V pastes over it
    // and Ctrl+X cuts it (the context menu copies and pastes blocks).
    void EditCurrentCell(QKeyEvent *typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Message(const QString &text);
    void Refill();
    // Shows the current cell: its text in 1687 and the status, counted as a
    // click shows it ("( 2列 / 0行 )") or as a key or an edit ("( 2 / 0 )").
    void CurrentChanged();
    void ShowCurrent(bool byClick);

    CsvEditGrid m_grid;
    QString m_path;
    CsvEditModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLineEdit *m_cell = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_warning = nullptr;
    QLineEdit *m_pathEdit = nullptr;
    QPushButton *m_save = nullptr;
};

class CCsvEditSelect : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 476;
    explicit CCsvEditSelect(QWidget *parent = nullptr);
    // 0 the editor, 1 the spreadsheet program, 2 the text editor.
    int choice() const;
    QRadioButton *choiceButton(int k) const { return m_choices[k]; }

private:
    QRadioButton *m_choices[3] = {};
};

// Runs the CSV editor on the request's file; true when the user saved it.
// Tests replace the dialog through CsvEditorRunnerHook().
bool RunCsvEditorDialog(QWidget *parent, const CsvEditorRequest &request);
std::function<bool(const CsvEditorRequest &)> &CsvEditorRunnerHook();

// The designer's data file in the CSV editor, for the form's bound columns
// and data settings; after a save the form is marked changed and its data
// for reload, so that the next draw reads them again. Always 1.
int EditDataInCsvEditor(CShowCtrl &engine, const QString &path, QWidget *parent);
