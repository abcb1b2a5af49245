#pragma once
// The new-form wizard without widgets: the sheet's page sequence and shared
// values (WizardFlow) and the logic of each page (Step0Logic ... Step9Logic).
// The widget sheet binds controls to these members, calls Next, Back,
// Finish or a page's own actions, and shows the members again afterwards.
//
// Call order, as the pages rely on it: Next runs the page's OnWizardNext
// (which may append pages, end the wizard or refuse), then its OnKillActive
// (which may refuse), and only then moves to the following page of the
// sequence; Back runs OnWizardBack, OnKillActive and moves back; the page
// that becomes active runs OnSetActive, where the sheet trims pages that a
// Back left behind.

#include "designer/wizard/wizardcsv.h"
#include "designer/wizard/wizardlists.h"
#include "engine/edit/newformrecord.h"

#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wizard {

enum class Page { Step0, Step1, Step2, Step3, Step4, Step5, Step6, Step7, Step8, Step9 };
constexpr int kPageCount = 10;

// Wizard buttons a page shows.
enum Buttons : int { kBack = 1, kNext = 2, kFinish = 4 };

// What a page's handler decided.
enum class Move { Stay, Go, EndFinish, EndCancel };

// Form types and creation modes.
enum FormType : int { kSummary = 0, kSingleSheet = 1, kLadder = 2, kLabelSheet = 3, kCross = 4 };
enum CreationMode : int { kModeLayout = 1, kModeBlank = 2, kModeTemplate = 3, kModeSpecial = 4 };
enum SpecialKind : int { kSwitchForm = 0, kMultiPageForm = 1, kExcelTemplate = 2 };

// A message the wizard shows in a box with an OK button; `focus` is the
// control the page puts the focus on afterwards (0 none).
struct WizardMessage {
    QString text;
    int focus = 0;
    bool error = false;
};

class WizardFlow;

class PageLogic
{
public:
    explicit PageLogic(WizardFlow &flow) : m_flow(flow) {}
    virtual ~PageLogic() = default;

    virtual void OnSetActive() {}
    virtual Move OnWizardNext() { return Move::Go; }
    virtual Move OnKillActive() { return Move::Go; }
    virtual void OnWizardBack() {}
    virtual Move OnWizardFinish() { return Move::EndFinish; }

    int buttons = kBack | kNext;

protected:
    WizardFlow &m_flow;
};

// Step0: the file name and how the form is made.
class Step0Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    QString nameText;       // the edit: the bare name as typed
    QString fileName;       // with ".qvf", set when the page is left
    int fileKind = 0;       // 0 form file, 1 special file
    int creationMode = kModeBlank;
    int specialKind = kSwitchForm;

    // The two kind radios: a form file starts blank, a special file is mode 4.
    void SetFileKind(int kind);
    bool creationRadiosEnabled() const { return fileKind == 0; }
    bool specialRadiosEnabled() const { return fileKind == 1; }

    void OnSetActive() override;
    Move OnKillActive() override;
};

// Step1: the test data file and its title line.
class Step1Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    // Which banner and whether the title-line controls show.
    enum class Look { Blank, CopyModes, ExcelTemplate };

    QString dataFilePath;
    int dataPrepared = 0;          // 0 "用意してない", 1 "用意してある"
    QString titleLineText = QStringLiteral("0");
    QString savedTitleText;
    int titleLineShown = 0;
    bool csvControlsEnabled = false;  // button 1200 and text 1242
    bool openButtonEnabled = false;   // button 1136
    Look look = Look::Blank;

    void EnableCsvControls(bool on);
    // A file chosen with button 1200 (empty: nothing chosen).
    void ChooseFile(const QString &path);
    void DetectTitleLine();
    void TitleLineFocusIn() { savedTitleText = titleLineText; }
    // The check when the title line edit loses the focus; false after a message.
    bool CheckTitleLine();
    // The file button 1136 opens, empty when there is none.
    QString FileToOpen() const;

    void OnSetActive() override;
    Move OnKillActive() override;
    Move OnWizardNext() override;
    void OnWizardBack() override;
    Move OnWizardFinish() override;
};

// Step2: one of the nine ready layouts.
struct ReadyLayout {
    int radio;
    const char16_t *caption;
    const char16_t *text;
    const char16_t *name;
};
const std::array<ReadyLayout, 9> &ReadyLayouts();

class Step2Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    int layoutIndex = 0;
    QString layoutName;
    void StoreName();
    void OnSetActive() override;
    Move OnWizardNext() override;
    void OnWizardBack() override;
    Move OnWizardFinish() override;
};

