// The command line of quillo-site.
#pragma once

#include "guide/oem.h"

#include <optional>
#include <string>
#include <vector>

namespace quillo {

/// The options and paths of one run.
struct SiteArguments {
    const CodePageTable* codePage = &cp437();
    std::optional<std::string> title; ///< the site's title, UTF-8; the named one when not given
    bool quiet = false;
    std::string outputDir;
    std::vector<std::string> paths;
};

/// What the command line asks for.
enum class SiteRequest { Publish, Help, Version };

struct ParsedSiteCommandLine {
    SiteRequest request = SiteRequest::Publish;
    SiteArguments arguments;
};

/// Reads the arguments after the program's name; nothing when they are not understood.
std::optional<ParsedSiteCommandLine> parseSiteArguments(const std::vector<std::string>& args);

/// The usage text that --help prints.
extern const char* const kSiteUsage;

} // namespace quillo
