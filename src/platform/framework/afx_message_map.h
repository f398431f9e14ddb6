// SPDX-License-Identifier: MIT
// Message maps: a static table per class that routes a control's notification (a button
// click) to a member handler, chained to the table of the class's base.
//
// A class declares `const CMessageMap* GetMessageMap() const override;` and defines it
// with a function-local table:
//
//     const CMessageMap* CMyDlg::GetMessageMap() const {
//         static constexpr CMessageMapEntry entries[] = {
//             OnClicked<&CMyDlg::OnAdd>(3),
//             OnClicked<&CMyDlg::OnDelete>(4),
//         };
//         static const CMessageMap map{CDialog::GetMessageMap(), entries};
//         return &map;
//     }
//
// An empty map is `static const CMessageMap map{CDialog::GetMessageMap(), {}};`.
#pragma once

#include <span>

#include "platform/framework/afx_types.h"

class CCmdTarget;

// The notification code of a button click.
inline constexpr UINT BN_CLICKED = 0;

// One route: a notification `code` from control `controlId` calls `handler` with the
// object whose map holds the entry.
struct CMessageMapEntry {
    int controlId;
    UINT code;
    void (*handler)(CCmdTarget& target);
};

// A class's table and the table of its base class (null at the root).
struct CMessageMap {
    const CMessageMap* base;
    std::span<const CMessageMapEntry> entries;
};

namespace afx_detail {
template <typename Handler> struct HandlerClass;
template <typename T> struct HandlerClass<void (T::*)()> { using type = T; };
// Calls the member handler on the object, which the map's owner guarantees is a T.
template <auto Handler> void CallHandler(CCmdTarget& target) {
    using Target = typename HandlerClass<decltype(Handler)>::type;
    (static_cast<Target&>(target).*Handler)();
}
} // namespace afx_detail

// The entry that routes a click on button `controlId` to the member `Handler`
// (a `void T::Handler()`).
template <auto Handler> constexpr CMessageMapEntry OnClicked(int controlId) {
    return CMessageMapEntry{controlId, BN_CLICKED, &afx_detail::CallHandler<Handler>};
}

// The root of every class that has a message map: windows and the application object.
class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // This class's map; every override chains to its base class's.
    virtual const CMessageMap* GetMessageMap() const;

    // Looks the notification up in this object's maps, most derived first, and calls
    // the first handler found. FALSE when no map has an entry for it.
    BOOL OnCmdMsg(int controlId, UINT code);
};
