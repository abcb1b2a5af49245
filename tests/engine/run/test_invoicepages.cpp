// The new-form wizard's invoice run over several invoices: the table breaks
// its pages at each new invoice number, and the fields above the table show,
// on every page, the invoice of that page, in output and on the designer's
// screen alike: the field that keeps one value for the run ("得意先"), the
// one that keeps a value per record ("宛名") and a display macro naming them.
// A value the data give once for the run ("発行日") stays on every page, and
// the barcode that keeps a value per record ("番号コード") shows the page's
// invoice number.
#include "engine/model/printobjs.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "tests/support/formtext.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const QStringList kCustomers{QStringLiteral("株式会社さくら設計事務所"),
                             QStringLiteral("有限会社かもめ工務店"),
                             QStringLiteral("青葉法律事務所")};

struct InvoicePage {
    const char *name;
    int page;
    const char *number;
    int customer;  // index into kCustomers
};

const InvoicePage kPages[] = {
    {"TheFirstInvoice", 1, "INV-2024-001", 0},
    {"TheSecondInvoice", 2, "INV-2024-002", 1},
    // Page 3 continues the second invoice: the page's break group, not its
    // number, names its record.
    {"TheSecondInvoicesSecondPage", 3, "INV-2024-002", 1},
    {"TheLastInvoice", 4, "INV-2024-020", 2},
};

struct DrawMode {
    const char *name;
    int mode;
};

void PrintTo(const InvoicePage &c, std::ostream *os)
{
    *os << c.name;
}

void PrintTo(const DrawMode &c, std::ostream *os)
{
    *os << c.name;
}

const DrawMode kModes[] = {{"Output", 100}, {"Screen", 0}};

// The text calls of a page, one per call.
QStringList textCalls(const QStringList &calls)
{
    QStringList texts;
    const QStringList kinds{QStringLiteral("TextOut("), QStringLiteral("ExtTextOut("),
                            QStringLiteral("DrawText(")};
    for (const QString &call : calls) {
        if (std::any_of(kinds.begin(), kinds.end(),
                        [&call](const QString &kind) { return call.startsWith(kind); }))
            texts << call;
    }
    return texts;
}

// The characters a barcode writes under its bars, one TextOut each, joined.
QString barcodeText(const QStringList &calls)
{
    QString text;
    for (const QString &call : calls) {
        const qsizetype open = call.indexOf(u'"');
        if (call.startsWith(QStringLiteral("TextOut(")) && open > 0
            && call.lastIndexOf(u'"') == open + 2)
            text += call[open + 1];
    }
    return text;
}

int callsHolding(const QStringList &texts, const QString &text)
{
    int count = 0;
    for (const QString &call : texts)
        count += call.contains(text) ? 1 : 0;
    return count;
}

std::unique_ptr<CShowCtrl> invoiceRun(const QTemporaryDir &dir)
{
    const QString form = dir.filePath(QStringLiteral("invoice.qvf"));
    if (!testsupport::WritePlainForm("/run/invoice/invoice.txt", form))
        return nullptr;
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    if (engine->OpenForm(nullptr, form) != 1)
        return nullptr;
    if (!LoadData(*engine, testsupport::DataPath("/run/invoice/invoice.csv")).read)
        return nullptr;
    engine->CountPages(nullptr, 1);
    return engine;
}

class InvoicePages : public ::testing::TestWithParam<std::tuple<InvoicePage, DrawMode>>
{
};

} // namespace

TEST_P(InvoicePages, FieldsAboveTheTableShowThePagesOwnInvoice)
{
    const auto &[c, mode] = GetParam();
    QTemporaryDir dir;
    const std::unique_ptr<CShowCtrl> engine = invoiceRun(dir);
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->GetPageCount(0), 4);
    const QStringList calls = testsupport::RecordedCalls(*engine, mode.mode, c.page);
    const QStringList texts = textCalls(calls);
    const std::string drawn = texts.join(u'\n').toStdString();
    EXPECT_EQ(callsHolding(texts, QString::fromUtf8(c.number)), 1) << drawn;
    // 得意先, 宛名 and the macro field "御中" that names 宛名.
    const QString customer = kCustomers[c.customer];
    EXPECT_EQ(callsHolding(texts, customer), 3) << drawn;
    EXPECT_EQ(callsHolding(texts, customer + QStringLiteral(" 御中")), 1) << drawn;
    EXPECT_EQ(callsHolding(texts, QStringLiteral("2024年5月31日")), 1);
    EXPECT_EQ(barcodeText(calls), u'*' + QString::fromUtf8(c.number) + u'*');
    for (const QString &other : kCustomers) {
        if (other != customer) {
            EXPECT_EQ(callsHolding(texts, other), 0) << other.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, InvoicePages,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kModes)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + std::get<1>(info.param).name;
                         });

// Outside a page's drawing the fields answer as before: the value a field
// keeps for the run is the last invoice's, a per-record field's first value
// the first invoice's.
TEST(InvoicePages, OutsideAPageTheRunsValuesAnswer)
{
    QTemporaryDir dir;
    const std::unique_ptr<CShowCtrl> engine = invoiceRun(dir);
    ASSERT_TRUE(engine);
    testsupport::RecordedCalls(*engine, 100, 2);
    MacroVariableRequest request;
    request.name = QStringLiteral("得意先");
    request.row = 1;
    EXPECT_EQ(engine->ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, kCustomers[2]);
    request.name = QStringLiteral("宛名");
    request.result.clear();
    EXPECT_EQ(engine->ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, kCustomers[0]);
}
