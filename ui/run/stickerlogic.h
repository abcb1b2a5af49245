#pragma once
// The logic of the two sticker dialogs, without widgets: the sticker sheet
// ("ｼｰﾙﾀｲﾌﾟ設定": columns, rows, one sticker's size, the first sticker's start
// and the print direction) and the display area of one sticker
// ("シール表示領域設定": start, size, frame shape and corner). Both convert
// between what the user sees and what the form stores, check what OK may
// hand back, and hand it back; the caller writes it to the form.

#include "ui/run/refusal.h"

#include <QString>

struct LayoutSettings;
struct PaperSettings;

namespace rundialogs {

// What the sticker type dialog hands back, in the form's units.
struct StickerSheet {
    int columns = 0;
    int rows = 0;
    int hstart = 0;
    int vstart = 0;
    int width = 0;
    int height = 0;  // stored negative
    int order = 0;   // 0 row by row, 1 column by column
};

class StickerTypeLogic {
public:
    static constexpr int kDialogId = 177;
    enum Field { Columns = 1039, Rows = 1108, Width = 1381, Height = 1382, HStart = 1065,
                 VStart = 1066, ColumnSpin = 1055, RowSpin = 1062 };
    static QString Title() { return QStringLiteral("ｼｰﾙﾀｲﾌﾟ設定"); }

    void SetSingleStickerDefaults(int hstart, int vstart, int width, int height);
    void LoadSettings(const LayoutSettings &layout, int xshift, int yshift);

    // ---- what the dialog shows (all signed integers)
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int hstart() const { return m_hstart; }
    int vstart() const { return m_vstart; }
    int direction() const { return m_direction; }
    bool directionEnabled() const { return m_columns > 1; }

    // ---- what the user does
    void SetFields(int columns, int rows, int width, int height, int hstart, int vstart)
    {
        m_columns = columns;
        m_rows = rows;
        m_width = width;
        m_height = height;
        m_hstart = hstart;
        m_vstart = vstart;
    }
    void EditColumns(int columns);
    void EditRows(int rows);
    // One spin step (+1 up, -1 down); the value never goes below 1.
    void SpinColumns(int step);
    void SpinRows(int step);
    void ChooseDirection(int direction) { m_direction = direction; }

    // The first failed check of OK, in the dialog's order, or no refusal.
    Refusal Check(int xshift, int yshift) const;
    StickerSheet GetSettings(int xshift, int yshift) const;

private:
    void ColumnsChanged();
    void RowsChanged();
    void FillDefaultsForOne();

    int m_columns = 0;
    int m_rows = 0;
    int m_width = 0;
    int m_height = 0;
    int m_hstart = 0;
    int m_vstart = 0;
    int m_direction = -1;
    int m_defHStart = 0;
    int m_defVStart = 0;
    int m_defWidth = 0;
    int m_defHeight = 0;
};

// What the display-area dialog hands back (0.1 mm); width and height 0 mean
// no display area.
struct DisplayArea {
    int left = 0;
    int top = 0;
    int height = 0;
    int width = 0;
    int shape = 0;   // 0 none, 1 rectangle, 2 rounded rectangle, 3 ellipse
    int corner = 0;
};

class DisplayAreaLogic {
public:
    static constexpr int kDialogId = 363;
    enum Field { HStart = 1065, VStart = 1066, Width = 1381, Height = 1382, Corner = 1163,
                 ShapeNone = 1055, Defaults = 1180, Clear = 1187 };
    static QString Title() { return QStringLiteral("シール表示領域設定"); }

    void Load(const PaperSettings &paper, const LayoutSettings &layout);

    // ---- what the dialog shows (texts; empty stands for 0)
    QString hstart() const { return m_hstart; }
    QString vstart() const { return m_vstart; }
    QString width() const { return m_width; }
    QString height() const { return m_height; }
    QString corner() const { return m_corner; }
    int shape() const { return m_shape; }
    bool shapesEnabled() const { return !m_width.isEmpty() && !m_height.isEmpty(); }
    bool cornerEnabled() const { return m_shape == 2; }

    // ---- what the user does
    void SetTexts(const QString &hstart, const QString &vstart, const QString &width,
                  const QString &height, const QString &corner)
    {
        m_hstart = hstart;
        m_vstart = vstart;
        m_width = width;
        m_height = height;
        m_corner = corner;
    }
    void FillDefaults();
    void ClearAll();
    void ChooseShape(int shape);

    // Starts and corner must fit the form's 16-bit fields.
    Refusal Check() const;
    DisplayArea GetSettings() const;

    // A text read as a decimal integer; empty or not a number gives 0.
    static int TextValue(const QString &text);

private:
    int m_stickerWidth = 0;
    int m_stickerHeight = 0;
    int m_stickerHStart = 0;
    int m_stickerVStart = 0;
    QString m_hstart, m_vstart, m_width, m_height, m_corner;
    int m_shape = 0;
};

}  // namespace rundialogs
