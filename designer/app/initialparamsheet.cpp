/*
 * Shows the settings pages as tabs and keeps their widgets in step with InitialParamLogic. Each
 * field widget writes its edits straight into the logic's members, and showPage reads the members
 * back into the widgets after the logic has activated a page. A tab change goes through
 * pageChosen, which may put the old tab back when the logic refuses to leave it. The caller's
 * records are held by reference and written only in accept, so they must outlive the sheet.
 */
#include "designer/app/initialparamsheet.h"

#include "designer/view/settingfield.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace designer {

namespace {

// COLORREF keeps red in the lowest byte, the reverse of QColor's packed form, so the channels are
// taken apart: 0xFF8000 gives red 0, green 128, blue 255.
QColor qColour(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

CInitialParamPropSheet::CInitialParamPropSheet(UserSettings &user, ViewSettings &view,
                                               QWidget *parent)
    : QDialog(parent), m_userOut(user), m_viewOut(view)
{
    setWindowTitle(InitialParamLogic::Title());
    m_logic.LoadValues(user, view);
    auto *top = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    for (int page = 0; page < InitialParamLogic::kPages; ++page)
        m_tabs->addTab(buildPage(page), InitialParamLogic::PageCaption(page));
    top->addWidget(m_tabs);
    // OK and Cancel only: the working copy reaches nobody before OK.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInitialParamPropSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
    // Connected only after the tabs are added: the first addTab already changes the current index,
    // and pageChosen would then run on a half-built sheet.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CInitialParamPropSheet::pageChosen);
    m_logic.Activate(InitialParamLogic::DockPanePage);
    showPage(InitialParamLogic::DockPanePage);
}

// Builds a widget for each field of the page and appends it to `built` in the order of the field
// list. buildPage picks widgets by that position, so reordering a field list moves controls to
// other places on the page.
template <class Record>
void CInitialParamPropSheet::bindFields(const std::vector<SettingField<Record>> &fields, int page,
                                        QWidget *parent, Record &members,
                                        std::vector<FieldWidget *> &built)
{
    const int dialog = InitialParamLogic::PageDialog(page);
    for (const SettingField<Record> &field : fields) {
        if (field.page != dialog)
            continue;
        auto *widget = new FieldWidget(field.look, parent);
        // The lambdas below keep this pointer and a reference to the members, so the field list
        // and the record must both live as long as the widgets.
        const SettingField<Record> *f = &field;
        // Edits reach the members at once, so the logic's Leave needs nothing from the widgets.
        connect(widget, &FieldWidget::valueChanged, this,
                [f, &members](qint64 value) { f->set(members, value); });
        m_bound.push_back({widget, page, [f, &members] { return f->get(members); },
                           [f, &members](qint64 v) { f->set(members, v); }});
        built.push_back(widget);
    }
}

QWidget *CInitialParamPropSheet::buildPage(int page)
{
    auto *w = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(w);
    std::vector<FieldWidget *> fields;
    UserSettings &user = m_logic.userMembers();
    switch (page) {
    case InitialParamLogic::DockPanePage: {
        bindFields(UserSettings::Fields(), page, w, user, fields);
        // The step guide first, then the arrangement in its group.
        layout->addWidget(fields[1]);
        auto *group = new QGroupBox(
            QStringLiteral("画面表示（起動時の画面も設定した位置で表示されます。）"), w);
        (new QVBoxLayout(group))->addWidget(fields[0]);
        fields[0]->setParent(group);
        layout->addWidget(group);
        break;
    }
    case InitialParamLogic::PaperDisplayPage: {
        bindFields(ViewSettingFields(), page, w, m_logic.viewMembers(), fields);
        auto *frame = new QGroupBox(QStringLiteral("用紙枠"), w);
        auto *f = new QVBoxLayout(frame);
        for (int i = 0; i < 4; ++i) {
            fields[size_t(i)]->setParent(frame);
            f->addWidget(fields[size_t(i)]);
        }
        layout->addWidget(frame);
        auto *colour = new QGroupBox(QStringLiteral("格子色情報"), w);
        auto *c = new QVBoxLayout(colour);
        c->addWidget(new QLabel(QStringLiteral("格子線色"), colour));
        fields[4]->setParent(colour);
        c->addWidget(fields[4]);
        // The grid colour's custom row is the application's user colours.
        fields[4]->chooseColour = [this](COLORREF *colour) {
            // m_userOut changes only on OK, so colours edited on the user colour page are not in
            // this row before that.
            return pickColour(colour, m_userOut.customColours);
        };
        layout->addWidget(colour);
        auto *type = new QGroupBox(QStringLiteral("格子タイプ"), w);
        fields[5]->setParent(type);
        (new QVBoxLayout(type))->addWidget(fields[5]);
        layout->addWidget(type);
        layout->addWidget(fields[6]);
        break;
    }
    case InitialParamLogic::UserColourPage: {
        bindFields(UserSettings::Fields(), page, w, user, fields);
        layout->addWidget(note(QStringLiteral("カラーパレットに表示される基本色以外の、"
                                              "ユーザー指定の色を設定します。"),
                               w));
        auto *grid = new QGridLayout;
        std::array<COLORREF, 16> white{};
        white.fill(0xFFFFFF);
        for (int i = 0; i < kCustomColours; ++i) {
            // Eight to a row: index 9 lands in row 1, column 1.
            grid->addWidget(fields[size_t(i)], i / 8, i % 8);
            // `white` is captured by value, since the local array is gone when the button is
            // clicked.
            fields[size_t(i)]->chooseColour = [this, white](COLORREF *colour) {
                return pickColour(colour, white);
            };
        }
        layout->addLayout(grid);
        layout->addWidget(note(QStringLiteral("グラフの項目、系列を追加する時の色のタイプを設定します。"),
                               w));
        layout->addWidget(fields[16]);
        layout->addWidget(note(QStringLiteral("新規作成ウィザードの便利機能で作成する時、"
                                              "枠付ラベルに塗りつぶし色を設定します。"),
                               w));
        // The label colour's custom row is the sixteen colours as edited here.
        fields[17]->chooseColour = [this](COLORREF *colour) {
            // Read through the logic at each click, so a colour changed a moment ago is already in
            // the row.
            return pickColour(colour, m_logic.userMembers().customColours);
        };
        layout->addWidget(fields[17]);
        break;
    }
    case InitialParamLogic::NewFormPage:
        bindFields(UserSettings::Fields(), page, w, user, fields);
        for (FieldWidget *field : fields)
            layout->addWidget(field);
        break;
    case InitialParamLogic::FontPage: {
        bindFields(UserSettings::Fields(), page, w, user, fields);
        layout->addWidget(fields[0]);
        // Switching either way replaces the names in the members, so the boxes have to be filled
        // again from there.
        connect(fields[0], &FieldWidget::valueChanged, this, [this](qint64 on) {
            if (on)
                m_logic.ChooseUserFonts();
            else
                m_logic.ChooseNormalFonts();
            showFonts();
        });
        auto *grid = new QGridLayout;
        const char16_t *labels[4] = {u"メインフォント", u"フォント２", u"フォント３", u"フォント４"};
        for (int i = 0; i < 4; ++i) {
            auto *box = new QLineEdit(w);
            box->setObjectName(QString::number(1024 + i));
            box->setMaxLength(kMaxFontName);
            m_fontBoxes[size_t(i)] = box;
            grid->addWidget(new QLabel(QString::fromUtf16(labels[i]), w), i, 0);
            grid->addWidget(box, i, 1);
            // textEdited reports typing only, not setText, so showFonts can refill the boxes
            // without writing back into the logic.
            connect(box, &QLineEdit::textEdited, this,
                    [this, i](const QString &text) { m_logic.SetFontName(i, text); });
            // The box that last had the focus takes the chosen face.
            box->installEventFilter(this);
        }
        layout->addLayout(grid);
        m_fontButton = new QPushButton(QStringLiteral("フォント選択"), w);
        m_fontButton->setObjectName(QStringLiteral("1021"));
        // Hidden until showPage first shows the font page.
        m_fontButton->hide();
        connect(m_fontButton, &QPushButton::clicked, this, [this] {
            QString face;
            bool chosen = false;
            if (chooseFont) {
                chosen = chooseFont(&face);
            } else {
                bool ok = false;
                const QFont font = QFontDialog::getFont(&ok, this);
                chosen = ok;
                face = font.family();
            }
            // Clicking the button takes the focus from the box, but the target stays, since only a
            // box gaining the focus changes it. With no target the chosen face is dropped.
            if (chosen && m_logic.ChooseFont(face))
                showFonts();
        });
        layout->addWidget(m_fontButton);
        break;
    }
    default: break;
    }
    layout->addStretch(1);
    return w;
}

FieldWidget *CInitialParamPropSheet::fieldWidget(int controlId) const
{
    for (const Bound &b : m_bound)
        if (b.widget->button(controlId))
            return b.widget;
    return nullptr;
}

// Runs no Leave, so edits on the page on show would not reach the working copy: call it before the
// user edits anything.
void CInitialParamPropSheet::SetStartPage(int number)
{
    m_logic.SetStartPage(number);
    const int page = m_logic.activePage();
    // The logic already stands on the new page; without the guard pageChosen would leave and
    // activate it a second time.
    m_switching = true;
    m_tabs->setCurrentIndex(page);
    m_switching = false;
    m_logic.Activate(page);
    showPage(page);
}

// Expects the logic to have activated the page already, as the values come from the members and
// not from the working copy.
void CInitialParamPropSheet::showPage(int page)
{
    for (const Bound &b : m_bound)
        if (b.page == page)
            b.widget->setValue(b.read());
    if (page == InitialParamLogic::FontPage) {
        m_fontButton->show();
        showFonts();
    }
}

void CInitialParamPropSheet::showFonts()
{
    for (int i = 0; i < 4; ++i)
        m_fontBoxes[size_t(i)]->setText(m_logic.fontNames()[size_t(i)]);
    // Only the first two boxes follow the switch; the third and fourth stay open for typing with
    // the normal fonts too.
    m_fontBoxes[0]->setEnabled(m_logic.fontBoxesEnabled());
    m_fontBoxes[1]->setEnabled(m_logic.fontBoxesEnabled());
}

void CInitialParamPropSheet::pageChosen(int index)
{
    if (m_switching)
        return;
    QString refusal;
    // The tab bar has already moved when this signal arrives. On a refusal it is set back to the
    // page the logic still holds, with the guard up so that this change is not taken for another
    // switch, and the message comes last, over the page it is about.
    if (!m_logic.SwitchTo(index, &refusal)) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_logic.activePage());
        m_switching = false;
        refuse(refusal);
        return;
    }
    showPage(index);
}

