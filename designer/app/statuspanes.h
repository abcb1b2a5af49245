#pragma once
// The frame's status bar: four item-information panes and the data-number
// pane on the left; the pointer position, the dock swap button, the two fit
// buttons, the zoom read-out and the zoom slider (25 to 500) on the right.

#include <QStatusBar>

#include <map>

class QLabel;
class QSlider;
class QToolButton;

namespace designer {

// The slider's position once moved from zoom `zoom`: a zoom off the tens
// lands on the tens in the direction of the move.
int SliderZoom(int position, int zoom);

// The widest a text pane asks to be, the narrowest it lets the bar make it,
// and the most characters it lays out: longer texts are cut.
inline constexpr int kPaneMaxWidth = 320;
inline constexpr int kPaneMinWidth = 40;
inline constexpr int kPaneMaxCharacters = 512;

// "100%" for 100.
QString ZoomText(int zoom);

class StatusPanes : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusPanes(QWidget *parent = nullptr);

    // Sets the text of the pane `id`; false for no such pane.
    bool SetStatusPaneText(int id, const QString &text);
    QString paneText(int id) const;
    // Kind 1 to 4 one item pane, 0 all four.
    void ShowItemInfoText(const QString &text, int kind);
    void ShowZoom(int zoom);

    QSlider *slider() const { return m_slider; }
    QToolButton *button(int id) const;
    // The slider's minus and plus buttons.
    void stepSlider(int direction);

signals:
    // The slider chose a zoom (command 59150).
    void zoomChosen(int zoom);
    // A button of the status bar was pressed (59405, 59401, 59402).
    void command(int id);

private:
    void sliderMoved(int position);

    std::map<int, QLabel *> m_panes;
    std::map<int, QToolButton *> m_buttons;
    QSlider *m_slider;
    int m_zoom = 100;
};

} // namespace designer
