#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// Named built-in assets (prefabs, tables, clips, sprites) registered by content at start and
// loaded by path, as an engine's resource folder would serve them. Registration is process-wide;
// registering a path again replaces it. Main thread only.
class Resources {
public:
    template <class T>
    static void Register(std::string path, std::shared_ptr<T> asset) {
        RegisterErased(std::move(path), std::type_index(typeid(T)), std::move(asset));
    }
    // Registers a factory called on first load (the result is kept).
    template <class T>
    static void RegisterLazy(std::string path, std::function<std::shared_ptr<T>()> factory) {
        RegisterFactory(
            std::move(path), std::type_index(typeid(T)),
            [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); });
    }
    // The asset at `path` if one of type T is registered there, else nullptr.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(path, std::type_index(typeid(T))));
    }
    static bool Exists(std::string_view path);
    static void Unregister(std::string_view path);
    static std::vector<std::string> Paths();
    static void Clear();

private:
    static void RegisterErased(std::string path, std::type_index type, std::shared_ptr<void> asset);
    static void RegisterFactory(std::string path, std::type_index type,
                                std::function<std::shared_ptr<void>()> factory);
    static std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type);
};

}  // namespace Engine
