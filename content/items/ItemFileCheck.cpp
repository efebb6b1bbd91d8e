/*
 * Screens a model file by its raw bytes, before a model reader works on it. CheckItemFileBytes
 * tests the size, then picks one check by the file's extension; the .glb check unwraps the JSON
 * chunk and hands it to the .gltf check. File names found in the text go through PlainName, and
 * the first failure ends the check with its reason. Nothing here keeps state or opens a file.
 */
#include "content/items/ItemFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/Serialization/Json.h"

namespace Content {
namespace {

std::string Lower(std::string text) {
    // Only ASCII letters change, whatever the locale: ".OBJ" becomes ".obj" and other bytes pass
    // through.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// A file name beside the model: no folder part, no way up, nothing the reader would decode.
bool PlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // The explicit length of 5 makes the closing NUL one of the forbidden characters; without it
    // the view would end before the NUL. The colon rules out drive letters and URL schemes, the
    // percent sign escapes such as %2F, which decodes to a slash.
    return name.find_first_of(std::string_view("/\\:%\0", 5)) == std::string_view::npos;
}

std::optional<std::string> CheckGltfJson(std::string_view text) {
    try {
        const Engine::Json::Document document = Engine::Json::Parse(text, 64);
        const Engine::Json::Node root = document.Root();
        root.ExpectObject();
        for (const char* list : {"buffers", "images"}) {
            const std::optional<Engine::Json::Node> entries = root.Member(list);
            if (!entries || entries->kind() != Engine::Json::Kind::Array) {
                continue;
            }
            for (std::size_t i = 0; i < entries->ArraySize(); ++i) {
                const Engine::Json::Node entry = entries->Item(i);
                if (entry.kind() != Engine::Json::Kind::Object) {
                    continue;
                }
                // A buffer without a uri is normal in a .glb, whose data sits in the binary chunk,
                // so such entries are passed over.
                const std::optional<Engine::Json::Node> uri = entry.Member("uri");
                if (!uri || uri->kind() != Engine::Json::Kind::String) {
                    continue;
                }
                const std::string name = uri->AsString();
                // Embedded data needs its own exemption, as its colon would fail PlainName. The
                // prefix is matched in lower case only: "DATA:" is refused.
                if (name.rfind("data:", 0) != 0 && !PlainName(name)) {
                    return "it names a file outside the items folder (" + name.substr(0, 80) + ")";
                }
            }
        }
    } catch (const Engine::Json::Error& error) {
        return std::string("it is not valid glTF: ") + error.what();
    }
    return std::nullopt;
}

// Gives the same value on any host: bytes 02 00 00 00 read as 2. The caller must ensure that four
// bytes exist from `at` on.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::optional<std::string> CheckGlb(std::string_view bytes) {
    constexpr std::uint32_t kMagic = 0x46546C67;      // "glTF"
    constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
    // The 20 bytes are the 12-byte file header and the first chunk's 8-byte header. Testing them
    // first keeps the reads below in range and stops bytes.size() - 20 from wrapping round.
    if (bytes.size() < 20 || LittleEndian32(bytes, 0) != kMagic) {
        return "it is not a binary glTF file";
    }
    if (LittleEndian32(bytes, 4) != 2) {
        return "only glTF version 2 is read";
    }
    const std::uint32_t jsonLength = LittleEndian32(bytes, 12);
    // Subtracting from the size, not adding to the length, avoids overflow: a 100-byte file may
    // claim at most 80 bytes of JSON.
    if (LittleEndian32(bytes, 16) != kJsonChunk || jsonLength > bytes.size() - 20) {
        return "its glTF header is damaged";
    }
    return CheckGltfJson(bytes.substr(20, jsonLength));
}

std::optional<std::string> CheckObj(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(first);
        // The size test must precede line[6]. A blank has to follow the keyword, so "mtllibs x" is
        // not a library line.
        if (line.rfind("mtllib", 0) != 0 || line.size() < 7 ||
            (line[6] != ' ' && line[6] != '\t')) {
            continue;
        }
        line.remove_prefix(7);
        while (!line.empty()) {
            const std::size_t from = line.find_first_not_of(" \t\r");
            if (from == std::string_view::npos) {
                break;
            }
            line.remove_prefix(from);
            // The last name on a line has no blank after it, so npos is cut to the line's length.
            // The line starts with a non-blank here, so `to` is at least 1 and the loop advances.
            const std::size_t to = std::min(line.find_first_of(" \t\r"), line.size());
            if (!PlainName(line.substr(0, to))) {
                return "its material library is outside the items folder (" +
                       std::string(line.substr(0, std::min<std::size_t>(to, 80))) + ")";
            }
            line.remove_prefix(to);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckItemFileBytes(std::string_view fileName, std::string_view bytes) {
    if (bytes.size() > FolderItemLimits::kMaxFileBytes) {
        return "it is larger than 16 MiB";
    }
    if (bytes.empty()) {
        return "it is empty";
    }
    const std::string extension =
        Lower(std::filesystem::path(std::string(fileName)).extension().string());
    if (extension == ".obj") {
        return CheckObj(bytes);
    }
    if (extension == ".gltf") {
        return CheckGltfJson(bytes);
    }
    if (extension == ".glb") {
        return CheckGlb(bytes);
    }
    return "it is not an .obj, .gltf or .glb file";
}

}  // namespace Content
