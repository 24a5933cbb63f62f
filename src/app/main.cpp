// quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]
#include "app/application.h"
#include "app/caller_report.h"
#include "app/instance_start.h"
#include "app/paint_stamps.h"
#include "app/terminal_output.h"
#include "base/language.h"
#include "base/version.h"
#include "kit/first_paint_probe.h"
#include "kit/fonts.h"
#include "kit/other_processor_thread.h"
#include "kit/termination.h"
#include "kit/translations.h"
#include "settings/bookmarks.h"

#include <QApplication>

#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quillo [GUIDE] [SEARCH] [MINIMISED] [QUIT-IF-NOT-FOUND]\n"
    "       quillo --lookup WORD [--guide GUIDE] [--fuzzy]\n"
    "       quillo 'quillo:lookup?text=WORD&guide=GUIDE'\n"
    "Shows the Norton Guide GUIDE. With SEARCH, looks the text up in the whole guide;\n"
    "MINIMISED T starts minimised, QUIT-IF-NOT-FOUND T ends when nothing is found.\n"
    "A look-up, a search or a bookmark returns once its answer is shown (exit 0) or\n"
    "known to be missing (exit 1); the Quillo it started runs on, detached.\n"
    "  --lookup WORD     shows the entry of WORD in the guides of the library (exit 1: none)\n"
    "  --guide GUIDE     looks WORD up in GUIDE alone (a path, or a file name in the library)\n"
    "  --fuzzy           with --lookup: the best quick find result when nothing holds WORD\n"
    "  --bookmark N      opens bookmark N (1-based, as --list-bookmarks numbers them)\n"
    "  --list-bookmarks  prints the bookmarks, one a line, fields separated by tabs:\n"
    "                    number, guide path, offset, kind, line or caret, where, name\n"
    "  --new-instance    starts a Quillo of its own, even when one runs already\n"
    "  --wait            waits until the Quillo this call starts ends\n"
    "  -platform, -style, -reverse, ...  Qt's own options, passed on to Qt\n"
    "  -h, --help        prints this text\n"
    "  --version         prints the version\n"
    "Exit status: 0 shown, 1 not found or not readable, 2 a malformed command line.\n";

/// Qt's own notes (a runtime folder's mode, a platform plugin's limits) are not for the user of a
/// terminal or an editor that started Quillo: only what ends the program is said, unless
/// QUILLO_QT_MESSAGES asks for all of it.
void passOnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static const bool all = qEnvironmentVariableIsSet("QUILLO_QT_MESSAGES");
    if (all || type == QtFatalMsg || type == QtCriticalMsg)
        quillo::writeStandardError(message.toLocal8Bit().toStdString() + '\n');
}

/// Says on standard error why the command line cannot be read, and how to learn more.
int refuse(const quillo::Failure& failure) {
    const quillo::Texts texts(quillo::languageFromEnvironment());
    quillo::writeStandardError(quillo::failureMessage(texts, failure) + '\n' +
                               texts.get(quillo::Text::TryHelp) + '\n');
    return failure.status;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments as they are handed to a running Quillo, which reads them as this one does.
    const std::vector<std::string> args = quillo::argumentsOf(argc, argv);
    const quillo::Result<quillo::CommandLine> read = quillo::parseCommandLine(args);
    if (!read) return refuse(read.failure());
    const quillo::CommandLine& line = read.value();
    // Answered before Qt starts, so that they work where no display is.
    switch (line.action) {
    case quillo::CommandAction::Help:
        quillo::writeStandardOutput(kUsage);
        return 0;
    case quillo::CommandAction::Version:
        quillo::writeStandardOutput(quillo::versionLine("Quillo") + "\n");
        return 0;
    case quillo::CommandAction::ListBookmarks:
        quillo::writeStandardOutput(quillo::bookmarkListing(
            quillo::bookmarks(quillo::Settings(quillo::settingsFilePath()))));
        return 0;
    default:
        break;
    }

#ifdef Q_OS_WIN
    // Handed to the Quillo that runs before Qt starts, which costs the most. Elsewhere the
    // launcher has done so before it started this program; a Quillo that began to listen since
    // is found all the same when this one claims the channel, below.
    if (!line.newInstance)
        if (const auto reply = quillo::handToRunningQuillo(args)) {
            quillo::CallerReport().tell(*reply);
            return reply->status;
        }
#endif

    qInstallMessageHandler(passOnQtMessage);
    // Qt sees its own options alone: a word to look up that looks like one of them stays a word.
    std::vector<char*> qtArgv{argv[0]};
    for (const std::string& option : line.toolkitOptions)
        qtArgv.push_back(const_cast<char*>(option.c_str()));
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArgv.size()) - 1;
    QApplication qapp(qtArgc, qtArgv.data());
    // The system's fonts are read beside the settings, the guide, the actions and the menus;
    // the frame's first text waits for them.
    const quillo::kit::OtherProcessorThread fontsRead(quillo::kit::readSystemFonts);
    QApplication::setApplicationName(QStringLiteral("Quillo"));
    QApplication::setApplicationVersion(QString::fromStdString(quillo::shownVersion()));
    QApplication::setDesktopFileName(QStringLiteral("quillo"));
    quillo::kit::installFirstPaintProbe();

    quillo::kit::installQtTranslations(quillo::languageFromEnvironment());
    // A caller that started this Quillo detached waits for the answer on a descriptor of its own.
    quillo::CallerReport caller;
    quillo::Application app;
    quillo::InstanceListener listener(app);
    if (!line.newInstance)
        if (const auto reply = listener.listenOrHandOver(args, &caller)) {
            caller.tell(*reply);
            return reply->status;
        }
    quillo::installPaintStamps();
    // The session ending (SIGTERM) or Ctrl+C ends the run without questions, stopping a
    // global search that may be running.
    quillo::kit::onTermination([&app] {
        app.searchRun().requestStop();
        QApplication::exit(0);
    });
    app.onAnswered([&caller, &app](const quillo::Outcome& outcome) {
        caller.tell(quillo::replyFor(app.texts(), outcome));
    });
    if (const quillo::Outcome started = app.start(line); !started) {
        // Nobody may hand a request to a Quillo that ends before it answers it.
        listener.close();
        caller.tell(quillo::replyFor(app.texts(), started));
        return started.failure().status;
    }
    QApplication::exec();
    listener.close();
    app.finish();
    return 0;
}
