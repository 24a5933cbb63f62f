// The files of a site, written so that no page is ever seen half written: every file goes into a
// staging folder inside the site's folder first, and only when all are written are they moved
// into place with renames, a guide's folder in one step when it holds only quillo-site's files. A
// manifest names what quillo-site wrote, so that a site made again replaces those files, removes
// the ones no longer made, and leaves every other file alone.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quillo {

class SiteFiles final {
public:
    /// The name of the manifest in the site's folder.
    static constexpr const char* kManifest = ".quillo-site-files";
    /// The staging folder's name in the site's folder.
    static constexpr const char* kStaging = ".quillo-site-new";

    /// Files for the site in `dir`.
    explicit SiteFiles(std::string dir);
    /// Waits for the files handed on to be written.
    ~SiteFiles();
    SiteFiles(const SiteFiles&) = delete;
    SiteFiles& operator=(const SiteFiles&) = delete;
    /// Makes the folder and an empty staging folder in it, and reads the manifest of the site
    /// there; false when the folder cannot be made (error() says why).
    bool begin();

    /// Starts the file at `relative` (a path with "/" inside the site): its stream, valid until
    /// the next call. A name that is already written is written again.
    std::ostream& start(const std::string& relative);
    /// Ends the file started last and hands it to the threads that write the files, so that
    /// making the next page and creating the files go on at once (a few pages wait at most).
    /// A file that cannot be written is found by commit().
    void finish();

    /// Waits for every file to be written, moves them into place, removes those of the manifest no
    /// longer written, writes the new manifest and removes the staging folder. False when something
    /// failed (errors() tells each).
    bool commit();

    /// The files in the folder that quillo-site did not write, found by commit(): left alone
    /// (and not replaced, when the site has a file of that name: that one is not placed).
    const std::vector<std::string>& leftAlone() const { return m_leftAlone; }
    /// What went wrong, each a line "path: reason".
    const std::vector<std::string>& errors() const { return m_errors; }
    /// Bytes written so far.
    unsigned long long bytesWritten() const { return m_bytes; }

private:
    // Writes the files handed on until there are no more.
    void writeFiles();

    std::string m_dir;
    std::string m_staging;
    std::set<std::string> m_previous; // the manifest found
    std::set<std::string> m_written;
    std::string m_current;
    std::ostringstream m_stream;
    std::vector<std::string> m_leftAlone;
    std::vector<std::string> m_errors; // guarded by m_mutex while the writers run
    unsigned long long m_bytes = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<std::string, std::string>> m_queue; // files handed on, not yet written
    bool m_ended = false;
    std::vector<std::thread> m_writers;
};

} // namespace quillo
