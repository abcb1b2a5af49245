#pragma once
// The test-data dialog (161 "テストデータ"): which data the designer shows
// while editing (sample data, the form's test CSV file, its database), and
// the replacement of the test file. TestDataChoice holds the rules: what the
// dialog opens with, what choosing a kind says, what OK writes through the
// engine; the QDialog only binds its radios and labels to it.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class CShowCtrl;
class QLabel;
class QPushButton;
class QRadioButton;

namespace testdata {

struct TestDataChoice {
    QString formPath;
    int kind = 0;
    bool databaseReady = false;  // a connection string, an SQL text and fields
    bool distributor = false;    // the form has a distributor header
    bool additionalCsv = false;  // the form has additional CSV files
    bool additional = false;     // "追加CSV": the buttons work on the first additional file
    QString dataPath;            // the data file the designer was started with
    QString distributorHeader;   // what a new test file's first line is made of
    bool hasTable = false;
    QStringList gridTags;
    int textDataType = 0;        // "@TxDataType": the code a new test file is written in

    // The choice for the engine's form: the stored kind of the form's
    // ".inf" file; a database kind without a database falls back to 0.
    // The message to show, or empty.
    static TestDataChoice ForForm(const CShowCtrl &engine, const QString &formPath,
                                  QString *message);
    // A radio was chosen: the message box text (empty for kind 0).
    QString Choose(int chosen);
    QString Description() const;
    // OK: the engine takes the kind (the CSV kinds read the test file) and
    // the ".inf" file keeps it. The kind in effect.
    int Apply(CShowCtrl &engine) const;
    // The designer event that says which data is shown: 40-44 for the kinds
    // 1-5, 45 for 0.
    static int EventOfKind(int kind);
    // The replacement of the test file by a copy of `source`: the message.
    QString ReplaceTestFile(const QString &source, bool *copied) const;
    // "CSVファイル編集": the file to edit. The data file the designer was
    // started with (`external`: the desktop's program opens it); else the
    // first additional file with "追加CSV", or the main test file, made
    // when missing. Empty with the message when it cannot be made.
    QString EditFilePath(bool *external, QString *message) const;
};

} // namespace testdata

class TestDataDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 161;
    TestDataDialog(const testdata::TestDataChoice &choice, QWidget *parent = nullptr);

    const testdata::TestDataChoice &choice() const { return m_choice; }
    QRadioButton *kindButton(int kind) const { return m_kinds[kind]; }
    QLabel *descriptionLabel() const { return m_description; }
    QPushButton *replaceButton() const { return m_replace; }
    QPushButton *editButton() const { return m_edit; }
    // Tests hear the messages here and choose the replacing file.
    std::function<void(const QString &text)> messageShown;
    std::function<QString()> chooseSource;
    // Opens the file "CSVファイル編集" chose: in the CSV editor, or with
    // `external` in the desktop's program. Without it the button is off.
    std::function<void(const QString &path, bool external)> editTestFile;

private:
    void choose(int kind);
    void replace();
    void edit();
    void say(const QString &text);

    testdata::TestDataChoice m_choice;
    QRadioButton *m_kinds[6] = {};
    QLabel *m_description = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_edit = nullptr;
};
