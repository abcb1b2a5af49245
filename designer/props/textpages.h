#pragma once
// The main pages of the two text kinds without widgets: the text field's
// "固有項目" (tag, display switches, accumulation) and the static text's
// (its text or the current date or time in a format). The widgets bind these
// fields; the launchers load them from the object and read them after OK.

#include "designer/props/proppage.h"
#include "designer/props/textpagecommon.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class CShowCtrl;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

// Page code every main page stores when it becomes active.
constexpr int kMainPageCode = 8;

// Where a text field's accumulation tag may come from: the tags of the other
// text fields placed in the detail area, and the names of the data objects.
struct AccumulationSources {
    QStringList detailFieldTags;
    QStringList dataObjectNames;
    // The engine's own check of a target (1 unknown); without it the lists
    // above decide.
    std::function<int(const QString &tag)> isUnknown;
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

// The tags an accumulation may name in a form: other text fields of the
// detail area and the data objects.
AccumulationSources AccumulationSourcesOf(const CShowCtrl &engine, const CDrawObj *field);

// "固有項目" of a text field (dialog 194).
class CTextPropPage : public CPropPage {
public:
    explicit CTextPropPage(CEditPropSheet &sheet);
    TextPropPageLogic &Logic() { return m_logic; }
    QLineEdit *TagEdit() const { return m_tag; }
    QLineEdit *AccumulationEdit() const { return m_accumulation; }
    QCheckBox *FrameBox() const { return m_frame; }
    QCheckBox *HiddenBox() const { return m_hidden; }
    QListWidget *KindList() const { return m_kinds; }
    QListWidget *TagList() const { return m_tags; }
    QPushButton *InsertButton() const { return m_insert; }

    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void OnSetActive() override;
    bool ReadValues() override;
    bool OnKillActive() override;

private:
    void showValues();
    void showEnabling();

    TextPropPageLogic m_logic;
    QLineEdit *m_tag = nullptr;
    QCheckBox *m_frame = nullptr;
    QLineEdit *m_accumulation = nullptr;
    std::array<QRadioButton *, 5> m_kindsOfSum{};
    QListWidget *m_kinds = nullptr;
    QListWidget *m_tags = nullptr;
    QPushButton *m_insert = nullptr;
    QCheckBox *m_hidden = nullptr;
    QWidget *m_sumGroup = nullptr;
};

// "固有項目" of a static text (dialog 136).
class CStaticPropPage : public CPropPage {
public:
    explicit CStaticPropPage(CEditPropSheet &sheet);
    StaticPropPageLogic &Logic() { return m_logic; }
    QLineEdit *TextEdit() const { return m_text; }
    QLineEdit *FormatEdit() const { return m_format; }
    QRadioButton *Choice(int i) const { return m_choices[size_t(i)]; }
    QPushButton *ReferenceButton() const { return m_reference; }

    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool ReadValues() override;

private:
    void showEnabling();

    StaticPropPageLogic m_logic;
    QLineEdit *m_text = nullptr;
    std::array<QRadioButton *, 3> m_choices{};
    QLineEdit *m_format = nullptr;
    QPushButton *m_reference = nullptr;
};

CPropPage *MakeTextPage(CEditPropSheet &sheet);
CPropPage *MakeStaticPage(CEditPropSheet &sheet);
