#pragma once
// The print set-up ("ﾌﾟﾘﾝﾀの設定", the designer's command 57606) without its
// widgets: the printer, paper, paper source and orientation of the prints
// that follow. It opens on the job as the form sets it up (the form's paper
// on the host's printer); another printer keeps the paper where it lists one
// of that size and starts from its own tray.

#include "output/print/printerdefaults.h"
#include "output/print/printersystem.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace printdialogs {

// What the set-up chooses, and which of it the user changed.
struct PrintSetupChoice {
    QString printer;
    PrinterJobSettings settings;  // paper, orientation, source (bin number, 0 the queue's own)
    bool printerChosen = false;
    bool paperChosen = false;      // the paper or its orientation
    bool sourceChosen = false;
};

class PrintSetupLogic
{
public:
    // `job`: the host's printer defaults as the set-up opens on them.
    explicit PrintSetupLogic(const PrinterDefaults &job);

    static QString Title() { return QStringLiteral("ﾌﾟﾘﾝﾀの設定"); }

    // The printers to choose from, in the system's order.
    QStringList Printers() const;
    // The papers the list shows: the printer's, and first the job's own when
    // the printer lists none of its size ("ユーザーサイズ", or its name).
    const std::vector<PrinterPaper> &Papers() const { return m_papers; }
    int PaperIndex() const { return m_paper; }
    // The printer's trays; the first entry ("自動選択") leaves the tray to the queue.
    QStringList TrayNames() const;
    int TrayIndex() const;
    // The printer's status texts.
    QString StatusText() const;
    QString TypeText() const;
    QString PlaceText() const;
    QString CommentText() const;

    // Another printer: false (and the printer kept) when it cannot be
    // opened, with `message` to show.
    bool ChoosePrinter(const QString &name, QString *message);
    void ChoosePaper(int index);
    void ChooseTray(int index);
    void ChooseOrientation(int orientation);  // 1 portrait, 2 landscape

    const PrintSetupChoice &Result() const { return m_choice; }

private:
    void listPapers();

    const PrinterSystem &m_printers;
    PrintSetupChoice m_choice;
    std::vector<PrinterPaper> m_papers;
    std::vector<PaperBin> m_trays;
    int m_paper = 0;
    bool m_ownListed = false;       // the list's first entry is the job's own paper
    PrinterJobSettings m_own;       // that paper as the job had it
};

} // namespace printdialogs
