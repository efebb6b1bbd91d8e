/*
 * Parses JSON text into a tree of values, reads typed values out of that tree, and writes values
 * back as text. Document feeds the text to the nlohmann SAX parser, whose callbacks let
 * TreeBuilder fill a tree of Value on the heap. A Node is a bare pointer into that tree and
 * converts only when asked, judging fractions by their source text so that a range or integer
 * check never rests on a rounded double. Writer and Node::Dump go the other way and share
 * AppendQuoted for strings. Failures found here are thrown as Error, which gains its path piece by
 * piece as it passes through the nested readers and writers.
 */
#include "engine/Serialization/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace Engine::Json {

// ---- Error ----------------------------------------------------------------------------------

Error::Error(std::string problem) : std::runtime_error(problem), problem_(std::move(problem)) {
    Compose();
}

// Names arrive innermost first, so each call extends the path on its left. A dot is needed only
// before another name: "colors" before "[2].r" gives "colors[2].r", while "a" before "r" gives
// "a.r".
void Error::PrependMember(std::string_view name) {
    bool joined = !path_.empty() && path_.front() != '[';
    path_ = std::string(name) + (joined ? "." : "") + path_;
    Compose();
}

// The same joining rule for an element: index 2 before "r" gives "[2].r", and index 0 before "[1]"
// gives "[0][1]".
void Error::PrependIndex(std::size_t index) {
    bool joined = !path_.empty() && path_.front() != '[';
    path_ = fmt::format("[{}]{}{}", index, joined ? "." : "", path_);
    Compose();
}

// what() returns a pointer into message_, so the text is built ahead and must be rebuilt after
// each change to path_.
void Error::Compose() {
    message_ = path_.empty() ? problem_ : fmt::format("{} (at {})", problem_, path_);
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i] (RFC 3629), or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    auto inRange = [&](std::size_t k, unsigned lo, unsigned hi) {
        return k < text.size() && byte(k) >= lo && byte(k) <= hi;
    };
    // The first byte is read without a bounds check, so i must be below text.size(). The bytes
    // after it go through inRange, which makes a sequence cut off by the end of the text come out
    // as 0.
    unsigned lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return inRange(i + 1, 0x80, 0xBF) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        unsigned hi = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned lo = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
        return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    // What remains cannot start a sequence: a stray continuation byte (0x80 to 0xBF), 0xC0, 0xC1,
    // or 0xF5 and above.
    return 0;
}

// Appends as it goes, so when it throws, `out` keeps the opening quote and the text before the bad
// byte.
void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Where char is signed, bytes from 0x80 up are negative and would pass the control
        // character test below; the unsigned copy prevents that.
        auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
            ++i;
        } else if (code < 0x20) {
            out += fmt::format("\\u{:04x}", code);
            ++i;
        } else {
            // A multi-byte character is checked and copied whole, and i then lands on the next
            // lead byte. The offset in the error counts bytes, not characters.
            std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                throw Error(
                    fmt::format("cannot write a string that is not valid UTF-8 (byte {})", i));
            }
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out.push_back('"');
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
// terminating NUL, hence the append up to `end`.
template <class Number>
void AppendNumber(std::string& out, Number value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 characters hold any integer and any shortest float form
    out.append(buffer, end);
}

template <class Floating>
void AppendFloating(std::string& out, Floating value) {
    // JSON has no form for infinity or NaN. The test comes before anything is appended.
    if (!std::isfinite(value)) {
        throw Error(fmt::format("cannot write the non-finite number {}", value));
    }
    // `out` may already hold earlier members with a '.' or 'e' of their own, so the search must
    // begin where this number begins. 1.0 comes out of to_chars as "1" and gains ".0"; 0.5 and
    // 1e+30 stay as they are.
    std::size_t start = out.size();
    AppendNumber(out, value);  // the shortest text that reads back to the same value
    if (out.find_first_of(".e", start) == std::string::npos) {
        out += ".0";  // keep it visibly a fraction: 1.0, not 1
    }
}

}  // namespace

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendQuoted(out, text);
    return out;
}