// Step4: a form of the "Template" folder.
class Step4Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    int chosenIndex = -1;
    QString chosenName;
    void Choose(int index, const QString &name);
    void OnSetActive() override;
    void OnWizardBack() override;
};

// Step3: form type, paper, orientation and unit.
class Step3Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    static constexpr int kMaxPaperSide = 32767;
    static constexpr std::array<int, 4> kConvenienceButtons{1113, 1114, 1115, 1116};

    int formType = kSummary;
    QString paperName = QStringLiteral("A4");
    int orientation = 0;   // 0 portrait, 1 landscape
    int unit = 0;          // 0 0.1 mm, 1 0.01 inch
    int width = 2100;
    int height = 2970;
    int inMm = 1;
    int inInch = 0;
    std::array<bool, 4> convenienceEnabled{};  // buttons 1113 ... 1116
    bool noteShown = true;                     // note 1606
    bool sizeEditable = false;                 // edits 208, 209
    bool landscapeEnabled = true;              // radio 207

    // "ユーザー" and the 13 papers, the combo's items.
    static QStringList PaperNames();
    void SelectPaper(const QString &name);
    void SetOrientation(int value);
    void SetUnit(int value);
    void SetFormType(int type);
    void ToMillimetres();
    void ToInches();
    void UpdateConvenienceButtons();
    void StoreLayoutDefaults();
    // The paper for the loader: the sides as the orientation gives them.
    void GetPaper(QString &name, int &side1, int &side2, int &orient) const;
    // A convenience button (1113 ... 1116): the page to jump to, or nothing
    // (form type 4); the jump itself is WizardFlow::JumpTo.
    std::optional<Page> ConvenienceJump();

    void OnSetActive() override;
    Move OnWizardNext() override;
    Move OnKillActive() override;
    void OnWizardBack() override;
    Move OnWizardFinish() override;

private:
    void SwitchToMillimetres();
};

// Step5: the cross-tabulation settings guessed from the data.
class Step5Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    static constexpr int kMaxDetailRow = 1000;
    static constexpr int kMaxRowGap = 5;
    static constexpr int kMaxColumns = 29;
    static constexpr int kMaxColumnsTogether = 30;

    QString dataFilePath;
    int dataItemCount = 1;
    int fixedColumnCount = 1;
    int titleRow = 1;
    int detailRow = 2;
    int totalColumn = -1;
    CsvPreview preview;
    bool chooseButtonShown = true;  // button 1200

    void LoadCsvPreview();
    void ChooseFile(const QString &path);
    bool ValidateSettings();

    void OnSetActive() override;
    Move OnWizardNext() override;
    void OnWizardBack() override;
    Move OnWizardFinish() override;
};

// Step6: the summary before Finish.
class Step6Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    QString fileName, paperName, orientation, formType, width, height;
    static QString FormTypeText(int type);
    void FillSummary();
    void OnSetActive() override;
    void OnWizardBack() override;
    Move OnWizardFinish() override;
};

// The data items of the grouping and area pages: one row per field of the
// title line, with the first data line's value. Fields of the data line
// beyond the title line's have no row.
struct DataItemRow {
    QString caption;
    QString value;
};

class DataItemList
{
public:
    // Splits the title line and the first data line.
    void Fill(const QStringList &sampleLines, bool tabSeparated);
    int count() const { return int(m_rows.size()); }
    const DataItemRow &row(int n) const { return m_rows[size_t(n)]; }
    int textWidth(int column) const;
    const std::vector<int> &textWidths() const { return m_widths; }

private:
    std::vector<DataItemRow> m_rows;
    std::vector<int> m_widths;
};

// A question with Yes and No; true for Yes.
using AskFunction = std::function<bool(const QString &text, const QString &title)>;

