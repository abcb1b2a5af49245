#pragma once
// The tags a form binds to data columns, as the form's specification report
// lists them and as its cross-table rows count their first data column.

#include "engine/data/taglists.h"

#include <vector>

class FormDocument;

namespace specreport {

// The database bindings as the designer's view reports them, read from the
// form's own database fields: the field names, and each bound reference
// with its field.
class DbFieldReferences : public TagReferenceHost {
public:
    explicit DbFieldReferences(const FormDocument &doc) : m_doc(doc) {}
    TagDataReferences CollectTagDataReferences() const override;

private:
    const FormDocument &m_doc;
};

// The bound tags in column order (an entry goes before the first of an equal
// or greater column); mode 1 reads the bindings of the database fields.
std::vector<STR_ITEM> boundTags(const FormDocument &doc, int mode = 0);

// The 1-based column where a cross table's data start in its data file.
int crossTableStartColumn(const FormDocument &doc, bool sub);

} // namespace specreport
