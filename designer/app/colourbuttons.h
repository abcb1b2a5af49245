#pragma once
// The ribbon's three colour buttons: fill (149), text (150) and frame and
// line (151). Each drops down an automatic choice, the ten standard colours,
// the user's sixteen custom colours and "&その他の色"; a choice is
// reported as a COLORREF (-1 no fill).

#include "platform/wintypes.h"

#include <QString>
#include <QToolButton>

#include <array>
#include <vector>

class QMenu;

namespace designer {

struct NamedColour {
    COLORREF colour;
    const char *name;   // the tooltip
};
// The ten standard colours with their tooltip names.
const std::array<NamedColour, 10> &StandardColours();

// The colour a choice of the automatic entry gives: -1 (no fill) for the fill
// button, black for the others; and that entry's label.
COLORREF AutomaticColour(int buttonId);
QString AutomaticLabel(int buttonId);

class ColourButton : public QToolButton
{
    Q_OBJECT
public:
    // The colour boxes' side in pixels and the columns of the palette.
    static constexpr int kBoxSize = 17;
    static constexpr int kColumns = 8;

    ColourButton(int id, const QString &label, QWidget *parent = nullptr);

    int id() const { return m_id; }
    COLORREF colour() const { return m_colour; }
    void setColour(COLORREF colour);
    // Lays the drop-down out again with these custom colours; the boxes are
    // made when the drop-down is first opened or its entries asked for (some
    // hundred widgets a button that a start would make for nothing).
    void SetupColours(const std::vector<COLORREF> &customColours);
    // The drop-down's entries, for the keyboard and for tests: the automatic
    // entry, the standard colours, the custom colours and the other-colour entry.
    QAction *automaticAction() { buildPalette(); return m_automatic; }
    const std::vector<QAction *> &standardActions() { buildPalette(); return m_standard; }
    const std::vector<QAction *> &customActions() { buildPalette(); return m_custom; }
    QAction *otherAction() { buildPalette(); return m_other; }
    QMenu *palette() { buildPalette(); return m_menu; }

signals:
    void colourChosen(int id, COLORREF colour);
    // "&その他の色": the frame opens its colour dialog.
    void otherColourRequested(int id);

private:
    QAction *addColour(QWidget *grid, int index, COLORREF colour, const QString &tip);
    void choose(COLORREF colour);
    void buildPalette();

    int m_id;
    COLORREF m_colour = 0;
    QMenu *m_menu = nullptr;
    QAction *m_automatic = nullptr;
    QAction *m_other = nullptr;
    std::vector<QAction *> m_standard;
    std::vector<QAction *> m_custom;
    std::vector<COLORREF> m_customColours;
    bool m_paletteBuilt = false;
};

} // namespace designer
