#include "engine/base/reusedstring.h"

#include <array>

QString &ReusableString(qsizetype n)
{
    // Room kept over the text: a string a caller keeps wastes no more.
    constexpr qsizetype kSpareRoom = 16;
    // Enough for the strings a caller holds at once (a row's amounts, a
    // cell and the one above it).
    constexpr std::size_t kStrings = 4;
    thread_local std::array<QString, kStrings> t_strings;
    thread_local std::size_t t_next = 0;
    for (QString &s : t_strings) {
        if (s.isDetached() && s.capacity() >= n && s.capacity() <= n + kSpareRoom) {
            s.resize(n);
            return s;
        }
    }
    QString &made = t_strings[t_next];
    t_next = (t_next + 1) % kStrings;
    made = QString(n, Qt::Uninitialized);
    return made;
}
