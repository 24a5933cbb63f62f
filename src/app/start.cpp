// Start-up: arguments, settings, language, the start-up guide and the frame; the end of the run.
#include "app/actions.h"

#include "app/cell_size.h"
#include "app/first_start.h"
#include "app/terminal_output.h"
#include "app/zoom.h"
#include "base/language.h"
#include "base/open_error_text.h"
#include "base/texts.h"
#include "kit/after_first_paint.h"
#include "kit/brushes.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "kit/ui_texts.h"
#include "prefs/code_page_choice.h"
#include "print/print_loader.h"
#include "resources/icons.h"
#include "search/search_length.h"
#include "settings/settings_keys.h"
#include "views/titles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace quillo {

namespace {

// How long the library waits for a first frame that is not painted (a frame started minimised).
constexpr int kLibraryPatienceMs = 500;

} // namespace

Application::Application() : m_settings(settingsFilePath()), m_settingsSignals(m_settings) {
    quillo_init_resources();
}

Application::~Application() = default;

QString Application::text(Text text) const {
    return kit::uiText(m_texts, text);
}

print::Printing& Application::printing() {
    if (!m_print) m_print = print::makePrinting(m_settings, m_texts);
    return *m_print;
}

bool Application::start(const QStringList& args) {
    std::vector<std::string> bytes;
    for (const QString& arg : args)
        bytes.push_back(kit::fileNameBytes(arg));
    const Result<CommandLine> line = parseCommandLine(bytes);
    const Outcome started = line ? start(*line) : Outcome(line.failure());
    if (!started && !started.failure().told)
        writeStandardError(failureMessage(m_texts, started.failure()) + '\n');
    return started.ok();
}

Outcome Application::start(const CommandLine& line) {
    m_texts = Texts(languageFromEnvironment());
    if (line.action == CommandAction::LookUp) return startWithLookUp(line);
    if (line.action == CommandAction::Bookmark) return startAtBookmark(line.bookmark);
    m_quitIfNotFound = line.quitIfNotFound;
    const QString guide = kit::fileNameText(line.guide);
    const QString search = QString::fromUtf8(line.search);

    const bool lookUp = !search.isEmpty();
    QString path = kit::fileNameText(m_settings.text(kLastFileName));
    // A look-up searches the guide it names or none: another guide would give a wrong answer.
    if (lookUp && !guide.isEmpty())
        path = guide;
    else if (!guide.isEmpty() && fileExists(line.guide))
        path = guide;

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        storeFirstStartPosition(m_settings, screen->availableGeometry());
    const int top = m_settings.integer(kPositionTop);
    const int left = m_settings.integer(kPositionLeft);
    const int bottom = m_settings.integer(kPositionBottom);
    const int right = m_settings.integer(kPositionRight);
    // The flags are read where they are used; a first run finds them in the file all the same.
    m_settings.writeMissingDefaults({kWinHelp, kAlphaSort, kIdentify, kFormatting});
    const QString brush = QString::fromStdString(m_settings.text(kBrush));

    m_searchMemory.text = QString(kSearchTextLength, u' ');
    createActions();

    if (lookUp && path.isEmpty()) return Failure{Text::NoGuideToSearch, {}};
    if (!path.isEmpty()) {
        m_guide = openGuideAt(path);
        // A guide that cannot be opened still names the folder the open dialog starts in.
        if (const auto error = m_guide->error()) {
            // A look-up serves another program: nobody may be there to answer a dialog.
            if (lookUp) return openFailure(path, *error);
            path.clear();
        }
    }
    if (path.isEmpty()) {
        path = chooseStartGuide();
        if (path.isEmpty()) return Failure{Text::NoGuideOpened, {}, 1, true};
        m_guide = openGuideAt(path);
        if (const auto error = m_guide->error()) {
            showOpenError(nullptr, path, *error);
            Failure shown = openFailure(path, *error);
            shown.told = true;
            return shown;
        }
    }
    m_codePage = m_settings.guideCodePage(kit::fileNameBytes(path));

    m_frame = std::make_unique<kit::MdiFrame>();
    m_history.clear();
    m_frame->setMenuBar(buildMenuBar(*m_guide));

    buildFrame(brush);
    m_frame->setGeometry(QRect(QPoint(left * kCellWidth, top * kCellHeight),
                               QPoint(right * kCellWidth - 1, bottom * kCellHeight - 1)));
    addButtons();
    m_messageBar = new kit::MessageBar(m_frame.get());
    m_frame->setStatusBar(m_messageBar);
    connect(m_frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this] { showLocation(); });
    connect(&m_settingsSignals, &kit::SettingsSignals::settingChanged, this,
            &Application::applySetting);
    connect(&m_library, &Library::guidesChanged, this, [this] {
        m_libraryIndex.rebuild(m_library.guides(), storedOrGuessedCodePages(m_settings));
    });
    installGuide();
    m_clipboard = QGuiApplication::clipboard();

    // The library is read beside the frame, on a thread of its own, but it competes with the
    // first frame for the processor and the disk: it starts once that frame is on the screen.
    kit::runAfterFirstPaint(m_frame.get(), kLibraryPatienceMs, [this] { m_library.refresh(); });
    m_frame->setInitAction([this, search] {
        if (!search.isEmpty()) {
            const bool found = searchWholeGuide(search);
            tellAnswered(found
                             ? Outcome(Done{})
                             : Outcome(Failure{Text::LookUpNothingFound, {search.toStdString()}}));
            return;
        }
        if (!reopenStoredWindows()) openFirstEntryWithoutMenus();
        tellAnswered(Done{});
    });
    m_frame->setExitCheck([this] { return confirmExit(); });
    // A guide dropped on the frame opens as one chosen in the open-guide dialog.
    m_frame->setFileDropAction([this](const QString& file) { openGuideFile(file); });
    // The path is stored with its case as opened (an upper-cased copy names another file where
    // the file system tells case apart), made absolute by the settings. Stored once the frame is
    // built: a file just written is read again at every read for a while, which the frame's
    // reads of the settings would pay.
    m_settings.setText(kLastFileName, kit::fileNameBytes(path));
    if (line.minimised)
        m_frame->showMinimized();
    else
        m_frame->show();
    return Done{};
}

Failure Application::openFailure(const QString& path, OpenError error) const {
    return Failure{Text::NamedReason, {kit::fileNameBytes(path), openErrorText(m_texts, error)}};
}

void Application::tellAnswered(const Outcome& outcome) {
    if (const auto tell = std::exchange(m_answered, nullptr)) tell(outcome);
}

void Application::buildFrame(const QString& brush) {
    m_frame->setObjectName("frame");
    m_frame->setWindowIcon(quilloIcon("QUILLO"));
    m_frame->setBackground(kit::makeBrush(brush));
    installZoom(*m_frame);
}

void Application::installGuide() {
    const QString title = QString::fromStdU16String(m_guide->title());
    m_frame->setWindowTitle(frameCaption(title));
    m_frame->setAccessibleName(frameCaption(title));
    // A guide not read in 437 says in which code page it is, so that its texts can be judged.
    const QString note = codePageNote();
    m_messageBar->setDefaultText(note.isEmpty() ? title
                                                : title + QStringLiteral(" \u2013 ") + note);
    showLocation();
}

QString Application::codePageNote() const {
    if (m_codePage == kDefaultCodePage) return {};
    return text(Text::ReadInCodePage).arg(codePageLabel(m_texts, m_codePage));
}

void Application::finish() {
    if (m_guide) m_guide->close();
    m_frame.reset();
    kit::restoreAllCursors();
}

} // namespace quillo
