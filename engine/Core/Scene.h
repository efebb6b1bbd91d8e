#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: a name and its root objects in order. The world also keeps one persistent
// scene ("DontDestroyOnLoad") whose objects survive scene loads.
class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    std::uint32_t handle() const { return handle_; }

private:
    friend class World;
    std::string name_;
    std::vector<GameObject*> roots_;
    std::uint32_t handle_ = 0;
    int buildIndex_ = -1;
    bool loaded_ = false;
};

}  // namespace Engine
