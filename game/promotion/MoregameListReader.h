#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/promotion/MoregameInfor.h"

// Reads the promotion lists, which come from outside: the remote "moregameInfor" text and the
// three-slot strip's download. A text that is too long, not JSON, nested too deep or without
// its list is refused (Error); an entry with a member of the wrong type, a missing name or
// store link, an overlong text, a picture address that is not http(s) or a link the platform
// would not open is dropped, and entries past the limit are cut; each with a warning.
namespace MoregameListReader {

struct Limits {
    std::size_t maxTextBytes = 1024 * 1024;
    std::size_t maxDepth = 8;
    std::size_t maxGames = 50;
    std::size_t maxFieldLength = 2048;
};

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

MoregameInfors ReadMoregameInfors(std::string_view text, std::vector<std::string>& warnings,
                                  const Limits& limits = {});
ConfigData ReadConfigData(std::string_view text, std::vector<std::string>& warnings,
                          const Limits& limits = {});

// The package id of a store link: what follows "id=" up to the next '&' (the whole link when
// it has none); empty when that is not a package id (letters, digits, '.' and '_').
std::string PackageIdOf(std::string_view gameLink);
bool IsPackageId(std::string_view id);
// An http or https address.
bool IsPictureAddress(std::string_view address);

}  // namespace MoregameListReader
