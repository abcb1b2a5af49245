#pragma once
// Reads an Excel template package (a zip file: .xlsx, .xlsm, .xltx, .xltm)
// from a local path or an http(s) URL into its named entries, through the
// workbook output's package reader (output/excel/xlszipreader.h).

#include "output/excel/xlszipreader.h"

#include <QString>

#include <vector>

class ImageFetcher;

namespace control {

using output::excel::FileInfo;

// 0 every entry read; -1 an entry is damaged (CRC, inflate, encrypted,
// limits); -2 the path cannot be opened or is no zip package (the list stays
// empty). URLs come through `fetcher`.
int ReadTemplatePackage(const QString &path, std::vector<FileInfo> &entries,
                        ImageFetcher *fetcher, bool allowPlainHttp, QString *error = nullptr);

} // namespace control
