#pragma once
// The main pages of the two text kinds without widgets: the text field's
// "固有項目" (tag, display switches, accumulation) and the static text's
// (its text or the current date or time in a format). The widgets bind these
// fields; the launchers load them from the object and read them after OK.

#include "designer/props/textpagecommon.h"

#include <QString>
#include <QStringList>

#include <functional>

// Page code every main page stores when it becomes active.
constexpr int kMainPageCode = 8;

// Where a text field's accumulation tag may come from: the tags of the other
// text fields placed in the detail area, and the names of the data objects.
struct AccumulationSources {
    QStringList detailFieldTags;
    QStringList dataObjectNames;
};

// What leaving a page may ask of its host: a tag check that shows its own
// message, a plain message, and a Yes/No question.
struct PageLeaveHooks {
    std::function<bool(const QString &tag)> validateTag;
    std::function<void(const QString &text)> message;
    std::function<bool(const QString &title, const QString &text)> ask;
};

class TextPropPageLogic {
public:
    // The ladder band code of a detail row.
    static constexpr int kDetailBand = 2;
    // Accumulation belongs to a ladder form's fields outside the detail rows.
    static bool AllowsAccumulation(int layoutMode, int band)
    {
        return layoutMode == 2 && band != kDetailBand;
    }

    static QStringList TagKinds() { return {QStringLiteral("Text"), QStringLiteral("Data")}; }
    static QString AccumulationHint();

    // Launcher values.
    bool accumulationAllowed = false;
    bool multiSelection = false;
    QString tag;
    int frameAlways = 0;
    QString accumulationTags;  // the sheet's item, kept in step by the widget
    int sumKind = 0;           // 0 sum, 1 average, 2 count, 3 maximum, 4 minimum
    int hidden = 0;
    QString displayMacro;      // the sheet's display-time macro

    // Becoming active: the accumulation tag shown now is the one a later
    // change is compared with.
    void Activate();

    bool TagEditEnabled() const { return !multiSelection; }
    bool AccumulationEnabled() const { return accumulationAllowed && !multiSelection; }
    bool InsertEnabled() const;

    // A row of the left list: fills the right list with the tags of that kind.
    void ChooseKind(int row, const AccumulationSources &sources);
    const QStringList &TagRows() const { return m_tagRows; }
    // A click in the right list; -1 beside the rows.
    void ChooseTagRow(int row);
    void InsertChosenTag();

    void ClickFrame(bool checked);
    void ClickHidden(bool checked);
    // For several fields: the box's value when it was clicked, else -1.
    int FrameResult() const { return m_frameTouched ? frameAlways : -1; }
    int HiddenResult() const { return m_hiddenTouched ? hidden : -1; }

    // Leaving: None lets the page go; otherwise the control to focus.
    PageFocus Leave(const AccumulationSources &sources, const PageLeaveHooks &hooks);

private:
    QStringList m_tagRows;
    int m_chosenRow = -1;
    QString m_shownAccumulation;
    bool m_frameTouched = false;
    bool m_hiddenTouched = false;
};

class StaticPropPageLogic {
public:
    static QString Hint();
    // The picker's list for a choice: 21 dates, 22 times, 0 none.
    static int PickerKindFor(int dateTime);

    QString text;
    int dateTime = -1;  // 0 the text, 1 current date, 2 current time
    QString format;     // empty: the standard format

    bool FormatEnabled() const { return dateTime == 1 || dateTime == 2; }
    void Choose(int choice);
    // The picker closed with OK: its format, empty when no row was chosen.
    void TakePickedFormat(const QString &picked) { format = picked; }
};
