#pragma once
// The invoice of bench_invoice_pdf drawn by bare QPainter on QPdfWriter: the
// same texts from the same rows as the form, every rule drawn once or every
// cell's four borders. Qt and the C library alone, so that the bare program
// (bareqpdf.cpp) runs it as a plain Qt program would, and the benchmark runs
// the very same code in its own process. The data is read as ours reads it:
// streamed, a line at a time, Shift-JIS decoded by the C library's converter
// (the one ours uses), the rows counted first for the page count "n / N".

#include "bench/benchgeometry.h"

#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

#include <cmath>
#include <iconv.h>

namespace qpdfinvoice {

inline constexpr int kDpi = 600;

enum class Rules { Once, FourBorders };

// Thousands separators, as the table's "," picture writes them.
inline QString Grouped(qint64 v)
{
    QString digits = QString::number(v);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

// The rows (non-empty lines) of a data file, read in pieces; -1 when it
// cannot be read.
inline qint64 CountRows(QFile &file)
{
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    qint64 rows = 0;
    bool content = false;
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = piece[i];
            if (c == '\n') {
                rows += content ? 1 : 0;
                content = false;
            } else if (c != '\r') {
                content = true;
            }
        }
    }
    return rows + (content ? 1 : 0);
}

// A Shift-JIS line to text; invalid bytes end the line's text.
class ShiftJisDecoder
{
public:
    ShiftJisDecoder() : m_cd(iconv_open("UTF-16LE", "CP932")) {}
    ~ShiftJisDecoder()
    {
        if (valid())
            iconv_close(m_cd);
    }
    ShiftJisDecoder(const ShiftJisDecoder &) = delete;
    ShiftJisDecoder &operator=(const ShiftJisDecoder &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    QString decode(const QByteArray &bytes)
    {
        QString out(bytes.size(), Qt::Uninitialized);
        char *in = const_cast<char *>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char *start = reinterpret_cast<char *>(out.data());
        char *dst = start;
        size_t outLeft = size_t(out.size()) * 2;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        iconv(m_cd, &in, &inLeft, &dst, &outLeft);
        out.truncate(qsizetype(dst - start) / 2);
        return out;
    }

private:
    iconv_t m_cd;
};

struct Shape {
    int rowsPerPage = 0;  // the rows a page of the form's table
    int rowPitch = 52;    // 0.1 mm
};

// The pages of `dataPath` drawn into `pdfPath` with `bodyFamily` and
// `titleFamily` (the families the form's faces stand for); the pages
// written, 0 when the data cannot be read.
inline int DrawInvoice(const QString &dataPath, const QString &pdfPath, Shape shape,
                       Rules rules, const QString &bodyFamily, const QString &titleFamily)
{
    QFile data(dataPath);
    ShiftJisDecoder decoder;
    if (shape.rowsPerPage <= 0 || !decoder.valid() || !data.open(QIODevice::ReadOnly))
        return 0;
    const qint64 rowCount = CountRows(data);
    if (rowCount < 0 || !data.seek(0))
        return 0;
    QByteArray line;
    line.reserve(256);
    // The next row's cells; false at the end.
    auto nextRow = [&](QStringList &cells) {
        while (!data.atEnd()) {
            line.resize(256);
            const qint64 n = data.readLine(line.data(), line.size());
            if (n <= 0)
                return false;
            line.resize(n);
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            cells = decoder.decode(line).split(u',');
            return true;
        }
        return false;
    };

    QPdfWriter writer(pdfPath);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    UseDeviceRenderHints(painter);
    // 3.5 mm high, as the device draws the form's 50 (0.1 pt) face.
    QFont body(bodyFamily);
    body.setPixelSize(int(std::lround(35 * kDpi / 254.0)));
    QFont title(titleFamily);
    title.setPixelSize(FormToPixels(90, kDpi));
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // Form geometry (0.1 mm, y up) of bench/invoice.txt's table.
    const int left = 90, top = -380, titleHeight = 80, rowPitch = shape.rowPitch;
    const int widths[5] = {180, 620, 140, 220, 260};
    auto box = [&](int l, int t, int r, int b) {
        const QPointF a = FormPointOnImage(l, t, kDpi), z = FormPointOnImage(r, b, kDpi);
        return QRectF(a, z);
    };
    const int rowsPerPage = shape.rowsPerPage;
    const int pageCount = int((rowCount + rowsPerPage - 1) / rowsPerPage);
    QStringList cells;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(title);
        painter.drawText(box(700, -60, 1400, -190), Qt::AlignCenter, QStringLiteral("御請求書"));
        painter.setFont(body);
        painter.drawText(box(100, -195, 1100, -245), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("株式会社サンプル商事　御中"));
        painter.drawText(box(100, -250, 1100, -295), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("〒100-0001 東京都千代田区千代田1-1"));
        painter.drawText(box(100, -300, 1100, -345), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("下記の通りご請求申し上げます。"));
        painter.drawText(box(1300, -195, 1950, -245), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("株式会社ノルヴェール　経理部"));
        const QString headings[5] = {QStringLiteral("品番"), QStringLiteral("品名"),
                                     QStringLiteral("数量"), QStringLiteral("単価"),
                                     QStringLiteral("金額")};
        int x = left;
        for (int c = 0; c < 5; ++c) {
            const QRectF cell = box(x, top, x + widths[c], top - titleHeight);
            painter.drawText(cell, Qt::AlignCenter, headings[c]);
            if (rules == Rules::FourBorders)
                painter.drawRect(cell);
            x += widths[c];
        }
        int rows = 0;
        for (int r = 0; r < rowsPerPage && nextRow(cells); ++r, ++rows) {
            const int y = top - titleHeight - r * rowPitch;
            x = left;
            for (int c = 0; c < 5 && c < cells.size(); ++c) {
                const bool number = c >= 2;
                painter.drawText(box(x + 5, y, x + widths[c] - 5, y - rowPitch),
                                 (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                 number ? Grouped(cells[c].toLongLong()) : cells[c]);
                if (rules == Rules::FourBorders)
                    painter.drawRect(box(x, y, x + widths[c], y - rowPitch));
                x += widths[c];
            }
            if (rules == Rules::Once)
                painter.drawLine(FormPointOnImage(left, y - rowPitch, kDpi),
                                 FormPointOnImage(x, y - rowPitch, kDpi));
        }
        if (rules == Rules::Once) {
            const int bottom = top - titleHeight - rows * rowPitch;
            x = left;
            for (int c = 0; c <= 5; ++c) {
                painter.drawLine(FormPointOnImage(x, top, kDpi), FormPointOnImage(x, bottom, kDpi));
                if (c < 5)
                    x += widths[c];
            }
            painter.drawLine(FormPointOnImage(left, top, kDpi), FormPointOnImage(x, top, kDpi));
            painter.drawLine(FormPointOnImage(left, top - titleHeight, kDpi),
                             FormPointOnImage(x, top - titleHeight, kDpi));
        }
        painter.drawText(box(1650, -2850, 1950, -2920), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount));
    }
    painter.end();
    return pageCount;
}

} // namespace qpdfinvoice
