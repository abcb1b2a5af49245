#include "output/pdf/pdffile.h"

#include "output/pdf/pdfadditions.h"

#include <hpdf_doc.h>
#include <hpdf_encrypt.h>
#include <hpdf_encryptdict.h>
#include <hpdf_list.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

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

void *slotFor(quint64 place)
{
    return reinterpret_cast<void *>(quintptr((place << 1) | 1));
}

// The table's places are ten digits.
constexpr quint64 kLargestPlace = 9999999999ULL;

// "N G obj" and a line end; three a page, so without the formatting of printf.
void appendHead(std::string &out, HPDF_UINT id, unsigned generation)
{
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
    for (int i = 9; i >= 0; --i, place /= 10)
        out[i] = char('0' + place % 10);
    out[10] = ' ';
    for (int i = 15; i >= 11; --i, generation /= 10)
        out[i] = char('0' + generation % 10);
    std::memcpy(out + 16, " n\015\012", 4);
    return out + 20;
}

HPDF_UINT idOf(const void *object)
{
    return static_cast<const HPDF_Obj_Header *>(object)->obj_id & 0x00FFFFFF;
}

} // namespace

DocumentFile::~DocumentFile()
{
    release();
}

bool DocumentFile::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

HPDF_Encrypt DocumentFile::encryption() const
{
    return m_doc->encrypt_on ? HPDF_EncryptDict_GetAttr(m_doc->encrypt_dict) : nullptr;
}

HPDF_STATUS DocumentFile::appendText(HPDF_Stream stream, const HPDF_BYTE *bytes, HPDF_UINT size)
{
    static_cast<std::string *>(stream->attr)->append(reinterpret_cast<const char *>(bytes), size);
    return HPDF_OK;
}

HPDF_STATUS DocumentFile::appendFile(HPDF_Stream stream, const HPDF_BYTE *bytes, HPDF_UINT size)
{
    auto *file = static_cast<DocumentFile *>(stream->attr);
    return file->write(reinterpret_cast<const char *>(bytes), size)
               ? HPDF_OK
               : HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
}

bool DocumentFile::appendObject(void *object)
{
    if (!m_textStream) {
        m_textStream = HPDF_CallbackWriter_New(m_doc->mmgr, &DocumentFile::appendText, &m_text);
        if (!m_textStream)
            return fail(QStringLiteral("the PDF library could not write an object"));
    }
    const auto *header = static_cast<const HPDF_Obj_Header *>(object);
    const HPDF_UINT id = idOf(object);
    appendHead(m_text, id, header->gen_no);
    HPDF_Encrypt e = encryption();
    if (e)
        HPDF_Encrypt_InitKey(e, id, header->gen_no);
    // A page's dictionary holds names, numbers and references: its text is
    // made directly, as the library would write it.
    const bool plain = (header->obj_class & HPDF_OCLASS_ANY) == HPDF_OCLASS_DICT
                       && appendPlainDictText(static_cast<HPDF_Dict>(object), m_text);
    if (!plain && HPDF_Obj_WriteValue(object, m_textStream, e) != HPDF_OK)
        return fail(QStringLiteral("the PDF library could not write object %1").arg(id));
    m_text += "\012endobj\012";
    return true;
}

bool DocumentFile::write(const char *bytes, size_t size)
{
    if (!m_file || !m_file->write(bytes, qsizetype(size)))
        return fail(m_file ? m_file->errorText() : QStringLiteral("the PDF file is not open"));
    m_size += size;
    return true;
}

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
    header += "\012%\267\276\255\252\012";
    return write(header.data(), header.size());
}

void DocumentFile::releaseEntry(HPDF_UINT id, quint64 offset)
{
    HPDF_List entries = m_doc->xref->entries;
    if (id >= entries->count || left(entries->obj[id]))
        return;
    HPDF_FreeMem(m_doc->mmgr, entries->obj[id]);
    entries->obj[id] = slotFor(offset);
}

bool DocumentFile::writeHeld(Held &held)
{
    const quint64 start = m_size;
    if (!write(held.text.data(), held.text.size()))
        return false;
    size_t begin = 0;
    for (const auto &[id, end] : held.objects) {
        m_doc->xref->entries->obj[id] = slotFor(start + begin);
        begin = end;
    }
    m_heldSize -= qint64(held.text.size());
    return true;
}

bool DocumentFile::flushHeld()
{
    if (!open())
        return false;
    while (!m_held.empty()) {
        if (!writeHeld(m_held.front()))
            return false;
        m_held.pop_front();
    }
    return true;
}

