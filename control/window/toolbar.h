#pragma once
// The control's toolbar row: its command ids, the buttons' places and
// tooltips, the picture buttons (CBitmapButtonX), and the small rules of its
// state (the page counter's text, the close button's place, the page bar's
// moves, the zoom buttons), kept apart from the widget so that tests read
// them as tables.

#include <QAbstractButton>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <optional>
#include <span>
#include <utility>

namespace toolbar {

// Command and control ids, as scripts and the toolbar have always had them.
enum CommandId : int {
    kInfo = 103,
    kNextPage = 104,
    kPreviousPage = 105,
    kZoomIn = 106,
    kZoomOut = 107,
    kPrint = 108,
    kPreviousReport = 109,
    kNextReport = 110,
    kCloseParent = 111,
    kPageCounter = 112,
    kPageBar = 113,
    kFitHeight = 114,
    kFitWidth = 115,
    kLogoText = 116,
    kLogoPicture = 118,
    kPageBarFrame = 119,
    kQuit = 122,
    kMargin = 123,
    kSavePdf = 125,
    kOutput = 128,
    kPreviewWindow = 10001,
};

// Height of the toolbar row above the preview, in pixels.
inline constexpr int kToolbarHeight = 30;

struct ButtonSpec {
    int id;
    const char16_t *caption;  // the tooltip; the button draws no text
    // Client pixels, left, top, right and bottom (right and bottom outside).
    int left, top, right, bottom;

    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
    bool visibleAtStart;
};

// The picture buttons in creation order (the close button's x is placed by
// CloseButtonX when the toolbar is laid out).
std::span<const ButtonSpec> Buttons();
const ButtonSpec *FindButton(int id);
// The page counter, its frame and the page bar, and the logo buttons' place.
// (x, y, width, height).
inline constexpr QRect kPageCounterRect{283, 6, 82, 21};
inline constexpr QRect kPageBarFrameRect{369, 2, 82, 27};
inline constexpr QRect kPageBarRect{370, 3, 80, 25};
inline constexpr QRect kLogoRect{3, 3, 100, 26};

// The close button's left edge for a control `clientWidth` pixels wide.
int CloseButtonX(int clientWidth);

// "5 / 12" below 1000 pages, "5/1200" up to page 10000, then the page alone.
QString PageCounterText(int page, int count);

// A move of the page bar.
enum class BarMove { LineBack, LineOn, PageBack, PageOn, Thumb, Top, Bottom };
// The page a move leads to from `page` of `count` (thumb: `thumb`), always
// within 1..count; a page move steps count / 100 pages, at least 1.
int PageBarTarget(BarMove move, int page, int count, int thumb = 0);

// Zoom-in and zoom-out enabled for zoom step `step`; none for a fit code
// (a negative step leaves the buttons as they are).
std::optional<std::pair<bool, bool>> ZoomButtonsEnabled(int step);

// The previous and next report buttons: shown with several reports, enabled
// by the position of `current` (1-based) among `count`.
struct ReportButtons {
    bool shown = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
};
ReportButtons ReportButtonsFor(int count, int current);

// Our picture for a button id: normal, pressed and disabled.
QPixmap ButtonPicture(int id, QSize size, int state);

} // namespace toolbar

// A toolbar button drawn from pictures; its caption is not drawn but is its
// tooltip (none for an empty caption).
class CBitmapButtonX : public QAbstractButton
{
public:
    CBitmapButtonX(int id, const QString &caption, const QRect &rect, QWidget *parent);
    int id() const { return m_id; }
    // The pictures: normal, pressed, disabled (a null one: the normal one).
    void SetPictures(const QPixmap &normal, const QPixmap &pressed, const QPixmap &disabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_id;
    QPixmap m_normal, m_pressed, m_disabled;
};
