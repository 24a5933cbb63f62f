// quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]
#include "app/application.h"
#include "app/instance_start.h"
#include "app/paint_stamps.h"
#include "app/terminal_output.h"
#include "base/version.h"
#include "kit/first_paint_probe.h"
#include "kit/fonts.h"
#include "kit/other_processor_thread.h"
#include "kit/termination.h"
#include "kit/translations.h"
#include "settings/bookmarks.h"

#include <QApplication>

#include <charconv>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]\n"
    "       quillo --lookup WORD [--guide GUIDE]\n"
    "       quillo 'quillo:lookup?text=WORD&guide=GUIDE'\n"
    "Shows the Norton Guide GUIDE. With SEARCH, looks the text up in the whole guide;\n"
    "MINIMISED T starts minimised, QUIT-IF-NOT-FOUND T ends when nothing is found.\n"
    "  --lookup WORD     shows the entry of WORD in the guides of the library (exit 1: none)\n"
    "  --guide GUIDE     looks WORD up in GUIDE alone (a path, or a file name in the library)\n"
    "  --bookmark N      opens bookmark N (1-based, as --list-bookmarks numbers them)\n"
    "  --list-bookmarks  prints the bookmarks, one a line, fields separated by tabs:\n"
    "                    number, guide path, offset, kind, line or caret, where, name\n"
    "  --new-instance    starts a Quillo of its own, even when one runs already\n"
    "  -h, --help        prints this text\n"
    "  --version         prints the version\n";

/// The number `text` gives, when it is nothing but decimal digits.
std::optional<int> bookmarkNumber(std::string_view text) {
    int number = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) return {};
    return number;
}

} // namespace

int main(int argc, char** argv) {
    const bool newInstance = quillo::takeNewInstanceOption(argc, argv);
    // Answered before Qt starts, so that they work where no display is.
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        quillo::writeStandardOutput(kUsage);
        return 0;
    }
    if (first == "--version") {
        quillo::writeStandardOutput(quillo::versionLine("Quillo") + "\n");
        return 0;
    }

    if (first == "--list-bookmarks") {
        quillo::writeStandardOutput(quillo::bookmarkListing(
            quillo::bookmarks(quillo::Settings(quillo::settingsFilePath()))));
        return 0;
    }
    std::optional<int> startBookmark;
    if (first == "--bookmark") {
        startBookmark = argc >= 3 ? bookmarkNumber(argv[2]) : std::nullopt;
        if (!startBookmark) {
            quillo::writeStandardError(
                std::string("quillo: --bookmark takes a bookmark's number\n") + kUsage);
            return 2;
        }
    }

#ifdef Q_OS_WIN
    // Handed to the Quillo that runs before Qt starts, which costs the most. Elsewhere the
    // launcher has done so before it started this program; a Quillo that began to listen since
    // is found all the same when this one claims the channel, below.
    if (!newInstance)
        if (const auto status = quillo::handToRunningQuillo(quillo::commandLineArgs(argc, argv)))
            return *status;
#endif

    QApplication qapp(argc, argv);
    // The system's fonts are read beside the settings, the guide, the actions and the menus;
    // the frame's first text waits for them.
    const quillo::kit::OtherProcessorThread fontsRead(quillo::kit::readSystemFonts);
    QApplication::setApplicationName(QStringLiteral("Quillo"));
    QApplication::setApplicationVersion(QString::fromStdString(quillo::shownVersion()));
    QApplication::setDesktopFileName(QStringLiteral("quillo"));
    quillo::kit::installFirstPaintProbe();

    // Qt has taken its own options out of argv. The guide's name is kept byte for byte: a file
    // name need not be UTF-8.
    const QStringList args = quillo::commandLineArgs(argc, argv);
    quillo::kit::installQtTranslations(quillo::languageFromEnvironment());
    quillo::Application app;
    quillo::InstanceListener listener(app);
    if (!newInstance)
        if (const auto status = listener.listenOrHandOver(args)) return *status;
    quillo::installPaintStamps();
    // The session ending (SIGTERM) or Ctrl+C ends the run without questions, stopping a
    // global search that may be running.
    quillo::kit::onTermination([&app] {
        app.searchRun().requestStop();
        QApplication::exit(0);
    });
    if (startBookmark ? !app.startAtBookmark(*startBookmark) : !app.start(args)) return 1;
    QApplication::exec();
    app.finish();
    return 0;
}
