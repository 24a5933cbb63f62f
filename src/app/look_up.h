// Looking a word up in the library: `quillo --lookup WORD [--guide GUIDE]` and quillo: links.
#pragma once

#include "match/quick_find.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quillo {

/// A look-up of a word in every guide of the library, or in one guide.
struct LookUpRequest {
    QString word;
    /// Empty: the whole library; else a guide's path, or a file name found in the library.
    QString guide;
};

/// What a command line says about a look-up.
struct LookUpParse {
    /// The look-up asked for; nothing when the arguments ask for none, or are malformed.
    std::optional<LookUpRequest> request;
    /// Why the arguments cannot be read as the look-up they start as; empty when they can.
    QString error;
};

/// The look-up `args` (the arguments after the program's name) ask for: `--lookup WORD`,
/// `--lookup WORD --guide GUIDE`, or one `quillo:lookup?text=WORD&guide=GUIDE` link.
/// Options and links are told by their first argument: "--lookup", "--guide" or "quillo:".
/// WORD and GUIDE are trimmed; a link's parts are percent-decoded (UTF-8), '+' is a blank, its
/// keys come in any order and unknown ones are passed over.
LookUpParse parseLookUp(const QStringList& args);

class Application;

/// The entry that answers a look-up, and the guide that holds it.
struct LookUpAnswer {
    std::string guide;
    QuickFindResult result;
};

/// What a look-up found: its answer, or why there is none.
struct LookUpOutcome {
    std::optional<LookUpAnswer> answer;
    QString why;
};

/// The quick find index of the one guide a look-up named last, kept while its file stays as it
/// was (the same size and time of change), so that look-ups in one guide read it once.
class OneGuideIndexCache {
public:
    /// The index kept for the guide at `path`, or null when none is kept or the file changed.
    std::shared_ptr<const QuickFindIndex> find(const std::string& path) const;
    /// Keeps `index`, built from the guide at `path` as it is now, in place of the one kept.
    void keep(const std::string& path, std::shared_ptr<const QuickFindIndex> index);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const std::string& path);

    std::string m_path;
    Stamp m_stamp;
    std::shared_ptr<const QuickFindIndex> m_index;
};

/// Looks `request`'s word up in `library` (the library's quick find index), or in the one guide
/// it names: a path (taken from the current folder when relative), or a file name found among
/// the library's guides (the first of that name, in any case). The first menu prompt that is the
/// word or list line whose first word it is answers, in library order; else the best quick find
/// result. A guide named by its path is read through `cache` when there is one.
LookUpOutcome findLookUp(Application& app, const LookUpRequest& request,
                         const QuickFindIndex& library, OneGuideIndexCache* cache = nullptr);

/// Shows `answer` in `app` as a look-up shows its hit: its guide opened first when it is
/// another, as opening it would; a list with the line current, else the entry; the frame
/// restored and raised. False when the guide could not be opened (reported) or the prompt leads
/// nowhere.
bool showLookUpAnswer(Application& app, const LookUpAnswer& answer);

} // namespace quillo
