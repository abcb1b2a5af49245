#pragma once
// Sample rows of a grid for the design display and for output without data:
// invented texts in every column, shaped by the column controls, fed through
// the ordinary cell evaluation. Hosts that show forms without data install
// them; the embeddable control does not.

#include <QString>

#include <vector>

class CGridObj;

// The texts of the sample records: records x rows x columns, before cell
// evaluation. `layout` is the form's layout mode, `stickerCells` the number
// of cells of a sticker sheet.
std::vector<std::vector<std::vector<QString>>> BuildGridSampleRecords(const CGridObj &grid,
                                                                      int layout,
                                                                      int stickerCells);

// Replaces the grid's data by sample rows (nothing once data has arrived).
void MakeGridSampleData(CGridObj &grid);

// Makes every grid build sample rows when it is read or its run is reset.
void InstallGridSampleData();