// Step7: the groups of a single sheet or a label sheet. The group list of
// the page shows the current group's items and a blank end row, so its
// rows are the current group's item positions.
class Step7Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    ~Step7Logic() override;
    static constexpr int kMaxItems = 4000;
    // The items a group takes before a drop asks; the data item list holds
    // at most as many columns, so only a lower value makes it ask.
    int maxItems = kMaxItems;

    DataItemList dataItems;
    std::vector<std::unique_ptr<GRPDATA>> groups;  // tab order
    int currentGroup = -1;
    int groupCount = 0;
    int patternIndex = 0;
    std::vector<PTNDATA> areas;
    QString title;
    // The controls' values, moved to and from the current group.
    int labelDisplay = 1;
    int outerFrame = 1;
    int tileMode = 0;
    int method = 0;        // 0 "単一方式", 1 "組方式"
    int arrangement = 0;   // 0 "縦に並べる", 1 "横に並べる"
    int repeatChoice = 0;  // "自動", "なし", "1回" ... "5回"
    int dropTargetBox = -1;
    bool initialised = false;

    bool labelSheet() const;
    int variant() const;
    // "ﾗﾍﾞﾙ" or "ｸﾞﾙｰﾌﾟ n".
    QString TabText(int n) const;
    static QStringList RepeatChoices();
    // "☆" while the data item's column is in a group.
    bool IsMarked(int row) const;
    GRPDATA *current() const;

    void Initialise();
    void RebuildGroups(int count);
    void SelectTab(int tab);
    void SaveGroupSettings();
    void LoadGroup();
    // Buttons "解除" (row of the group list) and "全解除".
    void RemoveItem(int row);
    void RemoveAll();
    // A split pattern chosen in the dialog.
    void ChoosePattern(int index, const std::vector<PTNDATA> &patternAreas);
    // The tile check reaches every group at once.
    void SetTileMode(int on);

    GRPCSVDATA MakeGroupItem(int column, const QString &caption) const;
    int CountRepeats(int stride, const std::vector<int> &rows) const;
    void ExpandRepeats(int group, std::vector<int> &rows, QStringList &captions) const;
    // Drops of data item rows on row p of the group list; false when
    // nothing changed (declined at the item-count question).
    bool DropItems(std::vector<int> rows, QStringList captions, int p);
    bool DropItemsOverwrite(std::vector<int> rows, QStringList captions, int p);
    // Group list rows moved onto row p (f the first picked row).
    void MoveRows(const std::vector<int> &picked, int p, int f);
    void MoveRowsOverwrite(const std::vector<int> &picked, int p);
    // Data items dropped on the drop-target box of the layout picture.
    bool DropOnPreviewGroup(std::vector<int> rows, QStringList captions);
    // Which pattern area holds a point of the picture at 96 dpi (-1 none).
    int AreaAt(int x, int y) const;

    void FindNeighbourGroups(GRPDATA &group, int index) const;
    void CopyGroupData(std::vector<GRPDATA *> &out, std::vector<QRect> &rects, QString &outTitle);

    void OnSetActive() override;
    Move OnWizardNext() override;
    void OnWizardBack() override;

private:
    void AddGroupTab(int n);
    void ClearGroups();
    // Takes the dropped columns out of the other groups, or out of the
    // current group (positions q .. q+k-1 kept when q is not -1).
    void PrepareDrop(std::vector<GRPCSVDATA> &items, const std::vector<int> &rows, int &p, int q);
    bool DropOnRow(std::vector<int> rows, QStringList captions, int p, bool overwrite);
    bool AskItemCount() const;
};

// The page drawing behind Step8's area lists: the form's title box, the page
// and the detail, a grey strip under a ladder form's rows or a small table
// under a summary table's row. Rectangles are inclusive, in page pixels.
struct Step8Schematic {
    QRect title;
    QRect page;
    QRect detail;
    int detailGrey = 245;  // fill RGB grey, grey, grey
    std::vector<QLine> lines;  // the table's rules inside the detail box
};

// Step8: the header, detail rows and footer of a summary table or a ladder
// form. Each area list shows the area's items and a blank end cell.
class Step8Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    static constexpr int kMaxTableColumns = 70;
    enum Area { kHeader = 0, kDetail1 = 1, kDetail2 = 2, kDetail3 = 3, kFooter = 4, kAreaCount = 5 };

    int detailRows = 1;  // 1 summary table, 3 ladder form
    DataItemList dataItems;
    std::array<std::vector<GRPCSVDATA>, kAreaCount> areas;
    int targetBand = 0;
    int highlightedArea = -1;
    QString title;
    int tableTitle = 1;
    int printDate = 0;
    int pageNumber = 0;
    int headerLabels = 1;
    int footerLabels = 1;
    bool initialised = false;

    bool ladder() const { return detailRows == 3; }
    bool AreaShown(int area) const;
    bool IsMarked(int row) const;
    void Initialise();
    GRPCSVDATA MakeAreaItem(int column, const QString &caption) const;
    // Bottom edges of the shown area lists (page coordinates) to the band.
    int BandAt(int y, const std::array<int, kAreaCount> &bottoms) const;
    // The drawing from the header list's and the last shown detail list's
    // rectangles; `rowHeight` is the height of one list row of cells.
    Step8Schematic Schematic(QRect header, QRect lastDetail, int rowHeight) const;

    // "解除" of an area, "全解除".
    void RemoveItem(int area, int cell);
    void RemoveAll();
    // Drop on the free space of the highlighted area; `sourceKind` -1 for
    // data items, else the area the cells came from.
    bool DropOnArea(std::vector<int> rows, QStringList captions, int sourceKind);
    // Data items dropped on cell p of the target band's list.
    bool DropItems(const std::vector<int> &rows, const QStringList &captions, int p);
    bool DropItemsOverwrite(const std::vector<int> &rows, const QStringList &captions, int p);
    void MoveRows(const std::vector<int> &picked, int p, int f);
    void MoveRowsOverwrite(const std::vector<int> &picked, int p);

    void CopyItemGroups(std::array<std::vector<GRPCSVDATA>, kAreaCount> &out, QString &outTitle,
                        int &outPrintDate, int &outPageNumber, int &outTableTitle,
                        int &outHeaderLabels, int &outFooterLabels) const;

    void OnSetActive() override;
    Move OnWizardNext() override;
    void OnWizardBack() override;

