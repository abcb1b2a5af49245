#include "engine/base/textfile.h"

#include "engine/base/packedform.h"
#include "engine/base/texthelpers.h"
#include "engine/base/sinks/atomicfilesink.h"
#include "platform/codepage.h"
#include "platform/http.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <unistd.h>

using platform::TextCode;

namespace {

// Messages name a URL without its user information and query.
QString shownPath(const QString &path)
{
    return platform::UrlForLog(path);
}

const QString kNoCodeMessage = QStringLiteral("コードタイプの設定がありません。");

bool toTextCode(int code, TextCode &out)
{
    switch (code) {
    case CTextFile::kCodeShiftJis: out = TextCode::ShiftJis; return true;
    case CTextFile::kCodeEucJp: out = TextCode::EucJp; return true;
    case CTextFile::kCodeUtf8: out = TextCode::Utf8; return true;
    default: return false;
    }
}

QString codeName(int code)
{
    switch (code) {
    case CTextFile::kCodeShiftJis: return QStringLiteral("Shift-JIS");
    case CTextFile::kCodeEucJp: return QStringLiteral("EUC-JP");
    case CTextFile::kCodeUtf8: return QStringLiteral("UTF-8");
    default: return QString::number(code);
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// What EUC-JP makes of some bytes, as far as the bytes alone tell:
// Invalid when a two-byte character's first byte (A1-FE) is not followed by
// a second (A1-FE), which the converter refuses; Controls when, short of
// that, a byte 80-8D or 90-9F stands alone, which EUC-JP reads as a C1
// control character; Unknown leaves the question to the converter (at 8E,
// 8F, A0 or FF it stops looking). Shift-JIS text nearly always shows one or
// the other (its kana's and most kanji's first bytes are such controls, and
// its second bytes are mostly below A1), and is then not decoded as EUC-JP,
// nor the converter loaded, only to find that out.
enum class EucJpShape { Unknown, Invalid, Controls };

EucJpShape eucJpShape(QByteArrayView bytes)
{
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    bool controls = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = at(i);
        if (b < 0x80)
            continue;
        if (b <= 0x9F && b != 0x8E && b != 0x8F) {
            controls = true;
            continue;
        }
        if (b < 0xA1 || b > 0xFE)
            break;
        if (i + 1 == bytes.size() || at(i + 1) < 0xA1 || at(i + 1) > 0xFE)
            return EucJpShape::Invalid;
        ++i;
    }
    return controls ? EucJpShape::Controls : EucJpShape::Unknown;
}

// How much a decoded text looks like ordinary Japanese. Used only when a
// block decodes strictly both as Shift-JIS and as EUC-JP: EUC-JP kana and
// kanji read as Shift-JIS turn into runs of half-width katakana.
int japaneseScore(const QString &text)
{
    int score = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            continue;
        if (u >= 0x3041 && u <= 0x3096)
            score += 4;  // hiragana, the commonest letters of Japanese text
        else if ((u >= 0x30A1 && u <= 0x30FA) || (u >= 0x4E00 && u <= 0x9FFF)
                 || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF01 && u <= 0xFF5E))
            score += 2;
        else if (u >= 0xFF66 && u <= 0xFF9F)
            score += 1;  // half-width katakana
        else if (u >= 0xFF61 && u <= 0xFF65)
            continue;    // half-width punctuation: EUC-JP kana read as Shift-JIS give these
        else
            score -= 1;  // private use, rare symbols: unlikely in real text
    }
    return score;
}

// Every "\n" not already preceded by "\r" becomes "\r\n".
QString withCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    QChar previous;
    for (QChar ch : text) {
        if (ch == QLatin1Char('\n') && previous != QLatin1Char('\r'))
            out += QLatin1Char('\r');
        out += ch;
        previous = ch;
    }
    return out;
}

} // namespace

CTextFile::CTextFile() = default;

CTextFile::~CTextFile()
{
    // A writer that was not closed leaves the old file as it was.
    // (the sink removes its temporary file when it is not finished)
}

bool CTextFile::isOpen() const
{
    return m_state != State::Closed;
}

bool CTextFile::Fail(const QString &text)
{
    m_bFailed = true;
    m_strError = text;
    return false;
}

