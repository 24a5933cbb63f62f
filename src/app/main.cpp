// quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]
#include "app/application.h"
#include "kit/termination.h"
#include "kit/translations.h"
#include "settings/version.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillo"));
    QApplication::setApplicationVersion(QString::fromStdString(quillo::shownVersion()));
    QApplication::setDesktopFileName(QStringLiteral("quillo"));

    QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty() && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        QTextStream(stdout)
            << "usage: quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]\n"
               "Shows the Norton Guide GUIDE. With SEARCH, looks the text up in the whole guide;\n"
               "MINIMISED T starts minimised, QUIT-IF-NOT-FOUND T ends when nothing is found.\n";
        return 0;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--version")) {
        QTextStream(stdout) << QString::fromStdString(quillo::nameAndVersion()) << '\n';
        return 0;
    }

    quillo::kit::installQtTranslations(quillo::languageFromEnvironment());
    quillo::Application app;
    // The session ending (SIGTERM) or Ctrl+C ends the run without questions, stopping a
    // global search that may be running.
    quillo::kit::onTermination([&app] {
        app.state().lStopSearch = true;
        QApplication::exit(0);
    });
    if (!app.START(args)) return 1;
    QApplication::exec();
    app.finish();
    return 0;
}
