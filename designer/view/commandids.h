#pragma once
// Command and pane ids of the designer (its frame and its canvas), kept from the original
// resources so that every later part names the same command.

namespace designer::cmd {

// Accelerator table 128 and the file commands.
constexpr int kProperties = 32801;
constexpr int kFontPalette = 32802;
constexpr int kChartKind = 32849;  // "ｸﾞﾗﾌ種類"
constexpr int kImageList = 32809;  // "イメージリスト編集"
constexpr int kStaticsToText = 32820;
// The help tab's "フォントの設定を一覧したい": the folder pane's caption chooser.
constexpr int kCaptionChooser = 9037;
constexpr int kDelete = 57632;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;
constexpr int kSelectAll = 57642;
constexpr int kUndo = 57643;
constexpr int kClose = 57602;
constexpr int kImportFile = 32819;
constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kPrint = 57607;
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kNextPane = 57680;
constexpr int kPreviousPane = 57681;
constexpr int kBringToFront = 32784;
constexpr int kSendToBack = 32785;
constexpr int kForwardOneStep = 32786;
constexpr int kBackOneStep = 32787;
constexpr int kAbout = 57664;
constexpr int kExit = 57665;

// The canvas's editing commands: groups, locks and tiles.
constexpr int kGroup = 32852;
constexpr int kUngroup = 32854;
constexpr int kSelectionLock = 32800;
constexpr int kAddSelectionLock = 32792;
constexpr int kUnlockAll = 32793;
constexpr int kObjectLock = 4110;
constexpr int kTileMode = 32964;
constexpr int kAddTile = 32967;
// Drawing tools (canvas): keep the creation tool after each object.
constexpr int kKeepCreating = 139;

// The canvas's clipboard commands beside copy, paste and delete.
constexpr int kDuplicate = 32948;
constexpr int kPasteText = 32864;
constexpr int kGroupFrame = 133;

// The frame's own commands.
constexpr int kRulers = 32810;
constexpr int kDataLinkPane = 32842;
constexpr int kFilePane = 32936;
constexpr int kFullScreen = 32868;
constexpr int kHelpTopics = 32828;
constexpr int kHelpScreen = 32857;
constexpr int kHelpEditing = 32860;
constexpr int kHelpNewForm = 32859;
constexpr int kHelpTricks = 32858;
constexpr int kNoFill = 4201;
constexpr int kFillColour = 4202;
constexpr int kColourFirst = 20000;
constexpr int kColourOther = 20016;
constexpr int kSwapDocks = 59405;
constexpr int kFitWidth = 59401;
constexpr int kFitHeight = 59402;

// Status-bar panes.
constexpr int kPaneDataNumber = 59403;
constexpr int kPaneItem1 = 59145;
constexpr int kPaneItem4 = 59148;
constexpr int kPanePosition = 59143;
constexpr int kPaneZoom = 59149;
constexpr int kZoomSlider = 59150;

// Docking panes and the object toolbar.
constexpr int kFilePaneId = 375;
constexpr int kDataLinkPaneId = 103;
constexpr int kStepGuidePaneId = 376;
constexpr int kObjectToolbarId = 134;

// The colour buttons whose drop-downs choose 20000 to 20016.
constexpr int kFillButton = 149;
constexpr int kTextColourButton = 150;
constexpr int kLineColourButton = 151;

} // namespace designer::cmd
