// Strict Base64 and the refusing CP932 conversion.

#include "engine/barcode/textbytes.h"

#include <gtest/gtest.h>

namespace {

// Feeds the text-to-bytes conversions with input they must convert exactly and input they must
// refuse as a whole. Refused Base64 gives empty bytes, the same result as empty text, while the
// other conversions report refusal through their return value.
struct Base64Case {
    const char *name;
    QByteArray text;
    QByteArray bytes; // empty: refused
};

TEST(Base64, DecodesStandardTextOnly)
{
    // In "aGk=" the last two bits of k (36, 100100) are unused and zero; l (37, 100101) leaves a
    // one there, so "aGl=" is refused.
    const Base64Case cases[] = {
        {"plain", "aGVsbG8=", "hello"},
        {"two pads", "aGk=", "hi"},
        {"no pad", "aGV5", "hey"},
        {"line breaks between groups", "aGVs\r\nbG8=", "hello"},
        {"zeros kept", "AAEA", QByteArray("\x00\x01\x00", 3)},
        {"missing pad", "aGVsbG8", ""},
        {"character outside the alphabet", "aGV*bG8=", ""},
        {"url alphabet", "aGV-bG8_", ""},
        {"pad in the middle", "aG==bG8=", ""},
        {"blank", "aGVs bG8=", ""},
        {"unused bits set", "aGk=", "hi"},
        {"unused bits not zero", "aGl=", ""},
        {"empty", "", ""},
        {"only padding", "====", ""},
    };
    for (const Base64Case &c : cases)
        EXPECT_EQ(DecodeBase64Strict(c.text), c.bytes) << c.name;
}

TEST(Cp932, RefusesRatherThanSubstitutes)
{
    QByteArray out;
    EXPECT_TRUE(Cp932Bytes(QString::fromUtf16(u"漢字ｶﾅ"), out));
    EXPECT_EQ(out, QByteArray("\x8a\xbf\x8e\x9a\xb6\xc5"));
    EXPECT_FALSE(Cp932Bytes(QString::fromUtf16(u"A\U0001F600"), out));
    // The six bytes of the earlier call are gone, and the convertible "A" is not left behind
    // either.
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(AsciiBytes(QString::fromUtf16(u"é"), out));
}

} // namespace
