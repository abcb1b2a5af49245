#pragma once
// Binding data columns by drag and drop: the data-link pane's selected
// columns, or the header window's cells, released over the canvas. The
// object under the point gets its reference in the distributor's column
// lines (or the database field list, or the fixed cells), or new text fields
// are made on empty paper. Every drop is one undo step through the editor's
// data setters; a refused drop writes nothing. The view reaches it as it
// reaches the arranger: made on the engine's document, editor and host.

#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CDrawObj;
class EditHost;
class FormDocument;
class FormEditor;

class DropBinding {
public:
    DropBinding(FormDocument &doc, FormEditor &editor, EditHost &host)
        : m_doc(doc), m_editor(editor), m_host(host)
    {
    }

    // The form's data as the data-link pane shows it: CSV columns or the
    // database query's fields, from 0.
    struct DropData {
        bool database = false;
        bool titleLine = false;           // the CSV's first line holds the titles
        QStringList titles;               // CSV titles, or the database field names
        QStringList firstRow;             // the first record's cells
        std::vector<std::uint8_t> kinds;  // 1 number, 2 digit code, 3 text
    };
    // One release of the pane's selection over the canvas.
    struct ColumnDrop {
        POINT point{};                    // form units
        int kind = 1;                     // 1 connect, 2 remove the connection
        std::vector<int> columns;         // selected data columns, 1-based, in order
        int keys = 0;                     // DragModifier bits
        bool dropBinding = false;         // the view's switch: alignment follows the kind
        bool cellMode = false;            // the view's cell mode: `cell` places and sizes
        RECT cell{};
    };
    struct DropResult {
        int refusal = 0;                  // 2, 4-7 (DropRefusalMessage), -1 other refusals
        QString message;                  // what the user is told
        bool changed = false;             // a step was made
        std::vector<CDrawObj *> created;
    };
    // One header cell of the data file: its sheet, row and column from 0.
    struct HeaderCell {
        int sheet = 0;
        int row = 0;
        int column = 0;
        QString text;
    };
    // The form's data references with their owners (the database fields
    // bound to them): the field names, then for every tag of the form its
    // references ("@T@(n)" up to the table's columns + 1, a grid's cells or
    // columns, a plain tag); a reference no field takes has an empty owner.
    struct DataReferenceList {
        QStringList names;
        QStringList references;
        QStringList owners;
    };

    // The message of a refusal code (empty for 0).
    static QString DropRefusalMessage(int code);
    static QString AddedCsvDropMessage();
    static QString SubCsvDropMessage();
    // The text without "/", ",", the double quote, "(", ")" and "@".
    static QString StripTagCharacters(const QString &text);
    // The tag a CSV title proposes: cut before its first "(" (unless it
    // begins with one), at most 128 characters, trailing blanks and
    // half-width symbols dropped; not yet unique.
    static QString TagFromColumnTitle(const QString &title);
    // The unique tag for data column `column` (1-based): the title's tag, or
    // for database data ("table.field") the field, "<table>_<field>" with
    // `withTable` (the name of a new field); "Table" is written "table".
    QString MakeTagFromColumn(const DropData &data, int column, bool withTable = false) const;

    // Connects (kind 1) or releases (kind 2) the selected data columns at the
    // point. By the object under it: text fields, images, barcodes take their
    // tag, stamps "<tag>(Date)" in the middle third of a date stamp else
    // "<tag>(Tag)", tables "@T@(n)" for consecutive columns, cross tables
    // "@C@(n)", grids "<tag>(c:r)" (or "<tag>(c)" for a grid bound by whole
    // columns; a grid fed from another CSV refuses with code 7), charts
    // "<tag>(s:y)" on the drawn series s, with Shift "<tag>(s:x)"; with the
    // drop switch a text field or each table column takes the alignment of
    // its column's kind. A static takes the first row's text.
    // Nothing there: new 200 x 50 text fields, each 50 lower and (without
    // Alt) 50 to the right of the one before; Alt adds captions.
    DropResult DropDataColumns(const ColumnDrop &drop, const DropData &data);
    // Header cells dropped at the point: statics take the first cell's text;
    // an object's tag or a grid's cells (or new fields) are bound to the
    // cells as fixed cells (kind 2 releases them).
    DropResult DropHeaderCells(POINT point, int kind, const std::vector<HeaderCell> &cells,
                               int keys, bool titleLine);
    DataReferenceList ListDataReferences() const;

    // What the pane's and the header window's drags carry (the designer's
    // own MIME types): "kind;c1,c2,..." with the kind 1 or 2 and data
    // columns 1 to 4000; header cells one per line "sheet<TAB>row<TAB>
    // column<TAB>text". Read from any drag source: at most 4000 entries,
    // sheets 0-99, rows and columns 0-9999, texts of 10000 characters; false
    // with a one-line reason otherwise.
    static constexpr int kMaxDropColumns = 4000;
    static QString ColumnDragText(int kind, const std::vector<int> &columns);
    static bool ParseColumnDrag(const QString &text, int *kind, std::vector<int> *columns,
                                QString *error);
    static QString HeaderDragText(const std::vector<HeaderCell> &cells);
    static bool ParseHeaderDrag(const QString &text, std::vector<HeaderCell> *cells,
                                QString *error);

private:
    // A new object of the kind placed at `at` with that size, in the step
    // `number`; null when none was made.
    CDrawObj *createSized(int kind, POINT at, SIZE size, int number);
    // The drop's end: the step counter back at its number; when the step
    // recorded anything the form is marked changed and repainted.
    void finish(DropResult &result, bool recorded, int number);

    FormDocument &m_doc;
    FormEditor &m_editor;
    EditHost &m_host;
};
