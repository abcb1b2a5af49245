#pragma once
// formtool spec IN OUTDIR [--report basic|csv|ado] [--mode full|normal|special] [--bindings]

#include <QStringList>

// Runs the command on the tool's whole argument list (program name first);
// returns the exit code: 0 written, 1 form or file failure, 2 usage or refused.
int runSpecCommand(const QStringList &arguments);