namespace Detail {

void Writer::Bool(bool value) {
    text_ += value ? "true" : "false";
}
void Writer::Signed(std::int64_t value) {
    AppendNumber(text_, value);
}
void Writer::Unsigned(std::uint64_t value) {
    AppendNumber(text_, value);
}
// Kept apart from Double because the shortest text depends on the type: 0.1f is written as 0.1,
// but widened to double first it would become 0.10000000149011612.
void Writer::Float(float value) {
    AppendFloating(text_, value);
}
void Writer::Double(double value) {
    AppendFloating(text_, value);
}
void Writer::String(std::string_view text) {
    AppendQuoted(text_, text);
}

// ---- Reading --------------------------------------------------------------------------------

struct Value {
    // Finer than the public Kind, which has a single Number. Float covers numbers written with a
    // fraction or an exponent, and also integers too large for 64 bits, which the parser hands
    // over as floating point.
    enum class Kind : std::uint8_t { Null, Bool, Signed, Unsigned, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t signedNumber = 0;  // negative integers (the parser gives the rest as unsigned)
    std::uint64_t unsignedNumber = 0;
    double floatNumber = 0;
    std::string text;               // a string's content, or a fraction's source text
    std::vector<Value> items;       // array elements, or object member values
    std::vector<std::string> keys;  // object member names, parallel to items
};

namespace {

const char* KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return "a boolean";
        case Value::Kind::Signed:
        case Value::Kind::Unsigned:
        case Value::Kind::Float:
            return "a number";
        case Value::Kind::String:
            return "a string";
        case Value::Kind::Array:
            return "an array";
        case Value::Kind::Object:
            return "an object";
    }
    return "a value";
}

// Being [[noreturn]], it can end a switch case or a value-returning function without a break or a
// return after it.
[[noreturn]] void Mismatch(const char* expected, const Value& value) {
    throw Error(fmt::format("expected {}, found {}", expected, KindName(value.kind)));
}

// The SAX handler that builds the tree without recursion.
class TreeBuilder {
public:
    using Json = nlohmann::json;

    // The parser calls the methods below in text order, and a false from one of them stops the
    // parse. `root` is filled in place and must outlive the builder.
    TreeBuilder(Value& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Add(Value{}); }
    bool boolean(bool b) {
        Value value;
        value.kind = Value::Kind::Bool;
        value.boolean = b;
        return Add(std::move(value));
    }
    bool number_integer(Json::number_integer_t number) {
        Value value;
        value.kind = Value::Kind::Signed;
        value.signedNumber = number;
        return Add(std::move(value));
    }
    bool number_unsigned(Json::number_unsigned_t number) {
        Value value;
        value.kind = Value::Kind::Unsigned;
        value.unsignedNumber = number;
        return Add(std::move(value));
    }
    // The source text is kept beside the double because AsSigned, AsUnsigned, AsFloat and Dump
    // work from the written digits, which the double may have rounded.
    bool number_float(Json::number_float_t number, const Json::string_t& source) {
        Value value;
        value.kind = Value::Kind::Float;
        value.floatNumber = number;
        value.text = source;
        return Add(std::move(value));
    }
    bool string(Json::string_t& text) {
        Value value;
        value.kind = Value::Kind::String;
        value.text = std::move(text);
        return Add(std::move(value));
    }
    bool binary(Json::binary_t&) { return false; }  // not produced by JSON text
    bool start_object(std::size_t) { return Open(Value::Kind::Object); }
    bool key(Json::string_t& name) {
        // Held until the member's value arrives. Place takes it as soon as a nested container
        // opens, before that container's own keys overwrite it.
        key_ = std::move(name);
        return true;
    }
    bool end_object() {
        // Drops only the pointer; the finished object already sits in its parent, or is the root.
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Value::Kind::Array); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& exception) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string_view message = exception.what();
        if (std::size_t tagEnd = message.find("] ");
            !message.empty() && message.front() == '[' && tagEnd != std::string_view::npos) {
            message.remove_prefix(tagEnd + 2);
        }
        error_ = fmt::format("malformed JSON: {}", message);
        return false;
    }

    const std::string& error() const { return error_; }