bool DocumentFile::takePage(HPDF_Page page)
{
    auto *attr = page ? static_cast<HPDF_PageAttr>(page->attr) : nullptr;
    HPDF_Dict contents = attr ? attr->contents : nullptr;
    auto *length = contents ? static_cast<HPDF_Number>(
                                  HPDF_Dict_GetItem(contents, "Length", HPDF_OCLASS_NUMBER))
                            : nullptr;
    if (!length || !(length->header.obj_id & HPDF_OTYPE_INDIRECT))
        return fail(QStringLiteral("a page has no content stream"));
    // The library's table grows by a fixed step, copied whole each time:
    // grown by a quarter instead, a million pages cost no quadratic copying.
    HPDF_List entries = m_doc->xref->entries;
    entries->items_per_block = std::max(entries->items_per_block, entries->count / 4);

    Held held;
    m_text.clear();
    // In the order of their numbers: the length is known once the content is written.
    for (void *object : {static_cast<void *>(page), static_cast<void *>(contents),
                         static_cast<void *>(length)}) {
        if (!appendObject(object))
            return false;
        held.objects.push_back({idOf(object), m_text.size()});
    }
    held.text = m_text;

    // The page keeps its number and its place in its node's kids: an empty
    // dictionary without the drawing attributes nothing asks for again.
    // Its entries are freed as the library frees a removed one, all at once
    // (removing them by key searched the list and closed it up each time),
    // and so is the room for 20 of them: a long run keeps thousands of shells.
    for (HPDF_UINT i = 0; i < page->list->count; ++i) {
        auto *element = static_cast<HPDF_DictElement>(page->list->obj[i]);
        HPDF_Obj_Free(m_doc->mmgr, element->value);
        HPDF_FreeMem(m_doc->mmgr, element);
    }
    HPDF_List_Clear(page->list);
    while (attr->gstate)
        attr->gstate = HPDF_GState_Free(m_doc->mmgr, attr->gstate);
    HPDF_FreeMem(m_doc->mmgr, attr);
    page->attr = nullptr;
    page->free_fn = nullptr;
    page->before_write_fn = nullptr;
    HPDF_Dict_Free(contents);
    HPDF_Obj_ForceFree(m_doc->mmgr, length);
    for (const auto &object : held.objects)
        releaseEntry(object.first, 0);
    HPDF_List pages = m_doc->page_list;
    if (pages->count > 0 && pages->obj[pages->count - 1] == page)
        HPDF_List_RemoveByIndex(pages, pages->count - 1);
    m_shells.push_back(page);
    ++m_pages;

    m_heldSize += qint64(held.text.size());
    m_held.push_back(std::move(held));
    if (m_ahead || m_heldSize > m_heldLimit) {
        m_ahead = true;
        return flushHeld();
    }
    return true;
}

bool DocumentFile::nodeComplete(HPDF_Dict node)
{
    if (!m_ahead || !node || node == m_doc->root_pages)
        return true;
    auto *kids = static_cast<HPDF_Array>(HPDF_Dict_GetItem(node, "Kids", HPDF_OCLASS_ARRAY));
    if (!kids || kids->list->count > m_shells.size())
        return true;  // left to the save, as the library writes it
    m_text.clear();
    if (!appendObject(node) || !open())
        return false;
    const quint64 at = m_size;
    if (!write(m_text.data(), m_text.size()))
        return false;
    releaseEntry(idOf(node), at);
    m_nodes.push_back(node);
    // Its kids are the last pages taken; written with the node, they go.
    const size_t count = kids->list->count;
    HPDF_Array_Clear(kids);
    for (size_t i = m_shells.size() - count; i < m_shells.size(); ++i)
        HPDF_Dict_Free(m_shells[i]);
    m_shells.resize(m_shells.size() - count);
    return true;
}

qint64 DocumentFile::finish(const bool *spoiled)
{
    if (!m_error.isEmpty())
        return 0;
    HPDF_Dict_Add(m_doc->trailer, "Root", m_doc->catalog);
    HPDF_Dict_Add(m_doc->trailer, "Info", m_doc->info);
    if (!m_nodes.empty()) {
        // Nodes written ahead have let their pages go: the root counts the
        // pages taken instead of its kids' kids.
        m_doc->root_pages->before_write_fn = nullptr;
        if (auto *count = static_cast<HPDF_Number>(
                HPDF_Dict_GetItem(m_doc->root_pages, "Count", HPDF_OCLASS_NUMBER)))
            count->value = m_pages;
    }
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
            if (placeOf(slot) == 0 && (m_held.empty() || !writeHeld(m_held.front())))
                return m_error.isEmpty() ? fail(QStringLiteral("a held page was lost")) : 0;
            if (placeOf(slot) == 0)
                m_held.pop_front();
            continue;
        }
        auto *entry = static_cast<HPDF_XrefEntry>(slot);
        m_lateOffsets.push_back({id, m_size});
        std::string head;
        appendHead(head, id, entry->gen_no);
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

bool DocumentFile::writeTable()
{
    HPDF_List entries = m_doc->xref->entries;
    const quint64 tableAt = m_size;
    std::string text = "xref\0120 " + std::to_string(entries->count) + "\012";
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
        if (text.size() >= 64 * 1024) {
            if (!write(text.data(), text.size()))
                return false;
            text.clear();
        }
    }
    text += "trailer\012";
    if (!write(text.data(), text.size()))
        return false;
    if (HPDF_Dict_AddNumber(m_doc->trailer, "Size", HPDF_INT32(entries->count)) != HPDF_OK
        || HPDF_Dict_Write(m_doc->trailer, m_fileStream, nullptr) != HPDF_OK)
        return fail(QStringLiteral("the PDF library could not write the trailer"));
    const std::string end = "\012startxref\012" + std::to_string(tableAt) + "\012%%EOF\012";
    return write(end.data(), end.size());
}

void DocumentFile::release()
{
    if (!m_doc)
        return;
    // The library frees every entry of its table: the slots whose objects
    // left it go, the others close up.
    if (HPDF_List entries = m_doc->xref ? m_doc->xref->entries : nullptr) {
        HPDF_UINT kept = 0;
        for (HPDF_UINT i = 0; i < entries->count; ++i) {
            if (!left(entries->obj[i]))
                entries->obj[kept++] = entries->obj[i];
        }
        entries->count = kept;
    }
    // Freed before the library frees their nodes, whose kids only name them.
    for (HPDF_Dict shell : m_shells)
        HPDF_Dict_Free(shell);
    m_shells.clear();
    for (HPDF_Dict node : m_nodes)
        HPDF_Dict_Free(node);
    m_nodes.clear();
    if (m_textStream)
        HPDF_Stream_Free(m_textStream);
    if (m_fileStream)
        HPDF_Stream_Free(m_fileStream);
    m_textStream = m_fileStream = nullptr;
    m_doc = nullptr;
}

} // namespace output::pdf
