/*
 * Reads a folder in one pass and turns it into display lines plus the data that leads from each
 * line back to a file or folder. scan() collects and sorts the names, describe() probes a file for
 * its title, and listFolder() joins both into a FolderListing, whose parallel vectors chosenPath()
 * and folderAt() index by line number. Folder paths must end with the separator, as folderPath()
 * leaves them, because names are appended to them directly. The drive list belongs to the caller.
 */
#include "select/listing.h"

#include "guide/hlp_file.h"
#include "guide/native_path.h"
#include "guide/ng_file.h"
#include "guide/oem.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace quillo::select {

namespace {

namespace fs = std::filesystem;

/// One pass over a folder: its visible subfolders, guides and help files, by name.
struct Scan {
    // Stays false only when the folder could not be opened; an error later in the pass ends it and
    // keeps the names found so far.
    bool readable = false;
    std::vector<std::string> folders, guides, helps;
};

// Folds ASCII letters only, so the bytes of multi-byte UTF-8 characters pass unchanged and the
// locale has no say.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(),
                      s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return lower(a) == lower(b); });
}

// Names in the order a user reads them: without regard to case, then by bytes so that the
// order is the same on every run.
bool nameLess(const std::string& a, const std::string& b) {
    const auto fold = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), lower);
        return s;
    };
    // Folding decides first: "b.ng" sorts before "C.ng", though 'C' is the smaller byte. "A.ng"
    // and "a.ng" fold alike, so the raw bytes put "A.ng" first.
    const std::string fa = fold(a), fb = fold(b);
    return fa != fb ? fa < fb : a < b;
}

Scan scan(const std::string& dir) {
    Scan s;
    std::error_code ec;
    fs::directory_iterator it(nativePath(dir), ec);
    if (ec) return s;
    s.readable = true;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = pathBytes(it->path().filename());
        if (name.empty() || name.front() == '.') continue;
        // A symbolic link counts as what it points to; when the type cannot be found out, the
        // tests below give false and the entry is dropped.
        std::error_code kind;
        if (it->is_directory(kind))
            s.folders.push_back(name);
        else if (it->is_regular_file(kind) && endsWithNoCase(name, ".ng"))
            s.guides.push_back(name);
        else if (it->is_regular_file(kind) && endsWithNoCase(name, ".hlp"))
            s.helps.push_back(name);
    }
    for (auto* names : {&s.folders, &s.guides, &s.helps})
        std::sort(names->begin(), names->end(), nameLess);
    return s;
}

/// True when `dir` is a root: "/", or on Windows a drive's "C:\\" (or "C:/").
bool isRoot(const std::string& dir) {
    const fs::path p = nativePath(dir);
    // An empty path also equals its own root path, and so does "C:" on Windows; asking for a root
    // directory excludes both.
    return p.has_root_directory() && p == p.root_path();
}

/// `path` as a folder path: its UTF-8 bytes ending with the separator.
std::string withSeparator(const fs::path& path) {
    std::string s = pathBytes(path);
    if (s.empty() || s.back() != kSeparator) s += kSeparator;
    return s;
}

std::vector<std::string> folderEntries(const std::string& dir,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> out;
    if (!isRoot(dir)) out.emplace_back("[..]");
    for (const std::string& n : names)
        out.push_back("[" + n + "]");
    return out;
}

std::vector<std::string> fileNames(const Scan& s, bool winHelp) {
    std::vector<std::string> out = s.guides;
    if (winHelp) out.insert(out.end(), s.helps.begin(), s.helps.end());
    return out;
}

// With no files the result still has one line, which listFolder() pairs with index -1.
std::vector<std::string> describeAll(Settings& settings, const std::string& dir,
                                     const std::vector<std::string>& files, bool identify,
                                     const std::string& noneText) {
    if (files.empty()) return {noneText};
    std::vector<std::string> out;
    out.reserve(files.size());
    for (const std::string& f : files)
        out.push_back(describe(settings, dir, f, identify));
    return out;
}

// Works on the path text alone, so the parent of a symbolic link is the folder that holds the
// link. "/a/b/" becomes "/a/b" and yields "/a/"; the root yields itself.
std::string parentFolder(const std::string& dir) {
    fs::path p = nativePath(dir);
    if (!p.has_filename()) p = p.parent_path(); // "/a/b/" names the folder "/a/b"
    if (p == p.root_path())
        return withSeparator(p.empty() ? fs::path(std::string(1, kSeparator)) : p);
    const fs::path parent = p.parent_path();
    return parent.empty() ? std::string(1, kSeparator) : withSeparator(parent);
}

/// True when `name` holds a separator, so that it cannot be one folder's name.
bool hasSeparator(std::string_view name) {
    return name.find(kSeparator) != std::string_view::npos ||
           name.find('/') != std::string_view::npos;
}

} // namespace

std::string folderPath(std::string_view path) {
    if (path.empty()) return {};
    const fs::path given = nativePath(std::string(path));
    std::error_code ec;
    // Should absolute() fail, the path is tidied as given. Normalising works on the text alone:
    // "/a/./b//c/.." becomes "/a/b/".
    fs::path p = fs::absolute(given, ec);
    if (ec) p = given;
    return withSeparator(p.lexically_normal());
}

