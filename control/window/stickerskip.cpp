/*
 * Draws a sheet of labels as numbered cells and lets a click pick the one to start from.
 * StickerCells turns columns, rows and direction into rectangles in dialog pixels, and SetLayout
 * stores them in m_cells, which painting, hit testing and the text fields all read, so that what
 * is seen and what is clicked agree. Until SetLayout has run there are no cells to draw or click.
 * A click moves m_nStart at once and Cancel does not put it back, so a caller has to look at the
 * dialog's result before taking GetStart().
 */
#include "control/window/stickerskip.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kAreaLeft = 60, kAreaTop = 70, kAreaSize = 300;

int toPixels(double units, double unit)
{
    // Rounds to the nearest pixel instead of cutting off: 78.5 units at 1.5 make 117.75, which
    // becomes 118.
    return int(std::lround(units * unit));
}

} // namespace

std::vector<SEELDATA> StickerCells(int columns, int rows, int direction, double unit)
{
    std::vector<SEELDATA> cells;
    if (columns <= 0 || rows <= 0)
        return cells;
    // The division is done in doubles: 7 columns give cells of about 42.86 units, so the last
    // column still ends at the frame.
    const double w = kAreaSize / columns, h = kAreaSize / rows;
    const double gx = w * 0.05, gy = h * 0.05;
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            SEELDATA c;
            c.row = i;
            c.column = j;
            // On 3 columns by 2 rows, the cell in row 2, column 1 is number 4 in direction 1, (2 -
            // 1) * 3 + 1, and number 2 otherwise, 2 + 0 * 2.
            c.number = direction == 1 ? (i - 1) * columns + j : i + (j - 1) * rows;
            // A gap of 5 % is left on both sides of a cell, and cells at the sheet's edge give up
            // one more unit to stay clear of the frame. With 3 columns the first cell starts at
            // (60 + 5 + 1) * 1.5 = 99.
            c.left = toPixels(kAreaLeft + w * (j - 1) + gx + (j == 1 ? 1 : 0), unit);
            c.right = toPixels(kAreaLeft + w * j - gx - (j == columns ? 1 : 0), unit);
            c.top = toPixels(kAreaTop + h * (i - 1) + gy + (i == 1 ? 1 : 0), unit);
            c.bottom = toPixels(kAreaTop + h * i - gy - (i == rows ? 1 : 0), unit);
            cells.push_back(c);
        }
    }
    return cells;
}

int StickerStartShown(int start, int columns, int rows)
{
    // A sheet without columns or rows has the product 0, so there too the answer is 1.
    return start < 1 || start > columns * rows ? 1 : start;
}

QString StickerDirectionText(int direction)
{
    return direction == 1 ? QStringLiteral("行毎") : QStringLiteral("列毎");
}

CSeelSkipDlg::CSeelSkipDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id229"));
    setWindowTitle(QStringLiteral("スキップシール　（指定シールから印刷を始めます）"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const auto field = [&](int row, const QString &caption, int id) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("id%1").arg(id));
        edit->setReadOnly(true);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_startText = field(0, QStringLiteral("開始シール番号"), 1003);
    m_rowText = field(1, QStringLiteral("行"), 1005);
    m_columnText = field(2, QStringLiteral("列"), 1006);
    m_directionText = field(3, QStringLiteral("シール印刷向き"), 1007);
    layout->addLayout(grid);
    auto *hint = new QLabel(QStringLiteral("印刷を開始したいシールをクリックしてください"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("id1"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("id2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The drawing area lies right of the texts: 300 x 300 units from (60, 70)
    // after the fields' own column.
    setMinimumSize(toPixels(kAreaLeft + kAreaSize + 10, 1.5) + 220,
                   toPixels(kAreaTop + kAreaSize + 30, 1.5));
    // The wide left margin, 370 units or 555 pixels, keeps the child widgets off the area that
    // paintEvent draws on.
    layout->setContentsMargins(toPixels(kAreaLeft + kAreaSize + 10, 1.5), 10, 10, 10);
}

void CSeelSkipDlg::SetLayout(int start, int columns, int rows, int direction)
{
    m_nColumns = columns;
    m_nRows = rows;
    m_nDirection = direction;
    m_cells = StickerCells(columns, rows, direction);
    m_nStart = StickerStartShown(start, columns, rows);
    m_nPrevious = -1;
    showTexts();
    update();
}

QLineEdit *CSeelSkipDlg::text(int id) const
{
    switch (id) {
    case 1003: return m_startText;
    case 1005: return m_rowText;
    case 1006: return m_columnText;
    case 1007: return m_directionText;
    default: return nullptr;
    }
}

void CSeelSkipDlg::showTexts()
{
    // Row 1, column 1 stand when no cell carries the start number, as on an empty sheet.
    int row = 1, column = 1;
    for (const SEELDATA &c : m_cells) {
        if (c.number == m_nStart) {
            row = c.row;
            column = c.column;
        }
    }
    m_startText->setText(QString::number(m_nStart));
    m_rowText->setText(QString::number(row));
    m_columnText->setText(QString::number(column));
    m_directionText->setText(StickerDirectionText(m_nDirection));
}

void CSeelSkipDlg::ChooseAt(const QPoint &point)
{
    for (const SEELDATA &c : m_cells) {
        // Both corners belong to the rectangle, as in paintEvent. A click in the gap between cells
        // matches none and leaves the choice as it is.
        if (QRect(QPoint(c.left, c.top), QPoint(c.right, c.bottom)).contains(point)) {
            m_nPrevious = m_nStart;
            m_nStart = c.number;
            showTexts();
            update();
            return;
        }
    }
}

void CSeelSkipDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        ChooseAt(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void CSeelSkipDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_cells.empty())
        return;
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(toPixels(kAreaLeft, 1.5), toPixels(kAreaTop, 1.5)),
                     QPoint(toPixels(kAreaLeft + kAreaSize, 1.5),
                            toPixels(kAreaTop + kAreaSize, 1.5))));
    const int most = std::max(m_nColumns, m_nRows);
    // Digits shrink as the longer side of the sheet grows: 18 pixels up to 9 cells, 10 up to 25,
    // then 5. The inset d has its own limit, so 21 to 25 cells keep 10 pixel digits with no inset.
    const int height = most <= 9 ? 18 : most > 25 ? 5 : 10;
    const int d = most <= 9 ? 5 : most > 20 ? 0 : 2;
    QFont font = p.font();
    font.setPixelSize(height);
    p.setFont(font);
    for (const SEELDATA &c : m_cells) {
        QRect r(QPoint(c.left, c.top), QPoint(c.right, c.bottom));
        if (c.number == m_nStart) {
            p.setPen(QPen(QColor(30, 144, 255), 2));
            p.setBrush(QColor(240, 248, 255));
            // The chosen cell's pen is 2 pixels wide; drawing it one pixel further in keeps the
            // thicker line within the cell.
            r.adjust(1, 1, -1, -1);
        } else {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(QColor(220, 220, 220));
        }
        p.drawRect(r);
        p.setPen(Qt::black);
        // drawText takes the baseline, not the top of the text, hence the added font height.
        p.drawText(QPoint(c.left + d, c.top + d + height), QString::number(c.number));
    }
}
