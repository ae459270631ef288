#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A 64-bit digest of one page of the data file, to tell later whether the
// page still holds the bytes it held. Not a defence against someone who
// forges pages, only against other states of the file: fast (a word at a
// time) and the same on every machine, so that a record taken on one
// computer holds on another.
class PageDigest
{
public:
    // The page number takes part, so that the same bytes at another place
    // give another digest.
    static quint64 of(QByteArrayView page, quint32 pageNumber);
    // What a page past the end of the file counts as; no page has it.
    static constexpr quint64 absent = 0;
};
