#pragma once
// The how-to commands 9000 to 9079 (9054 to 9056 are not among them) as
// data: each question opens a property page, a help page or a designer
// function. The view's handlers and the command table read this table only.

#include <QString>

namespace designer {

enum class HelpAction {
    PropertyPage,  // the selection's sheet opened at `page`
    HelpTopic,     // "html/<topic>" through the help opener
    Command,       // the view runs `command`
};

// Command values of kind 3 that are not command ids of the view.
inline constexpr int kHelpSettingsSheet = -2;   // the settings sheet at its page 2
inline constexpr int kHelpFolderPaneProp = 1467;  // the folder pane's "Prop"
inline constexpr int kHelpCharCode = 9064;       // the character-code dialog

struct HelpCommand {
    int id = 0;
    HelpAction action = HelpAction::HelpTopic;
    const char16_t *prompt = u"";  // question, line break, key
    int page = 0;                  // PropertyPage: the page identifier
    const char16_t *topic = u"";   // HelpTopic: the page in html/
    int command = 0;               // Command
    int rule = 0;                  // 1: also off on sticker forms
};

// The row of a how-to command, or null.
const HelpCommand *FindHelpCommand(int id);
// All rows in number order.
const HelpCommand *HelpCommands(int *count);
// The prompt and tooltip of a how-to command (empty for other ids).
QString HelpCommandPrompt(int id);

// Whether the command is enabled: rule 0 off for control forms and without a
// form; rule 1 also off on sticker forms (layout mode 1).
bool HelpCommandEnabled(const HelpCommand &row, bool formOpen, int controlFormType,
                        int layoutMode);

} // namespace designer
