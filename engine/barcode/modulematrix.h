#pragma once
// A two-dimensional symbol as rows of modules, row 0 at the top, the way the
// QR, PDF417 and DataMatrix drawers paint it: one filled square (or, for
// PDF417, one module-wide run of a row) per dark module.

#include <vector>

struct ModuleMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<unsigned char> modules; // row-major, 1 dark, 0 light

    ModuleMatrix() = default;
    ModuleMatrix(int r, int c) : rows(r), columns(c), modules(std::size_t(r) * c, 0) {}

    bool isEmpty() const { return rows == 0 || columns == 0; }
    bool dark(int r, int c) const { return modules[std::size_t(r) * columns + c] != 0; }
    void set(int r, int c, bool dark) { modules[std::size_t(r) * columns + c] = dark ? 1 : 0; }
};
