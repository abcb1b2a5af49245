#pragma once
// The designer's test data of a form: a "TestData" folder beside the form
// with the main test file (name.csv, else name.tsv), the additional data sets
// (name_@2@.csv for set 1, ...) and name.inf, which keeps the chosen source
// kind as one Shift-JIS line "0,<kind>". Names are matched ignoring case:
// a file another program wrote as "name_@2@.CSV" is the same file.

#include <QString>

// Source kinds: what the designer shows.
enum TestDataKind : int {
    kTestDataDefault = 0,     // every object shows its sample data
    kTestDataCsvAndSample = 1,
    kTestDataCsv = 2,
    kTestDataDbAndSample = 3,
    kTestDataDb = 4,
    kTestDataByForm = 5,      // the database when the form has one, else the CSV
};

struct TestDataFiles {
    QString folder;  // the form's folder
    QString name;    // the form's file name without its final extension

    static TestDataFiles ForForm(const QString &formPath);
    QString dataFolder() const;
    QString mainCsvPath() const;
    QString mainTsvPath() const;
    QString kindPath() const;
    // The name of additional data set n (from 1): "<name>_@<n+1>@.csv".
    QString additionalPath(int dataSet) const;
    // The file of additional data set n as it exists in any letter case, or
    // empty.
    QString existingAdditional(int dataSet) const;
    // The file to open, write or replace for additional data set n: the
    // existing one in any letter case, else additionalPath's name, so that
    // no second file differing only in case is ever made.
    QString additionalFile(int dataSet) const;
    // The existing main test file (".csv" first), or empty.
    QString existingMain() const;
};

// The kind as the loader reads it: the first line of the ".inf" file, its
// second field when it has exactly two, else its sixteenth; -1 when the file
// or the field is missing.
int ReadLoaderSourceKind(const TestDataFiles &files);
// The kind as the dialog reads it: every line whose first field is 0 sets it
// to the line's last field; `kind` when none does.
int ReadSourceKind(const TestDataFiles &files, int kind);
// The one writer of the ".inf" file, for every command that sets the kind:
// its first line becomes "0,<kind>" (Shift-JIS) and every byte after that
// line stays as it was, since other lines belong to other readers. A missing
// file is made with that one line and CR LF, creating the TestData folder.
// An existing file that is read-only or not a regular file is left alone.
// False with "ファイルを作成できませんでした。" in `error` when nothing was
// written. The file is replaced through a temporary file beside it.
bool WriteSourceKind(const TestDataFiles &files, int kind, QString *error);

// What choosing a kind says: the message box text (empty for kind 0) and the
// description shown beside the choices.
struct TestDataKindTexts {
    QString message;
    QString description;
};
TestDataKindTexts TextsForTestDataKind(int kind);

// Makes sure the main test file exists (".tsv" when there is one, else
// ".csv") and returns its path. A new file starts with the distributor
// header, its line breaks as commas and "@T@" as "Table"; without a header,
// "[@TableData]" for a form with a table and "[@GridData],<tag>" for every
// grid. It is written in the form's data code ("@TxDataType": 1 Shift-JIS,
// 2 EUC-JP, 3 UTF-8; Shift-JIS when the code is found automatically), the
// code the CSV editor and the data reader then read it in. Empty with
// "ファイルを作成できませんでした。" in `error` on failure.
QString EnsureMainTestFile(const TestDataFiles &files, const QString &distributorHeader,
                           bool hasTable, const QStringList &gridTags, int textDataType,
                           QString *error);

// Replaces the main test file (or, with `additional`, the first additional
// one) by a copy of `source`, which keeps its ".tsv" or ".csv" kind; the
// other kind's file goes. The old files stay until the copy is complete.
// False with the message to show: "自分自身はコピーできません。" for the
// form's own file, "ファイルがコピーできません。" when the copy fails;
// `message` holds the success text otherwise.
bool ReplaceTestFile(const TestDataFiles &files, const QString &source, bool additional,
                     QString *message);

// Deletes the column-layout test file "TestData/<form name>.txt" beside the
// form (its text columns no longer match a changed table). Only that file:
// the form's base name without folders, a regular file (a link is not
// followed), never a read-only one, never the ".csv"/".tsv" test data.
// True when a file was deleted; nothing is reported either way.
bool DeleteTestDataFile(const QString &formPath);