private:
    // Places `value` in the innermost open container (or as the root). Only the innermost
    // container grows, so the pointers to the open ones stay valid.
    Value* Place(Value&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Value& parent = *open_.back();
        if (parent.kind == Value::Kind::Object) {
            // One key goes in with each item, which keeps keys[i] the name of items[i].
            parent.keys.push_back(std::move(key_));
        }
        parent.items.push_back(std::move(value));
        return &parent.items.back();
    }
    bool Add(Value&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Value::Kind kind) {
        // open_ holds the containers around the new one, so with a limit of 1 the text [1] passes
        // and [[1]] is refused. Stopping here also bounds the recursion of AppendDump.
        if (open_.size() >= maxDepth_) {
            error_ = fmt::format("malformed JSON: nested deeper than {} levels", maxDepth_);
            return false;
        }
        Value value;
        value.kind = kind;
        // The container enters the tree while still empty, and its address goes on the stack so
        // that the values that follow are placed inside it.
        open_.push_back(Place(std::move(value)));
        return true;
    }

    Value& root_;
    std::size_t maxDepth_;
    std::vector<Value*> open_;
    std::string key_;
    std::string error_;
};

}  // namespace
}  // namespace Detail

using namespace Detail;

Document::Document(std::string_view text, std::size_t maxDepth) : root_(std::make_unique<Value>()) {
    // The parser would take a NUL byte for the end of the text; JSON has no place for one.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw Error(fmt::format("malformed JSON: a NUL byte at offset {}", nul));
    }
    TreeBuilder builder(*root_, maxDepth);
    // sax_parse is strict by default, so anything but white space after the root value fails as
    // well. On failure the half-built tree is freed with root_ when the constructor throws.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
        throw Error(builder.error().empty() ? std::string("malformed JSON") : builder.error());
    }
}

// Defaulted here rather than in the header because unique_ptr can delete a Value only where the
// type is complete.
Document::~Document() = default;
// A move hands over the heap tree without relocating it, so Nodes taken earlier stay valid as long
// as the receiving Document keeps that tree.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Node Document::Root() const {
    return Node(root_.get());
}

bool Node::AsBool() const {
    // No conversion from other kinds: 0, 1 and "true" are all mismatches.
    if (value_->kind != Value::Kind::Bool) {
        Mismatch("a boolean", *value_);
    }
    return value_->boolean;
}

namespace {

// The number's text for messages.
std::string NumberText(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Signed:
            return std::to_string(value.signedNumber);
        case Value::Kind::Unsigned:
            return std::to_string(value.unsignedNumber);
        // Only Float reaches this in practice, so 1e2 is reported and dumped as 1e2, not as 100.
        default:
            return value.text;
    }
}

template <class Bound>
[[noreturn]] void OutOfRange(const Value& value, Bound min, Bound max) {
    throw Error(fmt::format("number {} is out of range [{}, {}]", NumberText(value), min, max));
}

enum class Integral { Yes, NotIntegral, TooLarge };

// Judges a number's source text (1.0, 1e2, 100e-2, 1.5, 1e30) exactly, on its digits, so no
// rounding makes 1.0000000000000000001 an integer and no huge value reaches a conversion.
Integral ParseIntegral(std::string_view text, bool& negative, std::uint64_t& magnitude) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    negative = !text.empty() && text[0] == '-';
    i += negative ? 1 : 0;
    // The digits are gathered without the point, so that the value is digits times ten to the
    // power of `exponent`. 1.5 becomes "15" with exponent -1.
    std::string digits;
    long long exponent = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits.push_back(text[i]);
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            digits.push_back(text[i]);
            --exponent;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = i < text.size() && text[i] == '-';
        i += i < text.size() && (text[i] == '-' || text[i] == '+') ? 1 : 0;
        long long written = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            // The cap keeps a very long exponent from overflowing `written`, while 1e1000000000 is
            // still far outside the 64-bit range.
            written = std::min<long long>(written * 10 + (text[i] - '0'), 1'000'000'000);
        }
        exponent += negativeExponent ? -written : written;
    }
    // Zero is settled first, whatever its exponent: 0.0 and 0e5 both end here. It also guarantees
    // a non-zero digit for the loop below to stop at.
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        magnitude = 0;
        return Integral::Yes;
    }
    std::string_view significant = std::string_view(digits).substr(first);
    // Moving trailing zeros into the exponent makes its sign decisive: 100e-2 turns into "1" with
    // exponent 0, an integer, while 1.5 stays at -1 and has a fraction.
    while (significant.back() == '0') {
        significant.remove_suffix(1);
        ++exponent;
    }
    if (exponent < 0) {
        return Integral::NotIntegral;
    }
    // The largest 64-bit value has 20 digits, so anything longer cannot fit. This also keeps the
    // scaling loop below under 20 rounds; values of exactly 20 digits are left to the overflow
    // checks.
    if (static_cast<long long>(significant.size()) + exponent > 20) {
        return Integral::TooLarge;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t number = 0;
    for (char c : significant) {
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests number * 10 + digit against kMax without computing it, since the product could
        // wrap. With number at 1844674407370955161, a last digit of 5 gives exactly kMax and
        // passes, while 6 is refused.
        if (number > (kMax - digit) / 10) {
            return Integral::TooLarge;
        }
        number = number * 10 + digit;
    }
    for (long long k = 0; k < exponent; ++k) {
        if (number > kMax / 10) {
            return Integral::TooLarge;
        }
        number *= 10;
    }
    magnitude = number;
    return Integral::Yes;
}

