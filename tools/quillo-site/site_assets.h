// The style sheet and scripts every published site holds (tools/quillo-site/assets).
#pragma once

#include <string>
#include <vector>

namespace quillo {

/// One file of the site's assets folder: its name and its bytes.
struct SiteAsset {
    std::string name;
    std::string bytes;
};

/// Every asset, in a fixed order.
extern const std::vector<SiteAsset> kSiteAssets;

} // namespace quillo
