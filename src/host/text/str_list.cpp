// SPDX-License-Identifier: MIT
// CDLList and CStrList: the host's lists; see str_list.h.
#include "host/text/str_list.h"

CDLList::~CDLList() = default;

void CDLList::RemoveAll() {
    entries_.clear();
}

unsigned long CDLList::GetLength() const {
    return static_cast<unsigned long>(entries_.size());
}

CStrList::~CStrList() = default;

const char* CStrList::GetTextAt(int index, std::uint64_t* data) const {
    return const_cast<CStrList*>(this)->GetTextAt(index, data);
}

char* CStrList::GetTextAt(int index, std::uint64_t* data) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        if (data) {
            *data = 0;
        }
        outsideText_[0] = '\0';
        return outsideText_;
    }
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (data) {
        *data = entry.data;
    }
    return entry.text.data();
}

void CStrList::AppendText(const char* text, std::uint64_t data) {
    // Room for the few entries a list mostly holds (a range table's column holds up to ten)
    // at the first, rather than growing one by one.
    constexpr std::size_t FirstCapacity = 10;
    if (entries_.capacity() == 0) {
        entries_.reserve(FirstCapacity);
    }
    entries_.push_back(Entry{text ? text : "", data});
}