// A fraction's exact integral value as sign and magnitude; throws when it has a fraction part.
// `min` and `max` only word the range error.
template <class Bound>
std::uint64_t IntegralMagnitude(const Value& value, bool& negative, Bound min, Bound max) {
    std::uint64_t magnitude = 0;
    switch (ParseIntegral(value.text, negative, magnitude)) {
        case Integral::NotIntegral:
            throw Error(fmt::format("number {} is not an integer", value.text));
        case Integral::TooLarge:
            // OutOfRange never returns, so this does not fall through to the next case.
            OutOfRange(value, min, max);
        case Integral::Yes:
            break;
    }
    return magnitude;
}

}  // namespace

std::int64_t Node::AsSigned(std::int64_t min, std::int64_t max) const {
    const Value& value = *value_;
    std::int64_t number = 0;
    switch (value.kind) {
        case Value::Kind::Signed:
            number = value.signedNumber;
            break;
        case Value::Kind::Unsigned:
            // Compared as unsigned before the conversion, because a value above INT64_MAX has no
            // signed form. The cast relies on `max` not being negative, which holds for the type
            // limits that Read passes.
            if (value.unsignedNumber > static_cast<std::uint64_t>(max)) {
                OutOfRange(value, min, max);
            }
            number = static_cast<std::int64_t>(value.unsignedNumber);
            break;
        case Value::Kind::Float: {
            bool negative = false;
            std::uint64_t magnitude = IntegralMagnitude(value, negative, min, max);
            constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;  // of INT64_MIN
            // The negative side reaches one further than the positive: -9223372036854775808.0 is
            // accepted, the same digits without the sign are not.
            if (magnitude > (negative ? kMinMagnitude : kMinMagnitude - 1)) {
                OutOfRange(value, min, max);
            }
            // INT64_MIN is picked by name because its magnitude, 2^63, does not fit in int64_t and
            // so cannot be converted first and negated afterwards.
            number = !negative                    ? static_cast<std::int64_t>(magnitude)
                     : magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                  : -static_cast<std::int64_t>(magnitude);
            break;
        }
        default:
            Mismatch("an integer", value);
    }
    // The cases above only bring the number into int64_t; this applies the caller's own range. For
    // an int8_t field, 300.0 gets this far and is refused here.
    if (number < min || number > max) {
        OutOfRange(value, min, max);
    }
    return number;
}

std::uint64_t Node::AsUnsigned(std::uint64_t max) const {
    const Value& value = *value_;
    constexpr std::uint64_t min = 0;
    std::uint64_t number = 0;
    switch (value.kind) {
        case Value::Kind::Signed:
            if (value.signedNumber != 0) {  // "-0" is the only non-negative signed form
                OutOfRange(value, min, max);
            }
            break;
        case Value::Kind::Unsigned:
            number = value.unsignedNumber;
            break;
        case Value::Kind::Float: {
            bool negative = false;
            number = IntegralMagnitude(value, negative, min, max);
            // The magnitude carries no sign, so it has to be checked separately: -0.0 reads as 0
            // and -1.0 is refused.
            if (negative && number != 0) {
                OutOfRange(value, min, max);
            }
            break;
        }
        default:
            Mismatch("an integer", value);
    }
    if (number > max) {
        OutOfRange(value, min, max);
    }
    return number;
}

