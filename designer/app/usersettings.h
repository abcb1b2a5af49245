#pragma once
// The designer's user settings: one group of the user's settings store
// ("TavrinDezo/8"), read when the application starts and written whenever
// one changes (CKQEditorApp::SettingsChanged) and at its end. Missing values
// keep their defaults; nothing here ever fails.

#include "designer/view/settingfield.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <vector>

class QSettings;

namespace designer {

inline constexpr char kUserSettingsGroup[] = "TavrinDezo/8";
inline constexpr int kCustomColours = 16;
// The pages of the settings sheet that show user settings (dialog ids).
inline constexpr int kDockPanePage = 377;
inline constexpr int kUserColourPage = 107;
inline constexpr int kNewFormPage = 381;
inline constexpr int kFontPage = 469;
// A typed font name keeps at most this many characters.
inline constexpr int kMaxFontName = 100;

struct UserSettings {
    QString lastFolder;            // "kqzdir": the folder pane's last folder
    QString lastFile;              // "kqzfile": its last form file
    int paneWidth = 150;           // "SubViewWidth"
    std::array<COLORREF, kCustomColours> customColours = DefaultCustomColours();
    COLORREF wizardLabelColour = 0xE1E1E1;  // kColorNotSet: no fill
    int dockPaneMode = 0;
    int stepWizard = 0;            // 1: the step guide stays hidden
    int macroRecursive = 0;
    int drawLineOld = 0;
    int fontSizeOriented = 2;
    int ladderHeightFine = 1;
    int graphColorType = 0;
    int initialFontsOn = 0;
    std::array<QString, 4> initialFonts{QStringLiteral("MS 明朝"), QStringLiteral("MS ゴシック"),
                                        QString(), QString()};

    // Navy, teal, maroon, purple, green, grey, then white.
    static std::array<COLORREF, kCustomColours> DefaultCustomColours();

    // Every value but the folder pane's and the font names, as typed fields
    // (registry names as keys): what Load and Save walk and what the
    // settings sheet builds its controls from. Colours of "none" read as -1.
    static const std::vector<SettingField<UserSettings>> &Fields();

    // Reads the group over the defaults; a value outside its field's range
    // reads as the default.
    void Load(QSettings &store);
    // Writes every value into the group.
    void Save(QSettings &store) const;
};

} // namespace designer
