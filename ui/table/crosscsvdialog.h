#pragma once
// "サブ＿クロス集計CSVファイル選択": sets a new sub cross table up from a CSV
// file. The logic (CrossCsvSelection) reads the file's first lines, guesses
// the layout, checks the four numbers and copies the file into the form's
// test data as "<form>_@2@.csv"; the QDialog shows the preview and binds the
// numbers. Messages go through ui/common's asker.

#include "engine/crosstable/design/crosscsv.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace crosscsv {

class CrossCsvSelection {
public:
    QString formPath;          // the form file; empty for a form not saved yet
    QString sourcePath;        // the chosen CSV
    crossdesign::CsvPreview preview;
    int detailRow = 0;
    int titleRow = 0;
    int dataItems = 0;
    int fixedColumns = 0;
    int totalColumn = -1;

    // Reads the first lines of `path` and guesses the numbers; the message
    // to show when the file cannot be read (nothing changes then).
    QString ReadFile(const QString &path);
    // The target of the copy: "<form folder>/TestData/<name>_@2@.csv", or
    // the existing file of that name in another letter case.
    QString TargetPath() const;
    // OK: the checks, then the copy. An existing target is replaced only
    // when `askOverwrite` says yes. Empty when the dialog may close.
    QString Accept(const std::function<bool(const QString &)> &askOverwrite);
    // The set-up the sub cross table takes.
    crossdesign::CsvSetUp SetUp() const;
};

} // namespace crosscsv

class CSelectClossCsvDlg : public QDialog {
public:
    CSelectClossCsvDlg(QWidget *parent, const QString &formPath);

    crosscsv::CrossCsvSelection &Logic() { return m_logic; }
    // Button 1200: the file choice (replaceable by tests), then the preview.
    void ChooseFile();
    void LoadFile(const QString &path);
    void accept() override;

    // Tests answer the file choice: given the folder to start in, the path.
    using FileChooser = std::function<QString(QWidget *parent, const QString &folder)>;
    static void SetFileChooserForTests(FileChooser chooser);

private:
    void showNumbers();
    void readNumbers();

    crosscsv::CrossCsvSelection m_logic;
    QLineEdit *m_file = nullptr;
    QSpinBox *m_detail = nullptr;
    QSpinBox *m_title = nullptr;
    QSpinBox *m_items = nullptr;
    QSpinBox *m_fixed = nullptr;
    QTableWidget *m_preview = nullptr;
};