private:
    bool DropOnCell(const std::vector<int> &rows, const QStringList &captions, int p, bool overwrite);
    void ColumnLimitMessage();
    // What the areas were made from: they stay over 戻る and a return
    // through 便利機能 while the data and the number of detail rows do.
    QStringList m_madeFromLines;
    int m_madeFromTab = -1;
    int m_madeFromRows = 0;
};

// Step9: the label split.
struct CellRect {
    int left, top, right, bottom;
    bool operator==(const CellRect &) const = default;
};

class Step9Logic : public PageLogic
{
public:
    using PageLogic::PageLogic;
    static constexpr int kMaxCount = 20;
    int columns = 2;
    int rows = 2;
    int startX = 0;  // 0.01 mm
    int startY = 0;

    // A spin's position change: the up arrow is change -1 and adds 1.
    static int Spin(int value, int change);
    void StoreLabelLayout();
    // The preview's paper outline in a client rectangle of `w` × `h`.
    CellRect PreviewOutline(int w, int h) const;
    static std::vector<CellRect> ComputeCells(const CellRect &outline, int columns, int rows);

    void OnSetActive() override;
    Move OnWizardNext() override;
    void OnWizardBack() override;
};

// The sheet: the page sequence, the back flags and the values several pages share.
class WizardFlow
{
public:
    WizardFlow();
    WizardFlow(const WizardFlow &) = delete;
    WizardFlow &operator=(const WizardFlow &) = delete;

    // The caller's settings before Start.
    QString workFolder;     // where the new form is made
    QString dataFilePath;   // the test data file (preset or chosen)

    // Shared values.
    int formType = kSummary;  // Step3's copies, stored when it is left
    int paperWidth = 2100;
    int paperHeight = 2970;
    int titleLineNumber = 1;
    int presetFlag = 0;
    std::array<int, 5> backFlags{};  // A ... E
    QStringList sampleLines;
    int tabSeparated = 0;

    // What the pages write while the wizard runs, and Collect at the end.
    NewFormRecord record;

    Step0Logic step0{*this};
    Step1Logic step1{*this};
    Step2Logic step2{*this};
    Step3Logic step3{*this};
    Step4Logic step4{*this};
    Step5Logic step5{*this};
    Step6Logic step6{*this};
    Step7Logic step7{*this};
    Step8Logic step8{*this};
    Step9Logic step9{*this};

    PageLogic &logic(Page page);

    // Messages the pages show; the widget sheet shows each in a box.
    std::function<void(const WizardMessage &)> showMessage;
    // Questions with Yes and No the pages ask; without one the answer is No.
    AskFunction askQuestion;
    // Lets the user choose the work folder when none is set (Step0); the
    // folder, or empty when cancelled. Unset: none can be chosen.
    std::function<QString()> chooseWorkFolder;
    void Message(const QString &text, int focus = 0, bool error = false);

    // The run.
    void Start();   // the sheet window is made: preset flag, Step0 active
    void Next();
    void Back();
    void Finish();
    // Step3's convenience jump: the leave check, then straight to `page`.
    void JumpTo(Page page);
    void Cancel();

    const std::vector<Page> &sequence() const { return m_sequence; }
    Page current() const { return m_sequence[size_t(m_index)]; }
    int buttons() { return logic(current()).buttons; }
    bool running() const { return m_result == 0; }
    int result() const { return m_result; }  // 12325 Finish, -1 cancelled, 0 running

    // Sheet operations.
    void AddNextPages(int mode, int step);
    void TrimPages(int position);
    void MapLabelToSticker();
    void SetAutoObjectRequests();
    // The record as the loader reads it after Finish.
    void CollectRecord();

private:
    void Append(Page page);
    void Remove(Page page);
    void Activate(int index);
    bool Ended(Move move);
    void AddByFormType();

    std::vector<Page> m_sequence;
    int m_index = 0;
    int m_result = 0;
};

} // namespace wizard