bool CTextFile::Open(const QString &path, const char *mode, int option)
{
    if (m_state != State::Closed)
        Close();
    m_bFailed = false;
    m_strError.clear();
    m_bLostCharacters = false;
    m_warnings.clear();
    m_nWarningsLeftOut = 0;
    m_bDamagedUtf8 = false;
    m_damagedLines.clear();
    m_nDamagedLines = 0;
    m_nLineNumber = 0;
    m_bReadOnly = false;
    m_bWholeText = false;
    m_strPath = path;
    m_strFilePath.clear();
    m_strMode = QString::fromLatin1(mode ? mode : "r");
    m_nRequestedCode = option % 10;
    m_nCode = m_nRequestedCode;
    m_bPacked = (option / 100) % 10 != 0;
    m_bUrl = (option / 1000) % 10 != 0;
    // A packed file holds a form; forms are read whole or not at all.
    m_bStrict = m_bPacked || m_nRequestedCode == kCodeAutoForm;
    m_bPlainForm = false;

    const bool writing = m_strMode == QLatin1String("w") || m_strMode == QLatin1String("a");
    m_state = writing ? State::Writing : State::Reading;
    const bool ok = writing ? OpenForWriting() : OpenForReading();
    if (!ok) {
        const QString error = m_strError;
        Close();
        Fail(error);
    }
    return ok;
}

QString CTextFile::LocalPath(bool forReading)
{
    switch (platform::classifyPath(m_strPath)) {
    case platform::PathKind::Empty:
        Fail(QStringLiteral("No file name was given"));
        return QString();
    case platform::PathKind::WindowsOnly:
        Fail(QStringLiteral("%1 names a drive or network share that cannot be reached here")
                 .arg(shownPath(m_strPath)));
        return QString();
    default:
        break;
    }
    QString path = platform::toSlashes(m_strPath);
    if (forReading && !QFileInfo::exists(path)) {
        const QString found = platform::findFileCaseInsensitive(path);
        if (!found.isEmpty())
            path = found;
    }
    return path;
}

bool CTextFile::OpenForWriting()
{
    if (m_bUrl)
        return Fail(QStringLiteral("Text cannot be written to a URL: %1").arg(shownPath(m_strPath)));
    m_strFilePath = LocalPath(false);
    if (m_strFilePath.isEmpty())
        return false;
    const QFileInfo info(m_strFilePath);
    if (info.isDir())
        return Fail(QStringLiteral("%1 is a folder, not a file").arg(shownPath(m_strPath)));
    if (info.exists() && platform::isReadOnlyFile(info))
        return Fail(QStringLiteral("%1 is read-only").arg(shownPath(m_strPath)));
    if (m_bPacked) {
        // Nothing is created before Close(): the packed writer gathers the text.
        m_packedText.clear();
        return true;
    }
    m_saveFile = std::make_unique<output::AtomicFileSink>(m_strFilePath);
    if (m_saveFile->state() == output::ByteSink::State::Failed)
        return Fail(m_saveFile->errorText());
    if (m_strMode == QLatin1String("a") && info.exists()) {
        // Appending still replaces the file whole: old bytes first, then the new lines.
        QFile old(m_strFilePath);
        if (!old.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("Cannot read %1: %2").arg(shownPath(m_strPath), old.errorString()));
        QByteArray chunk;
        while (!(chunk = old.read(1 << 20)).isEmpty()) {
            if (!m_saveFile->write(chunk))
                return Fail(m_saveFile->errorText());
        }
        if (old.error() != QFileDevice::NoError)
            return Fail(QStringLiteral("Cannot read %1: %2").arg(shownPath(m_strPath), old.errorString()));
    }
    return true;
}

bool CTextFile::OpenForReading()
{
    m_nLineEnd = 0;
    m_block.clear();
    m_nPos = m_nEnd = 0;
    m_carry.clear();

    if (m_bUrl) {
        if (!platform::isHttpUrl(m_strPath))
            return Fail(QStringLiteral("Not an http or https URL: %1").arg(shownPath(m_strPath)));
        if (m_bPacked)
            return ReadPackedFile(m_strPath, true);
        if (!OpenUrl(m_strPath, kMaxUrlBytes))
            return false;
        if (m_nEnd == 0)
            return Fail(QStringLiteral("%1 sent no text").arg(shownPath(m_strPath)));
        return ApplyCodeStep();
    }

    m_strFilePath = LocalPath(true);
    if (m_strFilePath.isEmpty())
        return false;
    const QFileInfo info(m_strFilePath);
    if (!info.exists())
        return Fail(QStringLiteral("File not found: %1").arg(shownPath(m_strPath)));
    // Pipes and devices are no input files: /dev/zero would be read without end.
    if (const QString reason = platform::notRegularFileReason(m_strFilePath, m_strPath);
        !reason.isEmpty())
        return Fail(reason);
    m_bReadOnly = platform::isReadOnlyFile(info);
    if (m_bPacked)
        return ReadPackedFile(m_strFilePath, false);

    m_file = std::make_unique<QFile>(m_strFilePath);
    if (!m_file->open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("Cannot open %1: %2").arg(shownPath(m_strPath), m_file->errorString()));
    if (!ReadBlock())
        return false;
    if (m_nEnd == 0)
        return Fail(QStringLiteral("%1 is empty").arg(shownPath(m_strPath)));
    return ApplyCodeStep();
}

