#include "engine/run/valuepool.h"

#include "platform/largememory.h"

#include <algorithm>
#include <utility>

QString ValuePool::Keep(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > kLongestKept)
        return text.toString();
    // Each value ends in a null like any string Qt allocates: callers may
    // hand utf16() on as a terminated string.
    if (m_left < n + 1) {
        m_block = QString(kBlockChars, Qt::Uninitialized);
        // The block is not shared yet, so data() does not copy it.
        m_next = reinterpret_cast<char16_t *>(m_block.data());
        m_left = m_block.size();
    }
    std::copy_n(text.utf16(), n, m_next);
    m_next[n] = u'\0';
    // A copy of the block's pointer takes a reference on the block; it is
    // then narrowed to the value's characters.
    QString::DataPointer value = std::as_const(m_block).data_ptr();
    value.setBegin(m_next);
    value.size = n;
    m_next += n + 1;
    m_left -= n + 1;
    return QString(std::move(value));
}

void ValuePool::Release()
{
    m_block = QString();
    m_next = nullptr;
    m_left = 0;
}

void ValuePool::Reserve(qsizetype chars)
{
    constexpr auto kHugeChars = qsizetype(platform::kHugePageBytes / sizeof(char16_t));
    chars = std::min(chars, kLargestReserve);
    if (chars < kHugeChars)
        return;
    // One huge page more than asked for: the values start at the block's
    // first huge-page boundary.
    m_block = QString(chars + kHugeChars, Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(m_block.data());
    auto *end = begin + m_block.size();
    char *start = platform::AdviseHugePages(begin, size_t(end - begin) * sizeof(char16_t));
    m_next = start ? reinterpret_cast<char16_t *>(start) : begin;
    m_left = end - m_next;
}
