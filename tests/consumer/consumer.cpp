// SPDX-License-Identifier: MIT
// A host program as a host application's developer writes one against an installed
// Tolvex: it makes a store with an object, opens the object's design pressure dialog
// through the library's export with a scripted user who edits a cell and presses OK,
// and checks what the store then holds, through the object library and through the
// criteria library.
#include <tolvex/criteria_api/tolvex_criteria.h>
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>
#include <tolvex/platform/scripted/scripted_window_system.h>
#include <tolvex/tolvex.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int Failed(const std::string& what) {
    std::fprintf(stderr, "consumer: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return Failed("usage: consumer NEW-STORE-FILE");
    }
    std::string error;
    if (!KvStore_Create(argv[1], &error) ||
        !KvStore_AddObject(1, "V-1", "Design Criteria", nullptr, nullptr, &error)) {
        return Failed(error);
    }

    // The default ranges start at 0 and 30 PSIA; the user moves the second boundary.
    CScriptedWindowSystem screen("edit 2 1 40\nclick OK\n", std::cout);
    AfxSetWindowSystem(&screen);
    design_crit_pres_gui_open(CkvString("V-1"), 1, 0, CkvString("Design Criteria"), nullptr);
    AfxSetWindowSystem(nullptr);

    CkvGenericObject object(1, "V-1", "Design Criteria", 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    if (!object.GetValue("DESIGN PRESSURE LOWER LIMIT RANGE 2", slot) || !slot.IsNumber() ||
        slot.Number() != 40.0) {
        return Failed("the dialog's OK did not store range 2's lower limit 40");
    }

    tolvex::Criteria criteria;
    if (!tolvex::ReadCriteria(tolvex::ObjectId{"V-1"}, tolvex::Kind::Pressure, 0, &criteria,
                              &error)) {
        return Failed(error);
    }
    const tolvex::Value& upper = criteria.ranges.at(0).upper;
    if (upper.number != 40.0 || upper.origin != tolvex::Origin::Own) {
        return Failed("the criteria library does not read range 1's own upper limit 40");
    }
    KvStore_Close();
    std::printf("consumer: stored and read back\n");
    return 0;
}
