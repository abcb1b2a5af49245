#pragma once
// The file of one PDF document, written once as the run goes. A page's
// objects (its dictionary, its content stream and the stream's length) are
// never the library's: they take their numbers in the library's table where
// its page would have taken them, and their text, the library's own, is
// made when the page ends; what stays of them is their place in the file,
// kept in the table's slot for their number, which the cross-reference table
// needs at the end. The page tree's nodes, which name the pages, are written
// here too. The library's own objects (fonts, whose widths and glyphs are
// known only at the end, the catalog) are written at the save, then the
// table and the trailer, and the file is renamed over its path only when
// complete: no spool, no temporary copy of the document.
//
// Finished pages wait in memory, in the order of their numbers, while they
// take at most kHeldBytes: a document of ordinary length is written in the
// order of its numbers, as the library writes one. Past that, pages go to
// the file as they end, ahead of the objects still open.

#include "engine/base/sinks/atomicfilesink.h"
#include "output/pdf/pdfadditions.h"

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
    // A page's side in points, as the library allows it.
    static constexpr float kLeastPageSide = 3;
    static constexpr float kMostPageSide = 14400;

    explicit DocumentFile(HPDF_Doc doc) : m_doc(doc) {}
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    // The path the finished document replaces.
    void setPath(const QString &path) { m_path = path; }
    // 0: hold pages up to kHeldBytes; tests write every page ahead with 0.
    void setHeldBytes(qint64 bytes) { m_heldLimit = bytes; }

    // A page being drawn: what its dictionary will say.
    struct Page {
        HPDF_UINT id = 0;   // its dictionary's; its content and the length take the next two
        size_t node = 0;    // its node of the page tree, in m_tree
        float box[4] = {};  // the media box
        PageResources resources;
    };
    // Starts a page in the current node of the page tree (a new node when
    // the library's configuration says it is full) and takes its numbers.
    // Null when the library failed (the document is spoiled).
    Page *beginPage();
    // The media box of the open page, as the library's page sizes give it;
    // a width or height out of the library's range is refused as it would
    // refuse it, with its error.
    void setPageSize(HPDF_PageSizes size, HPDF_PageDirection direction);
    void setPageWidth(float width);
    void setPageHeight(float height);
    // The open page ends: its objects' text is made, with `content` (zlib
    // data when `compressed`) its stream's bytes, and held or written. False
    // when it could not be (the document is spoiled).
    bool endPage(const char *content, size_t size, bool compressed);
    // Writes what is still open, the cross-reference table and the trailer,
    // and renames the file over the path unless *spoiled (the library's
    // errors meanwhile) says otherwise; the file's size, 0 on failure.
    qint64 finish(const bool *spoiled);
    // Hands the library back a numbering it can free: before HPDF_Free.
    void release();
    // An encrypted document named by the 16 bytes of `id` instead of the
    // identifier the library took from the clock, its keys derived again
    // from it (the encryption dictionary's and the trailer's follow). Call
    // once the encryption is prepared, before any object is written. False
    // when it is not encrypted or the library failed.
    bool renameEncrypted(const QByteArray &id);

    // Why the last step failed, one line.
    const QString &error() const { return m_error; }
    // Pages written ahead of the open objects, for tests.
    bool pagesAhead() const { return m_ahead; }

private:
    // A finished page's three objects, numbered from `id`: their text and
    // where each ends in it.
    struct Held {
        HPDF_UINT id = 0;
        size_t ends[3] = {};
        std::string text;
    };

    bool fail(const QString &why);
    // The library's encryption of the document's objects, or null.
    HPDF_Encrypt encryption() const;
    // A node of the page tree and the pages taken into it.
    struct Node {
        HPDF_Dict dict = nullptr;
        std::vector<HPDF_UINT> pages;  // emptied once the node is written
        HPDF_UINT count = 0;           // pages taken into it
    };
    size_t nodeOf(HPDF_Dict dict);
    HPDF_UINT pageCount(HPDF_Dict dict);
    // The node's text, its kids the library's and the pages taken, to `out`.
    bool appendNodeText(HPDF_Dict dict, std::string &out);
    // The node that pages went into until now is complete: once pages are
    // written ahead, it is written too.
    bool nodeComplete(size_t node);
    bool setPageBoxValue(int index, float value);
    // Opens the file and writes the header: once.
    bool open();
    bool write(const char *bytes, size_t size);
    bool writeHeld(Held &held);
    bool flushHeld();
    // The object of number `id` leaves the library's table; `offset` is its
    // place in the file, 0 while it is held.
    void releaseEntry(HPDF_UINT id, quint64 offset);
    bool writeTable();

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
    HPDF_Stream m_fileStream = nullptr;
    Page m_page;
    bool m_pageOpen = false;
    std::vector<Node> m_tree;
    // The media box's text as last made, for the box it was made of.
    float m_boxWritten[4] = {-1, -1, -1, -1};
    std::string m_boxText;
    // Nodes written ahead: out of the library's table, still its root's kids.
    std::vector<HPDF_Dict> m_nodes;
    // Places of the library's objects written at the save, by number.
    std::vector<std::pair<HPDF_UINT, quint64>> m_lateOffsets;
};

} // namespace output::pdf
