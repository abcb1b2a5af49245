#pragma once
// The private cupsd CTest starts for the print tests
// (scripts/cups-test-server.sh): its folder, and the jobs its queues' backend
// finished. The backend keeps each job's document as out/job-ID.pdf and what
// the scheduler handed it as out/job-ID.txt ("title=", "copies=",
// "options=" lines), that file renamed into place last.

#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <map>

namespace testsupport {

// The server's folder; empty when it is not running.
inline QString CupsFolder()
{
    QFile state(CupsStatePath());
    if (!state.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(state.readAll()).trimmed();
}

// The jobs finished so far, by job number: each job's text file.
inline std::map<int, QString> FinishedJobs(const QString &cups)
{
    std::map<int, QString> jobs;
    const QDir out(cups + QStringLiteral("/out"));
    for (const QString &name : out.entryList({QStringLiteral("job-*.txt")}, QDir::Files)) {
        QFile f(out.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            jobs[name.mid(4).chopped(4).toInt()] = QString::fromUtf8(f.readAll());
    }
    return jobs;
}

// The finished jobs once `count` more than `before` have finished, or those
// there are after `timeoutMs`: the caller checks how many.
inline std::map<int, QString> WaitForJobs(const QString &cups, size_t before, size_t count,
                                          int timeoutMs = 30000)
{
    std::map<int, QString> jobs;
    (void)QTest::qWaitFor(
        [&] {
            jobs = FinishedJobs(cups);
            return jobs.size() >= before + count;
        },
        timeoutMs);
    return jobs;
}

} // namespace testsupport
