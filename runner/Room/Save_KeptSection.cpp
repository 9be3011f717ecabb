/*
 * Records fields of a saved game in reading order and replays them in that order. Failed reads are
 * returned to the caller but not recorded.
 */
#include "Room/Save_KeptSection.h"

#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"

uint32_t CKeptSection::Word(CSaveReader& in)
{
    const uint32_t w = in.U32();
    if (in.Ok()) {
        m_kinds.push_back(0);
        m_words.push_back(w);
    }
    return w;
}

int32_t CKeptSection::Count(CSaveReader& in, const char* what, int32_t minBytes)
{
    const int32_t n = in.Count(what, minBytes);
    if (in.Ok()) {
        m_kinds.push_back(0);
        m_words.push_back(uint32_t(n));
    }
    return n;
}

void CKeptSection::Text(CSaveReader& in)
{
    std::string t = in.String();
    if (in.Ok()) {
        m_kinds.push_back(1);
        m_texts.push_back(std::move(t));
    }
}

void CKeptSection::Words(CSaveReader& in, int64_t count)
{
    // Stops at the first failed read, so a large count can't keep looping on a broken save.
    for (int64_t i = 0; i < count && in.Ok(); ++i) Word(in);
}

void CKeptSection::Write(CSaveWriter& out) const
{
    // Each list has its own cursor: kinds 0, 1, 0 write word 0, text 0, word 1.
    size_t w = 0, t = 0;
    for (uint8_t kind : m_kinds) {
        if (kind == 0)
            out.U32(m_words[w++]);
        else
            out.String(m_texts[t++].c_str());
    }
}

void CKeptSection::Clear()
{
    m_kinds.clear();
    m_words.clear();
    m_texts.clear();
}
