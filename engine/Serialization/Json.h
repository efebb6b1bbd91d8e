#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The serialiser of plain records. A record lists its fields once, in order:
//
//     struct Color {
//         float r = 0, g = 0, b = 0, a = 1;
//         static constexpr auto JsonFields() {
//             using Engine::Json::Field;
//             return Engine::Json::Fields(Field("r", &Color::r), Field("g", &Color::g),
//                                         Field("b", &Color::b), Field("a", &Color::a));
//         }
//     };
//
// Field types: bool, any integer type, float, double, std::string, enums (as their integer),
// std::vector of any of these, and nested records. Optional hooks, found by their signature:
// `void OnBeforeSerialize()` runs on a copy of the record just before it is written (the
// caller's record is left as it was); `void OnAfterDeserialize()` runs on the fresh record once
// its fields are read. Both run for nested records too. Functions here keep no state and are
// safe to call from any thread.
namespace Engine::Json {

// Every failure to write or read: the message says what went wrong and at which member path
// (for example "expected a number, found a string (at colors[2].r)").
class Error : public std::runtime_error {
public:
    explicit Error(std::string problem);

    const char* what() const noexcept override { return message_.c_str(); }
    // What went wrong, without the place.
    const std::string& problem() const { return problem_; }
    // Where: "colors[2].r"; empty for the top level.
    const std::string& path() const { return path_; }

    // Used while the error travels out of nested values.
    void PrependMember(std::string_view name);
    void PrependIndex(std::size_t index);

private:
    void Compose();
    std::string problem_;
    std::string path_;
    std::string message_;
};

// One field of a record: its JSON member name and the data member it maps to.
template <class Owner, class Member>
struct FieldInfo {
    std::string_view name;
    Member Owner::*member;
};

// Names data member `member` as JSON member `name` (a literal; it must outlive the program).
template <class Owner, class Member>
constexpr FieldInfo<Owner, Member> Field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

// The ordered field list a record's `static constexpr auto JsonFields()` returns.
template <class... FieldInfos>
constexpr std::tuple<FieldInfos...> Fields(FieldInfos... fields) {
    return {fields...};
}

// A record is any class with a static JsonFields().
template <class T>
concept Record = std::is_class_v<T> && requires {
    T::JsonFields();
};

// The JSON string literal for `text`, quotes included: `"`, `\` and control characters are
// escaped (controls as \u00XX), other UTF-8 passes through. Throws Error if `text` is not UTF-8.
std::string Quote(std::string_view text);

// Deepest nesting of arrays and objects that a text may have; deeper text is malformed. Every
// reader of outside text (saves, remote documents, queues, lists) parses through Parse or FromJson,
// so nothing walks a tree deeper than this, and nothing recurses without bound.
inline constexpr std::size_t kMaxDepth = 512;

namespace Detail {
struct Value;  // a parsed JSON value, defined in Json.cpp
}  // namespace Detail

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

// A read-only view of one parsed value, valid while its Document lives; every accessor throws
// Error on a type mismatch.
class Node {
public:
    explicit Node(const Detail::Value* value) : value_(value) {}
    Kind kind() const;
    bool AsBool() const;
    // An integral number within [min, max] (1.0 counts as integral; 1.5 does not).
    std::int64_t AsSigned(std::int64_t min, std::int64_t max) const;
    std::uint64_t AsUnsigned(std::uint64_t max) const;
    float AsFloat() const;
    double AsDouble() const;
    std::string AsString() const;
    // Array access: the size (throws unless this is an array) and the element at `index`.
    std::size_t ArraySize() const;
    Node Item(std::size_t index) const;
    // Object access: throws unless this is an object; the member (the last one of that name).
    void ExpectObject() const;
    std::optional<Node> Member(std::string_view name) const;
    // Members in text order (duplicates included): their count, and the name and value of one.
    std::size_t MemberCount() const;
    const std::string& MemberName(std::size_t index) const;
    Node MemberValue(std::size_t index) const;
    // The value as compact JSON text (no white space; numbers as they were written).
    std::string Dump() const;

private:
    const Detail::Value* value_;
};

// Owns the parsed tree of one text. Refuses, as malformed JSON, text that is not well-formed
// UTF-8 JSON (RFC 8259, a NUL byte and trailing garbage included) or that nests deeper than
// `maxDepth` arrays and objects.
class Document {
public:
    explicit Document(std::string_view text, std::size_t maxDepth = kMaxDepth);
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    Node Root() const;

private:
    std::unique_ptr<Detail::Value> root_;
};

// The depth-limited parse of outside text: the tree of `text`, or Error ("malformed JSON: ...").
inline Document Parse(std::string_view text, std::size_t maxDepth = kMaxDepth) {
    return Document(text, maxDepth);
}

namespace Detail {

// Appends JSON text; the building block of ToJson.
class Writer {
public:
    void Bool(bool value);
    void Signed(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Float(float value);    // throws Error when not finite
    void Double(double value);  // throws Error when not finite
    void String(std::string_view text);
    void Punct(char c) { text_.push_back(c); }
    std::string Take() && { return std::move(text_); }

private:
    std::string text_;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
void Write(Writer& writer, const T& value);
template <class T>
void Read(const Node& node, T& out);

template <Record T>
void WriteFields(Writer& writer, const T& record) {
    writer.Punct('{');
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (!first) {
                        writer.Punct(',');
                    }
                    first = false;
                    writer.String(field.name);
                    writer.Punct(':');
                    try {
                        Write(writer, record.*(field.member));
                    } catch (Error& error) {
                        error.PrependMember(field.name);
                        throw;
                    }
                }(),
                ...);
        },
        T::JsonFields());
    writer.Punct('}');
}

