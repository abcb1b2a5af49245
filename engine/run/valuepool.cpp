#include "engine/run/valuepool.h"

#include "platform/largememory.h"

#include <algorithm>
#include <utility>

ValuePool::~ValuePool() { Release(); }

void ValuePool::startBlock(qsizetype chars, bool hugePages)
{
    Release();
    m_block = QString(chars, Qt::Uninitialized);
    // The block is not shared yet, so data() does not copy it.
    auto *begin = reinterpret_cast<char16_t *>(m_block.data());
    m_next = begin;
    if (hugePages) {
        if (char *start = platform::AdviseHugePages(begin, size_t(chars) * sizeof(char16_t)))
            m_next = reinterpret_cast<char16_t *>(start);
    }
    m_left = begin + chars - m_next;
    // Every value takes at least two characters (one and its null), so the
    // block holds at most half its characters in values. Their references
    // are taken now, at once: nobody else holds the block yet.
    m_spare = int(std::min<qsizetype>(m_left / 2, 1 << 30));
    m_block.data_ptr().d_ptr()->ref_.storeRelaxed(1 + m_spare);
}

QString ValuePool::Keep(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > kLongestKept)
        return text.toString();
    // Each value ends in a null like any string Qt allocates: callers may
    // hand utf16() on as a terminated string.
    if (m_left < n + 1 || m_spare == 0)
        startBlock(kBlockChars, false);
    std::copy_n(text.utf16(), n, m_next);
    m_next[n] = u'\0';
    // The value adopts one of the references taken ahead.
    QString value(QString::DataPointer(m_block.data_ptr().d_ptr(), m_next, n));
    --m_spare;
    m_next += n + 1;
    m_left -= n + 1;
    return value;
}

void ValuePool::Release()
{
    // The references no value took are given back; the block itself goes
    // when its last value does.
    if (m_spare > 0)
        m_block.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(m_spare);
    m_spare = 0;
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
    startBlock(chars + kHugeChars, true);
}
