// Looking a word up in the library: the entry that answers it, and showing that entry.
#include "app/look_up.h"

#include "app/application.h"
#include "app/same_file.h"
#include "base/open_error_text.h"
#include "guide/byte_source.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "match/library_search.h"
#include "settings/library_folders.h"
#include "settings/settings_keys.h"

#include <QFileInfo>

#include <filesystem>
#include <stop_token>
#include <variant>

namespace quillo {

namespace {

// The first hit of `word` as a whole word among the lines of the guides at `paths`, in their
// order and walk order: of a list when `inLists`, else of a text.
std::optional<Hit> firstWholeWord(const std::vector<std::string>& paths, const QString& word,
                                  bool inLists, const CodePageOfGuide& codePageOf) {
    auto compiled =
        Matcher::compile(word.toStdU16String(), MatchOptions{PatternSyntax::Fixed, false, true});
    const auto* matcher = std::get_if<Matcher>(&compiled);
    if (!matcher || paths.empty()) return std::nullopt;
    // One thread: the first hit found is the first in library order, and the search ends there.
    LibrarySearchOptions options;
    options.scope = SearchScope{inLists};
    // Each guide in its own code page, as the viewer shows it.
    options.codePageOf = [&](std::size_t guide) { return codePageOf(paths[guide]); };
    options.threads = 1;
    std::stop_source stop;
    std::optional<Hit> first;
    searchGuides(paths, *matcher, options, stop.get_token(), [&](std::vector<Hit>&& batch) {
        for (Hit& hit : batch)
            if (!first && (hit.kind == HitKind::List) == inLists) {
                first = std::move(hit);
                stop.request_stop();
            }
    });
    return first;
}

// The answer in `index`, in this order: a menu prompt that is the word or a list line whose
// first word it is; a list line that holds it as a whole word; a text that does (its match to
// be selected); with `fuzzy`, the best quick find result.
std::optional<LookUpAnswer> answerIn(const QuickFindIndex& index, const QString& word, bool fuzzy,
                                     const CodePageOfGuide& codePageOf) {
    const std::u16string text = word.toStdU16String();
    if (const auto named = index.firstWordMatch(text))
        return entryTarget(index.guides()[named->guideIndex].path, *named);
    std::vector<std::string> paths;
    for (const LibraryGuide& guide : index.guides())
        paths.push_back(guide.path);
    for (const bool inLists : {true, false})
        if (const auto hit = firstWholeWord(paths, word, inLists, codePageOf)) {
            LookUpAnswer answer;
            answer.guidePath = hit->file;
            answer.offset = hit->offset;
            if (inLists)
                answer.line = hit->line;
            else
                answer.select =
                    EntryTarget::Match{hit->line, static_cast<int>(hit->match.start),
                                       static_cast<int>(hit->match.end - hit->match.start)};
            return answer;
        }
    if (!fuzzy) return std::nullopt;
    const std::vector<QuickFindResult> best = index.query(text, 1);
    if (best.empty()) return std::nullopt;
    return entryTarget(index.guides()[best.front().guideIndex].path, best.front());
}

} // namespace

// Uses the calls that report through `error`, so a file that is gone or cannot be examined gives
// no stamp instead of an exception.
std::optional<OneGuideIndexCache::Stamp> OneGuideIndexCache::stampOf(const std::string& path) {
    std::error_code error;
    Stamp stamp{std::filesystem::file_size(path, error), {}};
    if (error) return std::nullopt;
    stamp.changed = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

std::shared_ptr<const QuickFindIndex> OneGuideIndexCache::find(const std::string& path,
                                                               CodePageSetting codePage) const {
    if (!m_index || path != m_path || codePage != m_codePage || stampOf(path) != m_stamp)
        return nullptr;
    return m_index;
}

void OneGuideIndexCache::keep(const std::string& path, CodePageSetting codePage,
                              std::shared_ptr<const QuickFindIndex> index) {
    const auto stamp = stampOf(path);
    if (!stamp) return;
    m_path = path;
    m_stamp = *stamp;
    m_codePage = codePage;
    m_index = std::move(index);
}

Result<LookUpAnswer> findLookUp(Application& app, const LookUpRequest& request,
                                const QuickFindIndex& library, OneGuideIndexCache* cache) {
    const Failure nothingFound{Text::LookUpNothingFound, {request.word.toStdString()}};
    const CodePageOfGuide codePageOf = storedOrGuessedCodePages(app.settings());
    if (request.guide.isEmpty()) {
        if (auto answer = answerIn(library, request.word, request.fuzzy, codePageOf))
            return std::move(*answer);
        return nothingFound;
    }
    const std::string named = kit::fileNameBytes(request.guide);
    LibraryGuide guide;
    const bool fromLibrary = !std::filesystem::path(named).has_parent_path();
    if (fromLibrary) {
        // A file name alone: the first guide of the library by that name, in any case.
        for (const LibraryGuide& candidate : library.guides()) {
            const QString name =
                kit::fileNameText(std::filesystem::path(candidate.path).filename().string());
            if (name.compare(request.guide, Qt::CaseInsensitive) == 0) {
                guide = candidate;
                break;
            }
        }
        if (guide.path.empty()) return Failure{Text::LookUpNoSuchGuide, {named}};
    } else {
        std::error_code error;
        guide.path = std::filesystem::absolute(named, error).lexically_normal().string();
    }
    // The guess depends on the file alone, which the stamp covers; a stored code page may change
    // while the file does not.
    const OneGuideIndexCache::CodePageSetting codePage =
        app.settings().storedGuideCodePage(guide.path);
    std::shared_ptr<const QuickFindIndex> one = cache ? cache->find(guide.path, codePage) : nullptr;
    if (!one) {
        if (!fromLibrary) {
            const NgFile ng = app.readGuide(kit::fileNameText(guide.path));
            if (const auto openError = ng.error())
                return Failure{Text::NamedReason, {named, openErrorText(app.texts(), *openError)}};
            guide.title = ng.title();
        }
        const std::string path = guide.path;
        // The one guide is read in its own code page, as the viewer reads it.
        const CodePageTable* table = codePageTable(app.settings().guideCodePage(path));
        one = std::make_shared<const QuickFindIndex>(std::vector<LibraryGuide>{std::move(guide)},
                                                     table);
        if (cache) cache->keep(path, codePage, one);
    }
    if (auto answer = answerIn(*one, request.word, request.fuzzy, codePageOf))
        return std::move(*answer);
    return nothingFound;
}

Outcome Application::showLookUpAnswer(const LookUpAnswer& answer) {
    if (const Result<QWidget*> shown = showTarget(answer); !shown) return shown.failure();
    bringFrameForward();
    return Done{};
}

Outcome Application::lookUp(const LookUpRequest& request) {
    std::shared_ptr<const QuickFindIndex> library = m_libraryIndex.index();
    // Before the first build of the index has ended, the library is read here and now.
    if (!library)
        library = std::make_shared<const QuickFindIndex>(
            scanLibraryWith(m_library.folders(), storedOrGuessedCodePages(m_settings)));
    const Result<LookUpAnswer> answer =
        findLookUp(*this, request, *library, &m_libraryIndex.oneGuide());
    const Outcome shown = answer ? showLookUpAnswer(*answer) : Outcome(answer.failure());
    if (!shown) kit::beep();
    return shown;
}

Outcome Application::startWithLookUp(const CommandLine& line) {
    LookUpRequest request{QString::fromUtf8(line.word), kit::fileNameText(line.guide), line.fuzzy};
    // A guide named as a file that is there is that file, as a running Quillo takes it; only a
    // file name that is not needs the library to be found in.
    if (!request.guide.isEmpty() && fileExists(kit::fileNameBytes(request.guide)))
        request.guide = QFileInfo(request.guide).absoluteFilePath();
    const bool needsLibrary =
        request.guide.isEmpty() ||
        !std::filesystem::path(kit::fileNameBytes(request.guide)).has_parent_path();
    // The library as it will be read once the frame is there: the stored folders, else the
    // folder of the guide opened last.
    std::vector<std::string> folders = libraryFolders(m_settings);
    if (const std::string last = m_settings.text(kLastFileName); folders.empty() && !last.empty())
        folders.push_back(std::filesystem::path(last).parent_path().string());
    auto library = needsLibrary ? std::make_shared<const QuickFindIndex>(scanLibraryWith(
                                      folders, storedOrGuessedCodePages(m_settings)))
                                : std::make_shared<const QuickFindIndex>();
    Result<LookUpAnswer> answer = findLookUp(*this, request, *library);
    if (!answer) {
        kit::beep();
        return answer.failure();
    }
    // The frame opens with the guide of the answer: no other guide is shown before it.
    CommandLine showing;
    showing.guide = answer->guidePath;
    if (const Outcome started = start(showing); !started) return started;
    if (request.guide.isEmpty()) m_libraryIndex.take(std::move(library));
    m_frame->setInitAction([this, answer = std::move(answer.value())] {
        m_library.refresh();
        const Outcome shown = showLookUpAnswer(answer);
        if (!shown) kit::beep();
        tellAnswered(shown);
    });
    return Done{};
}

} // namespace quillo