template <Record T>
void ReadFields(const Node& node, T& record) {
    node.ExpectObject();
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (std::optional<Node> member = node.Member(field.name)) {
                        try {
                            Read(*member, record.*(field.member));
                        } catch (Error& error) {
                            error.PrependMember(field.name);
                            throw;
                        }
                    }
                }(),
                ...);
        },
        T::JsonFields());
}

template <class T>
void Write(Writer& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        Write(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Signed(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Unsigned(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        writer.Punct('[');
        std::size_t index = 0;
        for (const Item& item : value) {
            if (index != 0) {
                writer.Punct(',');
            }
            try {
                Write<Item>(writer, item);
            } catch (Error& error) {
                error.PrependIndex(index);
                throw;
            }
            ++index;
        }
        writer.Punct(']');
    } else if constexpr (Record<T>) {
        if constexpr (requires(T & record) { record.OnBeforeSerialize(); }) {
            T copy = value;
            copy.OnBeforeSerialize();
            WriteFields(writer, copy);
        } else {
            WriteFields(writer, value);
        }
    } else {
        static_assert(kUnsupported<T>, "Json: this field type cannot be serialised");
    }
}

template <class T>
void Read(const Node& node, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = node.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Read(node, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out = static_cast<T>(
            node.AsSigned(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(node.AsUnsigned(std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        out = node.AsFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        out = node.AsDouble();
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = node.AsString();
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        std::size_t size = node.ArraySize();
        T items;
        items.reserve(size);
        for (std::size_t index = 0; index < size; ++index) {
            Item item{};
            try {
                Read(node.Item(index), item);
            } catch (Error& error) {
                error.PrependIndex(index);
                throw;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        // In place: members missing from the text keep the value `out` came with.
        ReadFields(node, out);
        if constexpr (requires(T & record) { record.OnAfterDeserialize(); }) {
            out.OnAfterDeserialize();
        }
    } else {
        static_assert(kUnsupported<T>, "Json: this field type cannot be deserialised");
    }
}

}  // namespace Detail

// The JSON text of `record`: members in declaration order, no white space. Throws Error for a
// non-finite float or a string that is not UTF-8.
template <Record T>
std::string ToJson(const T& record) {
    Detail::Writer writer;
    Detail::Write(writer, record);
    return std::move(writer).Take();
}

// A freshly made record filled from `text`: unknown members are ignored, missing ones (nested
// ones too) keep the fresh record's value, lists are replaced whole. Throws Error on malformed
// text (including invalid UTF-8 and trailing garbage) or a value of the wrong type or range.
template <Record T>
T FromJson(std::string_view text) {
    Document document(text);
    T record{};
    Detail::Read(document.Root(), record);
    return record;
}

// Reads a value of a parsed Document into `out` the way FromJson reads a field: T is any field
// type (a value, a list or a record; a record is read in place). Throws Error as FromJson does.
template <class T>
void ReadValue(const Node& node, T& out) {
    Detail::Read(node, out);
}

// Replaces `out` with the record read from `text`; see FromJson(text). `out` is left as it was
// when this throws.
template <Record T>
void FromJson(std::string_view text, T& out) {
    out = FromJson<T>(text);
}

}  // namespace Engine::Json
