/*
 * Builds a colour button whose main part applies the colour it shows and whose arrow opens a
 * palette of standard and custom colours. The palette is filled only when the menu is about to
 * open, and again after the custom colours have been replaced. Choosing a colour there updates the
 * button and then reports it by signal together with the button's id. Button 149 differs from the
 * others: its automatic choice is no fill, kept as COLORREF(-1).
 */
#include "designer/app/colourbuttons.h"

#include "platform/dc/painterdc.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace designer {

namespace {

constexpr int kFillButtonId = 149;

// COLORREF(-1) stands for no colour and is caught before the conversion to QColor; it shows as a
// white box with a diagonal line.
QIcon swatch(COLORREF colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    if (colour == COLORREF(-1)) {
        painter.setBrush(Qt::white);
        // With a one-pixel pen drawRect covers one pixel more than the given size each way, so
        // size - 1 keeps the right and bottom edges inside the pixmap.
        painter.drawRect(0, 0, size - 1, size - 1);
        painter.drawLine(0, size - 1, size - 1, 0);
    } else {
        painter.setBrush(platform::ToQColor(colour));
        painter.drawRect(0, 0, size - 1, size - 1);
    }
    return QIcon(pixmap);
}

QLabel *groupLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: bold; padding: 2px;"));
    return label;
}

} // namespace

// Values have red in the lowest byte, then green, then blue: 0x120FC8 is red 0xC8, green 0x0F,
// blue 0x12. The names become the boxes' tooltips.
const std::array<NamedColour, 10> &StandardColours()
{
    static const std::array<NamedColour, 10> colours{{{0x120FC8, "Dark Red"},
                                                      {0x1814FF, "Red"},
                                                      {0x28BFFF, "Orange"},
                                                      {0x31FFFF, "Yellow"},
                                                      {0x57CF8A, "Light Green"},
                                                      {0x54AF00, "Green"},
                                                      {0xEEAE00, "Light Blue"},
                                                      {0xBD6F00, "Blue"},
                                                      {0x5F2400, "Black"},
                                                      {0x9D3272, "Purple"}}};
    return colours;
}

// Tests the same id as AutomaticLabel; the two must agree, or the menu entry would name one colour
// and apply another.
COLORREF AutomaticColour(int buttonId)
{
    return buttonId == kFillButtonId ? COLORREF(-1) : COLORREF(0);
}

QString AutomaticLabel(int buttonId)
{
    return buttonId == kFillButtonId ? QStringLiteral("塗りつぶしなし") : QStringLiteral("&自動");
}

ColourButton::ColourButton(int id, const QString &label, QWidget *parent)
    : QToolButton(parent), m_id(id)
{
    setObjectName(QStringLiteral("colour%1").arg(id));
    setText(label);
    // Splits the button in two: the arrow opens the menu, while the main part emits clicked, which
    // the connection below relies on.
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_menu = new QMenu(this);
    setMenu(m_menu);
    // Filling the menu this late means that a button whose menu is never opened creates no palette
    // widgets.
    connect(m_menu, &QMenu::aboutToShow, this, &ColourButton::buildPalette);
    setColour(AutomaticColour(id));
    // The button itself applies the colour shown on it again.
    connect(this, &QToolButton::clicked, this, [this] { emit colourChosen(m_id, m_colour); });
}

// Emits nothing, so a caller can make the button show a colour without having it applied.
void ColourButton::setColour(COLORREF colour)
{
    m_colour = colour;
    setIcon(swatch(colour, 12));
}

// The boxes sit in a widget inside the menu, and clicking one does not close the menu by itself,
// hence the explicit close. The signal comes last, so a receiver finds the button already showing
// the new colour.
void ColourButton::choose(COLORREF colour)
{
    setColour(colour);
    m_menu->close();
    emit colourChosen(m_id, colour);
}

QAction *ColourButton::addColour(QWidget *grid, int index, COLORREF colour, const QString &tip)
{
    auto *box = new QToolButton(grid);
    // The action belongs to its box and is deleted with it when the palette is rebuilt.
    auto *action = new QAction(swatch(colour, kBoxSize), tip, box);
    action->setToolTip(tip);
    action->setData(qlonglong(colour));
    box->setDefaultAction(action);
    box->setAutoRaise(true);
    box->setIconSize(QSize(kBoxSize, kBoxSize));
    // The cast is unchecked: the grid must already have a QGridLayout. Boxes fill row by row, so
    // index kColumns starts the second row.
    static_cast<QGridLayout *>(grid->layout())->addWidget(box, index / kColumns,
                                                           index % kColumns);
    connect(action, &QAction::triggered, this, [this, colour] { choose(colour); });
    return action;
}

// Only stores the list and marks the palette as outdated. The existing entries stay until the menu
// is next opened.
void ColourButton::SetupColours(const std::vector<COLORREF> &customColours)
{
    m_customColours = customColours;
    m_paletteBuilt = false;
}

void ColourButton::buildPalette()
{
    if (m_paletteBuilt)
        return;
    m_paletteBuilt = true;
    const std::vector<COLORREF> &customColours = m_customColours;
    // Clearing the menu deletes the widget action it owns, and with it the old panel and boxes.
    // The two lists pointed at those boxes' actions, so they are emptied as well.
    m_menu->clear();
    m_standard.clear();
    m_custom.clear();
    auto *panel = new QWidget(m_menu);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto addGrid = [&](const QString &caption) {
        layout->addWidget(groupLabel(caption));
        auto *grid = new QWidget(panel);
        auto *gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setSpacing(1);
        layout->addWidget(grid);
        return grid;
    };
    const bool fill = m_id == kFillButtonId;
    // Created before the grids because its place depends on the button: first in the menu for
    // most, after the colours for the fill button.
    m_automatic = new QAction(swatch(AutomaticColour(m_id), 12), AutomaticLabel(m_id), this);
    connect(m_automatic, &QAction::triggered, this, [this] { choose(AutomaticColour(m_id)); });
    if (!fill)
        m_menu->addAction(m_automatic);   // on top, the others' automatic colour
    QWidget *standard = addGrid(QStringLiteral("標準の色"));
    for (size_t i = 0; i < StandardColours().size(); ++i) {
        const NamedColour &named = StandardColours()[i];
        m_standard.push_back(addColour(standard, int(i), named.colour,
                                       QString::fromLatin1(named.name)));
    }
    QWidget *custom = addGrid(QStringLiteral("ユーザー定義の色"));
    for (size_t i = 0; i < customColours.size(); ++i) {
        const COLORREF c = customColours[i];
        // Takes the bytes from the lowest up: 0x0080FF reads "RGB(255, 128, 0)".
        const QString tip = QStringLiteral("RGB(%1, %2, %3)")
                                .arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
        m_custom.push_back(addColour(custom, int(i), c, tip));
    }
    // Wraps the whole panel as a single menu entry, which takes ownership of it.
    auto *boxes = new QWidgetAction(m_menu);
    boxes->setDefaultWidget(panel);
    m_menu->addAction(boxes);
    if (fill) {
        m_menu->addSeparator();
        m_menu->addAction(m_automatic);   // below the colours, for no fill
    }
    m_other = m_menu->addAction(QStringLiteral("&その他の色"));
    m_other->setToolTip(QStringLiteral("その他の色"));
    // Only passes the request on with the button's id. The shown colour stays as it is until
    // setColour is called.
    connect(m_other, &QAction::triggered, this, [this] { emit otherColourRequested(m_id); });
}

} // namespace designer
