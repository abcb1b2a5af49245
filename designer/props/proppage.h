#pragma once
// A page of the object property sheet (CEditPropSheet).
//
// Adding a page:
//  1. Write the page's logic as a plain class (no widgets) in
//     designer/props/<page>.h: its values, Seed from an object, SeedUnchanged
//     for several objects, the enabling rules, the leave check (a message
//     text or empty) and what OK sends (the apply operations of
//     engine/run/sheetrequests.h). Test it in tests/designer/props.
//  2. Write the widget beside it, deriving from CPropPage: build the
//     controls in the constructor, ShowValues (logic -> controls), ReadValues
//     (controls -> logic; false keeps the user on the page), and forward
//     Seed / SeedUnchanged / Apply to the logic. Edit boxes take
//     Sheet().EditFont().
//  3. Register the page's factory with one line in the page table of
//     designer/props/launchers.cpp ({dialog id, factory}).
//
// Adding a launcher (the sheet of one print type):
//  1. Write `int Launch<Kind>Sheet(CEditPropSheet &sheet, const LaunchRequest &)`
//     in designer/props/launch_<kind>.cpp: fill a SheetSpec (title, dialog ids
//     in page order, the page codes it reopens on, the seeding and the apply
//     step in the kind's order) and return RunSheetProtocol(sheet, request, spec).
//     The protocol does the dialog step, the reopening, the modal run, the
//     last page code and the marker.
//  2. Register it with one line in the launcher table of launchers.cpp
//     ({print type, launcher}).
// Pages that are not registered are left out of a sheet, so a launcher can
// list pages that land later.

#include <QString>
#include <QWidget>

class CDrawObj;
class CEditPropSheet;
struct EditSheetValues;

class CPropPage : public QWidget {
public:
    // dialogId: the page's resource number (335 the display page ...);
    // pageCode: 1-30, or 0 for a page that stores none.
    CPropPage(CEditPropSheet &sheet, int dialogId, const QString &caption, int pageCode);
    ~CPropPage() override;

    int DialogId() const { return m_dialogId; }
    int PageCode() const { return m_pageCode; }
    QString Caption() const { return m_caption; }
    CEditPropSheet &Sheet() const { return m_sheet; }
    EditSheetValues &Values() const;

    // Seeding before the sheet runs: from the one edited object, or every
    // value "unchanged" for several objects.
    virtual void Seed(CDrawObj *object) { (void)object; }
    virtual void SeedUnchanged() {}
    // Logic -> controls; called when the page is shown the first time.
    virtual void ShowValues() {}
    // Controls -> logic; false keeps the user on the page.
    virtual bool ReadValues() { return true; }
    // Leaving the page (another page or OK): reads the values and checks
    // them; false keeps the page active.
    virtual bool OnKillActive() { return ReadValues(); }
    // Becoming active: stores the page code in the sheet and switches the
    // input method off.
    virtual void OnSetActive();
    // After OK, in the launcher's order: the page's requests.
    virtual void Apply() {}

    bool WasShown() const { return m_shown; }
    void MarkShown() { m_shown = true; }

private:
    CEditPropSheet &m_sheet;
    int m_dialogId;
    QString m_caption;
    int m_pageCode;
    bool m_shown = false;
};