void CInitialParamPropSheet::refuse(const QString &text)
{
    if (refusalShown)
        refusalShown(text);
    else
        QMessageBox::warning(this, InitialParamLogic::Title(), text);
}

// Returns false and leaves `colour` as it was when the choice is cancelled. The test hook, when
// set, replaces the whole dialog.
bool CInitialParamPropSheet::pickColour(COLORREF *colour, const std::array<COLORREF, 16> &customRow)
{
    if (chooseColour)
        return chooseColour(colour, customRow);
    // Qt's custom colours are shared by all colour dialogs of the process, so the row is written
    // anew before each one; otherwise the row of the previous caller would show.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, qColour(customRow[size_t(i)]));
    const QColor picked = QColorDialog::getColor(qColour(*colour), this);
    if (!picked.isValid())
        return false;
    *colour = RGB(picked.red(), picked.green(), picked.blue());
    return true;
}

bool CInitialParamPropSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Only noted, not consumed: the event goes on to the box, which still needs it to take the
    // focus.
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 4; ++i)
            if (watched == m_fontBoxes[size_t(i)])
                m_logic.FocusFontBox(i);
    }
    return QDialog::eventFilter(watched, event);
}

void CInitialParamPropSheet::accept()
{
    QString refusal;
    // A refusal keeps the dialog open with nothing stored.
    if (!m_logic.Accept(&refusal)) {
        refuse(refusal);
        return;
    }
    // Stored before the dialog closes, so a caller returning from exec finds the new values in its
    // own records.
    m_logic.StoreValues(m_userOut, m_viewOut);
    QDialog::accept();
}

} // namespace designer
