#pragma once
// Helpers shared by the byte sink tests.

#include "engine/base/sinks/bytesink.h"
#include "engine/base/sinks/deterministic.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

namespace sinktest {

// The end of a chain that accepts `limit` bytes and then fails, as a full
// disk or a broken pipe would.
class FailingSink : public output::ByteSink
{
public:
    FailingSink(qint64 limit, QString why) : m_limit(limit), m_why(std::move(why)) {}

    qint64 received() const { return m_received; }
    bool finishCalled() const { return m_finishCalled; }

protected:
    bool writeBytes(const char *, qsizetype size) override
    {
        if (m_received + size > m_limit)
            return fail(m_why);
        m_received += size;
        return true;
    }
    bool finishBytes() override
    {
        m_finishCalled = true;
        return true;
    }

private:
    qint64 m_limit;
    QString m_why;
    qint64 m_received = 0;
    bool m_finishCalled = false;
};

// Sets the deterministic switch for one test and returns it to the
// environment's choice afterwards.
class DeterministicScope
{
public:
    explicit DeterministicScope(bool on) { output::setDeterministicOutput(on); }
    ~DeterministicScope() { output::setDeterministicOutput(std::nullopt); }
    DeterministicScope(const DeterministicScope &) = delete;
    DeterministicScope &operator=(const DeterministicScope &) = delete;
};

// Sets or removes an environment variable for one scope.
class EnvironmentScope
{
public:
    EnvironmentScope(const char *name, std::optional<QByteArray> value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        set(value);
    }
    ~EnvironmentScope() { set(m_old); }
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// Bytes that deflate cannot shrink, the same on every run.
inline QByteArray noiseBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

// Alternating blocks of noise and of repeated text, so that a stream has
// both stored-like and well-compressed stretches.
inline QByteArray mixedBytes(qsizetype size)
{
    const QByteArray phrase = "<row r=\"1\"><c t=\"s\"><v>42</v></c></row>\n";
    QByteArray bytes;
    bytes.reserve(size);
    for (quint32 block = 0; bytes.size() < size; ++block) {
        // Uneven block lengths, so that no block lines up with a buffer.
        const qsizetype n = std::min<qsizetype>(64 * 1024 + block * 17, size - bytes.size());
        if (block % 2 == 0)
            bytes += noiseBytes(n, block + 1);
        else
            bytes += phrase.repeated(n / phrase.size() + 1).left(n);
    }
    return bytes;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of a folder, hidden ones too: a left-over temporary file shows.
inline QStringList folderEntries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace sinktest