bool CTextFile::ReadBlock()
{
    m_block.resize(kBlockSize);
    qsizetype got = 0;
    while (got < kBlockSize) {
        const qint64 n = m_file->read(m_block.data() + got, kBlockSize - got);
        if (n < 0)
            return Fail(QStringLiteral("Cannot read %1: %2").arg(shownPath(m_strPath), m_file->errorString()));
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    m_nPos = 0;
    m_nEnd = got;
    return true;
}

bool CTextFile::RefillBlock()
{
    if (m_bWholeText || !m_file)
        return false;
    if (!ReadBlock())
        return false;
    return m_nEnd > 0;
}

void CTextFile::SkipUtf8Bom()
{
    if (m_nEnd - m_nPos >= 3 && std::memcmp(m_block.constData() + m_nPos, "\xEF\xBB\xBF", 3) == 0)
        m_nPos += 3;
}

bool CTextFile::ApplyCodeStep()
{
    const QByteArrayView block(m_block.constData() + m_nPos, m_nEnd - m_nPos);
    switch (m_nCode) {
    case kCodeAutoForm: {
        if (block.startsWith(QByteArrayView("\xEF\xBB\xBF@EditorVer"))) {
            return Fail(QStringLiteral("Line 1 of %1 is UTF-8 text (it starts with a byte "
                                       "order mark): plain form files are Shift-JIS text")
                            .arg(shownPath(m_strPath)));
        }
        if (block.startsWith(QByteArrayView("@EditorVer"))) {
            m_nCode = kCodeShiftJis;
            m_bPacked = false;
            m_bPlainForm = true;
            // Forms are written with CR LF, where a lone LF belongs to a text; a form
            // saved with LF only would otherwise read as one line and load empty.
            m_nLineEnd = HasCrLf(block) ? 1 : 0;
            return true;
        }
        // A packed form: the archive is unpacked whole, up to the limit of
        // a packed file.
        QByteArray archive;
        const qint64 rest = m_file ? std::max<qint64>(m_file->bytesAvailable(), 0) : 0;
        if (block.size() + rest > kMaxPackedFileBytes)
            return Fail(QString::fromUtf16(kDataTooLargeMessage));
        archive.reserve(block.size() + qsizetype(rest));
        archive.append(block);
        m_block.clear();
        m_nPos = m_nEnd = 0;
        if (m_file) {
            // The rest of the file is read straight into the room behind the
            // first block (more room only if the file grew meanwhile).
            for (;;) {
                if (archive.capacity() == archive.size())
                    archive.reserve(archive.size() + kBlockSize);
                const qsizetype at = archive.size();
                const qsizetype room = archive.capacity() - at;
                archive.resize(at + room);
                const qint64 got = m_file->read(archive.data() + at, room);
                archive.resize(at + qsizetype(std::max<qint64>(got, 0)));
                if (got < 0) {
                    return Fail(QStringLiteral("Cannot read %1: %2")
                                    .arg(shownPath(m_strPath), m_file->errorString()));
                }
                if (got == 0)
                    break;
                if (archive.size() > kMaxPackedFileBytes)
                    return Fail(QString::fromUtf16(kDataTooLargeMessage));
            }
            m_file.reset();
        }
        m_bPacked = true;
        if (!UnpackBuffer(std::move(archive)))
            return false;
        m_nCode = kCodeUtf8;
        m_nLineEnd = 1;
        return true;
    }
    case kCodeAutoData:
        return DetectDataCode();
    case kCodeShiftJis:
    case kCodeEucJp:
    case kCodeUtf8:
        m_nLineEnd = HasCrLf(block) ? 1 : 0;
        // A byte order mark is never part of the text.
        if (m_nCode == kCodeUtf8)
            SkipUtf8Bom();
        return true;
    default:
        // Opens, but every ReadLine will report the missing code.
        return true;
    }
}

bool CTextFile::DetectDataCode()
{
    const QByteArrayView block(m_block.constData() + m_nPos, m_nEnd - m_nPos);
    if (block.startsWith(QByteArrayView("\xEF\xBB\xBF"))) {
        m_nCode = kCodeUtf8;
        m_nPos += 3;
        return true;
    }
    // Only the first block decides, as for a file read block by block.
    const QByteArrayView first = block.first(std::min(block.size(), kBlockSize));
    const bool cut = first.size() < block.size() || (!m_bWholeText && m_file && !m_file->atEnd());
    // UTF-8 with a few damaged bytes is UTF-8 text, not another code that the
    // rest happens to decode in: its lines are read as UTF-8 and the damaged
    // ones named once, at the end.
    if (!IsUtf8Text(first, cut) && IsMostlyUtf8Text(first)) {
        m_nCode = kCodeUtf8;
        m_nLineEnd = HasCrLf(first) ? 1 : 0;
        m_bDamagedUtf8 = true;
        return true;
    }
    const int found = DetectWithMLang(first, cut);
    if (found != 0) {
        m_nCode = found;
        m_nLineEnd = HasCrLf(first) ? 1 : 0;
        return true;
    }
    if (isAscii(first)) {
        if (HasCrLf(first)) {
            m_nCode = kCodeShiftJis;
            m_nLineEnd = 1;
        } else {
            m_nCode = kCodeUtf8;
        }
        return true;
    }
    // No code reads the block whole: a CR LF file is taken as Shift-JIS, any
    // other as EUC-JP (it is not UTF-8), and what does not decode is replaced
    // line by line.
    if (HasCrLf(first)) {
        m_nCode = kCodeShiftJis;
        m_nLineEnd = 1;
    } else {
        m_nCode = kCodeEucJp;
        m_nLineEnd = 0;
    }
    Warn(QStringLiteral("%1 is not valid Shift-JIS, EUC-JP or UTF-8 text; it is read as %2")
             .arg(shownPath(m_strPath), codeName(m_nCode)));
    return true;
}

void CTextFile::Warn(const QString &text)
{
    if (m_warnings.size() < kMaxWarnings - 1) {
        m_warnings.append(text);
        return;
    }
    ++m_nWarningsLeftOut;
    const QString more = QStringLiteral("%1 more lines of %2 had characters replaced")
                             .arg(m_nWarningsLeftOut).arg(shownPath(m_strPath));
    if (m_warnings.size() < kMaxWarnings)
        m_warnings.append(more);
    else
        m_warnings.last() = more;
}

void CTextFile::WarnDamagedLines()
{
    if (m_nDamagedLines == 0)
        return;
    QStringList numbers;
    for (qint64 line : m_damagedLines)
        numbers << QString::number(line);
    QString lines = numbers.join(QStringLiteral(", "));
    if (m_nDamagedLines > m_damagedLines.size())
        lines += QStringLiteral(", ... (%1 lines)").arg(m_nDamagedLines);
    Warn(QStringLiteral("%1 is read as UTF-8; bytes that are not UTF-8 were replaced on line%2 %3")
             .arg(shownPath(m_strPath), m_nDamagedLines > 1 ? QStringLiteral("s") : QString(),
                  lines));
    m_damagedLines.clear();
    m_nDamagedLines = 0;
}

QString CTextFile::PlainFormLineProblem(QByteArrayView bytes) const
{
    if (isAscii(bytes))
        return QString();
    const QString expected = QStringLiteral(": plain form files are Shift-JIS text");
    // Text in another code often decodes as Shift-JIS too, as nonsense that a
    // save would keep. Japanese UTF-8 has three-byte characters, which
    // Shift-JIS text almost never forms; EUC-JP read as Shift-JIS is mostly
    // half-width katakana, which scores below the same bytes read as EUC-JP.
    if (IsUtf8Text(bytes)) {
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0xE0)
                return QStringLiteral("is UTF-8 text") + expected;
        }
    }
    bool sjisOk = false;
    const QString sjis =
        platform::decodeText(bytes.data(), bytes.size(), TextCode::ShiftJis, true, &sjisOk);
    // EUC-JP as iconv reads it takes stray bytes 80-A0 for control characters;
    // text with those is no EUC-JP either (eucJpShape tells most lines
    // without the converter).
    bool eucText = false;
    QString euc;
    if (eucJpShape(bytes) == EucJpShape::Unknown) {
        bool eucOk = false;
        euc = platform::decodeText(bytes.data(), bytes.size(), TextCode::EucJp, true, &eucOk);
        eucText = eucOk && std::none_of(euc.begin(), euc.end(), [](QChar c) {
            return c.unicode() >= 0x80 && c.unicode() <= 0x9F;
        });
    }
    if (eucText && (!sjisOk || japaneseScore(euc) > japaneseScore(sjis)))
        return QStringLiteral("is EUC-JP text") + expected;
    if (!sjisOk)
        return QStringLiteral("is not Shift-JIS text") + expected;
    return QString();
}

