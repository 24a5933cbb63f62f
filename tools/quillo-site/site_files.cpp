#include "quillo-site/site_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio> // renameat2
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace quillo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifestHeading =
    "# The files quillo-site wrote here; it replaces only these.";

} // namespace

SiteFiles::SiteFiles(std::string dir) : m_dir(std::move(dir)), m_staging(m_dir + "/" + kStaging) {}

SiteFiles::~SiteFiles() {
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    for (auto& writer : m_writers)
        writer.join();
}

void SiteFiles::writeFiles() {
    std::string madeFolder;
    for (;;) {
        std::pair<std::string, std::string> file;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ended || !m_queue.empty(); });
            if (m_queue.empty()) return;
            file = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_changed.notify_all();
        const fs::path path = fs::path(m_staging) / file.first;
        // Pages come folder by folder: each folder is made once.
        if (path.parent_path() != madeFolder) {
            std::error_code error;
            fs::create_directories(path.parent_path(), error);
            madeFolder = path.parent_path().string();
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.second.data(), static_cast<std::streamsize>(file.second.size()));
        out.close();
        if (!out) {
            const std::lock_guard lock(m_mutex);
            m_errors.push_back(m_dir + "/" + file.first + ": could not be written");
        }
    }
}

bool SiteFiles::begin() {
    std::error_code error;
    fs::create_directories(m_dir, error);
    if (error || !fs::is_directory(m_dir)) {
        m_errors.push_back(m_dir + ": " + (error ? error.message() : "not a folder"));
        return false;
    }
    // A staging folder left by a run that was stopped is ours: it starts again empty.
    fs::remove_all(m_staging, error);
    if (!fs::create_directory(m_staging, error) && error) {
        m_errors.push_back(m_staging + ": " + error.message());
        return false;
    }
    std::ifstream manifest(m_dir + "/" + kManifest);
    for (std::string line; std::getline(manifest, line);)
        if (!line.empty() && line[0] != '#') m_previous.insert(line);
    return true;
}

std::ostream& SiteFiles::start(const std::string& relative) {
    m_current = relative;
    m_stream.str(std::string());
    m_stream.clear();
    return m_stream;
}

void SiteFiles::finish() {
    constexpr std::size_t kWaiting = 64; // files handed on at most, so that memory stays small
    if (m_writers.empty()) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < std::min(4u, cores); ++i)
            m_writers.emplace_back([this] { writeFiles(); });
    }
    std::string bytes = std::move(m_stream).str();
    m_bytes += bytes.size();
    m_written.insert(m_current);
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kWaiting; });
        m_queue.emplace_back(m_current, std::move(bytes));
    }
    m_changed.notify_all();
}

bool SiteFiles::commit() {
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    for (auto& writer : m_writers)
        writer.join();
    m_writers.clear();
    std::error_code error;
    // What is there that quillo-site did not write: left alone, and in the way of a file of
    // the same name.
    std::set<std::string> foreign;
    // The walk gives each path as the folder's followed by the rest.
    const std::size_t prefix = (fs::path(m_dir) / "").generic_string().size();
    for (auto it = fs::recursive_directory_iterator(m_dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = it->path().generic_string().substr(prefix);
        if (relative == kStaging || relative == kManifest) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) continue;
        if (!m_previous.contains(relative)) foreign.insert(relative);
    }
    m_leftAlone.assign(foreign.begin(), foreign.end());

    // The folders before the index, so that a page the new index links to is there first. A
    // folder that holds nothing but what quillo-site wrote is moved whole: into a place that is
    // free, or swapped with the old one in one step (which then goes with the staging folder);
    // any other, file by file.
    std::map<std::string, std::vector<std::string>> byFolder;
    for (const auto& name : m_written) {
        const auto slash = name.find('/');
        byFolder[slash == std::string::npos ? std::string() : name.substr(0, slash)].push_back(
            name);
    }
    std::set<std::string> placed;
    const auto placeFile = [&](const std::string& name) {
        if (foreign.contains(name)) {
            m_errors.push_back(m_dir + "/" + name + ": not written by quillo-site, left as it is");
            return;
        }
        const fs::path target = fs::path(m_dir) / name;
        fs::create_directories(target.parent_path(), error);
        fs::rename(fs::path(m_staging) / name, target, error);
        if (error) {
            m_errors.push_back(target.generic_string() + ": " + error.message());
            return;
        }
        placed.insert(name);
    };
    for (const auto& inFolder : byFolder) {
        const std::string& folder = inFolder.first;
        const std::vector<std::string>& names = inFolder.second;
        if (folder.empty()) continue;
        const bool ours = std::none_of(foreign.begin(), foreign.end(), [&](const std::string& f) {
            return f == folder || f.starts_with(folder + "/");
        });
        const fs::path target = fs::path(m_dir) / folder;
        const fs::path staged = fs::path(m_staging) / folder;
        bool moved = false;
        if (ours && !fs::exists(fs::symlink_status(target, error))) {
            fs::rename(staged, target, error);
            moved = !error;
        } else if (ours && fs::is_directory(fs::symlink_status(target, error))) {
            moved = ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(),
                                RENAME_EXCHANGE) == 0;
        }
        if (moved)
            placed.insert(names.begin(), names.end());
        else
            std::for_each(names.begin(), names.end(), placeFile);
    }
    const auto top = byFolder.find(std::string());
    if (top != byFolder.end()) {
        // The index of the site last of all.
        for (const auto& name : top->second)
            if (name != "index.html") placeFile(name);
        if (m_written.contains("index.html")) placeFile("index.html");
    }
    // Files of the site before that it no longer has, and the folders they leave empty.
    for (const auto& name : m_previous) {
        if (m_written.contains(name)) continue;
        fs::path path = fs::path(m_dir) / name;
        fs::remove(path, error);
        for (path = path.parent_path(); path != fs::path(m_dir) && fs::is_empty(path, error);
             path = path.parent_path())
            fs::remove(path, error);
    }
    // The files of the old manifest that stayed (one the new site could not replace) are
    // still ours.
    for (const auto& name : m_previous)
        if (fs::exists(fs::path(m_dir) / name)) placed.insert(name);
    {
        const std::string manifest = m_dir + "/" + kManifest;
        std::ofstream out(manifest + ".new", std::ios::binary | std::ios::trunc);
        out << kManifestHeading << '\n';
        for (const auto& name : placed)
            out << name << '\n';
        out.close();
        if (!out) {
            m_errors.push_back(manifest + ": could not be written");
        } else {
            fs::rename(manifest + ".new", manifest, error);
            if (error) m_errors.push_back(manifest + ": " + error.message());
        }
    }
    fs::remove_all(m_staging, error);
    return m_errors.empty();
}

} // namespace quillo
