#include "match/library_scan.h"

#include "guide/ng_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace quillo {

namespace {

namespace fs = std::filesystem;

class Scan final {
public:
    Scan(CodePageOfGuide codePageOf, std::stop_token stop)
        : m_codePageOf(std::move(codePageOf)), m_stop(std::move(stop)) {}

    // Adds what lies under the folder at `path`, unless that folder was read already.
    void folder(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
        if (!m_folders.insert({info.st_dev, info.st_ino}).second) return;
        std::error_code error;
        fs::directory_iterator it(path, error);
        if (error) return;
        std::vector<std::string> names;
        for (const fs::directory_iterator end; it != end; it.increment(error)) {
            if (error) break;
            names.push_back(it->path().string());
        }
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            if (m_stop.stop_requested()) return;
            entry(name);
        }
    }

    std::vector<LibraryGuide> take() { return std::move(m_guides); }

private:
    void entry(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return;
        if (S_ISDIR(info.st_mode)) {
            folder(path);
            return;
        }
        if (!S_ISREG(info.st_mode) || !m_files.insert({info.st_dev, info.st_ino}).second) return;
        const NgFile guide = NgFile::probe(path, m_codePageOf(path));
        if (!guide.error()) m_guides.push_back({path, guide.title()});
    }

    using Identity = std::pair<dev_t, ino_t>;
    CodePageOfGuide m_codePageOf;
    std::stop_token m_stop;
    std::set<Identity> m_folders;
    std::set<Identity> m_files;
    std::vector<LibraryGuide> m_guides;
};

} // namespace

std::vector<LibraryGuide> scanLibrary(const std::vector<std::string>& folders,
                                      const CodePageTable* table) {
    return scanLibrary(folders, table, std::stop_token());
}

std::vector<LibraryGuide> scanLibrary(const std::vector<std::string>& folders,
                                      const CodePageTable* table, std::stop_token stop) {
    return scanLibraryWith(
        folders, [table](const std::string&) { return table; }, std::move(stop));
}

std::vector<LibraryGuide> scanLibraryWith(const std::vector<std::string>& folders,
                                          const CodePageOfGuide& codePageOf, std::stop_token stop) {
    Scan scan(codePageOf, stop);
    for (const auto& folder : folders) {
        if (stop.stop_requested()) break;
        scan.folder(folder);
    }
    return scan.take();
}

} // namespace quillo