int CTextFile::DetectWithMLang(QByteArrayView block, bool cut) const
{
    // Each candidate code is accepted only when the block decodes in it
    // strictly; a character cut by the end of the block does not count.
    if (isAscii(block))
        return 0;
    if (IsUtf8Text(block, cut))
        return kCodeUtf8;
    // The whole characters of the block in the code; `text` made only when
    // asked for (the scores need it).
    auto decodeWhole = [&](TextCode code, QString *text) {
        qsizetype size = block.size();
        if (cut)
            size = platform::completeCharPrefix(block.data(), size, code);
        if (code == TextCode::EucJp && eucJpShape(block.first(size)) == EucJpShape::Invalid)
            return false;
        if (!text)
            return platform::isValidIn(block.data(), size, code);
        bool ok = false;
        *text = platform::decodeText(block.data(), size, code, true, &ok);
        return ok;
    };
    QString sjis;
    QString euc;
    const bool eucOk = decodeWhole(TextCode::EucJp, &euc);
    // Shift-JIS text is only scored against EUC-JP text.
    const bool sjisOk = decodeWhole(TextCode::ShiftJis, eucOk ? &sjis : nullptr);
    if (sjisOk && eucOk)
        return japaneseScore(euc) > japaneseScore(sjis) ? kCodeEucJp : kCodeShiftJis;
    if (sjisOk)
        return kCodeShiftJis;
    if (eucOk)
        return kCodeEucJp;
    return 0;
}

