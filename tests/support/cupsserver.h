#pragma once
// libcups pointed at the private cupsd CTest starts for the print tests
// (scripts/cups-test-server.sh) while this lives; for test programs that
// link libcups. `folder` is empty when the server is not running.

#include "tests/support/cupsqueue.h"

#include <cups/cups.h>

namespace testsupport {

struct PrivateCupsServer {
    PrivateCupsServer()
    {
        if (folder.isEmpty())
            return;
        const QByteArray socket = (folder + QStringLiteral("/cups.sock")).toUtf8();
        cupsSetServer(socket.constData());
    }
    ~PrivateCupsServer() { cupsSetServer(nullptr); }
    PrivateCupsServer(const PrivateCupsServer &) = delete;
    PrivateCupsServer &operator=(const PrivateCupsServer &) = delete;

    const QString folder = CupsFolder();
};

} // namespace testsupport
