#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"

namespace Engine::TestSupport {

// A component that writes "<label>.<Callback>" into a shared journal for every callback, and runs
// optional hooks inside them to create, activate or destroy things mid-callback.
class Recorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool logUpdates = true;
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    void Init(std::vector<std::string>& j, std::string l) {
        journal = &j;
        label = std::move(l);
    }

protected:
    void Write(const char* what) {
        if (journal) {
            journal->push_back(label + "." + what);
        }
    }
    void Awake() override {
        Write("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override {
        Write("OnEnable");
        if (onEnable)
            onEnable(*this);
    }
    void Start() override {
        Write("Start");
        if (onStart)
            onStart(*this);
    }
    void Update() override {
        if (logUpdates) {
            Write("Update");
        }
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override {
        if (logUpdates) {
            Write("LateUpdate");
        }
    }
    void OnDisable() override {
        Write("OnDisable");
        if (onDisable)
            onDisable(*this);
    }
    void OnDestroy() override {
        Write("OnDestroy");
        if (onDestroy)
            onDestroy(*this);
    }
    void OnApplicationFocus(bool focus) override { Write(focus ? "Focus" : "Blur"); }
};

// Adds a Recorder to a new object; the object is created inside a build scope so that the
// recorder is labelled before Awake runs.
inline Recorder* MakeRecorded(std::vector<std::string>& journal, const std::string& label,
                              Transform* parent = nullptr, bool active = true) {
    World::BuildScope scope(World::Current());
    GameObject* object = GameObject::Create(label, parent);
    object->SetActive(active);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->Init(journal, label);
    return recorder;
}

}  // namespace Engine::TestSupport
