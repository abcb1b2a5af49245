// What the mapping dialogs read from outside: a test-data title row (any
// bytes, any width) and the form's stored mapping texts. Titles never pass
// the mapping's 4000 rows; every text opens, is checked and is handed back
// without a crash, and the break and shift texts read into four slots.

#include "engine/model/drawobj.h"
#include "fuzzinput.h"
#include "ui/data/distributelogic.h"
#include "ui/data/mappingform.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("data.csv"));
    const QStringList titles = mapping::ReadTestDataTitles(path, size > 0 && data[0] % 2, 0);
    if (titles.size() > mapping::kMaxMappingRows)
        __builtin_trap();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    mapping::MappingForm form;
    form.objects = {{kPrintText, QStringLiteral("T")}, {kPrintGrid, QStringLiteral("G"), 3, 2}};
    form.layoutMode = 2;
    form.tagUsed = [](const QString &tag) { return tag == QStringLiteral("T"); };
    DistributeValues values;
    values.tagColumnText = text;
    values.breaks = mapping::ParseColumnsText(text);
    mapping::CDistributeLogic logic;
    logic.SetData(values, titles.join(QStringLiteral("\r\n")), form, 0);
    logic.Open();
    (void)logic.OnTagCheck();
    struct Silent : mapping::Asker {
        void Tell(const QString &) override {}
        bool Ask(const QString &, const QString &) override { return true; }
    } asker;
    logic.EndLabelEdit(0, text.left(64), false, asker);
    logic.OnOK();
    const DistributeValues out = logic.GetData();
    if (logic.TagColumns().size() > mapping::kMaxMappingRows)
        __builtin_trap();
    (void)out;
    return 0;
}
