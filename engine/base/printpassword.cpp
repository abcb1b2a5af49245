/*
 * Turns passwords into salted PBKDF2 verifier texts and checks typed passwords against them.
 * StoredPasswordText derives a new verifier only for text that does not already have that shape.
 * CheckFormPassword takes the salt and the iteration count from the stored text and repeats the
 * derivation, so verifiers written with another count still match. Stored text of any other shape
 * is compared directly.
 */
#include "engine/base/printpassword.h"

#include "engine/base/sinks/deterministic.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr char kPrefix[] = "#pbkdf2-sha256:";
constexpr int kIterations = 20000;
constexpr int kSaltBytes = 16;

// PBKDF2 with HMAC-SHA256, one 32-byte block.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block number 1, big-endian, as PBKDF2 appends it to the salt. The length is given
    // because the bytes begin with a zero, which would end a C string.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    // Starts at 1 because the first round is already in t; reset() keeps the key for the next
    // round.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

// Constant-time comparison of two equally long digests.
bool sameDigest(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString MakePasswordVerifier(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    auto *words = reinterpret_cast<quint32 *>(salt.data());
    if (output::deterministicOutput()) {
        // Reproducible files for tests; the verifier still holds no password.
        QRandomGenerator fixed = output::outputRandom();
        fixed.fillRange(words, kSaltBytes / 4);
    } else {
        QRandomGenerator::system()->fillRange(words, kSaltBytes / 4);
    }
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, kIterations);
    return QString::fromLatin1(kPrefix) + QString::number(kIterations) + u':'
           + QString::fromLatin1(salt.toBase64()) + u':' + QString::fromLatin1(hash.toBase64());
}

bool IsPasswordVerifier(const QString &text)
{
    // One colon ends the prefix and two separate the fields; base64 text holds none.
    return text.startsWith(QLatin1String(kPrefix)) && text.count(u':') == 3;
}

QString StoredPasswordText(const QString &password)
{
    if (password.isEmpty() || IsPasswordVerifier(password))
        return password;
    return MakePasswordVerifier(password);
}

QString ReadStoredPassword(const QString &line)
{
    return line;
}

bool CheckFormPassword(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return false;
    if (!IsPasswordVerifier(stored))
        return stored == typed;
    // sizeof counts the terminating zero, hence the - 1. Two colons remain after the prefix, so
    // the split gives three parts.
    const QStringList parts = stored.mid(int(sizeof(kPrefix)) - 1).split(u':');
    bool ok = false;
    const int iterations = parts.value(0).toInt(&ok);
    // A file could name any count: keep the work bounded.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.value(1).toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts.value(2).toLatin1());
    // A SHA-256 digest has 32 bytes; a hash of another length is refused before the costly
    // derivation runs.
    if (hash.size() != 32)
        return false;
    return sameDigest(pbkdf2(typed.toUtf8(), salt, iterations), hash);
}
