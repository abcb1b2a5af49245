#pragma once
// Naming helpers of the data bindings: the line-per-column texts in which
// bindings are stored, the list of which tags are bound to which data
// column, and the data columns bound to the objects the designer selected.
// They read the bindings and change nothing.

#include "engine/model/distsettings.h"
#include "engine/model/printrecords.h"

#include <QString>
#include <QStringList>

#include <vector>

// Empties `lines` and fills it with the lines of the text: cut at every
// CR LF (an empty piece is an empty line); the text after the last CR LF
// counts only when it is not empty. A lone CR or LF stays inside its line.
void SplitLinesToArray(const QString &text, QStringList &lines);

// The lines of a form's second-data-file binding text ("n:m.tag" each), cut
// as SplitLinesToArray cuts them. A text of more than 1000 lines gives no
// lines and 0; otherwise the number of lines.
constexpr int kMaxDataRecordLines = 1000;
int SplitDataRecordLines(const QString &text, QStringList &lines);

// The tag a fixed-cell line ("row:column:tag", the tag possibly with a data
// set number and an item in parentheses) names; empty when the line cannot
// be read.
QString FixedCellLineTag(const QString &line);

// The lines joined by CR LF (none after the last). A result that is only
// white space becomes empty; otherwise it is kept as joined.
void JoinLinesCrLf(QString &text, const QStringList &lines);

// What mode 1 of BuildTagList asks the designer's view for: the form's
// database field names in their order, and each bound tag with the field it
// is bound to (two parallel lists).
struct TagDataReferences {
    QStringList fieldNames;
    QStringList tags;
    QStringList tagFields;
};

class TagReferenceHost {
public:
    virtual ~TagReferenceHost() = default;
    virtual TagDataReferences CollectTagDataReferences() const = 0;
};

// Rebuilds the link entries: one (column from 1, tag) entry per "/"-piece of
// each column line; `largest` gets the most entries of one column. Mode 0
// reads `tagColumnText` (the stored distributor header, one line per CSV
// column), mode 1 asks `host` (null: no lines); other modes give nothing.
// Lines are taken whole at any length.
void BuildTagList(int mode, const QString &tagColumnText, const TagReferenceHost *host,
                  std::vector<STR_ITEM> &entries, int &largest);

// A grid of the form as its references need it: its tag and its size.
struct GridShape {
    QString tag;
    int columns = 0;
    int rows = 0;
};

// Appends (without emptying `references`) the references of every grid whose
// tag equals `tag` exactly: form 0 its cells "tag(column:row)", columns
// running fastest; form 1 its columns "tag(column)"; other forms nothing.
// Returns the tag when a grid matched, else an empty text.
QString ListGridReferences(const std::vector<GridShape> &grids, int form, const QString &tag,
                           QStringList &references);

// One selected object, as CollectBoundColumns needs it.
struct SelectedBinding {
    int printType = 0;  // 4 image, 6 text field, 7 barcode, 9 table, 13 stamp; others bind nothing here
    QString tag;
    int tableColumn = -1;  // tables: the detail column picked on the canvas, -1 none
};

// Appends to `columns` the data column (from 0) bound to each selected
// object through the header set, in selection order; returns how many were
// appended. A table adds the data column of its picked detail column.
int CollectBoundColumns(const std::vector<SelectedBinding> &selection,
                        const DistributeSet &header, std::vector<int> &columns);
