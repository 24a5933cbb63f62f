// Feeds arbitrary bytes to the settings file's parser and writer: the parsed text changed in
// memory must read as a fresh parse of its bytes reads, and a settings file on disk must read
// back what was stored in it, through the parse kept from before as through a fresh one.

#include "settings/ini_document.h"
#include "settings/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using quillo::IniDocument;
using quillo::IniFile;
using quillo::KeyMatch;

namespace {

std::string_view trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

/// The names IniFile passes on to its document: trimmed, and such that the file can hold them.
bool usable(std::string_view name, bool isKey) {
    if (name.empty() || name != trimBlanks(name)) return false;
    if (name.find_first_of("\r\n") != std::string_view::npos) return false;
    if (!isKey) return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name[0] != '[' && name[0] != ';';
}

/// A few section and key names: fixed ones, and those the input's own lines name.
void collectNames(std::string_view text, std::vector<std::string>& sections,
                  std::vector<std::string>& keys) {
    sections = {"Misc.", "MISC.", "Code pages"};
    keys = {"Brush", "brush", "/g/A.ng"};
    std::size_t at = 0;
    while (at < text.size() && (sections.size() < 6 || keys.size() < 6)) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimBlanks(text.substr(at, end - at));
        if (!line.empty() && line[0] == '[') {
            const std::string_view name = trimBlanks(line.substr(1, line.find(']') - 1));
            if (usable(name, false) && sections.size() < 6) sections.emplace_back(name);
        } else if (const auto eq = line.find('='); eq != std::string_view::npos) {
            const std::string_view name = trimBlanks(line.substr(0, eq));
            if (usable(name, true) && keys.size() < 6) keys.emplace_back(name);
        }
        at = end + 1;
    }
}

/// Every look-up of `changed` gives what a fresh parse of its bytes gives.
void expectSameAsFresh(const IniDocument& changed, const std::vector<std::string>& sections,
                       const std::vector<std::string>& keys) {
    const IniDocument fresh(changed.bytes());
    for (const std::string& section : sections)
        for (const std::string& key : keys)
            for (const KeyMatch match : {KeyMatch::AnyCase, KeyMatch::Exact})
                if (changed.find(section, key, match) != fresh.find(section, key, match))
                    __builtin_trap();
}

const std::string& settingsPath() {
    static const std::string path = [] {
        std::string folder = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        folder += "/fuzz-settings-XXXXXX";
        if (!mkdtemp(folder.data())) std::abort();
        static std::string made;
        made = folder;
        std::atexit([] {
            std::remove((made + "/QUILLO.INI").c_str());
            ::rmdir(made.c_str());
        });
        return folder + "/QUILLO.INI";
    }();
    return path;
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> sections, keys;
    collectNames(text, sections, keys);
    // The value stored: the input's last line, line breaks and all (a store keeps one line).
    const std::string_view tail = text.substr(text.size() > 16 ? text.size() - 16 : 0);
    const std::string value(tail.substr(0, tail.find_first_of("\r\n")));

    IniDocument document{std::string(text)};
    expectSameAsFresh(document, sections, keys);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string& section = sections[i];
        const std::string& key = keys[(i * 7 + size) % keys.size()];
        const KeyMatch match = i % 2 ? KeyMatch::Exact : KeyMatch::AnyCase;
        document.assign(section, key, value, match);
        if (document.find(section, key, match) != std::optional<std::string_view>(value))
            __builtin_trap();
        expectSameAsFresh(document, sections, keys);
    }

    // The same on disk, through IniFile, whose kept parse must agree with a fresh one.
    const std::string& path = settingsPath();
    writeBytes(path, text);
    IniFile kept(path);
    // A fixed section and the last one the input names: every write here is a file replaced.
    for (const std::size_t i : {std::size_t{0}, sections.size() - 1}) {
        const std::string& section = sections[i];
        const std::string& key = keys[(i + size) % keys.size()];
        kept.text(section, key, "default");
        kept.integer(section, key, 7);
        if (!kept.setText(section, key, tail)) __builtin_trap();
        const std::string stored = value.substr(0, quillo::kMaxIniValueLength);
        if (kept.text(section, key, "") != stored) __builtin_trap();
        if (!kept.setValues({{section, key, "1"}, {section, "Other", "2"}, {section, key, "3"}}))
            __builtin_trap();
        if (kept.integer(section, key, 0) != 3) __builtin_trap();
        if (!quillo::sameIniName(key, "Other") && kept.integer(section, "Other", 0) != 2)
            __builtin_trap();
        if (!kept.setExact(section, key, tail) || kept.findExact(section, key) != stored)
            __builtin_trap();
        const IniFile fresh(path);
        for (const std::string& other : keys)
            if (kept.findExact(section, other) != fresh.findExact(section, other) ||
                kept.peekLogical(section, other, true) != fresh.peekLogical(section, other, true))
                __builtin_trap();
    }
    return 0;
}
