/*
 * Keeps a working copy of a job's printer settings and records which parts the user changed. The
 * constructor copies the job into m_choice, and listPapers derives the paper and tray lists from
 * it. m_paper, m_ownListed and m_own describe that list, so listPapers has to run again whenever
 * the printer changes. The Choose methods edit m_choice, which the caller reads through Result().
 */
#include "ui/print/printsetuplogic.h"

#include "output/print/papers.h"
#include "output/print/printdialoglogic.h"

#include <algorithm>

namespace printdialogs {

// listPapers reads both the printer and the settings, so they are filled in first.
PrintSetupLogic::PrintSetupLogic(const PrinterDefaults &job) : m_printers(job.printers())
{
    m_choice.printer = job.deviceName();
    m_choice.settings = job.settings;
    listPapers();
}

// Leaves at least one paper in the list and m_paper pointing at a valid entry: either a match is
// found, or the present paper is put in front. That holds even when the printer reports no papers.
void PrintSetupLogic::listPapers()
{
    const PrinterJobSettings &s = m_choice.settings;
    m_papers.clear();
    m_ownListed = false;
    m_printers.papers(m_choice.printer, &m_papers);
    m_trays = m_printers.paperBins(m_choice.printer);
    // The job's paper: the printer's of that code, else of that size.
    int width = s.paperWidth, length = s.paperLength;
    if (s.paperCode != kPaperUser && s.paperName.isEmpty())
        PaperSizeOfCode(s.paperCode, &width, &length);
    // Just one of the two tests applies: a paper with a code and no name is compared by code, and
    // a user or named paper by exact size. The first match wins.
    const auto same = [&](const PrinterPaper &p) {
        return s.paperCode != kPaperUser && s.paperName.isEmpty()
                   ? p.code == s.paperCode
                   : p.width == width && p.length == length;
    };
    const auto found = std::find_if(m_papers.begin(), m_papers.end(), same);
    if (found != m_papers.end()) {
        m_paper = int(found - m_papers.begin());
        return;
    }
    PrinterPaper own;
    own.code = s.paperCode;
    own.width = width;
    own.length = length;
    // Sizes are in 0.1 mm, so 2100 x 2970 reads "210.0 x 297.0 mm".
    own.name = s.paperCode == kPaperUser
                   ? QStringLiteral("ユーザーサイズ %1 x %2 mm")
                         .arg(width / 10.0, 0, 'f', 1)
                         .arg(length / 10.0, 0, 'f', 1)
                   : PrintDialogLogic::PaperName(m_printers, m_choice.printer, s.paperCode);
    m_papers.insert(m_papers.begin(), own);
    m_paper = 0;
    m_ownListed = true;
    // Saved as it stands now: after a change of printer this is the paper in use at that moment,
    // which may be one the user picked earlier.
    m_own = s;
}

QStringList PrintSetupLogic::Printers() const
{
    return m_printers.printerNames();
}

QStringList PrintSetupLogic::TrayNames() const
{
    QStringList names{QStringLiteral("自動選択")};
    for (const PaperBin &tray : m_trays)
        names << tray.name;
    return names;
}

// The result is shifted by one for the automatic entry: with bins 7 and 4, source 4 gives index 2.
// A source without a matching tray shows as automatic.
int PrintSetupLogic::TrayIndex() const
{
    for (size_t i = 0; i < m_trays.size(); ++i)
        if (m_trays[i].bin == m_choice.settings.source)
            return int(i) + 1;
    return 0;
}

namespace {

// Borrows the text methods of PrintDialogLogic through a short-lived object, built anew for each
// text, so the texts follow the printer chosen at the time.
PrintDialogLogic queueTexts(const PrinterSystem &printers, const QString &printer)
{
    PrintDialogRequest request;
    request.printer = printer;
    return PrintDialogLogic(printers, request);
}

} // namespace

QString PrintSetupLogic::StatusText() const
{
    return queueTexts(m_printers, m_choice.printer).StatusText();
}

QString PrintSetupLogic::TypeText() const
{
    return queueTexts(m_printers, m_choice.printer).TypeText();
}

QString PrintSetupLogic::PlaceText() const
{
    return queueTexts(m_printers, m_choice.printer).PlaceText();
}

QString PrintSetupLogic::CommentText() const
{
    return queueTexts(m_printers, m_choice.printer).CommentText();
}

// Nothing is changed until both tests have passed, so a failure keeps the old printer and its
// lists. message is written only on failure and must then point to a string.
bool PrintSetupLogic::ChoosePrinter(const QString &name, QString *message)
{
    if (name == m_choice.printer)
        return true;
    // Serves only to learn whether the papers can be read; listPapers asks again for the list it
    // keeps.
    std::vector<PrinterPaper> papers;
    if (!m_printers.hasPrinter(name) || !m_printers.papers(name, &papers)) {
        *message = QStringLiteral("ﾌﾟﾘﾝﾀを変更できませんでした");
        return false;
    }
    m_choice.printer = name;
    m_choice.printerChosen = true;
    // The tray belongs to the old printer.
    m_choice.settings.source = 0;
    m_choice.sourceChosen = true;
    listPapers();
    return true;
}

void PrintSetupLogic::ChoosePaper(int index)
{
    if (index < 0 || index >= int(m_papers.size()) || index == m_paper)
        return;
    m_paper = index;
    const PrinterPaper &p = m_papers[size_t(index)];
    PrinterJobSettings &s = m_choice.settings;
    m_choice.paperChosen = true;
    // The first entry's name may be a text made for display, so the settings come back from m_own
    // and not from the list.
    if (index == 0 && m_ownListed) {
        s.paperCode = m_own.paperCode;
        s.paperName = m_own.paperName;
        s.paperWidth = m_own.paperWidth;
        s.paperLength = m_own.paperLength;
        return;
    }
    // A paper without a positive code of its own is stored as a user size with its name, and a
    // coded one without a name. listPapers later picks its way of matching by this difference.
    const bool sized = p.code == kPaperUser || p.code <= 0;
    s.paperCode = sized ? kPaperUser : p.code;
    s.paperName = sized ? p.name : QString();
    s.paperWidth = p.width;
    s.paperLength = p.length;
}

// The list has one entry more than m_trays, so an index equal to the size is valid: with two
// trays, index 2 means m_trays[1].
void PrintSetupLogic::ChooseTray(int index)
{
    if (index < 0 || index > int(m_trays.size()) || index == TrayIndex())
        return;
    m_choice.settings.source = index == 0 ? 0 : m_trays[size_t(index - 1)].bin;
    m_choice.sourceChosen = true;
}

void PrintSetupLogic::ChooseOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        return;
    // Orientation has no flag of its own and counts as a paper change, but only when it really
    // differs.
    if (m_choice.settings.orientation != orientation)
        m_choice.paperChosen = true;
    m_choice.settings.orientation = orientation;
}

} // namespace printdialogs
