#pragma once
// Print offsets: per printer and per form, in 0.1 mm (a positive left moves
// the page right, a positive top moves it down), kept in the user settings
// under "Tavrin/Mergin/<printer>" and "Tavrin/FormMergin/<form>" with the
// values "TopMergin" and "LeftMergin", and "MerginTyp" (0 the two are added,
// 1 the form's offset alone) in "Tavrin/FormMergin". The editing logic of
// the offsets dialog lives here too, in a plain class the dialog shows.

#include <QString>
#include <QStringList>

#include <vector>

struct PrintOffset {
    int left = 0;
    int top = 0;
};

// The form's name in the offsets: the last part of its path (after the last
// "/" of a web address, else after the last "/" or "\"), cut before its last ".".
QString PrintOffsetFormName(const QString &formPath);
// The settings groups of a printer (a leading pair of backslashes removed; a
// network printer's server becomes a group of its own) and of a form (its
// name escaped, so that it is one group whatever it holds).
QString PrinterOffsetGroup(const QString &printer);
QString FormOffsetGroup(const QString &formName);
// A stored offset text read as the decimal number it starts with (0 without digits).
int ReadOffsetNumber(const QString &text);

// The offsets of a form on a printer; (0, 0) without a printer.
PrintOffset GetPrintMargins(const QString &formPath, const QString &printerName);

// The check of an offset text: empty when it is valid, else the message.
QString CheckOffsetText(const QString &text);

// The explanation beside the combination choice.
QString MarginTypeExplanation(int type);

// What the offsets dialog edits: the printer rows and form rows with their
// texts, the combination choice; loaded from and saved to the settings.
class MarginEditor
{
public:
    struct Row {
        QString name;
        QString top;
        QString left;
    };

    // Lists the printers (with the offsets their keys hold) and every form key,
    // the current form first when it has none.
    void Load(const QStringList &printers, const QString &currentPrinter,
              const QString &currentForm);

    std::vector<Row> printers;
    std::vector<Row> forms;
    int currentPrinterRow = -1;
    int currentFormRow = -1;
    int type = 0;

    // Deletes a form row: empty, or the message why it cannot be deleted.
    QString DeleteFormRow(int row);
    // OK: refuses an invalid text (false, with the message and the row) and
    // stores nothing then; otherwise writes every listed row, removing the
    // keys of rows that were deleted or set to 0 and leaving keys it did not
    // list alone.
    struct Refusal {
        QString message;
        bool printerRow = false;
        int row = -1;
        bool top = false;
    };
    bool Save(Refusal *refusal = nullptr);
    // After Save: the current printer's and form's offsets.
    PrintOffset savedPrinter;
    PrintOffset savedForm;

private:
    QString m_currentForm;
    QStringList m_formsLoaded;  // the form keys found at Load
};
