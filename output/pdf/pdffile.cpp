/*
 * Writes a PDF document to a file while the library keeps the rest of it in memory. Pages are not
 * made as library objects: beginPage() reserves three object numbers, endPage() turns the page
 * into finished text and queues it, and the queue goes to the file once it grows past a limit, or
 * else in finish(). The library's cross-reference table is shared state throughout: a slot holds
 * either a library entry or a tagged file offset. finish() writes the remaining objects, the table
 * and the trailer, and release() must make the table fit for the library again before the document
 * is freed.
 */
#include "output/pdf/pdffile.h"

#include "output/pdf/pdfadditions.h"

#include <hpdf_doc.h>
#include <hpdf_encrypt.h>
#include <hpdf_encryptdict.h>
#include <hpdf_list.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <hpdf_utils.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace output::pdf {

namespace {

// A slot of the library's table whose object has left it holds its place in
// the file instead of an entry: the place shifted up, the low bit set (an
// entry's address has it clear). Place 0 (the header's) marks a held object.
bool left(const void *slot)
{
    return (reinterpret_cast<quintptr>(slot) & 1) != 0;
}

quint64 placeOf(const void *slot)
{
    return quint64(reinterpret_cast<quintptr>(slot) >> 1);
}

// Inverse of placeOf(): place 1234 becomes 2469, which shifts back to 1234. Place 0 becomes 1, so
// a held slot is still not a null pointer.
void *slotFor(quint64 place)
{
    return reinterpret_cast<void *>(quintptr((place << 1) | 1));
}

// The table's places are ten digits.
constexpr quint64 kLargestPlace = 9999999999ULL;

// "N G obj" and a line end; three a page, so without the formatting of printf.
void appendHead(std::string &out, HPDF_UINT id, unsigned generation)
{
    // Ten digits are enough for a 32-bit number, so the longest head is 10 + 1 + 10 + 5 = 26 bytes
    // and fits.
    char head[48];
    char *end = std::to_chars(head, head + 10, unsigned(id)).ptr;
    *end++ = ' ';
    end = std::to_chars(end, end + 10, generation).ptr;
    std::memcpy(end, " obj\012", 5);
    out.append(head, size_t(end + 5 - head));
}

// A cross-reference line, "0000012345 00000 n" and CR LF (20 bytes), at
// `out`: three a page, so without the formatting of printf. `place` is at
// most kLargestPlace, `generation` (16 bits) at most five digits.
char *tableLine(char *out, quint64 place, unsigned generation)
{
    // Filled from the last digit backwards, so the leading zeros come by themselves: 12345 puts
    // '5' in out[9] and '0' in out[4] down to out[0].
    for (int i = 9; i >= 0; --i, place /= 10)
        out[i] = char('0' + place % 10);
    out[10] = ' ';
    for (int i = 15; i >= 11; --i, generation /= 10)
        out[i] = char('0' + generation % 10);
    std::memcpy(out + 16, " n\015\012", 4);
    return out + 20;
}

void appendNumber(std::string &out, size_t value)
{
    char digits[24];
    out.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

// The library's media boxes: its page's first and those of its page sizes,
// read once from a page of a document of its own, so that a page made here
// has the very values the library's would.
struct LibraryPageSizes {
    // These defaults stand when the library cannot make its document or page; the table of sizes
    // then stays zero.
    float box[4] = {0, 0, 595.276f, 841.89f};
    float sizes[HPDF_PAGE_SIZE_EOF][2] = {};
};

const LibraryPageSizes &libraryPageSizes()
{
    // The static is filled on the first call, and later calls return the same values without
    // touching the library.
    static const LibraryPageSizes sizes = [] {
        LibraryPageSizes made;
        HPDF_Doc doc = HPDF_New(nullptr, nullptr);
        HPDF_Page page = doc ? HPDF_AddPage(doc) : nullptr;
        if (page) {
            // The first box is read before the loop below, because HPDF_Page_SetSize() changes the
            // page's media box.
            const HPDF_Box box = HPDF_Page_GetMediaBox(page);
            made.box[0] = box.left;
            made.box[1] = box.bottom;
            made.box[2] = box.right;
            made.box[3] = box.top;
            for (int i = 0; i < HPDF_PAGE_SIZE_EOF; ++i) {
                HPDF_Page_SetSize(page, HPDF_PageSizes(i), HPDF_PAGE_PORTRAIT);
                made.sizes[i][0] = HPDF_Page_GetWidth(page);
                made.sizes[i][1] = HPDF_Page_GetHeight(page);
            }
        }
        if (doc)
            HPDF_Free(doc);
        return made;
    }();
    return sizes;
}

// The number is in the low 24 bits of obj_id; the library keeps type flags in the top byte, which
// must not reach the file or be used as an index.
HPDF_UINT idOf(const void *object)
{
    return static_cast<const HPDF_Obj_Header *>(object)->obj_id & 0x00FFFFFF;
}

} // namespace

DocumentFile::~DocumentFile()
{
    release();
}

// Keeps the first message, so that errors following from it do not hide the cause. It always
// returns false, which lets callers return its result directly; in finish() that false becomes a
// size of 0.
bool DocumentFile::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

// Null when the document is not encrypted, which callers take to mean that bytes go out as they
// are.
HPDF_Encrypt DocumentFile::encryption() const
{
    return m_doc->encrypt_on ? HPDF_EncryptDict_GetAttr(m_doc->encrypt_dict) : nullptr;
}

// Puts a new identifier into the encryption and derives the keys again. It has to run before the
// first endPage(), which encrypts content at once: pages encrypted under the earlier key could not
// be read with the new one. Without encryption, or with an identifier of the wrong length, it
// returns false and changes nothing.
bool DocumentFile::renameEncrypted(const QByteArray &id)
{
    HPDF_Encrypt e = encryption();
    if (!e || id.size() != HPDF_ID_LEN)
        return false;
    std::memcpy(e->encrypt_id, id.constData(), HPDF_ID_LEN);
    // As the library prepared them: the owner key from the passwords, the
    // file key from it, the permissions and the identifier, the user key
    // from the file key.
    HPDF_Encrypt_CreateOwnerKey(e);
    HPDF_Encrypt_CreateEncryptionKey(e);
    HPDF_Encrypt_CreateUserKey(e);
    HPDF_Dict dict = m_doc->encrypt_dict;
    // HPDF_Dict_Add() replaces the value already under a key, so the earlier "O" and "U" go.
    HPDF_Binary owner = HPDF_Binary_New(m_doc->mmgr, e->owner_key, HPDF_PASSWD_LEN);
    if (!owner || HPDF_Dict_Add(dict, "O", owner) != HPDF_OK)
        return false;
    HPDF_Binary user = HPDF_Binary_New(m_doc->mmgr, e->user_key, HPDF_PASSWD_LEN);
    if (!user || HPDF_Dict_Add(dict, "U", user) != HPDF_OK)
        return false;
    auto ids = static_cast<HPDF_Array>(HPDF_Dict_GetItem(m_doc->trailer, "ID", HPDF_OCLASS_ARRAY));
    if (!ids)
        return false;
    // The array is emptied first, since adding appends; it ends with the same identifier twice.
    HPDF_Array_Clear(ids);
    for (int i = 0; i < 2; ++i) {
        HPDF_Binary name = HPDF_Binary_New(m_doc->mmgr, e->encrypt_id, HPDF_ID_LEN);
        if (!name || HPDF_Array_Add(ids, name) != HPDF_OK)
            return false;
    }
    return true;
}

// The library's writer stream calls this with its bytes; attr is the `this` given in finish(). A
// failed write becomes a library error, so the library's own writing functions report it too.
HPDF_STATUS DocumentFile::appendFile(HPDF_Stream stream, const HPDF_BYTE *bytes, HPDF_UINT size)
{
    auto *file = static_cast<DocumentFile *>(stream->attr);
    return file->write(reinterpret_cast<const char *>(bytes), size)
               ? HPDF_OK
               : HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
}

// The one way into the file. m_size is the offset of the next byte and the source of the places in
// the table, so bytes that went past this function would make later places wrong. A failed write
// leaves m_size as it was.
bool DocumentFile::write(const char *bytes, size_t size)
{
    if (!m_file || !m_file->write(bytes, qsizetype(size)))
        return fail(m_file ? m_file->errorText() : QStringLiteral("the PDF file is not open"));
    m_size += size;
    return true;
}

// Can be called repeatedly: the first call creates the file and writes the header, later ones just
// report whether the file has failed. The header fixes the version, so a version raised afterwards
// is dealt with in finish().
bool DocumentFile::open()
{
    if (m_file)
        return !m_file->failed() || fail(m_file->errorText());
    m_file = std::make_unique<output::AtomicFileSink>(m_path);
    if (m_file->failed())
        return fail(m_file->errorText());
    static const char *const kHeaders[] = {"%PDF-1.2", "%PDF-1.3", "%PDF-1.4",
                                           "%PDF-1.5", "%PDF-1.6", "%PDF-1.7"};
    m_headerVersion = std::clamp(int(m_doc->pdf_version), 0, 5);
    std::string header = kHeaders[m_headerVersion];
    // A comment line of four bytes above 127, by which programs recognise the file as binary.
    header += "\012%\267\276\255\252\012";
    return write(header.data(), header.size());
}

// Frees the table's entry but not the object it points to, which the caller must then own. Object
// numbers index the table directly. A slot that has already left the table is not touched, so its
// entry is not freed twice.
void DocumentFile::releaseEntry(HPDF_UINT id, quint64 offset)
{
    HPDF_List entries = m_doc->xref->entries;
    if (id >= entries->count || left(entries->obj[id]))
        return;
    HPDF_FreeMem(m_doc->mmgr, entries->obj[id]);
    entries->obj[id] = slotFor(offset);
}

// Writes a page's three objects in one go and records where each begins. With start 1000 and ends
// 300, 900 and 920 the places are 1000, 1300 and 1900. The file must be open: the header then lies
// before the page, so no place is 0, which would read as "held". The caller removes the page from
// the queue.
bool DocumentFile::writeHeld(Held &held)
{
    const quint64 start = m_size;
    if (!write(held.text.data(), held.text.size()))
        return false;
    size_t begin = 0;
    for (HPDF_UINT i = 0; i < 3; ++i) {
        m_doc->xref->entries->obj[held.id + i] = slotFor(start + begin);
        begin = held.ends[i];
    }
    m_heldSize -= qint64(held.text.size());
    return true;
}

bool DocumentFile::flushHeld()
{
    if (!open())
        return false;
    // First in, first out, which keeps the queue in rising object numbers; finish() relies on
    // that. A page leaves the queue after it has been written.
    while (!m_held.empty()) {
        if (!writeHeld(m_held.front()))
            return false;
        m_held.pop_front();
    }
    return true;
}

// Finds the record of a page tree node or adds one. The search starts at the end, where the newest
// node is. Callers keep the index rather than a pointer, since adding a record may move the
// others.
size_t DocumentFile::nodeOf(HPDF_Dict dict)
{
    for (size_t i = m_tree.size(); i > 0; --i)
        if (m_tree[i - 1].dict == dict)
            return i - 1;
    m_tree.push_back(Node{dict, {}, 0});
    return m_tree.size() - 1;
}

// Reserves the page's numbers and returns the one m_page, which the next beginPage() reuses; null
// means failure, with the reason in m_error. Pages cannot be nested: endPage() must come before
// the next call.
DocumentFile::Page *DocumentFile::beginPage()
{
    if (m_pageOpen)
        return fail(QStringLiteral("a page began before the last one ended")), nullptr;
    HPDF_Pages before = m_doc->cur_pages;
    // Where the library would begin a new node of the page tree.
    if (m_doc->page_per_pages && m_doc->page_per_pages <= m_doc->cur_page_num) {
        if (!HPDF_Doc_AddPagesTo(m_doc, m_doc->root_pages))
            return fail(QStringLiteral("the PDF library could not add a node of pages")), nullptr;
        m_doc->cur_page_num = 0;
    }
    if (!m_doc->cur_pages)
        return fail(QStringLiteral("the PDF document has no page tree")), nullptr;
    // A changed current node means the earlier one gets no more pages, so it can be written now if
    // pages are already going out early.
    if (m_doc->cur_pages != before && before && !nodeComplete(nodeOf(before)))
        return nullptr;
    // The library's table grows by a fixed step, copied whole each time:
    // grown by a quarter instead, a million pages cost no quadratic copying.
    HPDF_List entries = m_doc->xref->entries;
    // With 40000 entries, for example, the next growth makes room for 10000 more.
    entries->items_per_block = std::max(entries->items_per_block, entries->count / 4);
    // The dictionary, the content stream and its length, numbered in that
    // order as the library numbers them; their slots say "held" until written.
    const HPDF_UINT id = m_doc->xref->start_offset + entries->count;
    // The three slots must be neighbours: endPage() and writeHeld() reach them as id, id + 1 and
    // id + 2.
    for (int i = 0; i < 3; ++i) {
        if (HPDF_List_Add(entries, slotFor(0)) != HPDF_OK)
            return fail(QStringLiteral("the PDF library could not number a page")), nullptr;
    }
    // The library does not see this page, so its count for the current node is advanced by hand;
    // the test above depends on it.
    ++m_doc->cur_page_num;
    m_page.id = id;
    m_page.node = nodeOf(m_doc->cur_pages);
    const LibraryPageSizes &sizes = libraryPageSizes();
    std::copy(sizes.box, sizes.box + 4, m_page.box);
    m_page.resources.clear();
    m_pageOpen = true;
    return &m_page;
}

// Sizes are stored upright as width, height. Landscape swaps them: 595 by 842 gives a height of
// 595 and a width of 842. An unknown size or direction sets an error on the document and leaves
// the page's box alone.
void DocumentFile::setPageSize(HPDF_PageSizes size, HPDF_PageDirection direction)
{
    const LibraryPageSizes &sizes = libraryPageSizes();
    if (int(size) < 0 || int(size) >= HPDF_PAGE_SIZE_EOF) {
        HPDF_RaiseError(&m_doc->error, HPDF_PAGE_INVALID_SIZE, HPDF_STATUS(direction));
        return;
    }
    const float *wh = sizes.sizes[size];
    if (direction == HPDF_PAGE_LANDSCAPE) {
        setPageHeight(wh[0]);
        setPageWidth(wh[1]);
    } else if (direction == HPDF_PAGE_PORTRAIT) {
        setPageHeight(wh[1]);
        setPageWidth(wh[0]);
    } else {
        HPDF_SetError(&m_doc->error, HPDF_PAGE_INVALID_DIRECTION, HPDF_STATUS(direction));
    }
}

// The box is left, bottom, right, top, so index 2 is set for the width and 3 for the height. Both
// limits are allowed values; outside them the box keeps its old value.
bool DocumentFile::setPageBoxValue(int index, float value)
{
    if (value < kLeastPageSide || value > kMostPageSide) {
        HPDF_RaiseError(&m_doc->error, HPDF_PAGE_INVALID_SIZE, 0);
        return false;
    }
    m_page.box[index] = value;
    return true;
}

void DocumentFile::setPageWidth(float width)
{
    setPageBoxValue(2, width);
}

void DocumentFile::setPageHeight(float height)
{
    setPageBoxValue(3, height);
}

// Turns the open page into the text of its dictionary, content stream and length. Content must
// already be deflated when `compressed` is true, as this just names the filter; `size` is the
// number of bytes as passed in.
bool DocumentFile::endPage(const char *content, size_t size, bool compressed)
{
    if (!m_pageOpen)
        return fail(QStringLiteral("a page ended that had not begun"));
    m_pageOpen = false;
    Node &node = m_tree[m_page.node];
    node.pages.push_back(m_page.id);
    // Counted apart from `pages`, because nodeComplete() empties that list while pageCount() still
    // needs the number.
    ++node.count;
    const HPDF_UINT contentsId = m_page.id + 1, lengthId = m_page.id + 2;

    Held held;
    held.id = m_page.id;
    std::string &text = held.text;
    text.reserve(size + 1024);
    // The dictionary, as the library's page writes it.
    appendHead(text, m_page.id, 0);
    text += "<<\012/Type /Page\012/MediaBox ";
    // The box's text is kept and made again just when the box differs from the last one written,
    // which saves formatting four numbers for pages of equal size.
    if (!std::equal(m_page.box, m_page.box + 4, m_boxWritten)) {
        m_boxText = "[ ";
        char buffer[HPDF_TMP_BUF_SIZ];
        for (float v : m_page.box) {
            const char *end = HPDF_FToA(buffer, v, buffer + sizeof buffer - 1);
            m_boxText.append(buffer, size_t(end - buffer));
            m_boxText += ' ';
        }
        m_boxText += ']';
        std::copy(m_page.box, m_page.box + 4, m_boxWritten);
    }
    text += m_boxText;
    text += "\012/Contents ";
    appendNumber(text, contentsId);
    text += " 0 R\012/Resources ";
    m_page.resources.appendText(text);
    text += "\012/Parent ";
    appendReference(node.dict, text);
    text += "\012>>\012endobj\012";
    // Each end is also where the next object begins; writeHeld() turns them into file offsets.
    held.ends[0] = text.size();

    // The content stream: a page's content is compressed when the library
    // compresses text; an empty one is written as the library writes it.
    appendHead(text, contentsId, 0);
    text += "<<\012/Length ";
    appendNumber(text, lengthId);
    text += " 0 R\012";
    if (compressed)
        text += size > 0 ? "/Filter /FlateDecode\012" : "/Filter [ /FlateDecode ]\012";
    text += ">>\012stream\015\012";
    if (size > 0) {
        const size_t at = text.size();
        text.append(content, size);
        if (HPDF_Encrypt e = encryption()) {
            auto *bytes = reinterpret_cast<HPDF_BYTE *>(text.data() + at);
            // The key depends on the object's number and generation, so it is set up for the
            // content stream's own number. The bytes are encrypted in place and keep their length,
            // so `size` stays right for the length object, and the held text needs no further work
            // when written.
            HPDF_Encrypt_InitKey(e, contentsId, 0);
            HPDF_Encrypt_Reset(e);
            HPDF_Encrypt_CryptBuf(e, bytes, bytes, HPDF_UINT(size));
        }
    }
    text += "\012endstream\012endobj\012";
    held.ends[1] = text.size();
    appendHead(text, lengthId, 0);
    appendNumber(text, size);
    text += "\012endobj\012";
    held.ends[2] = text.size();

    m_heldSize += qint64(text.size());
    m_held.push_back(std::move(held));
    // Once the limit is passed, m_ahead stays set and later pages are written as they end. Until
    // then they wait in memory, and a small document may not touch the file before finish().
    if (m_ahead || m_heldSize > m_heldLimit) {
        m_ahead = true;
        return flushHeld();
    }
    return true;
}

// Counts the pages under a node at whatever depth, as "Count" requires: its own, then those of
// child nodes in "Kids". A root with nodes of 50, 50 and 20 pages gives 120. Indirect children are
// proxies and must be followed to the real object before their class is tested.
HPDF_UINT DocumentFile::pageCount(HPDF_Dict dict)
{
    HPDF_UINT count = 0;
    for (const Node &node : m_tree)
        if (node.dict == dict)
            count += node.count;
    auto *kids = static_cast<HPDF_Array>(HPDF_Dict_GetItem(dict, "Kids", HPDF_OCLASS_ARRAY));
    for (HPDF_UINT i = 0; kids && i < kids->list->count; ++i) {
        auto *kid = static_cast<HPDF_Obj_Header *>(HPDF_List_ItemAt(kids->list, i));
        if (kid && kid->obj_class == HPDF_OCLASS_PROXY)
            kid = static_cast<HPDF_Obj_Header *>(reinterpret_cast<HPDF_Proxy>(kid)->obj);
        if (kid && kid->obj_class == (HPDF_OCLASS_DICT | HPDF_OSUBCLASS_PAGES))
            count += pageCount(reinterpret_cast<HPDF_Dict>(kid));
    }
    return count;
}

// The pages are unknown to the library's "Kids", so their numbers are added after the children it
// does hold, and "Count" is worked out afresh. False means that a value was missing or could not
// be written as plain text; `out` is then incomplete.
bool DocumentFile::appendNodeText(HPDF_Dict dict, std::string &out)
{
    // As the library writes a node, its count made of the pages under it.
    const Node *taken = nullptr;
    for (const Node &node : m_tree)
        if (node.dict == dict)
            taken = &node;
    out += "<<\012";
    for (HPDF_UINT i = 0; i < dict->list->count; ++i) {
        auto *element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(dict->list, i));
        if (!element || !element->value)
            return false;
        out += '/';
        out += element->key;
        out += ' ';
        if (std::strcmp(element->key, "Kids") == 0) {
            auto *kids = static_cast<HPDF_Array>(element->value);
            if ((kids->header.obj_class & HPDF_OCLASS_ANY) != HPDF_OCLASS_ARRAY)
                return false;
            out += "[ ";
            for (HPDF_UINT k = 0; k < kids->list->count; ++k) {
                if (!appendPlainObject(HPDF_List_ItemAt(kids->list, k), out))
                    return false;
                out += ' ';
            }
            for (HPDF_UINT k = 0; taken && k < taken->pages.size(); ++k) {
                appendNumber(out, taken->pages[k]);
                out += " 0 R ";
            }
            out += ']';
        } else if (std::strcmp(element->key, "Count") == 0) {
            appendNumber(out, pageCount(dict));
        } else if (!appendPlainObject(element->value, out)) {
            return false;
        }
        out += '\012';
    }
    out += ">>";
    return true;
}

