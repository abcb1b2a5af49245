#pragma once
// A form's database rows read apart from the engine: the designer reads its
// test data's rows on a thread of its own, where the user can stop the
// reading, and hands them to the engine once they are there. A canvas paint
// then draws what was read instead of waiting for a server.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RdsStopSwitch;

// What a form reads: its connection, the host's password, its statement and
// its database fields (the names the rows' texts are taken by, in order).
struct DatabaseQuery {
    QString connection;
    QString password;
    QString sql;
    QStringList fields;

    bool operator==(const DatabaseQuery &) const = default;
};

struct DatabaseRows {
    // 0 read; CRds::Open's result (1, 2) when there was no connection; -1
    // when the statement failed; kStopped when the user stopped the reading.
    int result = 0;
    static constexpr int kStopped = -9;
    QString error;  // the reader's one line, never the connection text
    // Per row, the text of each database field (a missing column: empty).
    std::vector<QStringList> rows;
};

// Reads at most `limit` rows of `query`. Touches no engine: safe on any
// thread. `stop`, when given, stops the reading from another thread.
DatabaseRows FetchDatabaseRows(const DatabaseQuery &query, int limit,
                               const std::shared_ptr<RdsStopSwitch> &stop = nullptr);
