#pragma once
// The sticker start dialog (229): the labels of a sticker sheet drawn as a
// grid of numbered cells; a click chooses the label printing starts on. The
// numbering and geometry are plain functions, tested without the dialog.

#include <QDialog>
#include <QRect>
#include <QString>

#include <vector>

class QLineEdit;

// One label cell: its number, its rectangle (pixels of the drawing area),
// row and column from 1.
struct SEELDATA {
    int number = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int row = 0;
    int column = 0;
};

// The cells of a sheet of `columns` x `rows` labels over 300 x 300 dialog
// units from (60, 70), `unit` pixels a dialog unit; numbered row by row
// (direction 1: 1, 2, 3 across each row) or column by column (0: row r
// starts with r, growing by the row count from column to column). Empty
// without rows or columns.
std::vector<SEELDATA> StickerCells(int columns, int rows, int direction, double unit = 1.5);
// The start shown at first: `start`, or 1 when it lies beyond the sheet.
int StickerStartShown(int start, int columns, int rows);
// "行毎" (1) or "列毎" (0).
QString StickerDirectionText(int direction);

class CSeelSkipDlg : public QDialog
{
public:
    explicit CSeelSkipDlg(QWidget *parent = nullptr);
    // The sheet and the start label (from 1).
    void SetLayout(int start, int columns, int rows, int direction);
    // The label chosen (from 1).
    int GetStart() const { return m_nStart; }
    const std::vector<SEELDATA> &cells() const { return m_cells; }
    // A click at a point of the dialog: the cell under it becomes the start.
    void ChooseAt(const QPoint &point);
    QLineEdit *text(int id) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showTexts();

    int m_nStart = 1;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nDirection = 1;
    int m_nPrevious = -1;
    std::vector<SEELDATA> m_cells;
    QLineEdit *m_startText = nullptr;
    QLineEdit *m_rowText = nullptr;
    QLineEdit *m_columnText = nullptr;
    QLineEdit *m_directionText = nullptr;
};
