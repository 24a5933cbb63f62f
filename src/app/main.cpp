// quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]
#include "app/application.h"
#include "kit/file_names.h"
#include "kit/termination.h"
#include "kit/translations.h"
#include "settings/version.h"

#include <QApplication>

#include <iostream>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]\n"
    "       quillo --lookup WORD [--guide GUIDE]\n"
    "       quillo 'quillo:lookup?text=WORD&guide=GUIDE'\n"
    "Shows the Norton Guide GUIDE. With SEARCH, looks the text up in the whole guide;\n"
    "MINIMISED T starts minimised, QUIT-IF-NOT-FOUND T ends when nothing is found.\n"
    "  --lookup WORD  shows the entry of WORD in the guides of the library (exit 1: none)\n"
    "  --guide GUIDE  looks WORD up in GUIDE alone (a path, or a file name in the library)\n"
    "  -h, --help  prints this text\n"
    "  --version   prints the version\n";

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
    if (!app.start(args)) return 1;
    QApplication::exec();
    app.finish();
    return 0;
}
