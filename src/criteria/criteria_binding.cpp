// SPDX-License-Identifier: MIT
// The object-store handle of the criteria object, and the check for edited cells.
#include "criteria/criteria_binding.h"

namespace {
constexpr const char* FallbackScope = "Design Criteria";

bool IsEditedOrOwn(std::uint64_t data) {
    const auto origin = static_cast<CellOrigin>(static_cast<std::uint32_t>(data));
    return origin == CellOrigin::Edited || origin == CellOrigin::Own;
}
} // namespace

const char* CriteriaBinding::StoreScope() const {
    const CkvString& scope = objectRef.objectScope;
    return (scope.IsEmpty() || scope.IsBlank()) ? FallbackScope : scope.Text();
}

std::unique_ptr<CkvGenericObject> CriteriaBinding::OpenCriteriaObject() const {
    return std::make_unique<CkvGenericObject>(objectRef.userInstance, objectRef.objectName.Text(),
                                              StoreScope(), 0, nullptr, 0);
}

int CriteriaBinding::HasEditedCells() const {
    for (int index = 0; index < StoredRangeSlots; ++index) {
        bool hit = false;
        for (RangeColumn column : AllRangeColumns) {
            std::uint64_t data = 0;
            // GetTextAt gives the data word 0 for an entry the table does not have.
            table.Column(column).GetTextAt(index, &data);
            hit = hit || IsEditedOrOwn(data);
        }
        if (hit) {
            return 1;
        }
    }
    return 0;
}
