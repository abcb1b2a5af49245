#pragma once
// What the mapping dialogs (CSV data mapping, database field mapping, data
// objects) need to know of the open form, gathered once when a dialog opens,
// and the helpers they share: the break and shift number texts, blank
// texts, and the asker that shows their messages and questions.

#include "engine/data/taglists.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class FormDocument;
class QWidget;

namespace mapping {

// One object of the form's object list, as the tag collections read it.
struct FormObject {
    int printType = 0;       // 4 image, 6 text, 7 barcode, 8 grid, 9 table, 10 chart, 13 stamp
    QString tag;             // the tag, or a chart's name
    int columns = 0;         // grids and tables
    int rows = 0;            // grids
    int series = 0;          // charts
    bool addedCsv = false;   // grids and charts fed by an added CSV file
};

// The form's table as the column-title window lists it.
struct TableTitles {
    bool present = false;
    int rows = 0;                       // detail columns
    int headings = 0;                   // title columns
    std::vector<int> widths;
    std::vector<int> headingWidths;
    QStringList texts;
};

struct MappingForm {
    std::vector<FormObject> objects;    // in the form's order
    TableTitles table;
    QStringList dataObjectTags;         // the data objects, in order
    int layoutMode = 0;                 // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation
    bool ladderGroups = false;          // ladder layout with ladder groups
    bool hasTable = false;
    bool hasChart = false;
    QString testDataPath;               // the main test file (".csv", else ".tsv")
    bool testDataExists = false;
    // Whether an object or a data object of the form bears the tag.
    std::function<bool(const QString &)> tagUsed;

    std::vector<GridShape> grids() const;
    static MappingForm FromDocument(const FormDocument &doc);
};

// The fields of the test data's title row (`titleRow`), else of its first
// record (the first line that is not a command line), at most 4000; empty
// when the file cannot be read. `textCode` is the form's data text code
// (0 automatic, 1 Shift-JIS, 2 EUC-JP, 3 UTF-8).
QStringList ReadTestDataTitles(const QString &path, bool titleRow, int textCode);

// Up to four 0-based column numbers (-1 empty) as the edits show them:
// 1-based, joined with ",", up to the first empty slot.
QString ColumnsText(const std::array<int, 4> &columns);
// The numbers of such a text: trailing white space cut, parts read as
// leading decimal numbers, each minus 1 into the next slot (a part that
// reads as 0 leaves -1); parts past the fourth are ignored.
std::array<int, 4> ParseColumnsText(const QString &text);
// Only spaces, ideographic spaces and control characters up to 13.
bool IsBlankText(const QString &text);
// The leading decimal number of a text (blanks skipped, a sign taken), 0
// when there is none.
int LeadingNumber(const QString &text);

// Messages and questions of the mapping dialogs: the dialogs show them
// through ui/common's asker; tests answer them.
class Asker {
public:
    virtual ~Asker() = default;
    virtual void Tell(const QString &text) = 0;
    virtual bool Ask(const QString &caption, const QString &text) = 0;
};
// The asker of a dialog: ui/common's TellUser and AskUser over `parent`.
class WidgetAsker : public Asker {
public:
    explicit WidgetAsker(QWidget *parent) : m_parent(parent) {}
    void Tell(const QString &text) override;
    bool Ask(const QString &caption, const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace mapping