float Node::AsFloat() const {
    const Value& value = *value_;
    switch (value.kind) {
        case Value::Kind::Signed:
            return static_cast<float>(value.signedNumber);
        case Value::Kind::Unsigned:
            return static_cast<float>(value.unsignedNumber);
        case Value::Kind::Float: {
            // From the source text, so the value is rounded once, straight to float.
            float number = 0;
            const char* first = value.text.data();
            const char* last = first + value.text.size();
            // from_chars ignores the locale, and `end == last` demands that the whole text was
            // used.
            auto [end, error] = std::from_chars(first, last, number);
            if (error == std::errc() && end == last) {
                return number;
            }
            // from_chars reports overflow and underflow with the same error and leaves `number`
            // unset, so the double tells them apart: 1e-60 becomes 0, while 1e60 goes on to the
            // error.
            if (std::fabs(value.floatNumber) < 1.0) {
                return static_cast<float>(value.floatNumber);  // underflow: zero or subnormal
            }
            throw Error(fmt::format("number {} is out of range for a float", value.text));
        }
        default:
            Mismatch("a number", value);
    }
}

// Integers beyond 2^53 may be rounded here; AsSigned and AsUnsigned give them exactly.
double Node::AsDouble() const {
    const Value& value = *value_;
    switch (value.kind) {
        case Value::Kind::Signed:
            return static_cast<double>(value.signedNumber);
        case Value::Kind::Unsigned:
            return static_cast<double>(value.unsignedNumber);
        case Value::Kind::Float:
            return value.floatNumber;
        default:
            Mismatch("a number", value);
    }
}

std::string Node::AsString() const {
    if (value_->kind != Value::Kind::String) {
        Mismatch("a string", *value_);
    }
    return value_->text;
}

std::size_t Node::ArraySize() const {
    if (value_->kind != Value::Kind::Array) {
        Mismatch("an array", *value_);
    }
    return value_->items.size();
}

// Call ArraySize first, as Read does: it checks the kind and gives the bound for `index`. Past the
// end, at() throws std::out_of_range.
Node Node::Item(std::size_t index) const {
    return Node(&value_->items.at(index));
}

void Node::ExpectObject() const {
    if (value_->kind != Value::Kind::Object) {
        Mismatch("an object", *value_);
    }
}

// A value that is not an object has no keys and so yields nullopt; ReadFields calls ExpectObject
// first to turn that case into an error. For {"a":1,"a":2} the backward search finds 2.
std::optional<Node> Node::Member(std::string_view name) const {
    const std::vector<std::string>& keys = value_->keys;
    for (std::size_t i = keys.size(); i-- > 0;) {  // the last of duplicate names wins
        if (keys[i] == name) {
            return Node(&value_->items[i]);
        }
    }
    return std::nullopt;
}

Kind Node::kind() const {
    switch (value_->kind) {
        case Value::Kind::Null:
            return Kind::Null;
        case Value::Kind::Bool:
            return Kind::Bool;
        case Value::Kind::Signed:
        case Value::Kind::Unsigned:
        case Value::Kind::Float:
            return Kind::Number;
        case Value::Kind::String:
            return Kind::String;
        case Value::Kind::Array:
            return Kind::Array;
        case Value::Kind::Object:
            return Kind::Object;
    }
    return Kind::Null;
}

std::size_t Node::MemberCount() const {
    // Without this check a number or an array would pass for an object with no members.
    ExpectObject();
    return value_->keys.size();
}

// The reference points into the tree, so it lives no longer than the Document.
const std::string& Node::MemberName(std::size_t index) const {
    ExpectObject();
    return value_->keys.at(index);
}

Node Node::MemberValue(std::size_t index) const {
    ExpectObject();
    return Node(&value_->items.at(index));
}

namespace {

// Recursion is bounded by the depth limit every Document was parsed with.
void AppendDump(std::string& out, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            out += "null";
            return;
        case Value::Kind::Bool:
            out += value.boolean ? "true" : "false";
            return;
        case Value::Kind::Signed:
        case Value::Kind::Unsigned:
        case Value::Kind::Float:
            out += NumberText(value);
            return;
        case Value::Kind::String:
            AppendQuoted(out, value.text);
            return;
        case Value::Kind::Array:
        case Value::Kind::Object: {
            const bool object = value.kind == Value::Kind::Object;
            out.push_back(object ? '{' : '[');
            // Items are visited in text order, so duplicate members are all written, although
            // Member returns only the last.
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i != 0) {
                    out.push_back(',');
                }
                if (object) {
                    AppendQuoted(out, value.keys[i]);
                    out.push_back(':');
                }
                AppendDump(out, value.items[i]);
            }
            out.push_back(object ? '}' : ']');
            return;
        }
    }
}

}  // namespace

std::string Node::Dump() const {
    std::string out;
    AppendDump(out, *value_);
    return out;
}

}  // namespace Engine::Json
