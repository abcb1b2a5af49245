#pragma once
// Settings declared once: a typed field names its key in the store, its
// default and the range a stored value must lie in, the record member it
// lives in, and the editor that shows it (control id, texts, choices).
// Loading, saving, the settings dialogs' working copies and their widgets
// all walk the same lists.

#include "platform/wintypes.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace designer {

enum class FieldEditor {
    None,
    Check,              // ticked for 1
    CheckTickedAtZero,  // ticked for 0 (a "show" box over a "hide" value)
    Radios,             // one radio per choice
    GridColour,         // "通常" (-1) or "色変更" with the colour button and a sample
    OptionalColour,     // "なし" (-1) or "あり" (white first) with the colour button
    Swatch,             // a numbered button above its colour swatch
};

struct FieldChoice {
    int id = 0;
    qint64 value = 0;
    const char16_t *text = nullptr;
};

// How a field is shown: enough to build its widget.
struct FieldLook {
    FieldEditor editor = FieldEditor::None;
    int controlId = 0;            // the check box, the colour button, the swatch button
    QString label;
    std::vector<FieldChoice> choices;
};

// The range of a switch: any stored number counts (nonzero is on), as it
// always did.
inline constexpr qint64 kAnyNumberMin = -2147483648LL;
inline constexpr qint64 kAnyNumberMax = 2147483647LL;

template <class Record>
struct SettingField {
    QString key;
    qint64 defaultValue = 0;
    qint64 minimum = 0;
    qint64 maximum = 1;
    std::function<qint64(const Record &)> get;
    std::function<void(Record &, qint64)> set;
    int page = 0;                 // the dialog id of the settings page that shows it
    FieldLook look;

    bool Accepts(qint64 value) const { return value >= minimum && value <= maximum; }
    // A stored value outside the range loads as the default.
    void Load(Record &record, qint64 value) const
    {
        set(record, Accepts(value) ? value : defaultValue);
    }
    void Copy(Record &to, const Record &from) const { set(to, get(from)); }
};

// get and set of one member of any integer type.
template <class Record, class T>
SettingField<Record> MemberField(QString key, T Record::*member, qint64 defaultValue,
                                 qint64 minimum, qint64 maximum, int page, FieldLook look)
{
    SettingField<Record> f;
    f.key = std::move(key);
    f.defaultValue = defaultValue;
    f.minimum = minimum;
    f.maximum = maximum;
    f.get = [member](const Record &r) { return qint64(r.*member); };
    f.set = [member](Record &r, qint64 v) { r.*member = T(v); };
    f.page = page;
    f.look = std::move(look);
    return f;
}

// Every field of `page` copied from one record to another.
template <class Record>
void CopyPageFields(const std::vector<SettingField<Record>> &fields, int page, Record &to,
                    const Record &from)
{
    for (const SettingField<Record> &f : fields)
        if (f.page == page)
            f.Copy(to, from);
}

// Values outside their fields' ranges set back to the defaults.
template <class Record>
void SanitiseFields(const std::vector<SettingField<Record>> &fields, Record &record)
{
    for (const SettingField<Record> &f : fields)
        f.Load(record, f.get(record));
}

// The widget of one field, built from its look. Buttons carry their control
// ids as object names ("1168").
class FieldWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FieldWidget(const FieldLook &look, QWidget *parent = nullptr);

    void setValue(qint64 value);
    qint64 value() const { return m_value; }
    QAbstractButton *button(int id) const;
    // Whether the colour button and the sample show (GridColour).
    bool colourControlsShown() const;

    // The colour chooser: opens on `colour` (white for -1) and sets it; false
    // when cancelled. Unset: the standard colour dialog.
    std::function<bool(COLORREF *colour)> chooseColour;

signals:
    void valueChanged(qint64 value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showValue();
    void choose();
    QRect sampleRect() const;

    FieldLook m_look;
    qint64 m_value = 0;
    bool m_colourShown = false;  // GridColour: "色変更" chosen
    QAbstractButton *m_check = nullptr;
    QButtonGroup *m_radios = nullptr;
    QPushButton *m_colourButton = nullptr;
};

} // namespace designer
