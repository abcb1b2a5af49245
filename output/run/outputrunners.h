#pragma once
// The runs a host registers as the output dispatcher's runners: the Excel
// workbook (2), the Excel template (3) and the HTML page (4). A host calls
// RegisterOutputRunners once at program start; each run asks the host's
// functions for its save dialog, messages and opener when it starts.

#include "output/run/excelrun.h"
#include "output/run/htmlrun.h"

#include <functional>

struct OutputRunnerHosts {
    std::function<ExcelRunHost()> excel;
    std::function<HtmlRunHost()> html;
};

// Registers the three runners (and the Excel and HTML back ends they draw
// through). A later call replaces the hosts.
void RegisterOutputRunners(OutputRunnerHosts hosts);
