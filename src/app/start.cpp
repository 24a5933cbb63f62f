// Start-up: arguments, settings, language, the start-up guide and the frame.
#include "app/application.h"

#include "app/cell_size.h"
#include "app/titles.h"
#include "app/zoom.h"
#include "kit/brushes.h"
#include "kit/button_bar.h"
#include "kit/ui_services.h"
#include "kit/ui_texts.h"
#include "resources/icons.h"
#include "search/search_length.h"
#include "settings/language.h"
#include "settings/open_error_text.h"
#include "settings/settings_keys.h"
#include "settings/texts.h"

#include <QApplication>
#include <QGuiApplication>

namespace quillo {

namespace {

const QString kYes = QStringLiteral("TtYyoO");
const QString kQuitYes = QStringLiteral("TtYyOo");

} // namespace

Application::Application() : m_settings(settingsFilePath()), m_settingsSignals(m_settings) {
    quillo_init_resources();
}

Application::~Application() = default;

QString Application::text(Text text) const {
    return kit::uiText(m_texts, text);
}

void Application::PLEASEWAIT() {
    if (!m_state.lWaiting) {
        kit::showWaitCursor();
        m_state.lWaiting = true;
    } else {
        m_state.lWaiting = false;
        kit::showArrowCursor();
    }
}

bool Application::START(const QStringList& argsIn) {
    QStringList args = argsIn.mid(0, 4);
    while (args.size() < 4)
        args.append(QString());
    if (argsIn.size() < 2) args[1] = QString();
    if (argsIn.size() < 3) args[2] = QStringLiteral("F");
    if (argsIn.size() < 4) args[3] = QStringLiteral("F");

    m_state.lStopSearch = false;
    m_state.lSearchRunning = false;
    m_state.lQuitIfNotFound = isContiguousPart(args[3], kQuitYes);

    QString path = QString::fromStdString(m_settings.text(kLastFileName));
    if (!args[0].isEmpty() && fileExists(args[0].toStdString())) path = args[0];

    const int top = m_settings.integer(kPositionTop);
    const int left = m_settings.integer(kPositionLeft);
    const int bottom = m_settings.integer(kPositionBottom);
    const int right = m_settings.integer(kPositionRight);
    // The flags are read where they are used; a first run finds them in the file all the same.
    m_settings.writeMissingDefaults({kWinHelp, kAlphaSort, kIdentify, kFormatting});
    const QString brush = QString::fromStdString(m_settings.text(kBrush));

    m_state.cSearch = QString(kSearchTextLength, u' ');
    m_texts = Texts(languageFromEnvironment());
    m_print = std::make_unique<print::PrintService>(m_settings, m_texts);

    if (!path.isEmpty()) {
        m_state.oNg = readGuide(path);
        if (m_state.oNg->error()) path.clear();
    }
    if (path.isEmpty()) path = OPENFILE(true);
    if (path.isEmpty()) return false;

    m_state.oNg = readGuide(path);
    m_state.nCodePage = m_settings.guideCodePage(path.toStdString());
    if (const auto error = m_state.oNg->error()) {
        showOpenError(nullptr, path, *error);
        return false;
    }
    // The path is stored exactly as opened: an upper-cased copy names another file where
    // the file system tells case apart.
    m_settings.setText(kLastFileName, path.toStdString());

    m_frame = std::make_unique<kit::MdiFrame>();
    m_state.oWnd = m_frame.get();
    PLEASEWAIT();
    m_state.oNg->open();
    m_state.history.clear();
    m_frame->setMenuBar(BUILDMENU(*m_state.oNg));
    PLEASEWAIT();

    buildFrame(brush);
    m_frame->setGeometry(QRect(QPoint(left * kCellWidth, top * kCellHeight),
                               QPoint(right * kCellWidth - 1, bottom * kCellHeight - 1)));
    addButtons();
    m_messageBar = new kit::MessageBar(m_frame.get());
    m_frame->setStatusBar(m_messageBar);
    connect(m_frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this] { showLocation(); });
    connect(&m_settingsSignals, &kit::SettingsSignals::settingChanged, this,
            &Application::applySetting);
    installGuide();
    m_state.oClip = QGuiApplication::clipboard();

    const QString search = args[1];
    m_frame->setInitAction([this, search] {
        if (search.isEmpty())
            CHECKMENUS();
        else
            RunGlobalSearch(search);
    });
    m_frame->setExitCheck([this] { return QueryExit(); });
    // A guide dropped on the frame opens as one chosen in the open-guide dialog.
    m_frame->setFileDropAction([this](const QString& file) { OPENFILE(false, file); });
    if (isContiguousPart(args[2], kYes))
        m_frame->showMinimized();
    else
        m_frame->show();
    return true;
}

void Application::buildFrame(const QString& brush) {
    m_frame->setObjectName("frame");
    m_frame->setWindowIcon(quilloIcon("QUILLO"));
    m_frame->setBackground(kit::makeBrush(brush));
    installZoom(*m_frame);
}

void Application::installGuide() {
    const QString title = QString::fromStdU16String(m_state.oNg->title());
    m_frame->setWindowTitle(frameCaption(title));
    m_frame->setAccessibleName(frameCaption(title));
    m_messageBar->setDefaultText(title);
    showLocation();
}

void Application::addButtons() {
    m_buttons = new kit::ButtonBar(m_frame.get());
    m_buttons->setObjectName("buttonBar");
    m_buttons->setWindowTitle(QStringLiteral("Quillo"));
    m_frame->addToolBar(Qt::TopToolBarArea, m_buttons);
    kit::MdiFrame* f = m_frame.get();
    const struct {
        const char* bitmap;
        bool group;
        Text tooltip;
        std::function<void()> action;
    } buttons[] = {
        {"OPEN", false, Text::Open, [this] { OPENFILE(); }},
        {"EXIT", false, Text::Exit, [f] { f->close(); }},
        {"INFO", true, Text::About, [this] { ABOUT(text(Text::About)); }},
        {"PRINTER", true, Text::PrinterSetup, [this, f] { m_print->printerSetup(f); }},
        {"HIST", false, Text::History, [this] { ShowHistory(); }},
        {"CASCADE", true, Text::Cascade, [f] { f->cascade(); }},
        {"HORTILE", false, Text::TileHorizontal, [f] { f->tileHorizontal(); }},
        {"VERTILE", false, Text::TileVertical, [f] { f->tileVertical(); }},
        {"ICONIZE", false, Text::IconizeAll, [f] { f->iconizeAll(); }},
        {"MAXIMIZE", false, Text::RestoreAll, [f] { f->restoreAll(); }},
        {"CLOSEW", false, Text::CloseAll, [f] { f->closeAll(); }},
    };
    for (const auto& b : buttons)
        m_buttons->addButton(QString::fromLatin1(b.bitmap), quilloIcon(b.bitmap), text(b.tooltip),
                             b.action, b.group);
}

void Application::finish() {
    if (m_state.oNg) m_state.oNg->close();
    m_state.oWnd = nullptr;
    m_frame.reset();
    kit::restoreAllCursors();
}

} // namespace quillo
