// "罫線": the ruled lines and the area heights of a table.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace tablepages {

namespace {

// Upper end of every spin box on this page. Widths and heights are in units of 0.1 mm, so 9999 is
// 999.9 mm there; for the "N行毎" field it is a plain number.
constexpr int kMax = 9999;

template <size_t N>
void makeRadios(std::array<QRadioButton *, N> &radios, QWidget *parent, QGridLayout *grid, int row,
                std::initializer_list<std::pair<const char *, const char16_t *>> items)
{
    // The order of `items` fixes the index of each button, which showFields and the click handlers
    // count on. The list must not be longer than the array, as the index is not checked. Column 0
    // of the row stays free, since the buttons start at column 1.
    size_t i = 0;
    for (const auto &[id, text] : items) {
        radios[i] = new QRadioButton(QString::fromUtf16(text), parent);
        radios[i]->setObjectName(QString::fromLatin1(id));
        grid->addWidget(radios[i], row, 1 + int(i));
        ++i;
    }
}

// One labelled field in a group's grid.
void addField(QGridLayout *grid, int row, const QString &label, QWidget *field)
{
    grid->addWidget(new QLabel(label, field->parentWidget()), row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace

CTableLinePropPage::CTableLinePropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 309, QStringLiteral("罫線"), 26)
{
    auto *layout = new QGridLayout(this);
    // Gives back the box as the parent for the fields together with the grid that lays them out,
    // so each area below can be filled without further bookkeeping.
    auto group = [this, layout](const QString &title, int row, int column) {
        auto *box = new QGroupBox(title, this);
        layout->addWidget(box, row, column);
        return std::pair{box, new QGridLayout(box)};
    };
    auto intSpin = [](QWidget *parent, const char *name) {
        // These widths and heights are plain numbers from 0 up and have no empty state, so they
        // are read and written with value() and setValue().
        auto *spin = new StepSpin(parent, QString::fromLatin1(name), 0, kMax);
        spin->step = [](int value, int steps) {
            return TableLinePageLogic::SpinWidth(value, steps);
        };
        return spin;
    };
    // Width texts: empty below zero, arrows stop at "0".
    auto widthSpin = [](QWidget *parent, const char *name) {
        // The lower end of -1 makes room for the empty state beside a real 0. The step ignores the
        // number it is passed and starts from the shown text, because the text tells empty and "0"
        // apart; TextNumber then turns the new text back into a number for the spin box.
        auto *spin = new StepSpin(parent, QString::fromLatin1(name), -1, kMax, true);
        spin->step = [spin](int, int steps) {
            return TextNumber(TableLinePageLogic::SpinWidthText(spin->Text(), steps));
        };
        return spin;
    };

    auto [frame, frameGrid] = group(QStringLiteral("外枠"), 0, 0);
    m_keisendot = intSpin(frame, "1124");
    addField(frameGrid, 0, QStringLiteral("外枠線幅"), m_keisendot);
    m_defVer = widthSpin(frame, "1066");
    addField(frameGrid, 1, QStringLiteral("縦罫線幅"), m_defVer);
    // The position of a button is the value of outlineType: 0 draws to the end of the print area
    // even without data, 1 stops at the last row with data. These two get no click handler, so
    // readFields picks their choice up.
    for (size_t i = 0; i < 2; ++i) {
        m_outline[i] = new QRadioButton(i == 0 ? QStringLiteral("データが無くても印刷終了位置まで引く")
                                               : QStringLiteral("データの有る行まで罫線を引く"),
                                        frame);
        m_outline[i]->setObjectName(i == 0 ? QStringLiteral("1042") : QStringLiteral("1043"));
        frameGrid->addWidget(m_outline[i], 2 + int(i), 0, 1, 4);
    }

    auto [title, titleGrid] = group(QStringLiteral("タイトル欄"), 1, 0);
    m_titleWidth = intSpin(title, "1117");
    addField(titleGrid, 0, QStringLiteral("区切り線幅"), m_titleWidth);
    makeRadios(m_titleKind, title, titleGrid, 1,
               {{"1057", u"実線"}, {"1058", u"点線"}, {"1149", u"二重線"}});
    m_titleHeight = intSpin(title, "1056");
    addField(titleGrid, 2, QStringLiteral("高さ"), m_titleHeight);

    auto [rows, rowGrid] = group(QStringLiteral("明細欄"), 0, 1);
    m_rowWidth = widthSpin(rows, "1060");
    addField(rowGrid, 0, QStringLiteral("行間線幅"), m_rowWidth);
    makeRadios(m_rowKind, rows, rowGrid, 1,
               {{"1064", u"実線"}, {"1109", u"点線"}, {"1065", u"破線"}, {"1059", u"帯"}});
    m_gap = intSpin(rows, "1458");
    addField(rowGrid, 2, QStringLiteral("罫線と文字の間隔"), m_gap);
    m_nCount = new StepSpin(rows, QStringLiteral("1144"), 0, kMax, true);
    // Works from the text like the width fields, but with the logic's stepping rule for counts.
    // The lambda reads m_nCount when an arrow is used, by which time the member is set.
    m_nCount->step = [this](int, int steps) {
        return TextNumber(TableLinePageLogic::SpinCountText(m_nCount->Text(), steps));
    };
    addField(rowGrid, 3, QStringLiteral("N行毎"), m_nCount);
    m_nWidth = widthSpin(rows, "1145");
    addField(rowGrid, 4, QStringLiteral("N行線幅"), m_nWidth);
    makeRadios(m_nKind, rows, rowGrid, 5,
               {{"1067", u"実線"}, {"1110", u"点線"}, {"1068", u"破線"}, {"1069", u"二重線"}});
    auto *note = new QLabel(QStringLiteral("まとめ表示があるときは\n無視されます"), rows);
    rowGrid->addWidget(note, 6, 0, 1, 5);

    auto [bottom, bottomGrid] = group(QStringLiteral("集計欄"), 1, 1);
    m_bottomWidth = intSpin(bottom, "1143");
    addField(bottomGrid, 0, QStringLiteral("区切り線幅"), m_bottomWidth);
    makeRadios(m_bottomKind, bottom, bottomGrid, 1, {{"1146", u"実線"}, {"1147", u"二重線"}});
    m_bottomHeight = intSpin(bottom, "1283");
    addField(bottomGrid, 2, QStringLiteral("高さ"), m_bottomHeight);
    layout->addWidget(new QLabel(QStringLiteral("単位は　0.1ﾐﾘ"), this), 2, 0);
    layout->setRowStretch(3, 1);

    // Each radio takes the fields over first and shows them afterwards.
    auto onRadio = [this](QRadioButton *radio, std::function<void()> effect) {
        // `clicked` comes from the user's click and not from setChecked, so showing a choice does
        // not start the effect again; m_updating guards the rest. `effect` is captured by value
        // because the handler outlives this call.
        connect(radio, &QRadioButton::clicked, this, [this, effect] {
            if (m_updating)
                return;
            // Typed numbers are only in the widgets at this point. If 25 was typed as a width and
            // a line kind is then clicked, this step saves the 25 in m_logic.f; without it
            // showFields would overwrite it with the older value.
            readFields();
            effect();
            showFields();
        });
    };
    // Codes by button position: the third button, the double line, has code 9 and not 2.
    // showFields turns 9 back into index 2, so the two places must be changed together.
    const int titleKinds[] = {0, 1, 9};
    for (size_t i = 0; i < m_titleKind.size(); ++i)
        onRadio(m_titleKind[i], [this, kind = titleKinds[i]] { m_logic.TitleKindChosen(kind); });
    // The first three codes equal the button positions, while the band, the fourth button, has
    // code 10. showFields maps 10 back to index 3.
    const int rowKinds[] = {0, 1, 2, 10};
    for (size_t i = 0; i < m_rowKind.size(); ++i)
        onRadio(m_rowKind[i], [this, kind = rowKinds[i]] {
            m_logic.RowKindChosen(kind, Sheet().Columns().table);
        });
    // Here the button position is itself the code, so the double line is 3 and not 9 as in the
    // title and summary areas.
    for (size_t i = 0; i < m_nKind.size(); ++i)
        onRadio(m_nKind[i], [this, i] { m_logic.NKindChosen(int(i)); });
    // With two buttons, index 1 stands for code 9; showFields does the reverse.
    const int bottomKinds[] = {0, 9};
    for (size_t i = 0; i < m_bottomKind.size(); ++i)
        onRadio(m_bottomKind[i], [this, kind = bottomKinds[i]] { m_logic.BottomKindChosen(kind); });
}

void CTableLinePropPage::showFields()
{
    // The flag keeps the radio handlers from acting while the widgets are filled. It is set to
    // false at the end and not restored, so a caller that has raised it itself would find it
    // lowered afterwards.
    m_updating = true;
    const TableLinePageLogic::Fields &f = m_logic.f;
    m_keisendot->setValue(f.Keisendot);
    // The fields that can be empty are kept as text and go through SetText; setValue would need a
    // number and lose the difference between empty and 0.
    m_defVer->SetText(f.DefVerDot);
    m_titleWidth->setValue(f.TytlKeisendot);
    m_titleHeight->setValue(f.TytlHi);
    m_rowWidth->SetText(f.GYODOT);
    m_gap->setValue(f.SpDot);
    m_nCount->SetText(f.nCount);
    m_nWidth->SetText(f.nWidth);
    m_bottomWidth->setValue(f.BottomKeisendot);
    m_bottomHeight->setValue(f.BottomHi);
    const TableSheetCopy &copy = Sheet().Columns().table;
    // What is switched on follows from the page's fields together with the sheet's copy. It is
    // asked again at every showing, which is why each radio click ends in showFields.
    const TableLinePageLogic::Enabling e = m_logic.Enabled(copy);
    ShowRadioChoice(m_outline, f.outlineType, true);
    m_outline[0]->setEnabled(e.outlineFirst);
    ShowRadioChoice(m_titleKind, f.titleKind == 9 ? 2 : f.titleKind, true);
    ShowRadioChoice(m_rowKind, f.rowKind == 10 ? 3 : f.rowKind, true);
    ShowRadioChoice(m_nKind, f.nKind, true);
    // The summary radios take their state from e.summary, while the other groups are passed as
    // enabled; the first outline button is the exception and is set on its own above.
    ShowRadioChoice(m_bottomKind, f.bottomKind == 9 ? 1 : f.bottomKind, e.summary);
    m_titleWidth->setEnabled(e.titleWidth);
    m_titleHeight->setEnabled(e.titleHeight);
    m_rowWidth->setEnabled(e.rowWidth);
    m_nWidth->setEnabled(e.nWidth);
    m_bottomWidth->setEnabled(e.summaryWidth);
    m_bottomHeight->setEnabled(e.summary);
    m_updating = false;
}

void CTableLinePropPage::readFields()
{
    TableLinePageLogic::Fields &f = m_logic.f;
    // Takes over numbers that are still being typed, so the reads below do not return the values
    // from before the edit. A new spin box on this page has to be added to this list too.
    for (QSpinBox *spin : {static_cast<QSpinBox *>(m_keisendot), static_cast<QSpinBox *>(m_defVer),
                           static_cast<QSpinBox *>(m_titleWidth),
                           static_cast<QSpinBox *>(m_titleHeight),
                           static_cast<QSpinBox *>(m_rowWidth), static_cast<QSpinBox *>(m_gap),
                           static_cast<QSpinBox *>(m_nCount), static_cast<QSpinBox *>(m_nWidth),
                           static_cast<QSpinBox *>(m_bottomWidth),
                           static_cast<QSpinBox *>(m_bottomHeight)})
        spin->interpretText();
    f.Keisendot = m_keisendot->value();
    f.DefVerDot = m_defVer->Text();
    // Only the outline choice is read from its buttons. The title, row, N-row and summary kinds
    // are already in m_logic.f, put there through the logic when their buttons were clicked.
    f.outlineType = CheckedIndex(m_outline, f.outlineType);
    f.TytlKeisendot = m_titleWidth->value();
    f.TytlHi = m_titleHeight->value();
    f.GYODOT = m_rowWidth->Text();
    f.SpDot = m_gap->value();
    f.nCount = m_nCount->Text();
    f.nWidth = m_nWidth->Text();
    f.BottomKeisendot = m_bottomWidth->value();
    f.BottomHi = m_bottomHeight->value();
}

void CTableLinePropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // The fields are loaded from the copy at each activation, before showFields puts them into the
    // widgets, so changes made to the copy on other pages show up here.
    m_logic.Activate(Sheet().Columns().table);
    showFields();
}

bool CTableLinePropPage::OnKillActive()
{
    // The last typed numbers have to be in m_logic.f before Leave is asked, since Leave sees the
    // fields and the copy but no widgets. Its result decides whether the page may go.
    readFields();
    return PageMayLeave(this, m_logic.Leave(Sheet().Columns().table));
}

CPropPage *MakeTableLinePage(CEditPropSheet &sheet)
{
    return new CTableLinePropPage(sheet);
}

} // namespace tablepages
