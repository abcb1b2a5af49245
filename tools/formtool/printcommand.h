#pragma once

// formtool print IN [--data DATA] [--printer NAME] [--pages A-B] [--copies N]
// [--pdf OUT.pdf]: the print run of a form, standing in for the print dialog.
int printForm(int argc, char **argv);
