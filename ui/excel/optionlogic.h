#pragma once
// The logic of the Excel options dialog ("EXCEL出力オプション") and of the
// paste cell size dialog ("エクセルからの貼付情報"), without widgets: the four
// tabs over one settings copy (header, footer, lock, cell names), the insert
// codes of a header or footer section, the margin as typed, the tag lists
// with their candidates, and what OK asks or refuses.

#include "engine/model/excelsettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

class FormDocument;

namespace exceldialogs {

class OptionLogic {
public:
    static constexpr int kDialogId = 301;
    static constexpr int kSectionMax = 200;
    static constexpr int kPasswordMax = 10;
    static constexpr int kLockTagsMax = 1000;
    static constexpr int kCellNameTagsMax = 1001;
    static QString Title() { return QStringLiteral("EXCEL出力オプション"); }
    // The tab labels, with their blanks.
    static QStringList TabLabels();
    // The insert codes: (display text, code), "(指定しない)" first.
    static std::vector<std::pair<QString, QString>> InsertCodes();
    static QString NoPasswordQuestion();

    enum Tab { Header = 0, Footer = 1, Lock = 2, CellNames = 3 };

    // The settings copy and the form's candidates (text-field tags in object
    // order): `lockCandidates` only area-0 fields of layouts 0, 2 and 4.
    void SetSettings(const EXCELCONVINFO &settings, const QStringList &lockCandidates,
                     const QStringList &cellNameCandidates);
    // The candidates of a loaded form.
    static QStringList LockCandidatesOf(const FormDocument &doc);
    static QStringList CellNameCandidatesOf(const FormDocument &doc);

    // ---- the header/footer page (tabs 0 and 1)
    int tab() const { return m_tab; }
    const std::array<QString, 3> &sections() const { return m_sections; }
    QString marginText() const { return m_marginText; }
    QString marginLabel() const;
    int focusedSection() const { return m_focus; }  // 0 left, 1 centre, 2 right
    void SetSection(int section, const QString &text);
    void FocusSection(int section) { m_focus = section; }
    // Replaces the focused section with the code of insert entry `index`.
    void ChooseInsert(int index);
    void SetMarginText(const QString &text) { m_marginText = text; }
    // One spin click; the margin kept within 0 .. 1000.
    void SpinMargin(int delta);
    static QString MarginText(double value);

    // ---- the lock and cell-name pages (tabs 2 and 3)
    QString password() const { return m_password; }
    void SetPassword(const QString &text) { m_password = text.left(kPasswordMax); }
    const QStringList &candidates() const;
    const QStringList &tags() const;  // the current page's target list
    // Adds a candidate to the current page's list: a message when refused.
    QString AddTag(const QString &tag);
    void RemoveTag(int row);

    // Changes the tab: the page left is stored (a message when its margin is
    // refused: the tab stays), the new one loaded.
    QString ChangeTab(int tab);

    // OK: Refused with a message, Ask the no-password question (Yes takes
    // the settings and closes, No stays), or Accepted.
    enum Verdict { Accepted, Refused, Ask };
    Verdict Accept(QString *message);

    const EXCELCONVINFO &settings() const { return m_settings; }

private:
    QString SaveTab();
    void LoadTab();
    // The margin of the header or footer page, or the refusal of its text.
    // The stored margin the user left untouched is kept, whatever it is.
    QString ReadMargin(double *margin) const;

    EXCELCONVINFO m_settings;
    QStringList m_lockCandidates, m_cellCandidates;
    int m_tab = 0;
    std::array<QString, 3> m_sections;
    QString m_marginText;
    int m_focus = 0;
    QString m_password;
    QStringList m_lockTags, m_cellTags;
};

// The paste cell size: width in Excel's column units, height in points.
class PasteCellSizeLogic {
public:
    static constexpr int kDialogId = 300;
    static QString Title() { return QStringLiteral("エクセルからの貼付情報"); }
    static QString NotPositive() { return QStringLiteral("正の整数を入力してください。"); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    static int Spin(int value, int delta);
    void SpinWidth(int delta) { m_width = Spin(m_width, delta); }
    void SpinHeight(int delta) { m_height = Spin(m_height, delta); }
    void SetChequerWidth() { m_width = 2; }
    // OK over the two texts: a message, or empty when taken.
    QString Accept(const QString &width, const QString &height);

    // Form units (0.1 mm) of one column and one row.
    static int CellWidth(int width) { return width * 20; }
    static int RowHeight(int height);

private:
    int m_width = 8;
    int m_height = 14;
};

} // namespace exceldialogs
