#pragma once
// The view's command table: every command id the design view answers, with
// its status-bar prompt, who handles it and the rule that enables, checks or
// radio-marks it. The rules read a plain snapshot of the view's, the
// engine's and the tools' state, so that they are tested without widgets.
// The frame builds its actions from the table; a command runs through the
// view's RunCommand and is enabled when its rule and then the view agree.

#include <QString>

#include <vector>

namespace designer {

class CKQEditorView;

// One selected object as the rules see it.
struct SelectedObject {
    int printType = 0;
    int objectKind = 0;
    bool grouped = false;          // a member of a group
    bool subCrossTable = false;    // the form's sub cross table
    bool frameShape = false;       // a shape of kind 1 marked as a frame
    bool hasFill = false;
    bool hasTextColour = false;
    bool hasLineColour = false;
};

// The state the rules read, taken after every command, selection change and
// form load (never in an idle loop).
struct CommandState {
    bool formOpen = false;
    int controlFormType = 0;       // 0 an ordinary form
    int layoutMode = 0;            // 0 normal, 1 sticker, 2 ladder, 4 cross-tab
    bool hasTable = false;
    bool hasSubCrossTable = false;
    bool secondDataSetReferenced = false;  // a grid or chart uses the second data set
    bool secondCsvInUse = false;
    bool dataHasHeader = false;
    bool moveLock = false;
    int toolKind = 1;              // the current tool's object kind
    bool scrollToolExists = false;
    bool handMode = false;
    bool zoomMode = false;
    int pageDisplayMode = 1;
    bool editBoxOpen = false;
    bool keepCreating = false;
    bool activated = false;        // the view has been activated once
    // Grid display state.
    bool gridShown = false;
    bool snapToGrid = false;
    bool gridMode = false;
    bool cellMode = false;
    bool rulerSnap = false;
    bool rulersShown = false;
    bool objectFrames = false;
    bool nearSnap = false;
    bool zOrderShown = false;
    bool objectToolbarShown = false;
    bool undoAvailable = false;
    bool viewHoldsCopies = false;
    bool clipboardOpens = true;
    int lockCount = 0;             // objects in the selection-lock list
    int selectedGroups = 0;        // groups selected as a whole
    std::vector<SelectedObject> selection;
    // Arrangement check of the engine (R5, R7): the command ids it refuses.
    std::vector<int> arrangementRefused;
    // Format queries (R8): one value for the whole selection, -1 when the
    // attribute does not apply or the selected objects disagree.
    int hAlign = -1;
    int vAlign = -1;
    int lineMode = -1;
    int style = 255;               // style byte; 255 disables
    int frameLine = -1;
    // Tiles, output switches, the frame's combos and the recent folders.
    bool formHasTile = false;
    bool tileMode = false;
    bool tileChosen = false;
    bool excelOutput = false;
    bool htmlOutput = false;
    bool lineTypeEnabled = false;
    bool lineWidthEnabled = false;
    bool fontKnown = false;        // the frame holds a face name and a size
    int recentFolders = 0;
    int ladderDisplayPart = 0;     // 0 all, 1 headers, 2 detail
    // The data-link pane's windows the frame shows: header information
    // (1409) and the second CSV's information (1423).
    bool headerWindowShown = false;
    bool addedCsvWindowShown = false;
};

// What the rule makes of a command's menu item or ribbon control.
struct CommandUi {
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    bool radio = false;            // radio-marked rather than check-marked
    friend bool operator==(const CommandUi &, const CommandUi &) = default;
};

// Who runs the command: the view (its RunCommand), or the frame itself.
enum class CommandHandler { View, Frame };

enum class CommandRule {
    None,   // no update handler: always enabled
    R1,     // form open
    R2,     // ordinary form (not a control form)
    R3,     // drawing tool
    R4,     // hand or zoom
    R5,     // arrangement of several objects
    R6,     // same size
    R7,     // page centring
    R8,     // format query
    R9,     // delete
    Own,    // the command's own rule
};

struct CommandRow {
    int id = 0;
    const char16_t *prompt = nullptr;   // status-bar prompt
    CommandRule rule = CommandRule::None;
    CommandHandler handler = CommandHandler::View;
};

// The whole table, in the order of the view's message map.
const std::vector<CommandRow> &CommandTable();
// The row of an id, or null.
const CommandRow *FindCommandRow(int id);
QString CommandPrompt(int id);

// The rule of a command over a snapshot (ids without a row: disabled).
CommandUi EvaluateCommandRule(int id, const CommandState &state);

// The rules themselves.
bool RuleFormOpen(const CommandState &state);
bool RuleOrdinaryForm(const CommandState &state);
CommandUi RuleDrawingTool(const CommandState &state, int kind);
CommandUi RuleHandOrZoom(const CommandState &state, bool zoom);
bool RuleArrangement(const CommandState &state, int id);
bool RuleSameSize(const CommandState &state);
bool RulePageCentring(const CommandState &state, int id);
CommandUi RuleFormatQuery(int answer, int checkedWhen);
bool RuleDelete(const CommandState &state);

// The object kind a drawing-tool command sets (0 for other ids).
int ToolKindOfCommand(int id);

// The snapshot of a view and its engine. The parts the view does not hold
// yet (hand and zoom tools, format queries, the arrangement check) keep
// their defaults until they land.
CommandState SnapshotCommandState(const CKQEditorView &view);

} // namespace designer
