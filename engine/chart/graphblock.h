#pragma once
// The "@Graph" block of a form file: one keyword line per setting,
// `!"Key",value,...`, read into a GRAPH_DATASET and written back in the
// writer's order. The block comes from outside: values are held to the
// chart's limits (30 series, 300 items), and what does not fit is dropped
// with a one-line note and the form marked as holding unsupported content.

#include "engine/chart/graphrecords.h"

#include <QString>
#include <QStringView>

#include <functional>

class CFont;
class CGraphObj;

class GraphBlockReader {
public:
    // The engine's font list: its size and the font at an index.
    using FontAt = std::function<FontRef(int index)>;

    GraphBlockReader(int offsetX, int offsetY, int fontCount, FontAt fonts);

    // One line of the block (trimmed; comment lines already skipped).
    void ReadLine(QStringView line);

    GRAPH_DATASET definition;
    bool unsupported = false;
    // The first problem met, one line; empty when none.
    QString error;

private:
    void note(const QString &problem);

    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_fontCount = 0;
    FontAt m_fonts;
    // The entry being read of a "SUBSIDI" or "ITEM" line.
    SUBSIDI m_series;
    GRAPH_ITEM m_item;
};

// Whether a name for the chart's additional CSV is a plain file name (no
// folder, drive, scheme or parent reference).
bool IsPlainCsvName(const QString &name);

// Writes the chart's block: an empty line, "@Graph", the keys, an empty line.
// `fontIndex` gives the engine's index of a font (-1 none).
void WriteGraphBlock(QString &out, const GRAPH_DATASET &data,
                     const std::function<int(const CFont *)> &fontIndex);
