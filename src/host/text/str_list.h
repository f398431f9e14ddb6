// SPDX-License-Identifier: MIT
// CDLList and CStrList: the host's lists. A CStrList keeps texts, each with a 64-bit
// data word, in the order they were appended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDLList {
public:
    CDLList() = default;
    virtual ~CDLList();
    // Empties the list.
    virtual void RemoveAll();
    // The number of entries.
    unsigned long GetLength() const;

protected:
    struct Entry {
        std::string text;
        std::uint64_t data = 0;
    };
    std::vector<Entry> entries_;
};

class CStrList : public CDLList {
public:
    CStrList() = default;
    ~CStrList() override;

    // The text of entry `index` (from 0), its data word written through `data` when not
    // null. An index outside the list gives an empty text and the data word 0. The text
    // stays valid until the list changes; callers copy it at once.
    char* GetTextAt(int index, std::uint64_t* data);
    // The same, for a reader that changes nothing (the list itself is never changed by a
    // read; only the spare empty text for an index outside it is reset).
    const char* GetTextAt(int index, std::uint64_t* data) const;
    // Adds an entry at the end with a copy of the text (null as empty) and the data word.
    virtual void AppendText(const char* text, std::uint64_t data);

private:
    // The empty text handed out for an index outside the list; writable, as the result type
    // allows, and reset before each such read.
    mutable char outsideText_[1] = {'\0'};
};
