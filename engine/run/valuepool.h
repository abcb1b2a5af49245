#pragma once
// Texts a run keeps by the hundred thousand (a value per record and field of
// a sticker or ladder run) copied side by side into shared blocks: one
// allocation serves hundreds of values, and the memory a run touches for them
// is a few contiguous blocks instead of a scattered allocation each.
//
// Every value is an ordinary QString holding a reference on its block, so it
// lives as long as anybody holds it and the last value out frees the block.
// A value is written like any shared string: Qt copies it out of the block
// first. Only a value left alone in its block, after the pool let go of it,
// may be written in place, and then over memory no other value uses any more.

#include <QString>
#include <QStringView>
#include <QtGlobal>

class ValuePool {
public:
    ValuePool() = default;
    ~ValuePool();
    // The pool holds references on behalf of values to come: it is not copied.
    ValuePool(const ValuePool &) = delete;
    ValuePool &operator=(const ValuePool &) = delete;

    // A string equal to `text`. Empty and long texts get strings of their own.
    QString Keep(QStringView text);
    // Lets go of the current block: its values stay, later ones start another.
    void Release();
    // Starts a block for about `chars` characters of values to come (the
    // size of the data file a run reads), placed where huge pages can back
    // it, when that is large enough to gain from them. Only the characters
    // written become resident.
    void Reserve(qsizetype chars);

    // Characters of one block, and the longest text that goes into one.
    static constexpr qsizetype kBlockChars = 16384 - 32;
    static constexpr qsizetype kLongestKept = 512;
    // The largest block Reserve starts; more values go on in ordinary blocks.
    static constexpr qsizetype kLargestReserve = qsizetype(32) << 20;

private:
    // Makes a new current block of `chars` characters, its values starting at
    // a huge-page boundary when `hugePages` and one lies inside.
    void startBlock(qsizetype chars, bool hugePages);

    QString m_block;             // holds the current block; never used as text
    char16_t *m_next = nullptr;  // the block's first unused character
    qsizetype m_left = 0;        // unused characters from m_next on
    // References on the block taken ahead for the values still to come: a
    // reference count changed once per value is an atomic operation each,
    // which costs more than copying the value.
    int m_spare = 0;
};
