/*
 * Builds a dialog with three report runs and turns its radios and check box into the options of
 * the report writer. The constructor enables the controls by what the form holds, and the click
 * handlers pass a control number to runReport(), which reads the widgets at that moment. The form
 * and the starter are kept as references, so both must outlive the dialog. A successful run closes
 * the dialog; a failed one leaves it open for another try.
 */
#include "ui/print/specreportdialog.h"

#include "engine/model/formdocument.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printdialogs {

namespace {

// The box gets its layout here, so callers can add widgets through box->layout() without a null
// check.
QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setLayout(new QVBoxLayout);
    return box;
}

} // namespace

CSpecReport::CSpecReport(const FormDocument &doc, QString home, QString selectionMacro,
                         specreport::Starter &starter, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_home(std::move(home)),
      m_selectionMacro(std::move(selectionMacro)), m_starter(starter)
{
    setWindowTitle(QStringLiteral("仕様印刷"));
    auto *layout = new QVBoxLayout(this);

    QGroupBox *basic = group(QStringLiteral("基本情報印刷"), this);
    m_basic = new QPushButton(QStringLiteral("実行"), basic);
    m_full = new QRadioButton(QStringLiteral("表示位置ﾌｫﾝﾄも付加"), basic);
    m_normal = new QRadioButton(QStringLiteral("通常"), basic);
    m_special = new QRadioButton(QStringLiteral("マクロなど特殊のみ"), basic);
    m_bindings = new QCheckBox(QStringLiteral("ﾃﾞｨｽﾄﾘﾋﾞｭｰﾀ情報も表示する (162項目以内）"), basic);
    for (QWidget *w : std::initializer_list<QWidget *>{m_basic, m_full, m_normal, m_special,
                                                       m_bindings})
        basic->layout()->addWidget(w);
    // The three radios share the parent `basic`, which makes them exclusive by Qt's default;
    // checking one here means mode() starts at 1.
    m_normal->setChecked(true);
    layout->addWidget(basic);

    QGroupBox *csv = group(QStringLiteral("ﾃﾞｨｽﾄﾘﾋﾞｭｰﾀ印刷"), this);
    m_csv = new QPushButton(QStringLiteral("実行"), csv);
    csv->layout()->addWidget(m_csv);
    csv->layout()->addWidget(new QLabel(
        QStringLiteral("CSVとｺﾝﾄﾛｰﾙとの繋ぎ情報をﾘｽﾄで表示する\n"
                       "基本情報で表示しきれないとこちらで印刷してください。"),
        csv));
    layout->addWidget(csv);

    QGroupBox *db = group(QStringLiteral("ADO印刷"), this);
    m_db = new QPushButton(QStringLiteral("実行"), db);
    db->layout()->addWidget(m_db);
    db->layout()->addWidget(new QLabel(QStringLiteral("ADOとｺﾝﾄﾛｰﾙとの繋ぎ情報をﾘｽﾄで表示する"), db));
    layout->addWidget(db);

    layout->addWidget(new QLabel(QStringLiteral("実行するとエディタが起動し仕様ﾃﾞｰﾀが表示されます。"), this));
    auto *buttons = new QHBoxLayout;
    // The macro test has no action in the designer.
    m_macroTest = new QPushButton(QStringLiteral("マクロテスト"), this);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setDefault(true);
    buttons->addWidget(m_macroTest);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // What each report can list.
    const int bindings = specreport::bindingCount(doc);
    // The limit is inclusive: 162 bindings leave the check box usable, 163 disable it. The
    // separate binding list needs just one binding and has no upper limit here.
    m_bindings->setEnabled(bindings <= kMaxBindings);
    m_csv->setEnabled(bindings > 0);
    m_db->setEnabled(!doc.data.m_dbFields.empty());

    connect(m_basic, &QPushButton::clicked, this, [this] { runReport(1175); });
    connect(m_csv, &QPushButton::clicked, this, [this] { runReport(1178); });
    connect(m_db, &QPushButton::clicked, this, [this] { runReport(1112); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QAbstractButton *CSpecReport::control(int id) const
{
    switch (id) {
    case 1175: return m_basic;
    case 1178: return m_csv;
    case 1112: return m_db;
    case 1177: return m_full;
    case 1176: return m_normal;
    case 208: return m_special;
    case 1179: return m_bindings;
    case 1713: return m_macroTest;
    case 2: return m_cancel;
    default: return nullptr;
    }
}

int CSpecReport::mode() const
{
    // Anything but the full or special radio counts as normal, so having no radio checked also
    // gives 1.
    return m_full->isChecked() ? 0 : m_special->isChecked() ? 2 : 1;
}

bool CSpecReport::withBindings() const
{
    // The enabled test matters because a disabled check box can still be checked, and a form over
    // the limit must not ask for bindings.
    return m_bindings->isEnabled() && m_bindings->isChecked();
}

bool CSpecReport::runReport(int button)
{
    specreport::Options options;
    // The button number alone picks the kind; a number other than 1178 or 1112 runs the basic
    // report.
    options.kind = button == 1178   ? specreport::ReportKind::CsvBindings
                   : button == 1112 ? specreport::ReportKind::DbBindings
                                    : specreport::ReportKind::Basic;
    options.mode = specreport::DetailMode(mode());
    options.withBindings = withBindings();
    options.selectionMacro = m_selectionMacro;
    // The refusal test comes first, so a refused report is never started. A refusal and a failed
    // write end in the same message, and the refusal's own text is not shown.
    if (!specreport::refusalReason(m_doc, options).isEmpty()
        || !specreport::runReport(m_doc, options, m_home, m_starter)) {
        const QString text = specreport::writeFailedMessage();
        if (messageShown)
            messageShown(text);
        else
            QMessageBox::warning(this, windowTitle(), text);
        return false;
    }
    accept();
    return true;
}

} // namespace printdialogs
