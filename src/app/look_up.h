// Looking a word up in the library: `quillo --lookup WORD [--guide GUIDE]` and quillo: links.
#pragma once

#include "app/entry_target.h"
#include "app/result.h"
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
    /// Whether the best quick find result answers when nothing holds the word as it is.
    bool fuzzy = false;
};

class Application;

/// The entry that answers a look-up, in the guide that holds it.
using LookUpAnswer = EntryTarget;

/// The quick find index of the one guide a look-up named last, kept while its file stays as it
/// was (the same size and time of change) and its code page setting too, so that look-ups in one
/// guide read it once and a code page chosen or forgotten since is read in.
class OneGuideIndexCache {
public:
    /// The code page remembered for a guide, or nothing when it is guessed from the file.
    using CodePageSetting = std::optional<int>;

    /// The index kept for the guide at `path` read with `codePage`, or null when none is kept,
    /// the file changed or the index was read with another setting.
    std::shared_ptr<const QuickFindIndex> find(const std::string& path,
                                               CodePageSetting codePage) const;
    /// Keeps `index`, built from the guide at `path` as it is now with `codePage`, in place of
    /// the one kept.
    void keep(const std::string& path, CodePageSetting codePage,
              std::shared_ptr<const QuickFindIndex> index);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const std::string& path);

    std::string m_path;
    Stamp m_stamp;
    CodePageSetting m_codePage;
    std::shared_ptr<const QuickFindIndex> m_index;
};

/// Looks `request`'s word up in `library` (the library's quick find index), or in the one guide
/// it names: a path (taken from the current folder when relative), or a file name found among
/// the library's guides (the first of that name, in any case). In library order, the first of:
/// a menu prompt that is the word or a list line whose first word it is; a list line that holds
/// it as a whole word; a text that does (its match selected); with `fuzzy`, the best quick find
/// result. A guide named by its path is read through `cache` when there is one.
Result<LookUpAnswer> findLookUp(Application& app, const LookUpRequest& request,
                                const QuickFindIndex& library, OneGuideIndexCache* cache = nullptr);

} // namespace quillo
