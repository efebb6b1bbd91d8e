/*
 * Keeps a process-wide map from path to a type-erased asset, its type and an optional factory.
 * Registering stores an entry; loading checks the type before handing out the pointer and runs the
 * factory when no asset is stored yet.
 */
#include "engine/Core/Resources.h"

#include <map>

namespace Engine {
namespace {

struct Entry {
    std::type_index type = std::type_index(typeid(void));
    std::shared_ptr<void> asset;
    std::function<std::shared_ptr<void>()> factory;
};

// std::less<> lets a string_view be looked up without building a string.
std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

}  // namespace

void Resources::RegisterErased(std::string path, std::type_index type,
                               std::shared_ptr<void> asset) {
    Registry()[std::move(path)] = Entry{type, std::move(asset), {}};
}

void Resources::RegisterFactory(std::string path, std::type_index type,
                                std::function<std::shared_ptr<void>()> factory) {
    Registry()[std::move(path)] = Entry{type, nullptr, std::move(factory)};
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type) {
    auto& registry = Registry();
    const auto it = registry.find(path);
    // The match is exact: an asset registered as a derived type is not found through its base,
    // which keeps the caller's cast from void valid.
    if (it == registry.end() || it->second.type != type) {
        return nullptr;
    }
    Entry& entry = it->second;
    // A factory that returns null leaves nothing stored, so the next load calls it again.
    if (!entry.asset && entry.factory) {
        entry.asset = entry.factory();
    }
    return entry.asset;
}

bool Resources::Exists(std::string_view path) {
    return Registry().contains(path);
}

void Resources::Unregister(std::string_view path) {
    auto& registry = Registry();
    if (const auto it = registry.find(path); it != registry.end()) {
        registry.erase(it);
    }
}

std::vector<std::string> Resources::Paths() {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : Registry()) {
        paths.push_back(path);
    }
    return paths;
}

void Resources::Clear() {
    Registry().clear();
}

}  // namespace Engine
