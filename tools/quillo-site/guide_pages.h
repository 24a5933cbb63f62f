// The pages of one guide of a site: its home page with its title, credits and menus, and a page
// for every entry the menus lead to, named by the entry's offset ("1234.html").
#pragma once

#include "guide/ng_file.h"
#include "quillo-dump/html_text.h"
#include "quillo-site/page_frame.h"
#include "quillo-site/search_index.h"
#include "quillo-site/site_files.h"

#include <cstddef>
#include <string>

namespace quillo {

class GuidePages final {
public:
    /// Pages in the frame of `frame`, written to `files`, their entries added to `index`.
    GuidePages(const SiteFrame& frame, SiteFiles& files, SearchIndex& index);

    /// Publishes the open guide `ng` in the site's folder `folder`; the number of entry pages.
    /// (A file that cannot be written is found when the files are committed.)
    std::size_t publish(const NgFile& ng, const std::string& folder);

private:
    const SiteFrame& m_frame;
    SiteFiles& m_files;
    SearchIndex& m_index;
    StyleClasses m_classes;
};

} // namespace quillo
