#pragma once
// A page's content as the PDF device writes it: bytes appended in place,
// the room grown by doubling and kept for the next page. A page is some
// thousand small appends; each is a comparison and a copy here, inline,
// where a QByteArray's append is a call into the library with its checks
// for sharing.

#include "output/pdf/pdfnumber.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace output::pdf {

class ContentBuffer
{
public:
    ContentBuffer() { grow(64 * 1024); }
    ~ContentBuffer() { std::free(m_data); }
    ContentBuffer(const ContentBuffer &) = delete;
    ContentBuffer &operator=(const ContentBuffer &) = delete;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const char *constData() const { return m_data; }
    char &operator[](qsizetype i) { return m_data[i]; }
    char operator[](qsizetype i) const { return m_data[i]; }
    QByteArrayView view() const { return QByteArrayView(m_data, m_size); }
    QByteArray toByteArray() const { return QByteArray(m_data, m_size); }

    // The texts of numbers written before, for the writers of this content.
    PdfNumberMemo &numberMemo() { return m_numbers; }

    // Emptied; the room stays.
    void clear() { m_size = 0; }
    // The last `count` bytes taken back.
    void chop(qsizetype count) { m_size -= std::min(count, m_size); }

    // Room for `count` more bytes; the bytes written there count once
    // setEnd() is told where they end.
    char *room(qsizetype count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        return m_data + m_size;
    }
    void setEnd(const char *end) { m_size = end - m_data; }

    void append(const char *bytes, qsizetype count)
    {
        std::memcpy(room(count), bytes, size_t(count));
        m_size += count;
    }
    ContentBuffer &operator+=(const char *text)
    {
        append(text, qsizetype(std::strlen(text)));
        return *this;
    }
    ContentBuffer &operator+=(const QByteArray &bytes)
    {
        append(bytes.constData(), bytes.size());
        return *this;
    }
    ContentBuffer &operator+=(char c)
    {
        *room(1) = c;
        ++m_size;
        return *this;
    }

private:
    [[gnu::noinline]] void grow(qsizetype count)
    {
        qsizetype capacity = m_capacity > 0 ? m_capacity : 1024;
        while (capacity - m_size < count)
            capacity *= 2;
        void *data = std::realloc(m_data, size_t(capacity));
        if (!data)
            throw std::bad_alloc();
        m_data = static_cast<char *>(data);
        m_capacity = capacity;
    }

    char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    PdfNumberMemo m_numbers;
};

} // namespace output::pdf
