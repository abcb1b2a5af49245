#pragma once
// The sample source generator: a sketch, in one of six languages, of how an
// application feeds the open form's data to the form component, built from
// fixed template lines chosen by the form's layout, its data objects and the
// way tag data is passed.

#include "output/docs/samplesource.h"

#include <QString>

#include <vector>

class CShowCtrl;
class FormDocument;

namespace samplesource {

// One data object the sample must feed.
struct SOUREC_ITEM {
    QString name;      // the object's tag (empty for the table)
    int kind = 0;      // 0 table, 1 grid, 2 text field, 3 image, 4 barcode, 5 chart or hidden data
    int section = -1;  // ladder band number (hidden data objects: 2), else -1
    int extra = -1;
};

struct SourceItems {
    std::vector<SOUREC_ITEM> all;
    std::vector<SOUREC_ITEM> tags;    // text fields, images, barcodes, hidden data objects
    std::vector<SOUREC_ITEM> grids;
    std::vector<SOUREC_ITEM> charts;

    // Items of the table block are in the all-items list only.
    bool hasTable() const { return all.size() - charts.size() - grids.size() != tags.size(); }
};

// Fills the lists from the form and returns its layout mode (0 normal,
// 1 sticker sheet, 2 ladder, another value for cross tabulation). Ladder
// sections are the objects' bands as they stand.
int CollectSourceItems(const FormDocument &doc, SourceItems &items);

// The sample's text, lines ended by "\n".
QString BuildSampleSource(const FormDocument &doc, int language, int method, const InfValues &inf);

// Assigns the objects' bands by the engine's layout pass, then writes the
// sample in Shift-JIS, replacing an existing file, creating its
// folder when missing. 1 written; 0 with a one-line reason in `error`.
int GenerateSampleSource(CShowCtrl &engine, const QString &path, int language, int method,
                         const InfValues &inf, QString *error = nullptr);

// What the form offers for the method choice.
FormOffers formOffers(const CShowCtrl &engine);

} // namespace samplesource
