#pragma once
// The control's print dialog without its widgets: which printers it lists
// (the control's restriction on file-writing printers), the texts it shows
// of the chosen printer (status, type, place, comment, paper, duplex), the
// page range and copies it checks on OK, and what it asks before many
// copies. The dialog binds these to its fields; tests drive them on listed
// printers.

#include "output/print/printerdefaults.h"
#include "output/print/printersystem.h"

#include <QString>
#include <QStringList>

// What the print job hands the dialog and reads back after OK.
struct PrintDialogRequest {
    int restriction = 0;           // 0 none, 1 no file-writing printers, 2 only those
    QString printer;               // the application's printer; the chosen one after OK
    PrinterJobSettings settings;   // paper, orientation, copies, collate, source, duplex
    int minPage = 1;
    int maxPage = 1;
    bool pageRange = false;        // "ページ指定"
    int fromPage = 1;
    int toPage = 1;
};

class PrintDialogLogic
{
public:
    PrintDialogLogic(const PrinterSystem &printers, PrintDialogRequest request);

    // The printers the restriction lets the user choose, in the system's order.
    QStringList Printers() const;
    // The printer box's texts of the current printer.
    QString StatusText() const;
    QString TypeText() const;
    QString PlaceText() const;
    QString CommentText() const;
    // The information line: paper name, orientation mark, duplex mark.
    QString PaperText() const;
    QString DuplexText() const;
    // Chooses another printer, carrying the settings over; false (and the
    // old printer kept) when it cannot be opened, with `message` to show.
    bool SelectPrinter(const QString &name, QString *message);

    // The range choice: "全て" puts the whole range back.
    bool PagesAllowed() const { return m_request.maxPage > 1; }
    void SetAllPages();
    // Copies never below 1; collate only above 1 copy.
    void SetCopies(int copies);
    bool CollateEnabled() const { return m_request.settings.copies > 1; }

    // OK with the range and copies texts as typed. Answers Accept when the
    // dialog may close, Refuse with `message` (the dialog stays), or Ask with
    // `message` (a question: yes closes, no puts the copies back).
    enum class OkResult { Accept, Refuse, Ask };
    OkResult CheckOk(const QString &fromText, const QString &toText, const QString &copiesText,
                     QString *message);
    // After OK (and a yes to the question): the request as the job reads it.
    const PrintDialogRequest &Result() const { return m_request; }
    PrintDialogRequest &request() { return m_request; }

    // The name of a paper code on a printer: "ユーザーサイズ" for a user
    // size, the printer's own name, else the fall-back names.
    static QString PaperName(const PrinterSystem &printers, const QString &printer, int code);

    // Copies above this ask first.
    static constexpr int kCopiesAsked = 50;

private:
    const PrinterSystem &m_printers;
    PrintDialogRequest m_request;
    int m_untouchedCopies = 1;  // the printer's copies as first read
    int m_dialogCopies = 1;     // the copies value the dialog set
};
