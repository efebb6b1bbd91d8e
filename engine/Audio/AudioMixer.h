#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixer;

// A node of a mixer's tree. Its volume (decibels) scales every source routed to it and to the
// groups under it; a source's gain is the product of the gains from its group up to the master.
// Main thread only.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    float volumeDecibels() const { return volumeDecibels_; }
    // Clamped to kSilenceDecibels..kMaxDecibels.
    void SetVolumeDecibels(float decibels);
    // The linear gain from this group up to the master.
    float EffectiveGain() const;

    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent);

private:
    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDecibels_ = 0.0f;
};

// A mixer: a tree of groups under one master group, and named parameters exposed to code, each
// bound to one group's volume in decibels. Made with Create so that group handles can keep the
// mixer alive. Main thread only.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name,
                                              std::string masterGroupName = "Master");

    const std::string& name() const { return name_; }
    // Handles share the mixer's lifetime: a source routed to a group keeps its mixer.
    std::shared_ptr<AudioMixerGroup> masterGroup();
    // Adds a group under `parent` (the master when null); names are unique within a mixer.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              const std::shared_ptr<AudioMixerGroup>& parent = {});
    // The group of that name; null when there is none.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);

    // Binds the parameter `name` to `group`'s volume.
    void ExposeVolume(std::string name, const std::shared_ptr<AudioMixerGroup>& group);
    // Sets an exposed parameter in decibels; false (and logged) when no parameter has that name.
    bool SetFloat(std::string_view name, float decibels);
    // Reads an exposed parameter; false when there is none.
    bool GetFloat(std::string_view name, float& decibels) const;
    // Puts a parameter back to 0 dB.
    bool ClearFloat(std::string_view name);
    std::vector<std::string> exposedParameters() const;

    explicit AudioMixer(std::string name);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace Engine
