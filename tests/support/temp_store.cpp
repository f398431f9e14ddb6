// TempStore: a store file in a temporary folder for one test.
#include "support/temp_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/kv_object.h"

TempStore::TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvex-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    path_ = dir_ + "/store.db";
    std::string error;
    EXPECT_TRUE(KvStore_Create(path_.c_str(), &error)) << error;
}

TempStore::~TempStore() {
    KvStore_Close();
    std::error_code ignored;
    if (!dir_.empty()) {
        std::filesystem::remove_all(dir_, ignored);
    }
}

void TempStore::AddObject(const std::string& name, const std::string& scope, const char* parent,
                          const std::string& parentScope, unsigned long user) {
    std::string error;
    EXPECT_TRUE(KvStore_AddObject(user, name.c_str(), scope.c_str(), parent, parentScope.c_str(),
                                  &error))
        << error;
}

void TempStore::SetText(const std::string& name, const std::string& attribute,
                        const std::string& text, const std::string& scope, unsigned long user) {
    CkvGenericObject object(user, name.c_str(), scope.c_str(), 0, nullptr, 0);
    ASSERT_TRUE(object.Exists()) << name;
    object.SetValue(attribute.c_str(), text.c_str(), 0);
    EXPECT_TRUE(object.Commit());
}

void TempStore::SetNumber(const std::string& name, const std::string& attribute, double number,
                          const std::string& units, const std::string& scope, unsigned long user) {
    CkvGenericObject object(user, name.c_str(), scope.c_str(), 0, nullptr, 0);
    ASSERT_TRUE(object.Exists()) << name;
    object.SetValue(attribute.c_str(), number, units.c_str(), 0);
    EXPECT_TRUE(object.Commit());
}

std::optional<KvSeenAttribute> TempStore::Seen(const std::string& name,
                                               const std::string& attribute,
                                               const std::string& scope, unsigned long user) const {
    for (KvSeenAttribute& seen : SeenAll(name, scope, user)) {
        if (seen.name == attribute) {
            return seen;
        }
    }
    return std::nullopt;
}

std::vector<KvSeenAttribute> TempStore::SeenAll(const std::string& name, const std::string& scope,
                                                unsigned long user) const {
    std::vector<KvSeenAttribute> seen;
    std::string error;
    EXPECT_TRUE(KvStore_ListSeenAttributes(user, name.c_str(), scope.c_str(), &seen, &error))
        << error;
    return seen;
}
