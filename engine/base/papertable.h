#pragma once
// The built-in paper table: the paper names a form may give in "@PaperSize"
// with their sizes in 0.1 mm (width first, as a sheet in portrait).

#include <QString>
#include <array>

struct PAPERSIZE_ITEM {
    const char16_t *name;
    int width;
    int length;
};

// The special name of a size the form stores itself.
inline constexpr char16_t kUserPaperName[] = u"ユーザー";

const std::array<PAPERSIZE_ITEM, 13> &PaperTable();

struct PaperSize {
    int width = 0;
    int length = 0;
};

// True for "ユーザー" and the names of the table: the names GetPaperSizeByName
// does not replace by A4.
bool IsKnownPaperName(const QString &name);

// "ユーザー" gives the user size passed in, a name of the table its size
// (compared exactly, case and character width included), any other name A4.
PaperSize GetPaperSizeByName(const QString &name, int userWidth, int userLength);
