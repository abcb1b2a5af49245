#pragma once
// The file of one PDF document, written once as the run goes. A finished
// page's objects (its dictionary, its content stream and the stream's
// length) leave the library's memory when the page ends; what stays of them
// is their place in the file, kept in the library's own slot for their
// number, which the cross-reference table needs at the end. The library's
// own objects (fonts, whose widths and glyphs are known only at the end, the
// page tree, the catalog) are written at the save, then the table and the
// trailer, and the file is renamed over its path only when complete: no
// spool, no temporary copy of the document.
//
// Finished pages wait in memory, in the order of their numbers, while they
// take at most kHeldBytes: a document of ordinary length is written in the
// order of its numbers, as the library writes one. Past that, pages go to
// the file as they end, ahead of the objects still open.

#include "engine/base/sinks/atomicfilesink.h"

#include <QString>

#include <hpdf.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace output::pdf {

class DocumentFile
{
public:
    // Finished pages held before they go ahead of the open objects.
    static constexpr qint64 kHeldBytes = 4 * 1024 * 1024;

    explicit DocumentFile(HPDF_Doc doc) : m_doc(doc) {}
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    // The path the finished document replaces.
    void setPath(const QString &path) { m_path = path; }
    // 0: hold pages up to kHeldBytes; tests write every page ahead with 0.
    void setHeldBytes(qint64 bytes) { m_heldLimit = bytes; }

    // Takes a finished page out of the library: its objects' text is kept or
    // written, their slots keep their places, and the page stays as an empty
    // shell that its page-tree node still counts. False when the library
    // could not write them (the document is spoiled).
    bool takePage(HPDF_Page page);
    // The page-tree node that pages went into until now is complete: once
    // pages are written ahead, it is written too and its pages' shells freed.
    bool nodeComplete(HPDF_Dict node);
    // Writes what is still open, the cross-reference table and the trailer,
    // and renames the file over the path unless *spoiled (the library's
    // errors meanwhile) says otherwise; the file's size, 0 on failure.
    qint64 finish(const bool *spoiled);
    // Hands the library back a numbering it can free: before HPDF_Free.
    void release();

    // Why the last step failed, one line.
    const QString &error() const { return m_error; }
    // Pages written ahead of the open objects, for tests.
    bool pagesAhead() const { return m_ahead; }

private:
    // A finished page's objects: their numbers and where each ends in `text`.
    struct Held {
        std::vector<std::pair<HPDF_UINT, size_t>> objects;
        std::string text;
    };

    bool fail(const QString &why);
    // The library's encryption of the document's objects, or null.
    HPDF_Encrypt encryption() const;
    // "N G obj", the value, "endobj" of `object`, appended to m_text.
    bool appendObject(void *object);
    // Opens the file and writes the header: once.
    bool open();
    bool write(const char *bytes, size_t size);
    bool writeHeld(Held &held);
    bool flushHeld();
    // The object of number `id` leaves the library's table; `offset` is its
    // place in the file, 0 while it is held.
    void releaseEntry(HPDF_UINT id, quint64 offset);
    bool writeTable();

    static HPDF_STATUS appendText(HPDF_Stream stream, const HPDF_BYTE *bytes, HPDF_UINT size);
    static HPDF_STATUS appendFile(HPDF_Stream stream, const HPDF_BYTE *bytes, HPDF_UINT size);

    HPDF_Doc m_doc;
    QString m_path;
    QString m_error;
    qint64 m_heldLimit = kHeldBytes;
    std::unique_ptr<output::AtomicFileSink> m_file;
    quint64 m_size = 0;          // bytes handed to the file
    int m_headerVersion = -1;    // the version its header gives, -1: not written
    bool m_ahead = false;
    std::deque<Held> m_held;
    qint64 m_heldSize = 0;
    std::string m_text;          // an object's text, the room kept
    HPDF_Stream m_textStream = nullptr;
    HPDF_Stream m_fileStream = nullptr;
    int m_pages = 0;
    // Pages written, kept as shells until their node is written.
    std::vector<HPDF_Dict> m_shells;
    // Nodes written ahead: out of the library's table, still its root's kids.
    std::vector<HPDF_Dict> m_nodes;
    // Places of the library's objects written at the save, by number.
    std::vector<std::pair<HPDF_UINT, quint64>> m_lateOffsets;
};

} // namespace output::pdf
