#pragma once
// The printable area the engine asks the default printer for (the printer-area
// frame and print shrink of the designer, the page area of the control's
// preview): the default queue's imageable area for the paper, from its
// description through Qt's page layout. Without a default queue the engine
// keeps its 5 mm margins.

#include "engine/device/geometry.h"

#include <QString>

// The printable area of `printer` for a paper (a paper-table name, or
// "ユーザー" with its size in 0.1 mm), portrait, in 1/7200 inch; false when
// the queue cannot be asked. Answers are kept per queue and paper for the
// life of the process.
bool QueuePageMetrics(const QString &printer, const QString &paperName, int width, int height,
                      PrinterPageInfo *out);

// Makes the engine ask the system's default printer (SystemPrinters()).
void AskDefaultQueueForPageMetrics();
