#pragma once
// Distributor settings: which column of a data record goes to which form
// object. Four sets of lists are built from four sources: the distributor
// header (data file or form), the fixed-cell settings of the form, the tag
// list of "[@ListTag]" and the database fields of the form. The record feeder
// walks these lists for every record.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

// One entry: a data column mapped onto an object (and an item of it).
struct DistributeList {
    signed char m_nDataSet = 0;  // "n." prefix of the entry; 0 without
    short m_nColumn = 0;         // data column from 0
    short m_nRow = 0;            // fixed-cell entries: the cell's row from 0
    short m_nAxis = 0;           // 0 ":x" or none, 1 ":y"
    short m_nItem = 0;           // item index from 0 (the number in parentheses - 1)
    short m_nSubItem = 0;        // second number after ":" inside the parentheses - 1
    short m_nPart = 0;           // stamps: 0 value, 1 "(Tag)", 2 "(Date)"
    QString m_strTag;
    QString m_strFieldName;      // database entries: the field's name
    friend bool operator==(const DistributeList &, const DistributeList &) = default;
};

// The entries of one grid, grouped under the grid's name.
struct DistGiridList {
    QString m_strName;
    int m_bPlain1 = 0;  // 1 when the entry that made the group had no ":" option
    int m_bPlain2 = 0;
    std::vector<DistributeList> m_entries;
};

// One set of lists. Which lists a set uses depends on its source.
struct DistributeSet {
    std::vector<DistributeList> single;
    std::vector<DistributeList> table;
    std::vector<DistGiridList> grids;
    std::vector<DistributeList> charts;
    std::vector<DistributeList> stamps;
    void clear();
};

// Owner codes of a tag (not detailed): 1 image, text field, barcode or data
// object; 2 grid; 3 chart; 9 stamp; 0 none.
enum TagOwner { TagOwnerNone = 0, TagOwnerItem = 1, TagOwnerGrid = 2, TagOwnerChart = 3,
                TagOwnerStamp = 9 };

// What the parsers need of the form they bind to.
class DistributeTargets {
public:
    virtual ~DistributeTargets() = default;
    virtual int FindTagOwner(const QString &tag) const = 0;
    virtual bool HasTable() const = 0;
    // "@C@" in a header: the main cross table's key is this item and column.
    virtual void SetCrossTableKey(int item, int column) = 0;
};

// A database field of a form: its name and up to 20 tag texts.
struct DBFIELD {
    QString m_strName;
    QStringList m_tags;
};

constexpr int kMaxDistributeHeaderLines = 4000;
constexpr int kMaxDbFieldTags = 20;

// "データ項目数が多すぎます（最大%d項目）。受け付けません" with 4000.
QString DistributeHeaderTooLongMessage();

class CDistributor {
public:
    CDistributor();

    // Header set: field i describes data column i. Stores the break and slide
    // columns. 0 when some entry names no known object or a table entry finds
    // no table (the other entries are kept), else 1.
    int ParseDistributeHeader(const QStringList &fields, const std::array<int, 4> &breaks,
                              const std::array<int, 4> &slides, DistributeTargets &targets);
    // Fixed-cell set: one "column:row:tag" entry per line. 0 when some entry
    // names no known object, else 1.
    int ParseDistributeSettings(const QStringList &lines, DistributeTargets &targets);
    // Tag-list set from one "[@ListTag]" line. 0 when some tag names no
    // text-like object or grid, else 1.
    int ParseTagList(const QStringList &fields, DistributeTargets &targets);
    // Database set from the form's fields. 0 when a table entry finds no table.
    int BuildDistributeListsFromForm(const std::vector<DBFIELD> &fields,
                                     DistributeTargets &targets);

    const DistributeSet &headerSet() const { return m_header; }
    const DistributeSet &fixedCellSet() const { return m_fixedCells; }
    const DistributeSet &tagListSet() const { return m_tagList; }
    const DistributeSet &databaseSet() const { return m_database; }
    const std::array<int, 4> &breakColumns() const { return m_breaks; }
    const std::array<int, 4> &slideColumns() const { return m_slides; }
    int plainGrid() const { return m_bPlainGrid; }

    // Empties every set and sets the columns to -1.
    void clear();
    // Every entry and grid group of every set that names oldTag names newTag:
    // the bindings follow a renamed object without being read again.
    void RenameTag(const QString &oldTag, const QString &newTag);

private:
    DistributeSet m_header;
    DistributeSet m_fixedCells;
    DistributeSet m_tagList;
    DistributeSet m_database;
    std::array<int, 4> m_breaks{};
    std::array<int, 4> m_slides{};
    int m_bPlainGrid = 0;
};

// Splits a stored header or settings text at CR LF; a last line without CR LF
// counts when it is not empty.
QStringList SplitDistributeText(const QString &text);

// The tag a binding names: its text before "(" without blanks around it and
// without a "n." data-set prefix. Header bindings take the prefix only when
// they start with a digit; fixed-cell lines always.
QString BindingTag(QStringView binding, bool digitFirst = true);

// A stored header text with every "/"-separated binding of oldTag naming
// newTag instead (its data-set prefix and item in parentheses kept). Lines
// stay in place; text and line ends are kept as they were elsewhere.
QString RenameTagInHeaderText(const QString &text, const QString &oldTag,
                              const QString &newTag);
// The header text without the bindings of `tag`; lines stay, even when empty.
QString RemoveTagFromHeaderText(const QString &text, const QString &tag);
// A fixed-cell text ("column:row:tag" lines) with the lines of oldTag naming
// newTag; lines that cannot be read are dropped, as the designer does.
QString RenameTagInCellText(const QString &text, const QString &oldTag, const QString &newTag);
