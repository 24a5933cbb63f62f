// quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]
#include "app/application.h"
#include "kit/file_names.h"
#include "kit/termination.h"
#include "kit/translations.h"
#include "settings/bookmarks.h"
#include "settings/version.h"

#include <QApplication>

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]\n"
    "Shows the Norton Guide GUIDE. With SEARCH, looks the text up in the whole guide;\n"
    "MINIMISED T starts minimised, QUIT-IF-NOT-FOUND T ends when nothing is found.\n"
    "  -h, --help  prints this text\n"
    "  --version   prints the version\n"
    "  --bookmark N      opens bookmark N (1-based, as --list-bookmarks numbers them)\n"
    "  --list-bookmarks  prints the bookmarks, one a line, fields separated by tabs:\n"
    "                    number, guide path, offset, kind, line or caret, where, name\n";

/// The number `text` gives, when it is nothing but decimal digits.
std::optional<int> bookmarkNumber(std::string_view text) {
    int number = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) return {};
    return number;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they work where no display is.
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (first == "--version") {
        std::cout << quillo::nameAndVersion() << "\n";
        return 0;
    }

    if (first == "--list-bookmarks") {
        std::cout << quillo::bookmarkListing(
            quillo::bookmarks(quillo::Settings(quillo::settingsFilePath())));
        return 0;
    }
    std::optional<int> startBookmark;
    if (first == "--bookmark") {
        startBookmark = argc >= 3 ? bookmarkNumber(argv[2]) : std::nullopt;
        if (!startBookmark) {
            std::cerr << "quillo: --bookmark takes a bookmark's number\n" << kUsage;
            return 2;
        }
    }

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillo"));
    QApplication::setApplicationVersion(QString::fromStdString(quillo::shownVersion()));
    QApplication::setDesktopFileName(QStringLiteral("quillo"));

    // Qt has taken its own options out of argv. The guide's name is kept byte for byte: a file
    // name need not be UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(i == 1 ? quillo::kit::fileNameText(argv[i]) : QString::fromLocal8Bit(argv[i]));
    quillo::kit::installQtTranslations(quillo::languageFromEnvironment());
    quillo::Application app;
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
