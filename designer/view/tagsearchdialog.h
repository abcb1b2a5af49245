#pragma once
// The tag search dialog (216 "検索"): the text to look for, whole or partial
// match, and which of the data-link pane's fields it is looked for in. The
// rules live in TagSearch and SearchDialogSetup; the widget only binds them.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class FormDocument;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace designer {

struct TagSearch {
    enum Field { DataField = 0, TagName = 1, CsvTitle = 2 };
    QString text;
    bool exact = true;
    int field = TagName;

    // Whether a found text answers the search.
    bool Matches(const QString &found) const
    {
        return !text.isEmpty() && (exact ? found == text : found.contains(text));
    }
};

// How the dialog is offered: for the data-link pane (mode 0: three kinds,
// both match modes) or for the view's tag search (mode 1: tags only, exact).
struct SearchDialogSetup {
    int mode = 0;
    bool hasData = true;    // "CSVﾀｲﾄﾙ" is offered only after main data were read
    bool database = false;  // a database form: the title kind reads "フィールド"
    // The combo's candidates for a kind (0 item names, 1 tags, 2 titles).
    std::function<QStringList(int kind)> candidates;
};

// The tags of the form's images, text fields, barcodes, grids and stamps, in
// the form's order, each once: the candidates of the view's tag search.
QStringList FormTagCandidates(const FormDocument &doc);

class CDistriconnectKensakuDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 216;
    explicit CDistriconnectKensakuDlg(const TagSearch &start, QWidget *parent = nullptr);

    // Shows the controls of the mode and fills the candidates of the kind.
    void SetUp(const SearchDialogSetup &setup);

    // The search as the fields show it now.
    TagSearch search() const;
    QLineEdit *textField() const;
    QComboBox *textCombo() const { return m_text; }
    QRadioButton *matchButton(bool exact) const { return exact ? m_exact : m_partial; }
    QRadioButton *fieldButton(int field) const { return m_fields[field]; }
    QGroupBox *fieldGroup() const { return m_fieldGroup; }

private:
    void FillCandidates(int kind);

    SearchDialogSetup m_setup;
    QComboBox *m_text = nullptr;
    QRadioButton *m_exact = nullptr;
    QRadioButton *m_partial = nullptr;
    QRadioButton *m_fields[3] = {};
    QGroupBox *m_fieldGroup = nullptr;
};

} // namespace designer
