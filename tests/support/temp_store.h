// A fresh store file in a temporary folder, opened as the process's store for the
// life of a test, with short ways to build objects and look at what they see.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/kv_store.h"

inline constexpr const char* DefaultScope = "Design Criteria";

class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::string& dir() const { return dir_; }
    const std::string& path() const { return path_; }

    // Each fails the test when the store refuses.
    void AddObject(const std::string& name, const std::string& scope = DefaultScope,
                   const char* parent = nullptr, const std::string& parentScope = DefaultScope,
                   unsigned long user = 1);
    void SetText(const std::string& name, const std::string& attribute, const std::string& text,
                 const std::string& scope = DefaultScope, unsigned long user = 1);
    void SetNumber(const std::string& name, const std::string& attribute, double number,
                   const std::string& units = "", const std::string& scope = DefaultScope,
                   unsigned long user = 1);

    // What the object sees of one attribute, own or inherited; nothing when unseen.
    std::optional<KvSeenAttribute> Seen(const std::string& name, const std::string& attribute,
                                        const std::string& scope = DefaultScope,
                                        unsigned long user = 1) const;
    std::vector<KvSeenAttribute> SeenAll(const std::string& name,
                                         const std::string& scope = DefaultScope,
                                         unsigned long user = 1) const;

private:
    std::string dir_;
    std::string path_;
};
