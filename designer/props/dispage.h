#pragma once
// "表示ページ" (dialog 335, page code 1): on which pages an object prints,
// how its data change after a page break, where it sits relative to the
// table, and whether a cross-tab form repeats it on split pages.
// DispPageLogic holds the choices and their enabling rules without widgets;
// CComnDispPagePropPage binds them to radio buttons.

#include "designer/props/proppage.h"

#include <QString>

#include <array>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// What the page reads of the form, the object and the sheet.
struct DispPageContext {
    int layoutMode = 0;           // 0 normal, 1 sticker, 2 ladder, 4 cross-tab form
    int foldCount = 0;            // folds of the page; above 0 the page prints as panels
    bool tblHedCr = false;        // the form's "@tblHedCr" flag
    bool breakColumn = false;     // the distributor has a break column
    int printType = -1;           // of the edited object; -1 none (mixed sheet)
    int objectKind = 0;
    int band = 4;                 // ladder band code of the object
    bool chartFromTable = false;  // a chart whose data come from the table
    bool multi = false;           // several objects of one kind
    bool mixed = false;           // the mixed multi-selection sheet
    QString loadMacro;            // the sheet's load-time macro text
    // In a cross-tab form: the third cross choice is offered (every selected
    // object is a shape, free line or static text).
    bool crossWrapAllowed = false;
};

class DispPageLogic {
public:
    static constexpr int kModeChoices = 11;   // the eleventh is the report footer
    static constexpr int kReportFooter = -3;  // stored code of the eleventh choice
    static const std::array<const char16_t *, kModeChoices> kModeCaptions;

    // Choice index (0-10) of a stored mode code, -1 for none.
    static int ChoiceOfMode(int mode);
    static int ModeOfChoice(int choice);

    // Activation: the sheet's mode, data set-up and cross display are shown
    // and the enabling rules applied. The data set-up may be corrected in
    // place (a ladder form's second button stores 2).
    void Activate(const DispPageContext &context, int sheetMode, int *sheetDataSet,
                  int sheetCross);
    // Clicks.
    void ClickNormalData();
    void ClickChangeData(int button);   // 1 first, 2 second
    void ClickMode(int choice);         // 0-8: the first nine choices
    // Leaving: the shown mode (-3 for the eleventh) and the cross display
    // (only in cross-tab forms, else 0).
    void Leave(int *sheetMode, int *sheetCross) const;

    // The shown state.
    int mode = -1;            // stored code of the chosen mode, -1 none
    int dataSet = -1;         // 0, 1, 2; -1 none
    int dispType = -1;        // 0 keep, 1 table end, 2 table start; -1 unchanged
    int crossDisp = -1;
    std::array<bool, kModeChoices> modeEnabled{};
    std::array<bool, kModeChoices> modeVisible{};
    bool dataGroupVisible = false;
    int dataButtonShown = 0;      // 0 neither, 1 first, 2 second
    bool dataButtonsEnabled = true;
    bool dispTypeVisible = true;
    bool crossVisible = false;
    bool crossThirdVisible = false;

private:
    void setFourEnabled(bool enabled);
    DispPageContext m_context;
};

class CComnDispPagePropPage : public CPropPage {
public:
    explicit CComnDispPagePropPage(CEditPropSheet &sheet);

    DispPageLogic &Logic() { return m_logic; }
    DispPageContext &Context() { return m_context; }
    // The radio button of a mode choice (0-10), for tests.
    QRadioButton *ModeButton(int choice) const { return m_modes[size_t(choice)]; }
    QRadioButton *DataButton(int index) const { return m_data[size_t(index)]; }

    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;

private:
    void showLogic();

    DispPageLogic m_logic;
    DispPageContext m_context;
    std::array<QRadioButton *, DispPageLogic::kModeChoices> m_modes{};
    std::array<QRadioButton *, 3> m_data{};     // normal, change (first), change (second)
    std::array<QRadioButton *, 3> m_types{};
    std::array<QRadioButton *, 3> m_cross{};
    QGroupBox *m_dataBox = nullptr;
    QGroupBox *m_typeBox = nullptr;
    QGroupBox *m_crossBox = nullptr;
    bool m_updating = false;
};

CPropPage *MakeDispPage(CEditPropSheet &sheet);
