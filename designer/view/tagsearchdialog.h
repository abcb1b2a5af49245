#pragma once
// The tag search dialog (216 "検索"): the text to look for, whole or partial
// match, and which of the data-link pane's fields it is looked for in. The
// rules live in TagSearch; the widget only binds its fields.

#include <QDialog>
#include <QString>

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

class CDistriconnectKensakuDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 216;
    explicit CDistriconnectKensakuDlg(const TagSearch &start, QWidget *parent = nullptr);

    // The search as the fields show it now.
    TagSearch search() const;
    QLineEdit *textField() const { return m_text; }
    QRadioButton *matchButton(bool exact) const { return exact ? m_exact : m_partial; }
    QRadioButton *fieldButton(int field) const { return m_fields[field]; }

private:
    QLineEdit *m_text = nullptr;
    QRadioButton *m_exact = nullptr;
    QRadioButton *m_partial = nullptr;
    QRadioButton *m_fields[3] = {};
};

} // namespace designer
