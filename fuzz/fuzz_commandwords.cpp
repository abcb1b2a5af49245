// The words of tavrinx7's --command text: any text splits or is refused with
// a reason, and the words of a split text, quoted again, split the same.

#include "platform/commandhelp.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList words;
    QString error;
    if (!platform::SplitCommandWords(text, &words, &error)) {
        if (error.isEmpty() || !words.isEmpty())
            std::abort();
        return 0;
    }
    QStringList quoted;
    for (QString word : words)
        quoted << u'"' + word.replace(QStringLiteral("\""), QStringLiteral("\"\"\"")) + u'"';
    const QString joined = quoted.join(u' ');
    if (joined.size() > platform::kMaxCommandText)
        return 0;
    QStringList again;
    if (!platform::SplitCommandWords(joined, &again, &error) || again != words)
        std::abort();
    return 0;
}
