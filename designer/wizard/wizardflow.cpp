/*
 * Drives the page order of the new-form wizard without any widgets. The sequence starts with Step0
 * alone and grows as pages call AddNextPages from their handlers; m_index marks the active page.
 * Going back raises entries of backFlags, and TrimPages later uses them to drop the pages that no
 * longer follow. Pages steer the run through the Move values they return, which Ended turns into
 * m_result; while that is 0 the wizard runs. On a finish, CollectRecord copies the pages' values
 * into the record.
 */
#include "designer/wizard/wizardflow.h"

#include <algorithm>

namespace wizard {

namespace {
// Indexes into backFlags, so the order and the count must match that array; TrimPages loops from
// the first to the last.
enum Flag { kFlagA, kFlagB, kFlagC, kFlagD, kFlagE };
}

// Step0 is present from the start, so current() has a valid element even before Start.
WizardFlow::WizardFlow()
{
    m_sequence.push_back(Page::Step0);
}

// The pages are members of the flow, so a returned reference stays good while the sequence grows
// or shrinks.
PageLogic &WizardFlow::logic(Page page)
{
    switch (page) {
    case Page::Step0: return step0;
    case Page::Step1: return step1;
    case Page::Step2: return step2;
    case Page::Step3: return step3;
    case Page::Step4: return step4;
    case Page::Step5: return step5;
    case Page::Step6: return step6;
    case Page::Step7: return step7;
    case Page::Step8: return step8;
    case Page::Step9: return step9;
    }
    return step0;
}

void WizardFlow::Message(const QString &text, int focus, bool error)
{
    if (showMessage)
        showMessage({text, focus, error});
}

void WizardFlow::Start()
{
    // Preset is decided once, here; a data file chosen later in the run does not change the flag.
    presetFlag = dataFilePath.isEmpty() ? 0 : 1;
    m_result = 0;
    Activate(0);
}

// Returns true when the move ends the wizard. Stay and Go both give false, so callers that must
// tell them apart test for Stay first.
bool WizardFlow::Ended(Move move)
{
    if (move == Move::EndFinish)
        m_result = NewFormRecord::kFinished;
    else if (move == Move::EndCancel)
        m_result = -1;
    else
        return false;
    // Only a finish fills the record; a cancel leaves it as the pages wrote it.
    if (m_result == NewFormRecord::kFinished)
        CollectRecord();
    return true;
}

void WizardFlow::Next()
{
    if (!running())
        return;
    PageLogic &page = logic(current());
    // OnWizardNext runs first because it may append the page to move to; if it ends the wizard,
    // OnKillActive is not run.
    const Move next = page.OnWizardNext();
    if (next == Move::Stay || Ended(next))
        return;
    const Move leave = page.OnKillActive();
    if (leave == Move::Stay || Ended(leave))
        return;
    // A page that appended nothing leads nowhere: it stays.
    if (m_index + 1 < int(m_sequence.size()))
        Activate(m_index + 1);
}

void WizardFlow::Back()
{
    if (!running() || m_index == 0)
        return;
    PageLogic &page = logic(current());
    // OnWizardBack cannot refuse, so what it changes stays changed even if OnKillActive then keeps
    // the page.
    page.OnWizardBack();
    const Move leave = page.OnKillActive();
    if (leave == Move::Stay || Ended(leave))
        return;
    Activate(m_index - 1);
}

void WizardFlow::Finish()
{
    if (!running())
        return;
    // OnKillActive is not asked here. A page answering Stay or Go leaves the wizard running on the
    // same page.
    Ended(logic(current()).OnWizardFinish());
}

void WizardFlow::JumpTo(Page page)
{
    if (!running())
        return;
    // Only a page already in the sequence can be reached. The iterator is used again after
    // OnKillActive, so that handler must not add or remove pages. A later Back goes to the page
    // before the target in the sequence, not to the page the jump came from.
    const auto it = std::find(m_sequence.begin(), m_sequence.end(), page);
    if (it == m_sequence.end())
        return;
    const Move leave = logic(current()).OnKillActive();
    if (leave == Move::Stay || Ended(leave))
        return;
    Activate(int(it - m_sequence.begin()));
}

void WizardFlow::Cancel()
{
    // The test keeps a finished result from being overwritten by a late cancel.
    if (running())
        m_result = -1;
}

void WizardFlow::Activate(int index)
{
    m_index = index;
    logic(current()).OnSetActive();
}

void WizardFlow::Append(Page page)
{
    // A page is in the sequence once; a second append of a page still there
    // (a Back that trimmed nothing) keeps the sequence as it is.
    if (std::find(m_sequence.begin(), m_sequence.end(), page) == m_sequence.end())
        m_sequence.push_back(page);
}

void WizardFlow::Remove(Page page)
{
    const auto it = std::find(m_sequence.begin(), m_sequence.end(), page);
    // Only pages after the active one may go; erasing an earlier one would make m_index point at a
    // different page.
    if (it == m_sequence.end() || it - m_sequence.begin() <= m_index)
        return;
    m_sequence.erase(it);
}

void WizardFlow::AddByFormType()
{
    switch (step3.formType) {
    case kSummary:
    case kLadder: Append(Page::Step8); break;
    case kSingleSheet: Append(Page::Step7); break;
    case kLabelSheet: Append(Page::Step9); break;
    case kCross: Append(Page::Step5); break;
    default: break;
    }
}

void WizardFlow::AddNextPages(int mode, int step)
{
    // Modes from 11 up are the same creation modes with a preset data file: 2 becomes 12, and
    // Step0 is then followed by Step3 instead of Step1. Callers may pass either form.
    if (mode < 10 && presetFlag)
        mode += 10;
    switch (mode) {
    case 2:
    case 12:
        switch (step) {
        case 0: Append(mode == 2 ? Page::Step1 : Page::Step3); break;
        case 1:
            if (mode == 2)
                Append(Page::Step3);
            break;
        case 2: AddByFormType(); break;
        case 3:
            // A label sheet gets two pages in turn: Step9 from AddByFormType at step 2, then Step7
            // here.
            if (step3.formType == kLabelSheet)
                Append(Page::Step7);
            break;
        case 4: Append(Page::Step6); break;
        default: break;
        }
        break;
    case 1:
        // The order of the appends is the order in which the user meets the pages.
        Append(Page::Step2);
        Append(Page::Step1);
        break;
    case 3:
        Append(Page::Step4);
        Append(Page::Step1);
        break;
    case 11: Append(Page::Step2); break;
    case 13: Append(Page::Step4); break;
    default: break;
    }
}

// Undoes the appends of AddNextPages after a Back. Each call handles at most one flag, the first
// raised one that belongs to `position`; for example, a preset file with creation mode 1 gives
// mode 11, so position 1 with flag A removes Step2.
void WizardFlow::TrimPages(int position)
{
    if (std::none_of(backFlags.begin(), backFlags.end(), [](int f) { return f != 0; }))
        return;
    int mode = 0;  // position 2 matches no row: it only clears flag A
    if (position != 2) {
        if (presetFlag)
            mode = step0.creationMode + 10;
        else if (step0.fileKind == 0)
            mode = step0.creationMode;
        else
            mode = step0.specialKind == kExcelTemplate ? 2 : position;
    }
    const bool blank = mode == 2 || mode == 12;
    for (int flag = kFlagA; flag <= kFlagE; ++flag) {
        if (!backFlags[size_t(flag)])
            continue;
        switch (flag) {
        case kFlagA:
            if (position != 1 && position != 2)
                continue;
            // Mode 12 matches no branch: the flag is cleared and the sequence stays as it is.
            if (mode == 2) {
                Remove(Page::Step1);
            } else if (mode == 1) {
                Remove(Page::Step2);
                Remove(Page::Step1);
            } else if (mode == 3) {
                Remove(Page::Step4);
                Remove(Page::Step1);
            } else if (mode == 11) {
                Remove(Page::Step2);
            } else if (mode == 13) {
                Remove(Page::Step4);
            }
            break;
        case kFlagB:
            // This continue belongs to the for loop, so a flag of another position stays raised
            // for a later call.
            if (position != 3)
                continue;
            if (blank)
                Remove(Page::Step3);
            break;
        case kFlagC:
            if (position != 4)
                continue;
            if (blank) {
                // Must mirror AddByFormType, case by case, and relies on the form type still being
                // the one the page was appended for.
                switch (step3.formType) {
                case kSummary:
                case kLadder: Remove(Page::Step8); break;
                case kSingleSheet: Remove(Page::Step7); break;
                case kLabelSheet: Remove(Page::Step9); break;
                case kCross: Remove(Page::Step5); break;
                default: break;
                }
            }
            break;
        case kFlagD:
            if (position != 5)
                continue;
            if (blank && step3.formType == kLabelSheet)
                Remove(Page::Step7);
            break;
        case kFlagE:
            if (position != 6)
                continue;
            if (blank)
                Remove(Page::Step6);
            break;
        }
        backFlags[size_t(flag)] = 0;
        return;
    }
}

void WizardFlow::MapLabelToSticker()
{
    // Changes Step3's own value only; the flow's formType copy is untouched. Later tests for a
    // label sheet on step3 no longer match.
    if (step3.formType == kLabelSheet)
        step3.formType = kSingleSheet;
}

void WizardFlow::SetAutoObjectRequests()
{
    if (step0.creationMode != kModeBlank)
        return;
    switch (step3.formType) {
    case kSummary: record.tableRequest = 1; break;
    case kCross: record.crossTableRequest = 1; break;
    case kSingleSheet:
    case kLadder:
    case kLabelSheet: record.tableRequest = 0; break;
    default: break;
    }
}

void WizardFlow::CollectRecord()
{
    record.creationMode = step0.creationMode;
    record.fileKind = step0.fileKind;
    record.specialKind = step0.specialKind;
    record.fileName = step0.fileName;
    record.layoutName = step2.layoutName;
    record.templateName = step4.chosenName;
    record.formType = step3.formType;
    step3.GetPaper(record.paperName, record.paperSide1, record.paperSide2, record.orientation);
    record.crossDataItemCount = step5.dataItemCount;
    record.crossFixedColumnCount = step5.fixedColumnCount;
    record.crossTitleRow = step5.titleRow;
    record.crossDetailRow = step5.detailRow;
    record.crossTotalColumn = step5.totalColumn;
    record.dataFilePath = dataFilePath;
    record.titleLineNumber = titleLineNumber;
    record.sampleLines = sampleLines;
    record.tabSeparated = tabSeparated != 0;
    // The lists of the grouping or the area page, while the page is part of
    // the run; the record keeps copies, as it outlives the sheet.
    const auto inSequence = [this](Page p) {
        return std::find(m_sequence.begin(), m_sequence.end(), p) != m_sequence.end();
    };
    // Cleared first, so lists left from an earlier collection do not count as set.
    record.groupsSet = false;
    record.areasSet = false;
    // A page can be in the sequence without having been opened, hence the second test. Groups take
    // precedence over areas.
    if (inSequence(Page::Step7) && step7.initialised) {
        std::vector<GRPDATA *> groups;
        std::vector<QRect> rects;
        step7.CopyGroupData(groups, rects, record.layoutTitle);
        record.groups.clear();
        for (const GRPDATA *g : groups)
            record.groups.push_back(*g);
        record.groupAreas = rects;
        record.groupsSet = true;
    } else if (inSequence(Page::Step8) && step8.initialised) {
        step8.CopyItemGroups(record.areaItems, record.layoutTitle, record.printDate, record.pageNumber,
                             record.tableTitle, record.headerLabels, record.footerLabels);
        record.areasSet = true;
    }
}

} // namespace wizard