bool CTextFile::HasCrLf(QByteArrayView block)
{
    const char *p = block.data();
    const char *end = p + block.size();
    while (p < end) {
        const void *cr = std::memchr(p, '\r', size_t(end - p));
        if (!cr)
            return false;
        p = static_cast<const char *>(cr) + 1;
        if (p < end && *p == '\n')
            return true;
    }
    return false;
}

namespace {

// The length of the well-formed UTF-8 sequence at p[i] (by the Unicode
// table of well-formed byte sequences); 0 when it is not one, -1 when the end
// of the bytes cuts it.
int utf8SequenceAt(const unsigned char *p, qsizetype n, qsizetype i)
{
    auto in = [](unsigned char c, unsigned char lo, unsigned char hi) {
        return c >= lo && c <= hi;
    };
    const unsigned char c = p[i];
    if (c < 0x80)
        return 1;
    int length;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (in(c, 0xC2, 0xDF)) {
        length = 2;
    } else if (c == 0xE0) {
        length = 3;
        lo = 0xA0;
    } else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) {
        length = 3;
    } else if (c == 0xED) {
        length = 3;
        hi = 0x9F;
    } else if (c == 0xF0) {
        length = 4;
        lo = 0x90;
    } else if (in(c, 0xF1, 0xF3)) {
        length = 4;
    } else if (c == 0xF4) {
        length = 4;
        hi = 0x8F;
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (i + k >= n)
            return -1;
        const unsigned char t = p[i + k];
        if (k == 1 ? !in(t, lo, hi) : !in(t, 0x80, 0xBF))
            return 0;
    }
    return length;
}

// How many of the bytes are above 0x7F, eight bytes at a time: each byte's
// high bit moved to the bottom of its byte and the bytes summed lane by lane
// (a lane holds at most 255, so the lanes are added up every 255 words).
qsizetype highBytes(const unsigned char *p, qsizetype n)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    qsizetype count = 0;
    qsizetype i = 0;
    while (i + 8 <= n) {
        std::uint64_t lanes = 0;
        for (int words = 0; words < 255 && i + 8 <= n; ++words, i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p + i, sizeof eight);
            lanes += (eight & kHigh) >> 7;
        }
        // The lanes added in pairs into four sixteen-bit lanes, which one
        // multiplication sums into its top sixteen bits (at most 8 * 255).
        const std::uint64_t pairs =
            (lanes & 0x00FF00FF00FF00FFull) + ((lanes >> 8) & 0x00FF00FF00FF00FFull);
        count += qsizetype((pairs * 0x0001000100010001ull) >> 48);
    }
    for (; i < n; ++i)
        count += p[i] >> 7;
    return count;
}

} // namespace

