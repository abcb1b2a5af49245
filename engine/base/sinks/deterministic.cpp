#include "engine/base/sinks/deterministic.h"

#include <QFile>
#include <QHashSeed>

#include <atomic>

namespace output {

namespace {

// -1: follow the environment; 0 or 1: set by setDeterministicOutput.
std::atomic<int> g_override{-1};

} // namespace

bool deterministicOutput()
{
    const int set = g_override.load(std::memory_order_relaxed);
    if (set >= 0)
        return set == 1;
    // Read on every call so that a test can change it with qputenv.
    return qEnvironmentVariableIntValue("NORVALE_DETERMINISTIC") == 1;
}

void setDeterministicOutput(std::optional<bool> on)
{
    g_override.store(on ? int(*on) : -1, std::memory_order_relaxed);
}

namespace {

// The creation time of every file of a deterministic run.
QDateTime fixedMoment()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace

QDateTime outputTimestamp()
{
    if (deterministicOutput())
        return fixedMoment();
    return QDateTime::currentDateTime();
}

QRandomGenerator outputRandom()
{
    if (deterministicOutput())
        return QRandomGenerator(kDeterministicSeed);
    return QRandomGenerator::securelySeeded();
}

void fixHashSeedForDeterministicRuns(bool asked)
{
    if (asked || deterministicOutput())
        QHashSeed::setDeterministicGlobalSeed();
}

bool fixQtPdfCreationDate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The information dictionary comes first, in the file's first kilobytes:
    // "/CreationDate (D:YYYYMMDDhhmmss" and "Z" or "+hh'mm'" / "-hh'mm'".
    const QByteArray head = file.read(16 * 1024);
    static constexpr char kKey[] = "/CreationDate (D:";
    const qsizetype at = head.indexOf(kKey);
    constexpr qsizetype kDigits = 14;
    const qsizetype digits = at + qsizetype(sizeof kKey) - 1;
    if (at < 0 || digits + kDigits + 1 > head.size())
        return false;
    int offsetSeconds = 0;
    const char sign = head[digits + kDigits];
    if (sign == '+' || sign == '-') {
        const QByteArray zone = head.mid(digits + kDigits + 1, 6);  // hh'mm'
        bool hoursOk = false, minutesOk = false;
        const int hours = zone.left(2).toInt(&hoursOk);
        const int minutes = zone.mid(3, 2).toInt(&minutesOk);
        if (!hoursOk || !minutesOk || zone.size() != 6 || hours > 23 || minutes > 59)
            return false;
        offsetSeconds = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    } else if (sign != 'Z') {
        return false;
    }
    // The same length: the file's cross-reference offsets stay right.
    const QByteArray fixed = fixedMoment()
                                 .toOffsetFromUtc(offsetSeconds)
                                 .toString(QStringLiteral("yyyyMMddhhmmss"))
                                 .toLatin1();
    if (fixed.size() != kDigits || !file.seek(digits) || file.write(fixed) != kDigits)
        return false;
    return file.flush();
}

} // namespace output
