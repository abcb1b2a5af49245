#pragma once
// formtool spec IN OUTDIR [--report basic|csv|ado] [--mode full|normal|special] [--bindings]
// formtool source IN [--language vc|vb|java|cs|php|asp] [--method tag|taglist|distributor|ado] [--out FILE]

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

// The commands' own options, for formtool --help.
const QList<QCommandLineOption> &SpecOptions();
const QList<QCommandLineOption> &SourceOptions();

// Runs the command on the tool's whole argument list (program name first);
// returns the exit code: 0 written, 1 form or file failure, 2 usage or refused.
int runSpecCommand(const QStringList &arguments);

// The sample source of the form; the same exit codes.
int runSourceCommand(const QStringList &arguments);
