// Looking a word up in the library: the arguments that ask for it, the entry that answers it,
// and showing that entry.
#include "app/look_up.h"

#include "app/application.h"
#include "app/same_file.h"
#include "app/terminal_output.h"
#include "base/language.h"
#include "base/open_error_text.h"
#include "guide/byte_source.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "kit/ui_texts.h"
#include "settings/library_folders.h"
#include "settings/settings_keys.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>

namespace quillo {

namespace {

const QString kLookUpOption = QStringLiteral("--lookup");
const QString kGuideOption = QStringLiteral("--guide");
const QString kScheme = QStringLiteral("quillo:");

QString textOf(Text text) {
    return kit::uiText(Texts(languageFromEnvironment()), text);
}

LookUpParse failure(QString error) {
    return {std::nullopt, std::move(error)};
}

// `--lookup WORD` with `--guide GUIDE` or without, the two options in either order.
LookUpParse parseOptions(const QStringList& args) {
    LookUpRequest request;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& option = args[i];
        const bool isWord = option == kLookUpOption;
        if (!isWord && option != kGuideOption)
            return failure(textOf(Text::LookUpUnexpected).arg(option));
        const QString value = i + 1 < args.size() ? args[i + 1].trimmed() : QString();
        if (value.isEmpty())
            return failure(
                textOf(isWord ? Text::LookUpNeedsWord : Text::LookUpNeedsGuide).arg(option));
        (isWord ? request.word : request.guide) = value;
    }
    if (request.word.isEmpty()) return failure(textOf(Text::LookUpNeedsWord).arg(kLookUpOption));
    return {std::move(request), {}};
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A part of a link with '+' read as a blank and "%XX" as the byte XX, the bytes read as UTF-8;
// nothing when a '%' is not followed by two hexadecimal digits or the bytes are not UTF-8.
std::optional<QString> decodedPart(QStringView part) {
    const QByteArray bytes = part.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else if (i + 2 < bytes.size() && isHexDigit(bytes[i + 1]) && isHexDigit(bytes[i + 2])) {
            decoded += static_cast<char>(bytes.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(decoded);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

// `quillo:lookup?text=WORD&guide=GUIDE` (also with "//" after the colon), its keys in any order.
LookUpParse parseLink(const QString& link) {
    QStringView rest = QStringView(link).mid(kScheme.size());
    if (rest.startsWith(u"//")) rest = rest.mid(2);
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) rest = rest.left(hash);
    const qsizetype question = rest.indexOf(u'?');
    QStringView actionPart = question < 0 ? rest : rest.left(question);
    if (actionPart.endsWith(u'/')) actionPart.chop(1);
    const std::optional<QString> action = decodedPart(actionPart);
    if (!action || action->isEmpty()) return failure(textOf(Text::LookUpBadLink).arg(link));
    if (action->compare(u"lookup", Qt::CaseInsensitive) != 0)
        return failure(textOf(Text::LookUpUnknownAction).arg(*action, link));
    LookUpRequest request;
    const QStringView query = question < 0 ? QStringView() : rest.mid(question + 1);
    for (const QStringView pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        const std::optional<QString> key = decodedPart(equals < 0 ? pair : pair.left(equals));
        const std::optional<QString> value =
            decodedPart(equals < 0 ? QStringView() : pair.mid(equals + 1));
        if (!key || !value) return failure(textOf(Text::LookUpBadLink).arg(link));
        if (key->compare(u"text", Qt::CaseInsensitive) == 0)
            request.word = value->trimmed();
        else if (key->compare(u"guide", Qt::CaseInsensitive) == 0)
            request.guide = value->trimmed();
    }
    if (request.word.isEmpty()) return failure(textOf(Text::LookUpLinkNeedsText).arg(link));
    return {std::move(request), {}};
}

// The answer in `index`: the first prompt or line the word names, else the best quick find
// result.
std::optional<LookUpAnswer> answerIn(const QuickFindIndex& index, const QString& word) {
    const std::u16string text = word.toStdU16String();
    std::optional<QuickFindResult> result = index.firstWordMatch(text);
    if (!result) {
        std::vector<QuickFindResult> best = index.query(text, 1);
        if (!best.empty()) result = std::move(best.front());
    }
    if (!result) return std::nullopt;
    return LookUpAnswer{index.guides()[result->guide].path, std::move(*result)};
}

} // namespace

LookUpParse parseLookUp(const QStringList& args) {
    if (args.isEmpty()) return {};
    const QString& first = args[0];
    if (first == kLookUpOption || first == kGuideOption) return parseOptions(args);
    if (!first.startsWith(kScheme, Qt::CaseInsensitive)) return {};
    if (args.size() > 1) return failure(textOf(Text::LookUpUnexpected).arg(args[1]));
    return parseLink(first);
}

std::optional<OneGuideIndexCache::Stamp> OneGuideIndexCache::stampOf(const std::string& path) {
    std::error_code error;
    Stamp stamp{std::filesystem::file_size(path, error), {}};
    if (error) return std::nullopt;
    stamp.changed = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

std::shared_ptr<const QuickFindIndex> OneGuideIndexCache::find(const std::string& path) const {
    if (!m_index || path != m_path || stampOf(path) != m_stamp) return nullptr;
    return m_index;
}

void OneGuideIndexCache::keep(const std::string& path,
                              std::shared_ptr<const QuickFindIndex> index) {
    const auto stamp = stampOf(path);
    if (!stamp) return;
    m_path = path;
    m_stamp = *stamp;
    m_index = std::move(index);
}

LookUpOutcome findLookUp(Application& app, const LookUpRequest& request,
                         const QuickFindIndex& library, OneGuideIndexCache* cache) {
    if (request.guide.isEmpty()) {
        if (auto answer = answerIn(library, request.word)) return {std::move(answer), {}};
        return {std::nullopt, app.text(Text::LookUpNothingFound).arg(request.word)};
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
        if (guide.path.empty())
            return {std::nullopt, app.text(Text::LookUpNoSuchGuide).arg(request.guide)};
    } else {
        std::error_code error;
        guide.path = std::filesystem::absolute(named, error).lexically_normal().string();
    }
    std::shared_ptr<const QuickFindIndex> one = cache ? cache->find(guide.path) : nullptr;
    if (!one) {
        if (!fromLibrary) {
            const NgFile ng = app.readGuide(kit::fileNameText(guide.path));
            if (const auto openError = ng.error())
                return {std::nullopt,
                        request.guide + QStringLiteral(": ") +
                            QString::fromStdString(openErrorText(app.texts(), *openError))};
            guide.title = ng.title();
        }
        const std::string path = guide.path;
        // The one guide is read in its own code page, as the viewer reads it.
        const CodePageTable* table = codePageTable(app.settings().guideCodePage(path));
        one = std::make_shared<const QuickFindIndex>(std::vector<LibraryGuide>{std::move(guide)},
                                                     table);
        if (cache) cache->keep(path, one);
    }
    if (auto answer = answerIn(*one, request.word)) return {std::move(answer), {}};
    return {std::nullopt, app.text(Text::LookUpNothingFound).arg(request.word)};
}

bool showLookUpAnswer(Application& app, const LookUpAnswer& answer) {
    if (!sameFile(answer.guide, app.guide().path()) &&
        !app.openGuide(kit::fileNameText(answer.guide)))
        return false;
    const QuickFindTarget& target = answer.result.target;
    if (target.offset == kNoEntry) return false;
    if (target.kind == QuickFindTarget::Kind::ListLine)
        app.openEntryAt(target.offset, QString(), target.line);
    else
        app.openEntryAt(target.offset, QString::fromStdU16String(answer.result.text));
    kit::MdiFrame* frame = app.frame();
    frame->setWindowState((frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    frame->show();
    frame->raise();
    frame->activateWindow();
    return true;
}

int Application::lookUp(const LookUpRequest& request) {
    std::shared_ptr<const QuickFindIndex> library = m_quickFindIndex;
    // Before the first build of the index has ended, the library is read here and now.
    if (!library)
        library = std::make_shared<const QuickFindIndex>(
            scanLibraryWith(m_library.folders(), storedOrGuessedCodePages(m_settings)));
    const LookUpOutcome outcome = findLookUp(*this, request, *library, &m_oneGuideIndex);
    if (outcome.answer && showLookUpAnswer(*this, *outcome.answer)) return 0;
    kit::beep();
    return 1;
}

bool Application::startWithLookUp(const LookUpParse& parse) {
    if (!parse.request) {
        writeStandardError("quillo: " + parse.error.toStdString() + '\n');
        return false;
    }
    m_texts = Texts(languageFromEnvironment());
    LookUpRequest request = *parse.request;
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
    LookUpOutcome outcome = findLookUp(*this, request, *library);
    if (!outcome.answer) {
        kit::beep();
        writeStandardError("quillo: " + outcome.why.toStdString() + '\n');
        return false;
    }
    // The frame opens with the guide of the answer: no other guide is shown before it.
    if (!start({kit::fileNameText(outcome.answer->guide)})) return false;
    if (request.guide.isEmpty()) m_quickFindIndex = std::move(library);
    m_frame->setInitAction([this, answer = std::move(*outcome.answer)] {
        m_library.refresh();
        if (!showLookUpAnswer(*this, answer)) kit::beep();
    });
    return true;
}

} // namespace quillo
