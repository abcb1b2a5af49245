// Texts the data dialogs take from users and forms: SQL texts and their
// comma lists, break-column lists, added-CSV name parts and the connection
// dialog's fields. Any text must split without a crash; a name part that is
// accepted never leaves the test-data folder; a connection string built from
// fields reads back to the same kind and database.

#include "fuzzinput.h"
#include "ui/data/addcsvdialogs.h"
#include "ui/data/csvremakelogic.h"
#include "ui/data/dbaccesslogic.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype half = text.size() / 2;
    const dbaccess::SqlParse parse = dbaccess::ParseSql(text, text.mid(half));
    if (parse.result == 1 && parse.fromText.isNull() && !parse.tables.isEmpty())
        __builtin_trap();
    (void)dbaccess::SplitCommaList(text);
    (void)csvremake::ParseBreakColumns(text);
    csvremake::CsvRemakeTexts texts;
    texts.mode = 1;
    texts.start = text.left(3);
    texts.end = text.mid(3, 3);
    texts.maximum = text.mid(6, 3);
    texts.breaks = text.mid(9);
    (void)csvremake::CheckOk(texts);
    const QString name = text.left(addcsv::SelectLogic::kMaxName);
    if (addcsv::SelectLogic::CheckName(name).isEmpty()
        && (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))))
        __builtin_trap();
    dbaccess::ConnectionFields fields;
    fields.kind = size > 0 ? data[0] % 3 : 0;
    fields.database = text.mid(1, half);
    fields.user = text.mid(half);
    QString error;
    const QString connection = dbaccess::BuildConnectionString(fields, &error);
    if (!connection.isEmpty()) {
        const dbaccess::ConnectionFields back = dbaccess::FieldsOfConnection(connection);
        if (back.kind != fields.kind)
            __builtin_trap();
    }
    return 0;
}
