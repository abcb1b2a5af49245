#pragma once
// The rules of one ruler without its widget: the page geometry the canvas
// hands over after each paint, the layout values shown as markers (0.01 mm
// from the ruler's zero point, positive to the right and downward), which
// markers a form's ruler mode shows, the scale's numbers and ticks, the
// marker a press picks, the limits a dragged marker keeps, the snapping to
// the canvas's grid and the status text.

#include <QPoint>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace designer {

// The page geometry block, in pixels of the canvas's viewport.
struct RulerGeometry {
    int paperWidth = 0;
    int paperHeight = 0;
    int topMargin = 0;      // from the paper's edge to the ruler's zero point
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    double pixelsPerCm = 0;
    int paperX = 0;         // the paper's left edge
    int paperY = 0;         // the paper's top edge
    int viewOffset = 0;     // the ruler keeps 0
    int valid = 0;
    bool empty() const { return *this == RulerGeometry{}; }
    friend bool operator==(const RulerGeometry &, const RulerGeometry &) = default;
};

// What snapping reads of the canvas.
struct RulerSnap {
    bool snapOn = false;
    bool cellMode = false;
    int offsetX = 0;        // the display offset (0.01 mm) the values include
    int offsetY = 0;
    std::vector<int> xs;    // grid line positions, 0.1 mm from the printable origin
    std::vector<int> ys;
};

class RulerModel {
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    static constexpr int kHorizontalHeight = 20;
    static constexpr int kVerticalWidth = 32;
    // The least gap (0.01 mm) a start and its end, or two ladder
    // boundaries, keep while dragged.
    static constexpr int kMinimumGap = 250;
    static constexpr int kPickDistance = 11;
    static constexpr int kMaxGroups = 6;

    explicit RulerModel(int orientation) : m_orientation(orientation) {}
    int orientation() const { return m_orientation; }

    // ---- values (each setter clears the geometry until the canvas sends it)
    void SetStartValues(int horizontal, int vertical);
    void SetEndValues(int horizontal, int vertical);
    void SetLadderValues(const std::array<int, 8> &values);  // 201, 202, 211-216
    // Header and footer of groups 0-5, then the count.
    void SetGroupValues(const std::array<int, 12> &values, int count);
    void SetCrossValues(int first, bool secondShown, int second);
    // False when the block was the one held.
    bool SetGeometry(const RulerGeometry &geometry);
    const RulerGeometry &geometry() const { return m_geometry; }
    // The ruler mode (0, 1 sticker, 2 ladder, 4 cross tab, 9 pages per
    // sheet; 5, 6, 8 keep the flags) with the canvas's page display code.
    void SetMode(int mode, int pageDisplay);
    bool startEndShown() const { return m_startEnd; }
    bool ladderShown() const { return m_ladderShown; }
    bool crossShown() const { return m_cross; }
    bool reportFooterShown() const { return m_reportFooter; }
    bool secondCrossShown() const { return m_crossSecondShown; }
    int Value(int code) const;
    void SetValue(int code, int value);
    int groupCount() const { return m_groupCount; }

    // ---- the scale
    double Zero() const;
    double ValueToPixel(int value) const;
    int PixelToValue(double pixel) const;
    struct Number {
        int pixel;
        int label;
    };
    struct Tick {
        int pixel;
        int from;    // across the ruler
        int to;
    };
    // The centimetre numbers and the ticks of a ruler `length` pixels long.
    std::vector<Number> Numbers(int length) const;
    std::vector<Tick> Ticks(int length) const;

    // ---- markers
    struct MarkerShape {
        int code;
        int width;
        int height;
        int drawnAt;
        int pickedAt;
        int extraOffset;         // down (horizontal) or the group column
        std::vector<QPoint> outline;
    };
    static const MarkerShape *Shape(int code);
    struct Marker {
        int code;
        int pixel;               // the image's centre along the ruler
        int across;              // the image's left (vertical) or top (horizontal)
        const MarkerShape *shape;
    };
    // The markers of the set flags, in drawing order.
    std::vector<Marker> VisibleMarkers(int length) const;
    // The marker a press at (along, across) picks, or -1.
    int HitTest(int along, int across) const;

    // ---- dragging
    // False when the press lies outside the active area. A press that
    // picks no marker drags a free guide line (code -1).
    bool Press(int along, int across, int length);
    bool dragging() const { return m_dragging; }
    int dragCode() const { return m_dragCode; }
    bool pushed() const { return m_pushed; }
    // The dragged marker's value at `along` under its rules and snapping.
    int Move(int along);
    // Ends the drag: the (code, value) pairs to report, in order (none for
    // a guide line or an unchanged value).
    std::vector<std::pair<int, int>> Release(int along);
    // The pixel of the guide line (the dragged marker's, or the pointer's).
    int GuidePixel(int along) const;
    void SetSnap(const RulerSnap &snap) { m_snap = snap; }
    int SnapValue(int code, int value) const;
    static int SnapToLines(int value, const std::vector<int> &lines, bool cellMode);

    // ---- the status pane: "X=%3.1f [mm]" or "Y=%3.1f [mm]", or empty.
    QString StatusText(int along, int length) const;

private:
    void clearGeometry() { m_geometry = RulerGeometry{}; }
    int applyRule(int code, int value);
    int paperExtent() const;     // beyond the zero point, 0.01 mm
    int printableExtent() const;
    bool inGroupColumn(int group, int across) const;

    int m_orientation;
    RulerGeometry m_geometry;
    std::array<int, 2> m_start{};   // 101 (horizontal), 111 (vertical)
    std::array<int, 2> m_end{};
    std::array<int, 8> m_ladder{};
    std::array<int, 12> m_groups{};
    int m_groupCount = 0;
    int m_cross1 = 0;
    int m_cross2 = 0;
    bool m_crossSecondShown = false;
    bool m_startEnd = false;
    bool m_ladderShown = false;
    bool m_cross = false;
    bool m_reportFooter = false;

    bool m_dragging = false;
    int m_dragCode = -1;
    int m_pressAlong = 0;
    int m_startValue = 0;
    int m_partnerValue = 0;
    int m_endAtPress = 0;
    double m_grab = 0;
    bool m_pushed = false;
    RulerSnap m_snap;
};

} // namespace designer