// Writes a node that gets no more pages, so that its page numbers need not stay in memory. The
// root waits for finish(), as it can still gain children.
bool DocumentFile::nodeComplete(size_t index)
{
    Node &node = m_tree[index];
    if (!m_ahead || node.dict == m_doc->root_pages)
        return true;  // left to the save
    std::string text;
    appendHead(text, idOf(node.dict), node.dict->header.gen_no);
    if (!appendNodeText(node.dict, text))
        return fail(QStringLiteral("the PDF library's page tree could not be written"));
    text += "\012endobj\012";
    if (!open())
        return false;
    const quint64 at = m_size;
    if (!write(text.data(), text.size()))
        return false;
    // With its slot marked as left, finish() skips the node. The library will no longer free it
    // either, so m_nodes keeps it for release(); until then pageCount() still reaches it through
    // its parent.
    releaseEntry(idOf(node.dict), at);
    m_nodes.push_back(node.dict);
    // Written, its pages are named no more.
    node.pages = {};
    return true;
}

// Completes the file and returns its size in bytes, or 0 on failure. `spoiled` must not be null;
// it is read after the objects and the table are written, so a failure during that work counts as
// well.
qint64 DocumentFile::finish(const bool *spoiled)
{
    if (!m_error.isEmpty())
        return 0;
    HPDF_Dict_Add(m_doc->trailer, "Root", m_doc->catalog);
    HPDF_Dict_Add(m_doc->trailer, "Info", m_doc->info);
    // A header already in the file cannot be changed, so a newer version goes into the catalog,
    // where readers let it override the header: a "1.3" header with a document now at 1.4 gets
    // /Version /1.4. This must precede the loop below, which writes the catalog.
    if (m_headerVersion >= 0 && int(m_doc->pdf_version) > m_headerVersion) {
        // A feature of a later version came after the header was written.
        static const char *const kVersions[] = {"1.2", "1.3", "1.4", "1.5", "1.6", "1.7"};
        HPDF_Dict_AddName(m_doc->catalog, "Version",
                          kVersions[std::clamp(int(m_doc->pdf_version), 0, 5)]);
    }
    if (!open())
        return 0;
    if (!m_fileStream) {
        m_fileStream = HPDF_CallbackWriter_New(m_doc->mmgr, &DocumentFile::appendFile, this);
        if (!m_fileStream)
            return fail(QStringLiteral("the PDF library could not write the document"));
    }
    HPDF_Encrypt e = encryption();
    HPDF_List entries = m_doc->xref->entries;
    m_lateOffsets.clear();
    // Writing an object may add others (a font's descriptor): the count is
    // read again at every step.
    for (HPDF_UINT id = 1; id < entries->count; ++id) {
        void *slot = entries->obj[id];
        if (left(slot)) {
            // The first held slot met belongs to the front of the queue, since both run in rising
            // numbers. writeHeld() fills in all three slots of the page, so the next two numbers
            // are passed over as already written.
            if (placeOf(slot) == 0 && (m_held.empty() || !writeHeld(m_held.front())))
                return m_error.isEmpty() ? fail(QStringLiteral("a held page was lost")) : 0;
            // `slot` is the value read before writeHeld() changed the table, so it still says
            // "held" here and the page just written is removed.
            if (placeOf(slot) == 0)
                m_held.pop_front();
            continue;
        }
        auto *entry = static_cast<HPDF_XrefEntry>(slot);
        // Noted before the object's first byte goes out. Numbers rise through the loop, so the
        // list is sorted by number, as writeTable() needs.
        m_lateOffsets.push_back({id, m_size});
        std::string head;
        appendHead(head, id, entry->gen_no);
        const auto *header = static_cast<const HPDF_Obj_Header *>(entry->obj);
        if (header->obj_class == (HPDF_OCLASS_DICT | HPDF_OSUBCLASS_PAGES)) {
            // A node of the page tree names pages the library never had.
            if (!appendNodeText(static_cast<HPDF_Dict>(entry->obj), head))
                return fail(QStringLiteral("the PDF library's page tree could not be "
                                           "written"));
            head += "\012endobj\012";
            if (!write(head.data(), head.size()))
                return 0;
            continue;
        }
        if (!write(head.data(), head.size()))
            return 0;
        if (e)
            HPDF_Encrypt_InitKey(e, id, entry->gen_no);
        if (HPDF_Obj_WriteValue(entry->obj, m_fileStream, e) != HPDF_OK)
            return m_error.isEmpty() ? fail(QStringLiteral("the PDF library could not write "
                                                           "object %1").arg(id))
                                     : 0;
        if (!write("\012endobj\012", 8))
            return 0;
    }
    if (!writeTable())
        return 0;
    if (*spoiled)
        return fail(QStringLiteral("the PDF library failed while writing the document"));
    if (!m_file->finish())
        return fail(m_file->errorText());
    return qint64(m_size);
}