bool CTextFile::IsUtf8Text(QByteArrayView block, bool cut)
{
    const auto *p = reinterpret_cast<const unsigned char *>(block.data());
    const qsizetype n = block.size();
    for (qsizetype i = 0; i < n;) {
        const int length = utf8SequenceAt(p, n, i);
        if (length < 0)
            return cut;  // the rest of the character is in the next block
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool CTextFile::IsMostlyUtf8Text(QByteArrayView block)
{
    const auto *p = reinterpret_cast<const unsigned char *>(block.data());
    const qsizetype n = block.size();
    qsizetype characters = 0;  // well-formed characters of more than one byte
    qsizetype wide = 0;        // of them, those of three bytes or more (kana, kanji)
    qsizetype covered = 0;     // bytes of those characters
    qsizetype strays = 0;      // bytes of no well-formed character
    // Bytes above 0x7F not read yet: every character of more than one byte,
    // and every stray byte, is made of them.
    qsizetype restHigh = highBytes(p, n);
    for (qsizetype i = 0; i < n;) {
        // ASCII bytes count for nothing here: eight at a time where eight are.
        i = platform::SkipAsciiBlocks(p, i, n);
        if (i >= n)
            break;
        const int length = utf8SequenceAt(p, n, i);
        if (length < 0)
            break;  // cut by the end of the block
        if (length == 0) {
            ++strays;
            ++i;
            --restHigh;
            // Stop once neither test below can pass, whatever the rest holds
            // (Shift-JIS or EUC-JP text gets here within its first lines):
            // the rest adds at most one character per two of its bytes above
            // 0x7F, and no more covered bytes than it has of those.
            if (strays * kMostlyUtf8Ratio > characters + restHigh / 2
                && covered + restHigh < 9 * strays)
                return false;
            continue;
        }
        if (length > 1) {
            ++characters;
            wide += length > 2;
            covered += length;
            restHigh -= length;
        }
        i += length;
    }
    if (strays == 0)
        return false;
    // Text in another Japanese code forms a well-formed UTF-8 character only
    // here and there, among many stray bytes: a few strays among many
    // characters is UTF-8 text with damage.
    if (characters >= kMostlyUtf8Characters && strays * kMostlyUtf8Ratio <= characters)
        return true;
    // A short file has too few characters for that ratio, yet its kana and
    // kanji still stand out: nine in ten of its bytes above 0x7F belong to
    // well-formed characters, which Shift-JIS or EUC-JP text hardly ever
    // gives (their kana lead bytes are UTF-8 continuation bytes).
    return wide >= kMostlyUtf8ShortCharacters && covered * 10 >= (covered + strays) * 9;
}

bool CTextFile::SplitLine(QByteArrayView &bytes, bool &appendLf)
{
    appendLf = false;
    m_carry.truncate(0);
    bool carrying = false;
    for (;;) {
        if (m_nPos >= m_nEnd) {
            if (!RefillBlock()) {
                if (m_bFailed || !carrying)
                    return false;
                bytes = m_carry;  // the last line, without line end
                return true;
            }
        }
        const char *base = m_block.constData();
        qsizetype from = m_nPos;
        for (;;) {
            const void *hit = std::memchr(base + from, '\n', size_t(m_nEnd - from));
            if (!hit)
                break;
            const qsizetype lf = static_cast<const char *>(hit) - base;
            const bool afterCr = lf > m_nPos ? base[lf - 1] == '\r'
                                             : (carrying && m_carry.endsWith('\r'));
            if (m_nCode == kCodeShiftJis) {
                // In a CR LF file a lone LF is a line break inside a quoted field.
                if (!afterCr && m_nLineEnd == 1) {
                    from = lf + 1;
                    continue;
                }
                // A Shift-JIS line hands out CR LF as one "\n".
                appendLf = afterCr;
            }
            const qsizetype cut = appendLf ? 2 : 0;
            if (carrying) {
                m_carry.append(base + m_nPos, lf + 1 - m_nPos);
                m_carry.chop(cut);
                bytes = m_carry;
            } else {
                bytes = QByteArrayView(base + m_nPos, lf + 1 - m_nPos - cut);
            }
            m_nPos = lf + 1;
            return true;
        }
        // No line end in memory.
        if (m_bWholeText && !carrying) {
            bytes = QByteArrayView(base + m_nPos, m_nEnd - m_nPos);
            m_nPos = m_nEnd;
            return true;
        }
        m_carry.append(base + m_nPos, m_nEnd - m_nPos);
        carrying = true;
        m_nPos = m_nEnd;
    }
}

bool CTextFile::ReadLine(QString &line)
{
    // A line no one else holds keeps its block for the next one.
    if (line.isDetached())
        line.truncate(0);
    else
        line.clear();
    if (m_state != State::Reading)
        return Fail(QStringLiteral("The file is not open for reading"));
    if (m_bFailed)
        return false;
    TextCode code;
    if (!toTextCode(m_nCode, code))
        return Fail(kNoCodeMessage);
    QByteArrayView bytes;
    bool appendLf = false;
    if (!SplitLine(bytes, appendLf)) {
        if (!m_bFailed)
            WarnDamagedLines();
        return false;
    }
    if (m_bPlainForm) {
        const QString problem = PlainFormLineProblem(bytes);
        if (!problem.isEmpty()) {
            return Fail(QStringLiteral("Line %1 of %2 ").arg(m_nLineNumber + 1).arg(shownPath(m_strPath))
                        + problem);
        }
    }
    if (m_bStrict) {
        bool ok = true;
        line = platform::decodeText(bytes.data(), bytes.size(), code, true, &ok);
        if (!ok) {
            line.clear();
            return Fail(QStringLiteral("Line %1 of %2 is not valid %3 text")
                            .arg(m_nLineNumber + 1)
                            .arg(shownPath(m_strPath), codeName(m_nCode)));
        }
    } else {
        const int replaced =
            platform::decodeTextReplacingInto(line, bytes.data(), bytes.size(), code);
        if (replaced > 0 && m_bDamagedUtf8) {
            if (m_damagedLines.size() < kMaxNamedLines)
                m_damagedLines.append(m_nLineNumber + 1);
            ++m_nDamagedLines;
        } else if (replaced > 0) {
            Warn(QStringLiteral("Line %1 of %2: %3 characters are not %4 text and were replaced")
                     .arg(m_nLineNumber + 1)
                     .arg(shownPath(m_strPath))
                     .arg(replaced)
                     .arg(codeName(m_nCode)));
        }
    }
    if (appendLf)
        line += QLatin1Char('\n');
    ++m_nLineNumber;
    return true;
}

QByteArray CTextFile::EncodeLine(const QString &text)
{
    TextCode code;
    if (!toTextCode(m_nCode, code))
        return QByteArray();
    bool ok = true;
    QByteArray bytes = platform::encodeText(text, code, &ok);
    if (!ok)
        m_bLostCharacters = true;
    return bytes;
}

bool CTextFile::WriteLine(const QString &text)
{
    if (m_state != State::Writing)
        return Fail(QStringLiteral("The file is not open for writing"));
    if (m_bFailed)
        return false;
    TextCode code;
    if (!toTextCode(m_nCode, code))
        return Fail(kNoCodeMessage);
    if (text.isEmpty())
        return true;
    const bool crLf = m_nLineEnd == 1 || (m_nCode == kCodeShiftJis && m_nLineEnd == -1);
    const QByteArray bytes = EncodeLine(crLf ? withCrLf(text) : text);
    if (m_bPacked) {
        m_packedText += bytes;
        return true;
    }
    if (!m_saveFile->write(bytes))
        return Fail(m_saveFile->errorText());
    return true;
}

bool CTextFile::Close()
{
    bool ok = true;
    if (m_state == State::Reading) {
        if (m_bUrl)
            CloseUrl();
        if (m_bPacked)
            FreeUnpacked();
        m_file.reset();
    } else if (m_state == State::Writing) {
        if (m_bPacked) {
            ok = !m_bFailed && WritePackedFile();
            m_packedText.clear();
        } else if (m_saveFile) {
            // A failed writer is dropped unfinished: the old file stays.
            if (m_bFailed)
                ok = false;
            else if (!m_saveFile->finish())
                ok = Fail(m_saveFile->errorText());
            m_saveFile.reset();
        }
    }
    m_block.clear();
    m_carry.clear();
    m_nPos = m_nEnd = 0;
    m_bWholeText = false;
    m_state = State::Closed;
    return ok;
}

bool CTextFile::OpenUrl(const QString &url, qint64 maxBytes)
{
    const QString target = m_bEncodeQuery ? EncodeUrlQueryValue(url) : url;
    QString error;
    if (!CheckUrlAccess(target, m_strUser, m_strPassword, &error))
        return Fail(error);
    platform::HttpRequest request;
    request.url = target;
    request.user = m_strUser;
    request.password = m_strPassword;
    request.maxBytes = maxBytes;
    // A text is read as a local file is, block by block, from a private
    // temporary file that has no name on disk once made: memory stays at a
    // block however large the download, and nothing is left behind.
    std::unique_ptr<QTemporaryFile> download;
    if (!m_bPacked) {
        download = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("download-XXXXXX")));
        if (!download->open())
            return Fail(QStringLiteral("Cannot make a temporary file for %1: %2")
                            .arg(shownPath(m_strPath), download->errorString()));
        ::unlink(QFile::encodeName(download->fileName()).constData());
        download->setAutoRemove(false);
        request.bodyFile = download.get();
    }
    platform::HttpResponse response = platform::httpGet(request);
    if (!response.ok) {
        if (response.tooLarge && m_bPacked)
            return Fail(QStringLiteral("データサイズが大き過ぎます。！"));
        return Fail(response.error);
    }
    if (download) {
        if (!download->seek(0))
            return Fail(QStringLiteral("Cannot read the download of %1: %2")
                            .arg(shownPath(m_strPath), download->errorString()));
        m_file = std::move(download);
        return ReadBlock();
    }
    m_block = std::move(response.body);
    m_nPos = 0;
    m_nEnd = m_block.size();
    m_bWholeText = true;
    return true;
}