bool isHelpFile(std::string_view path) {
    return endsWithNoCase(path, ".hlp");
}

std::vector<std::string> subfolderEntries(const std::string& dir) {
    const std::string d = folderPath(dir);
    return folderEntries(d, scan(d).folders);
}

std::vector<std::string> folderAndDriveEntries(const std::string& dir, std::vector<Drive>& drives) {
    std::vector<std::string> out = subfolderEntries(dir);
    for (const Drive& d : cachedDrives(drives))
        out.push_back(driveEntry(d));
    return out;
}

std::vector<std::string> listedFiles(const std::string& dir, bool winHelp) {
    return fileNames(scan(folderPath(dir)), winHelp);
}

std::string describe(Settings& settings, const std::string& dir, const std::string& name,
                     bool identify) {
    const std::string path = folderPath(dir) + name;
    if (isHelpFile(name)) {
        const std::optional<std::string> title = HlpFile::probe(path).title();
        // The title is the help file's own (Windows) bytes; Latin-1 is the nearest table.
        const std::string shown =
            title && !title->empty() ? toUtf8(oemToUnicode(*title, latin1())) : name;
        return (identify ? ">>" : "") + shown;
    }
    // The title as the guide reads when opened: in the code page chosen for it.
    return toUtf8(NgFile::probe(path, codePageTable(settings.guideCodePage(path))).title());
}

std::vector<std::string> describeFiles(Settings& settings, const std::string& dir, bool winHelp,
                                       bool identify, const std::string& noneText) {
    const std::string d = folderPath(dir);
    return describeAll(settings, d, listedFiles(d, winHelp), identify, noneText);
}

std::string movedFolder(const std::string& dir, std::string_view entry) {
    if (entry == "[..]") return parentFolder(dir);
    // Five characters leave at least one between the markers. "[-/-]" gives "/" and leads to the
    // root; for a subfolder named "-x-" the inner "x" is not absolute, so the next branch takes
    // the whole name.
    if (entry.size() >= 5 && entry.starts_with("[-") && entry.ends_with("-]")) {
        const std::string_view folder = entry.substr(2, entry.size() - 4);
        if (nativePath(std::string(folder)).is_absolute()) return folderPath(folder);
    }
    if (entry.size() >= 3 && entry.front() == '[' && entry.back() == ']') {
        const std::string_view name = entry.substr(1, entry.size() - 2);
        // Refuses names that would not lead exactly one level down, since the path is built by
        // appending: "docs" in "/a/" gives "/a/docs/".
        if (name == "." || name == ".." || hasSeparator(name)) return dir;
        return dir + std::string(name) + kSeparator;
    }
    return dir;
}

// Two lookups, each checked: row -1 (nothing marked) and index -1 (the none line) both end in an
// empty path.
std::string FolderListing::chosenPath(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= shownFile.size()) return {};
    const int file = shownFile[static_cast<std::size_t>(line)];
    if (file < 0 || static_cast<std::size_t>(file) >= files.size()) return {};
    return dir + files[static_cast<std::size_t>(file)];
}

std::string FolderListing::folderAt(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= folderTargets.size()) return dir;
    return folderTargets[static_cast<std::size_t>(line)];
}

FolderListing listFolder(Settings& settings, const std::string& dir, const ListOptions& options,
                         std::vector<Drive>& drives) {
    FolderListing l;
    l.dir = folderPath(dir);
    const Scan s = scan(l.dir);
    l.readable = s.readable;
    l.folders = folderEntries(l.dir, s.folders);
    for (const std::string& entry : l.folders)
        l.folderTargets.push_back(movedFolder(l.dir, entry));
    // A drive entry may show just a label, from which movedFolder() could not work out the folder,
    // so the target comes from the drive itself. Entry and target are pushed together to keep both
    // vectors in step.
    for (const Drive& d : cachedDrives(drives)) {
        l.folders.push_back(driveEntry(d));
        l.folderTargets.push_back(folderPath(d.folder));
    }
    l.files = fileNames(s, options.winHelp);
    l.descriptions = describeAll(settings, l.dir, l.files, options.identify, options.noneText);
    if (l.files.empty()) {
        l.shown = l.descriptions;
        l.shownFile = {-1};
        return l;
    }
    // Each shown line carries its file's index, so that lines of the same text still lead to
    // their own files.
    l.shownFile.resize(l.files.size());
    std::iota(l.shownFile.begin(), l.shownFile.end(), 0);
    if (options.alphaSort)
        std::stable_sort(l.shownFile.begin(), l.shownFile.end(), [&](int a, int b) {
            return l.descriptions[static_cast<std::size_t>(a)] <
                   l.descriptions[static_cast<std::size_t>(b)];
        });
    for (const int i : l.shownFile)
        l.shown.push_back(l.descriptions[static_cast<std::size_t>(i)]);
    return l;
}

} // namespace quillo::select
