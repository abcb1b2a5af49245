// The folder pane's outside input: a name the user types for a copy, a
// rename or an import, and the ".inf" file whose first line the display-data
// buttons rewrite. An accepted name must stay a file name inside the work
// folder; the rewrite must change only the first line and keep every other
// byte. The first byte picks the choice; the input up to the first NUL is
// the name, the rest the ".inf".

#include "designer/app/formfolder.h"
#include "fuzzinput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % 6;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype nul = rest.indexOf('\0');
    const QByteArray typed = nul < 0 ? rest : rest.left(nul);
    const QByteArray inf = nul < 0 ? QByteArray() : rest.mid(nul + 1);

    const QString name = QString::fromUtf8(typed);
    if (designer::FormNameError(name).isEmpty()) {
        const QString form = designer::FormNameOfFile(name);
        if (form.isEmpty() || form.contains(u'/') || form.contains(u'\\') || form == u".."
            || form == u"." || form.size() > designer::kMaxFormNameLength)
            std::abort();
    }

    static QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work + QStringLiteral("/TestData"));
    QFile file(work + QStringLiteral("/TestData/A.inf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(inf);
    file.close();
    if (!designer::FormFolder(work).WriteDisplayChoice(QStringLiteral("A"), choice))
        return 0;
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray after = file.readAll();
    file.close();
    const QByteArray first = QByteArray("0,") + QByteArray::number(choice);
    if (!after.startsWith(first))
        std::abort();
    const qsizetype end = inf.indexOf('\n');
    if (end >= 0 && !after.endsWith(inf.mid(end + 1)))
        std::abort();
    return 0;
}