// Writes the table, the trailer and the closing lines. It runs after the objects, when the places
// are known, and needs the stream that finish() made.
bool DocumentFile::writeTable()
{
    HPDF_List entries = m_doc->xref->entries;
    const quint64 tableAt = m_size;
    std::string text = "xref\0120 " + std::to_string(entries->count) + "\012";
    // Entry 0 is the head of the list of free objects and has this fixed form, so the loop starts
    // at 1.
    text += "0000000000 65535 f\015\012";
    size_t late = 0;
    char line[32];
    for (HPDF_UINT id = 1; id < entries->count; ++id) {
        const void *slot = entries->obj[id];
        quint64 place = 0;
        unsigned generation = 0;
        if (left(slot)) {
            place = placeOf(slot);
        } else {
            // Both sequences rise, so `late` moves forward and the list is walked once for the
            // whole table.
            while (late < m_lateOffsets.size() && m_lateOffsets[late].first < id)
                ++late;
            if (late < m_lateOffsets.size() && m_lateOffsets[late].first == id)
                place = m_lateOffsets[late].second;
            generation = static_cast<const HPDF_XrefEntry_Rec *>(slot)->gen_no;
        }
        if (place > kLargestPlace)
            return fail(QStringLiteral("the document is larger than a PDF file's "
                                       "cross-reference table can address"));
        text.append(line, size_t(tableLine(line, place, generation) - line));
        // Written in pieces: a million pages need three million lines of 20 bytes, 60 MB that
        // would otherwise gather in memory.
        if (text.size() >= 64 * 1024) {
            if (!write(text.data(), text.size()))
                return false;
            text.clear();
        }
    }
    text += "trailer\012";
    if (!write(text.data(), text.size()))
        return false;
    // "Size" is the highest object number plus one, which is the table's count with entry 0. The
    // trailer is written without encryption, since a reader needs it to find the keys.
    if (HPDF_Dict_AddNumber(m_doc->trailer, "Size", HPDF_INT32(entries->count)) != HPDF_OK
        || HPDF_Dict_Write(m_doc->trailer, m_fileStream, nullptr) != HPDF_OK)
        return fail(QStringLiteral("the PDF library could not write the trailer"));
    const std::string end = "\012startxref\012" + std::to_string(tableAt) + "\012%%EOF\012";
    return write(end.data(), end.size());
}

// Gives the table back in a form the library can free, then lets go of the document without
// freeing it. The document must still exist here, and a second call does nothing.
void DocumentFile::release()
{
    if (!m_doc)
        return;
    // The library frees every entry of its table: the slots whose objects
    // left it go, the others close up.
    if (HPDF_List entries = m_doc->xref ? m_doc->xref->entries : nullptr) {
        // Entries move down over the tagged slots: entry, tag, entry, tag becomes two entries and
        // a count of 2. Object numbers no longer match positions afterwards, so nothing can be
        // written from this table.
        HPDF_UINT kept = 0;
        for (HPDF_UINT i = 0; i < entries->count; ++i) {
            if (!left(entries->obj[i]))
                entries->obj[kept++] = entries->obj[i];
        }
        entries->count = kept;
    }
    for (HPDF_Dict node : m_nodes)
        HPDF_Dict_Free(node);
    m_nodes.clear();
    if (m_fileStream)
        HPDF_Stream_Free(m_fileStream);
    m_fileStream = nullptr;
    m_doc = nullptr;
}

} // namespace output::pdf
