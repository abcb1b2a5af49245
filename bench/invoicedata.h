#pragma once
// The invoice that the whole-run benchmarks write: bench/invoice.txt (or a
// variant beside it) as the engine reads plain form files, Shift-JIS, and
// its rows "品番,品名,数量,単価,金額" in Shift-JIS, CR LF, as many as the
// form's table holds on the pages asked for. Every benchmark of the invoice
// writes the same rows, so that their figures compare.

#include "bench/samplepath.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "platform/codepage.h"

#include <QFile>
#include <QString>

#include <cstdint>

namespace benchinvoice {

inline const char *const kItems[] = {"ボールペン（黒）", "ノート A4 方眼", "付箋 75×75",
                                     "クリアファイル", "ホチキス針", "コピー用紙 A4",
                                     "油性マーカー", "電卓 12桁", "封筒 長形3号", "綴じ紐"};

struct Row {
    QString code, item;
    qint64 quantity = 0, price = 0, amount = 0;
};

inline Row MakeRow(int i)
{
    Row r;
    r.code = QStringLiteral("A-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    r.item = QString::fromUtf8(kItems[i % 10]);
    r.quantity = 1 + i % 9;
    r.price = 120 + (qint64(i) * 37) % 48000;
    r.amount = r.quantity * r.price;
    return r;
}

// The row's line as the data file holds it (Shift-JIS, CR LF).
inline QByteArray RowLine(const Row &r)
{
    return platform::encodeText(r.code + u',' + r.item + u',' + QString::number(r.quantity)
                                    + u',' + QString::number(r.price) + u','
                                    + QString::number(r.amount) + QStringLiteral("\r\n"),
                                platform::TextCode::ShiftJis);
}

// bench/<name> (UTF-8 in the checkout) written to `path` in Shift-JIS.
inline bool WriteForm(const char *name, const QString &path)
{
    QFile source(BenchFilePath((QByteArray("/") + name).constData()));
    QFile out(path);
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = platform::encodeText(QString::fromUtf8(source.readAll()),
                                                  platform::TextCode::ShiftJis);
    return out.write(bytes) == bytes.size();
}

// `rows` rows written to `path`, a piece at a time.
inline bool WriteRows(const QString &path, qint64 rows)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (qint64 i = 0; i < rows; ++i) {
        text += RowLine(MakeRow(int(i)));
        if (text.size() > (1 << 20)) {
            if (out.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return out.write(text) == text.size();
}

struct TableShape {
    int rowsPerPage = 0;
    int rowPitch = 52;  // 0.1 mm
};

// The rows a page and the row pitch of the form's table, as the engine lays
// it out; rowsPerPage 0 when the form or its table cannot be read or the
// first and later pages hold different rows.
inline TableShape ReadTableShape(const QString &form)
{
    TableShape shape;
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    if (!engine.OpenForm(nullptr, form))
        return shape;
    engine.CountPages(nullptr, 1);
    CTblPrtObj *table = engine.FormTable();
    if (!table || table->m_nPage1Rows <= 0 || table->m_nPage1Rows != table->m_nPage2Rows)
        return shape;
    shape.rowsPerPage = table->m_nPage1Rows;
    if (table->m_nRowPitch > 0)
        shape.rowPitch = table->m_nRowPitch;
    return shape;
}

} // namespace benchinvoice
