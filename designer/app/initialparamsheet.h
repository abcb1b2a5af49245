#pragma once
// The designer's settings sheet "環境設定": five pages built from the typed
// fields of the user settings and the view's display settings, over
// InitialParamLogic's working copy. OK writes the copy back to the values
// handed in; Cancel leaves them as they were.

#include "designer/app/initialparamlogic.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace designer {

class FieldWidget;

class CInitialParamPropSheet : public QDialog
{
public:
    CInitialParamPropSheet(UserSettings &user, ViewSettings &view, QWidget *parent = nullptr);

    InitialParamLogic &logic() { return m_logic; }
    // 1-4 opens the page with that start number, any other the first page.
    void SetStartPage(int number);
    QTabWidget *tabs() const { return m_tabs; }
    // The widget of a field by its control id (a check box, a radio of a
    // group, a colour button); null when the sheet has none.
    FieldWidget *fieldWidget(int controlId) const;
    QLineEdit *fontBox(int index) const { return m_fontBoxes[size_t(index)]; }
    QPushButton *fontButton() const { return m_fontButton; }

    // Tests answer the colour and font choosers and hear the refusals.
    std::function<bool(COLORREF *colour, const std::array<COLORREF, 16> &customRow)> chooseColour;
    std::function<bool(QString *face)> chooseFont;
    std::function<void(const QString &text)> refusalShown;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bound {
        FieldWidget *widget = nullptr;
        int page = 0;
        std::function<qint64()> read;
        std::function<void(qint64)> write;
    };
    QWidget *buildPage(int page);
    template <class Record>
    void bindFields(const std::vector<SettingField<Record>> &fields, int page, QWidget *parent,
                    Record &members, std::vector<FieldWidget *> &built);
    void showPage(int page);
    void pageChosen(int index);
    void showFonts();
    void refuse(const QString &text);
    bool pickColour(COLORREF *colour, const std::array<COLORREF, 16> &customRow);

    UserSettings &m_userOut;
    ViewSettings &m_viewOut;
    InitialParamLogic m_logic;
    QTabWidget *m_tabs = nullptr;
    std::vector<Bound> m_bound;
    std::array<QLineEdit *, 4> m_fontBoxes{};
    QPushButton *m_fontButton = nullptr;
    bool m_switching = false;
};

} // namespace designer
