/*
 * Builds a tree of volume groups owned by a mixer and lets code change their volumes through named
 * parameters. Groups sit behind unique_ptr in one list with the master first, so the raw parent
 * and parameter pointers stay valid as the list grows. Handles given out are shared_ptrs that
 * point at a group but count references on the mixer, so holding one keeps the whole tree alive.
 */
#include "engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Audio/Decibels.h"
#include "engine/Core/Log.h"

namespace Engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(mixer), name_(std::move(name)), parent_(parent) {}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    // NaN is handled apart because std::clamp would return it unchanged, and it would then spread
    // into the product of every group below.
    volumeDecibels_ = std::isnan(decibels) ? kSilenceDecibels
                                           : std::clamp(decibels, kSilenceDecibels, kMaxDecibels);
}

// Works the product out afresh on each call, so a changed parent volume counts at once. Gains of
// 0.5 here and 0.5 at the master give 0.25. The walk ends because a parent exists before its child
// and is not changed afterwards.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* group = this; group; group = group->parent_) {
        gain *= DecibelsToGain(group->volumeDecibels_);
    }
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, std::string masterGroupName) {
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    // The master must be the first entry: masterGroup and AddGroup take groups_.front() without a
    // check, so they need a mixer made here.
    mixer->groups_.push_back(
        std::make_unique<AudioMixerGroup>(mixer.get(), std::move(masterGroupName), nullptr));
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::masterGroup() {
    // The aliasing constructor shares ownership with the mixer while pointing at the group; the
    // group itself stays owned by groups_.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.front().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(
    std::string name, const std::shared_ptr<AudioMixerGroup>& parent) {
    // The master's name counts as taken too. Both checks run before the list is touched, so a
    // throw leaves the mixer as it was.
    if (FindGroup(name)) {
        throw std::invalid_argument("AudioMixer " + name_ + " already has a group named " + name);
    }
    AudioMixerGroup* under = parent ? parent.get() : groups_.front().get();
    // A parent from another mixer could be destroyed while this mixer still points at it.
    if (&under->audioMixer() != this) {
        throw std::invalid_argument("AudioMixer " + name_ +
                                    ": the parent group is another mixer's");
    }
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, std::move(name), under));
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    for (const auto& group : groups_) {
        if (group->name() == name) {
            return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group.get());
        }
    }
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string name, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!group || &group->audioMixer() != this) {
        throw std::invalid_argument("AudioMixer " + name_ + ": parameter " + name +
                                    " must be bound to a group of this mixer");
    }
    // Exposing a name again moves the parameter to the new group and leaves both groups' volumes
    // alone. Several parameters may share one group.
    for (Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            parameter.group = group.get();
            return;
        }
    }
    parameters_.push_back({std::move(name), group.get()});
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Parameter* parameter = FindParameter(name);
    if (!parameter) {
        Log::Warning("AudioMixer {} has no exposed parameter named {}", name_, name);
        return false;
    }
    // The group clamps the value, so GetFloat may read back a different number from the one set.
    parameter->group->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Parameter* parameter = FindParameter(name);
    // On failure the caller's variable is left untouched.
    if (!parameter) {
        return false;
    }
    decibels = parameter->group->volumeDecibels();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const Parameter* parameter = FindParameter(name);
    if (!parameter) {
        return false;
    }
    parameter->group->SetVolumeDecibels(0.0f);
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    for (const Parameter& parameter : parameters_) {
        names.push_back(parameter.name);
    }
    return names;
}

}  // namespace Engine
