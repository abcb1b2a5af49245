// Numbers typed into the text pages (rotation, counts, spacing, decimals,
// offsets): any text either is refused when the page is left or gives values
// inside the ranges the text records keep.

#include "designer/props/mixedtextpages.h"
#include "designer/props/strsenpage.h"
#include "designer/props/txtdecpage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    // An explicit abort, unlike assert, still works when NDEBUG is defined.
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList texts = QString::fromUtf8(bytes).split(u'\n');
    // Indexes 0 to 7 are read below, so short input is filled up with empty texts.
    while (texts.size() < 8)
        texts << QString();

    TxtDecPageLogic page;
    page.pageMode = 1;
    page.fontHeight = 35;
    page.ChooseConvert(1);
    page.ChooseRounding(2);
    page.SetRotationText(texts[0]);
    page.SetEvenOn(!texts[1].isEmpty());
    // The same text switches even spacing on, when not empty, and supplies its count.
    page.SetEvenCount(texts[1]);
    page.charSpaceText = texts[2];
    page.lineSpaceText = texts[3];
    page.decimalsText = texts[4];
    page.SetOffsetAuto(texts[5].isEmpty());
    page.offsetXText = texts[5];
    page.offsetYText = texts[6];
    page.SpinDecimals(1);
    QString prompt;
    // The ranges are promised only once Leave accepts the page; a refusal must come with a message
    // instead.
    if (page.Leave(&prompt) == PageFocus::None) {
        check(page.rotation >= -180 && page.rotation <= 180);
        check(page.charSpace >= -10 && page.charSpace <= 99);
        check(page.lineSpace >= -10 && page.lineSpace <= 99);
        const int code = page.RoundingCode();
        check(code >= 0 && code <= 99);
        const TextOffsetBlock offsets = page.Offsets();
        // The x range matters only when an offset is set.
        check(offsets.offsetSet == 0 || (offsets.x >= 0 && offsets.x <= 100));
        const QString even = page.EvenSpacingText();
        // toInt gives 0 for text that is no number, so "abc" would fail the range below while "12"
        // passes.
        const int count = even.toInt();
        check(even.isEmpty() || even == QStringLiteral("-1") || (count >= 1 && count <= 127));
    } else {
        check(!prompt.isEmpty());
    }

    StrSenPageLogic frame;
    frame.ChooseFrame(1);
    frame.widthText = texts[7];
    frame.Spin(1);
    // Set again so that Leave judges the input itself, whatever Spin made of the text.
    frame.widthText = texts[7];
    if (frame.Leave(&prompt) == PageFocus::None)
        check(frame.width >= 0 && frame.width <= StrSenPageLogic::kMaxWidth);

    MixedTextPageLogic mixed;
    mixed.fontHeight = 35;
    mixed.Activate();
    mixed.ChooseEvenSpacing(1);
    mixed.SetEvenCount(texts[1]);
    mixed.SetOffsetAuto(false);
    mixed.SetOffsetText(true, texts[5]);
    // Tested before Leave, so the offset has to be in range as soon as the text is set. Leave's
    // answer is not used for this page.
    check(mixed.offsets.x >= 0 && mixed.offsets.x <= 100);
    mixed.Leave(&prompt);
    return 0;
}
