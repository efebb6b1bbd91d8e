#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Serialization/Json.h"

namespace Halvek::Helper {

// One serialised pair of a Dict.
template <class TKey, class TValue>
struct KeyValueRecord {
    TKey key{};
    TValue value{};

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("key", &KeyValueRecord::key),
                                    Field("value", &KeyValueRecord::value));
    }
    friend bool operator==(const KeyValueRecord&, const KeyValueRecord&) = default;
};

// A dictionary that survives the JSON serialiser: it is written as `list`, its pairs in
// enumeration order (the order keys were added), and rebuilt from `list` when read back (the
// first record of a key wins). References to values stay valid until their key is removed.
// Main thread only.
template <class TKey, class TValue>
class Dict {
public:
    using Pair = std::pair<TKey, TValue>;
    using Record = KeyValueRecord<TKey, TValue>;
    using const_iterator = typename std::list<Pair>::const_iterator;
    using iterator = typename std::list<Pair>::iterator;

    // The serialised form; only meaningful right after reading and for the writer.
    std::vector<Record> list;

    Dict() = default;
    Dict(const Dict& other) : list(other.list), pairs_(other.pairs_) { Reindex(); }
    Dict(Dict&& other) noexcept
        : list(std::move(other.list)),
          pairs_(std::move(other.pairs_)),
          index_(std::move(other.index_)) {}
    Dict& operator=(const Dict& other) {
        if (this != &other) {
            list = other.list;
            pairs_ = other.pairs_;
            Reindex();
        }
        return *this;
    }
    Dict& operator=(Dict&& other) noexcept {
        list = std::move(other.list);
        pairs_ = std::move(other.pairs_);
        index_ = std::move(other.index_);
        return *this;
    }

    // Adds the pair when the key is absent; otherwise logs "The dictionary already contains the
    // key <key>" and changes nothing.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) {
            Engine::Log::Error("The dictionary already contains the key {}", KeyText(key));
            return;
        }
        pairs_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(pairs_.end()));
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    // The value under `key`; throws std::out_of_range when the key is missing.
    const TValue& operator[](const TKey& key) const { return GetElementAtKey(key); }
    const TValue& GetElementAtKey(const TKey& key) const { return Find(key)->second; }
    TValue& GetElementAtKey(const TKey& key) { return Find(key)->second; }
    // Stores or replaces.
    void SetElementAtKey(const TKey& key, TValue value) {
        if (auto found = index_.find(key); found != index_.end()) {
            found->second->second = std::move(value);
        } else {
            Add(key, std::move(value));
        }
    }

    bool ContainsKey(const TKey& key) const { return index_.contains(key); }
    bool Contains(const TValue& value) const {
        return std::any_of(pairs_.begin(), pairs_.end(),
                           [&](const Pair& pair) { return pair.second == value; });
    }
    bool Contains(const Pair& pair) const {
        auto found = index_.find(pair.first);
        return found != index_.end() && found->second->second == pair.second;
    }
    // Returns whether the key was present.
    bool Remove(const TKey& key) {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return false;
        }
        pairs_.erase(found->second);
        index_.erase(found);
        return true;
    }
    // Removes by the pair's key alone.
    bool Remove(const Pair& pair) { return Remove(pair.first); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return false;
        }
        value = found->second->second;
        return true;
    }
    void Clear() {
        pairs_.clear();
        index_.clear();
    }
    int Count() const { return static_cast<int>(pairs_.size()); }
    bool IsReadOnly() const { return false; }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(pairs_.size());
        for (const Pair& pair : pairs_) {
            keys.push_back(pair.first);
        }
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(pairs_.size());
        for (const Pair& pair : pairs_) {
            values.push_back(pair.second);
        }
        return values;
    }
    // Writes the pairs into `target` from `index` on; throws std::out_of_range when they do not
    // fit.
    void CopyTo(std::vector<Pair>& target, std::size_t index) const {
        if (index > target.size() || target.size() - index < pairs_.size()) {
            throw std::out_of_range("Dict::CopyTo: the target is too small");
        }
        std::copy(pairs_.begin(), pairs_.end(),
                  target.begin() + static_cast<std::ptrdiff_t>(index));
    }

    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }
    // Values may be changed through these; keys must not be.
    iterator begin() { return pairs_.begin(); }
    iterator end() { return pairs_.end(); }

    // A pair at a position drawn uniformly over the enumeration order; throws std::out_of_range
    // when empty.
    const Pair& GetRandomElement() const {
        if (pairs_.empty()) {
            throw std::out_of_range("Dict::GetRandomElement: the dictionary is empty");
        }
        return *std::next(pairs_.begin(), Engine::Random::Range(0, Count()));
    }

    // Serialiser hooks. Before writing, the n-th pair overwrites the n-th record and further pairs
    // are appended (records past the pairs are left as they were). After reading, the map is
    // rebuilt from the records in order, skipping a key already present.
    void OnBeforeSerialize() {
        std::size_t n = 0;
        for (const Pair& pair : pairs_) {
            if (n < list.size()) {
                list[n].key = pair.first;
                list[n].value = pair.second;
            } else {
                list.push_back(Record{pair.first, pair.second});
            }
            ++n;
        }
    }
    void OnAfterDeserialize() {
        Clear();
        for (const Record& record : list) {
            if (!ContainsKey(record.key)) {
                pairs_.emplace_back(record.key, record.value);
                index_.emplace(record.key, std::prev(pairs_.end()));
            }
        }
    }

    static constexpr auto JsonFields() {
        return Engine::Json::Fields(Engine::Json::Field("list", &Dict::list));
    }

    // Same pairs in the same order.
    friend bool operator==(const Dict& a, const Dict& b) { return a.pairs_ == b.pairs_; }

private:
    const_iterator Find(const TKey& key) const {
        auto found = index_.find(key);
        if (found == index_.end()) {
            throw std::out_of_range("The given key '" + KeyText(key) +
                                    "' was not present in the dictionary.");
        }
        return found->second;
    }
    iterator Find(const TKey& key) {
        auto found = index_.find(key);
        if (found == index_.end()) {
            throw std::out_of_range("The given key '" + KeyText(key) +
                                    "' was not present in the dictionary.");
        }
        return found->second;
    }
    void Reindex() {
        index_.clear();
        for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
            index_.emplace(it->first, it);
        }
    }
    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string>) {
            return std::string(key);
        } else {
            std::ostringstream text;
            text << key;
            return text.str();
        }
    }

    std::list<Pair> pairs_;
    std::unordered_map<TKey, iterator> index_;
};

}  // namespace Halvek::Helper
