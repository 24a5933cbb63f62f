/*
 * Walks folders depth first and hands what it finds to handlers. One walker serves the whole list
 * of folders, so its record of what was already reached spans them all. Folders and entries call
 * each other in turn: a folder's names are gathered and sorted, then each is either descended into
 * or treated as a file. The list-returning functions are built on the same walk, with a handler
 * that collects the guides.
 */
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
    // The handlers are kept by reference and must outlive the scan; the other two are held by
    // value.
    Scan(CodePageOfGuide codePageOf, std::stop_token stop, const LibraryWalkHandlers& handlers)
        : m_codePageOf(std::move(codePageOf)), m_stop(std::move(stop)), m_handlers(handlers) {}

    // Adds what lies under the folder at `path`, unless that folder was read already.
    void folder(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
        // stat() follows links, so a link has its target's identity. Noting the folder before its
        // entries are read is what ends a link loop.
        if (!m_folders.insert({info.st_dev, info.st_ino}).second) return;
        std::error_code error;
        fs::directory_iterator it(path, error);
        if (error) {
            unreadable(path, error);
            return;
        }
        std::vector<std::string> names;
        for (const fs::directory_iterator end; it != end; it.increment(error)) {
            if (error) {
                unreadable(path, error);
                break;
            }
            names.push_back(it->path().string());
        }
        // Directory order is unspecified; sorting by code unit makes the walk repeatable, with "B"
        // before "a".
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            // Each level of the recursion checks this before its next entry, so a stop unwinds
            // them all.
            if (m_stop.stop_requested()) return;
            entry(name);
        }
    }

private:
    void unreadable(const std::string& path, const std::error_code& error) const {
        if (m_handlers.onUnreadable) m_handlers.onUnreadable(path, error.value());
    }

    void entry(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return;
        if (S_ISDIR(info.st_mode)) {
            folder(path);
            return;
        }
        // Of two links to one file, the path reached first is the one reported.
        if (!S_ISREG(info.st_mode) || !m_files.insert({info.st_dev, info.st_ino}).second) return;
        if (m_handlers.onFile) {
            m_handlers.onFile(std::string(path));
            return;
        }
        const NgFile guide = NgFile::probe(path, m_codePageOf(path));
        if (!guide.error()) {
            // Errors other than a refused permission are passed over in silence, as for a file
            // that is no guide.
            if (m_handlers.onGuide) m_handlers.onGuide({path, guide.title()});
        } else if (*guide.error() == OpenError::NoPermission) {
            unreadable(path, std::make_error_code(std::errc::permission_denied));
        }
    }

    using Identity = std::pair<dev_t, ino_t>;
    CodePageOfGuide m_codePageOf;
    std::stop_token m_stop;
    // With folders "/a/b" then "/a", b is read first and passed over inside a.
    std::set<Identity> m_folders;
    std::set<Identity> m_files;
    const LibraryWalkHandlers& m_handlers;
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
    std::vector<LibraryGuide> guides;
    LibraryWalkHandlers handlers;
    handlers.onGuide = [&guides](LibraryGuide&& guide) { guides.push_back(std::move(guide)); };
    walkLibrary(folders, codePageOf, std::move(stop), handlers);
    return guides;
}

void walkLibrary(const std::vector<std::string>& folders, const CodePageOfGuide& codePageOf,
                 std::stop_token stop, const LibraryWalkHandlers& handlers) {
    // The token is copied, not moved, because the loop below still asks it.
    Scan scan(codePageOf, stop, handlers);
    for (const auto& folder : folders) {
        if (stop.stop_requested()) break;
        scan.folder(folder);
    }
}

} // namespace quillo
