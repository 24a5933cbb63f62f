// Start-up: arguments, settings, language, the start-up guide and the frame; the end of the run.
#include "app/actions.h"

#include "app/cell_size.h"
#include "app/first_start.h"
#include "app/terminal_output.h"
#include "app/yes_argument.h"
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
#include <QUrl>

namespace quillo {

namespace {

const QString kYes = QStringLiteral("TtYyoO");
// How long the library waits for a first frame that is not painted (a frame started minimised).
constexpr int kLibraryPatienceMs = 500;
const QString kQuitYes = QStringLiteral("TtYyOo");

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

bool Application::start(const QStringList& argsIn) {
    if (const LookUpParse wordLookUp = parseLookUp(argsIn);
        wordLookUp.request || !wordLookUp.error.isEmpty())
        return startWithLookUp(wordLookUp);
    QStringList args = argsIn.mid(0, 4);
    // A desktop may hand the guide over as a file: URL.
    if (!args.isEmpty() && args[0].startsWith(QStringLiteral("file:")))
        args[0] = QUrl(args[0]).toLocalFile();
    while (args.size() < 4)
        args.append(QString());
    if (argsIn.size() < 2) args[1] = QString();
    if (argsIn.size() < 3) args[2] = QStringLiteral("F");
    if (argsIn.size() < 4) args[3] = QStringLiteral("F");

    m_quitIfNotFound = isContiguousPart(args[3], kQuitYes);

    const bool lookUp = !args[1].isEmpty();
    QString path = kit::fileNameText(m_settings.text(kLastFileName));
    // A look-up searches the guide it names or none: another guide would give a wrong answer.
    if (lookUp && !args[0].isEmpty())
        path = args[0];
    else if (!args[0].isEmpty() && fileExists(kit::fileNameBytes(args[0])))
        path = args[0];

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
    m_texts = Texts(languageFromEnvironment());
    createActions();

    if (lookUp && path.isEmpty()) {
        writeStandardError("quillo: no guide to search\n");
        return false;
    }
    if (!path.isEmpty()) {
        m_guide = openGuideAt(path);
        // A guide that cannot be opened still names the folder the open dialog starts in.
        if (const auto error = m_guide->error()) {
            // A look-up serves another program: nobody may be there to answer a dialog.
            if (lookUp) {
                reportLookUpError(path, *error);
                return false;
            }
            path.clear();
        }
    }
    if (path.isEmpty()) {
        path = chooseStartGuide();
        if (path.isEmpty()) return false;
        m_guide = openGuideAt(path);
        if (const auto error = m_guide->error()) {
            showOpenError(nullptr, path, *error);
            return false;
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
    connect(&m_library, &Library::guidesChanged, this, &Application::buildQuickFindIndex);
    installGuide();
    m_clipboard = QGuiApplication::clipboard();

    const QString search = args[1];
    // The library is read beside the frame, on a thread of its own, but it competes with the
    // first frame for the processor and the disk: it starts once that frame is on the screen.
    kit::runAfterFirstPaint(m_frame.get(), kLibraryPatienceMs, [this] { m_library.refresh(); });
    m_frame->setInitAction([this, search] {
        if (!search.isEmpty())
            searchWholeGuide(search);
        else if (!reopenStoredWindows())
            openFirstEntryWithoutMenus();
    });
    m_frame->setExitCheck([this] { return confirmExit(); });
    // A guide dropped on the frame opens as one chosen in the open-guide dialog.
    m_frame->setFileDropAction([this](const QString& file) { openGuideFile(file); });
    // The path is stored with its case as opened (an upper-cased copy names another file where
    // the file system tells case apart), made absolute by the settings. Stored once the frame is
    // built: a file just written is read again at every read for a while, which the frame's
    // reads of the settings would pay.
    m_settings.setText(kLastFileName, kit::fileNameBytes(path));
    if (isContiguousPart(args[2], kYes))
        m_frame->showMinimized();
    else
        m_frame->show();
    return true;
}

void Application::reportLookUpError(const QString& path, OpenError error) const {
    writeStandardError("quillo: " + kit::fileNameBytes(path) + ": " +
                       openErrorText(m_texts, error) + '\n');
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
    return text(Text::ReadInCodePage).arg(codePageLabel(m_codePage));
}

void Application::finish() {
    if (m_guide) m_guide->close();
    m_frame.reset();
    kit::restoreAllCursors();
}

} // namespace quillo