void CTextFile::CloseUrl()
{
    // The body was read at Open (into memory or a temporary file closed
    // with the reader); nothing stays connected.
    m_block.clear();
    m_nPos = m_nEnd = 0;
}

int CheckUrlAccess(const QString &url, const QString &user, const QString &password,
                   QString *error)
{
    if (user.isEmpty() || password.isEmpty())
        return 1;
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        if (error)
            *error = QStringLiteral("Credentials are not sent over plain http: %1")
                         .arg(platform::UrlForLog(url));
        return 0;
    }
    platform::HttpRequest request;
    request.url = url;
    request.user = user;
    request.password = password;
    request.headOnly = true;
    const platform::HttpResponse response = platform::httpGet(request);
    if (!response.ok) {
        if (error)
            *error = response.error;
        return 0;
    }
    return 1;
}

int ResolveFormPath(QString &folder, QString &name, const QString &path,
                    const std::optional<QString> &home, QString *warning)
{
    folder.clear();
    name.clear();
    if (path.isEmpty())
        return -1;
    if (home && home->size() + path.size() > 2045)
        return -1;
    auto warn = [warning](const QString &text) {
        if (warning)
            *warning = text;
    };
    const QString mismatch = QStringLiteral("ホームパスと相対パスの設定が正しく有りません");
    QString joined = path;
    if (home) {
        const QString &h = *home;
        const bool webHome = platform::isHttpUrl(h);
        // Names are told apart as the platform tells paths: an http(s)
        // address, a drive letter or a network name (unreachable here, but
        // never joined to a home) and a path from "/" stand alone, except
        // that under a web home "/" starts from the home. Any other name is
        // relative, a colon in it or not ("a:b.qvf", "http:/x", "qq:/x").
        const platform::PathKind kind = platform::classifyPath(path);
        const bool absolute = kind == platform::PathKind::HttpUrl
            || kind == platform::PathKind::WindowsOnly
            || (!webHome && kind == platform::PathKind::Absolute);
        if (!absolute) {
            const bool slashForm = path.contains(QLatin1Char('/'));
            const bool backslashForm = !slashForm && path.contains(QLatin1Char('\\'));
            if (h.isEmpty()) {
                joined = QLatin1Char('\\') + path;
                if (slashForm)
                    warn(QStringLiteral("Webでは相対パスは読めません"));
            } else if (webHome) {
                QString rest = path;
                if (rest.startsWith(QLatin1Char('/')))
                    rest.remove(0, 1);
                joined = h.endsWith(QLatin1Char('/')) ? h + rest : h + QLatin1Char('/') + rest;
                if (backslashForm)
                    warn(mismatch);
            } else if (h.contains(QLatin1Char('/'))) {
                // A home of this system: "/" is its separator, "\" is read as one too.
                joined = h.endsWith(QLatin1Char('/')) ? h + path : h + QLatin1Char('/') + path;
            } else {
                // A Windows home (drive or share): backslashes as old forms write them.
                joined = h + QLatin1Char('\\') + path;
                if (slashForm)
                    warn(mismatch);
            }
        }
    }
    if (platform::isHttpUrl(joined)) {
        const qsizetype slash = joined.lastIndexOf(QLatin1Char('/'));
        folder = joined.left(slash);
        name = joined.mid(slash + 1);
        return 1;
    }
    const qsizetype sep = std::max(joined.lastIndexOf(QLatin1Char('/')),
                                   joined.lastIndexOf(QLatin1Char('\\')));
    if (sep < 0) {
        // "C:a.qvf": the drive alone is the folder.
        const bool drive = joined.size() >= 2 && joined[1] == QLatin1Char(':');
        folder = drive ? joined.left(2) : QString();
        name = drive ? joined.mid(2) : joined;
        return 0;
    }
    folder = joined.left(sep);
    name = joined.mid(sep + 1);
    return 0;
}
