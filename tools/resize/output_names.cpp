// The names of outputs, their temporaries and journals.
#include "output_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace resize {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view temporary_lead = ".resize-";
// Both lengths must agree with the digits that name_hash prints and the X's of temporary_pattern,
// since the recognisers below count characters: a whole name has 8 + 16 + 1 + 6 = 31.
constexpr size_t hash_digits = 16, random_part = 6;  // random: mkstemp's XXXXXX

// FNV-1a of the target's file name: 64 bits make two sets in one folder
// share a prefix only by a chance that can be ignored.
std::string name_hash(const std::string &target) {
    uint64_t h = 14695981039346656037u;
    // Only the last path component is hashed, so "maps/a.mz1" and "a.mz1" give the same lead. The
    // product wraps modulo 2^64, as FNV-1a needs.
    for (const unsigned char c : fs::path(target).filename().string()) h = (h ^ c) * 1099511628211u;
    char hex[17];
    // Padding with zeros keeps the hash at 16 digits for small values too; the 17th byte is the
    // terminator.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string temporary_lead_of(const std::string &target) {
    return std::string(temporary_lead) + name_hash(target) + "-";
}

}  // namespace

std::string output_target(const std::string &name) {
    constexpr int most_links = 40;  // as the kernel follows before ELOOP
    std::error_code ec;
    fs::path path = name;
    // is_symlink gives false for a path that doesn't exist, so a link to a file not yet made ends
    // the loop with that file's path.
    for (int hop = 0; hop < most_links && fs::is_symlink(path, ec); ++hop) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return name;
        // A relative link counts from the folder of the link, not the working directory:
        // "maps/a.mz1" leading to "../b.mz1" becomes "maps/../b.mz1".
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

std::string temporary_pattern(const std::string &target) {
    return (fs::path(folder_of(target)) / temporary_lead_of(target)).string() + std::string(random_part, 'X');
}

bool is_temporary_of(const std::string &file_name, const std::string &target) {
    const std::string lead = temporary_lead_of(target);
    return file_name.size() == lead.size() + random_part && file_name.starts_with(lead);
}

bool is_temporary_name(std::string_view name) {
    // The length test comes first so that the fixed positions read below lie within the name.
    if (name.size() != temporary_lead.size() + hash_digits + 1 + random_part || !name.starts_with(temporary_lead))
        return false;
    const std::string_view hash = name.substr(temporary_lead.size(), hash_digits);
    const std::string_view random = name.substr(temporary_lead.size() + hash_digits + 1);
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    return name[temporary_lead.size() + hash_digits] == '-' && std::ranges::all_of(hash, hex) &&
           std::ranges::all_of(random, alnum);
}

std::string journal_name(const std::string &base) { return base + ".mzj"; }

}  // namespace resize
