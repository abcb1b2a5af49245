#pragma once
// The eight UCS-2 CMaps of the PDF device (Japanese, Korean, traditional and
// simplified Chinese, each horizontal and vertical), read from the published
// CMap files that the system's CMap package installs, and registered with a
// libharu document as double-byte encoders. Text shown with them is written
// as big-endian 16-bit UTF-16 code units.

#include "engine/base/zerotable.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

struct _HPDF_Doc_Rec;

namespace output::pdf {

// One parsed CMap: the CID of every 16-bit code (0: unmapped).
struct Ucs2CMap {
    QString name;
    QString registry;
    QString ordering;
    int supplement = 0;
    bool vertical = false;
    // Zeroed pages of their own: the blocks a CMap leaves unmapped (Hangul,
    // private use, ...) are never touched.
    ZeroTable<std::uint16_t, 0x10000> cids;
    // The blocks of 256 codes with a CID written; the others hold zeros.
    std::bitset<256> written;
    void set(int code, int cid)
    {
        cids[size_t(code)] = std::uint16_t(cid);
        written.set(size_t(code) >> 8);
    }
};

// The CMap names in the device's order: JIS-H, JIS-V, KS-H, KS-V, CNS-H,
// CNS-V, GB-H, GB-V.
const std::array<const char *, 8> &ucs2CMapNames();

// Folder holding the CMap files, one sub-folder per character collection;
// NORVALE_CMAP_DIR overrides the installed one.
QString cmapFolder();

// Reads a CMap file (following "usecmap" once per level); null with *error
// set when the file is missing or holds no mapping. Bounded: at most 64 KiB
// codes, 4 usecmap levels, files of at most 4 MiB.
std::unique_ptr<Ucs2CMap> parseCMapFile(const QString &path, QString *error);

// The parsed CMap of that name, read once per process; null when unreadable.
const Ucs2CMap *findUcs2CMap(const QString &name, QString *error = nullptr);

// The CID of a code as the document's encoder of the CMap gives it: the
// CMap's, codes 0 and 0xFFFF unmapped (0).
std::uint16_t encoderCid(const Ucs2CMap &map, int code);

// Registers the eight encoders with the document; they are read on first use.
void registerUcs2Encoders(_HPDF_Doc_Rec *doc);

} // namespace output::pdf
