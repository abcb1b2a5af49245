#pragma once
// The view settings file "TavrinKqz.ini": five short lines the canvas keeps
// between runs (rulers from the paper edge, the printer-area frame, binding
// holes, the grid's colour and style, drop binding). It is written to the
// user's config folder; at start it is read from there, or else from beside
// the program.

#include "designer/view/settingfield.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace designer {

inline constexpr char kViewSettingsFile[] = "TavrinKqz.ini";
// A line is read up to this many characters; the rest of it is ignored.
inline constexpr int kViewSettingsLineLength = 512;
// Files larger than this are not settings files.
inline constexpr qint64 kViewSettingsMaxBytes = 64 * 1024;
inline constexpr COLORREF kDefaultGridColour = 0xAAAAAA;

struct ViewSettings {
    int rulersFromPaperEdge = 0;
    int printerAreaFrame = 0;
    int bindingHoles = 0;
    int bindingHoleEdge = 0;   // 0 top, 1 left, 2 right, 3 the long edge
    int gridColour = -1;       // a COLORREF; -1 the default
    int gridStyle = 0;         // 1 crosses, otherwise dotted lines
    int dropBinding = 0;

    COLORREF gridColourShown() const
    {
        return gridColour == -1 ? kDefaultGridColour : COLORREF(gridColour);
    }
    friend bool operator==(const ViewSettings &, const ViewSettings &) = default;
};

// The seven values as typed fields (keys "line.position" of the file; page
// 379 of the settings sheet, also the paper display dialog). A value read
// outside its range is read as its default.
inline constexpr int kPaperDisplayPage = 379;
const std::vector<SettingField<ViewSettings>> &ViewSettingFields();

// The file's text over `base`: lines 1 and 2 are two numbers split at the
// first ","; lines 3 to 5 one number (a trailing "," ignored). Lines 3 to 5
// start from -1, 0 and 0; missing lines keep those.
ViewSettings ParseViewSettings(const QByteArray &text, ViewSettings base = {});
QByteArray FormatViewSettings(const ViewSettings &settings);

// Where the file is read from, first to last, and where it is written.
QStringList ViewSettingsReadPaths();
QString ViewSettingsWritePath();
// Reads the first file that exists (defaults when none); a file that is too
// large is skipped with `*warning` set.
ViewSettings ReadViewSettings(QString *warning = nullptr);
// Replaces the file safely; false with `*error` when it cannot be written.
bool WriteViewSettings(const ViewSettings &settings, QString *error = nullptr);

} // namespace designer
