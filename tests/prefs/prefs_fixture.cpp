/*
 * Redirects the configuration directory through the environment before the settings object is
 * built, and restores it at the end. Tests seed or read the file as raw bytes, while the
 * subscribed listener logs what the settings object tells; the free functions drive the dialogs.
 */
#include "prefs_fixture.h"

#include "kit/brushes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDialog>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace quillo::testing {

PrefsFixture::PrefsFixture() {
    // Stays disengaged when the variable was unset, so the destructor can tell that from a
    // variable set to nothing.
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir.path("config")));
    m_settings = std::make_unique<Settings>(settingsFilePath());
    // The listener captures this; m_settings is declared last and so destroyed before the members
    // written here.
    m_settings->subscribe([this](const SettingChange& c) {
        const auto text = [](std::string_view s) {
            return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        };
        changes << text(c.section) + "/" + text(c.key) + "=" + text(c.value);
        if (c.is(kBrush)) applied.push_back(kit::makeBrush(text(c.value)));
        if (c.is(kFormatting)) ++formattingApplied;
    });
}

PrefsFixture::~PrefsFixture() {
    if (m_oldConfigHome)
        qputenv("XDG_CONFIG_HOME", *m_oldConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

std::optional<QByteArray> PrefsFixture::settingsBytes() const {
    QFile f(QString::fromStdString(settingsFilePath()));
    // A file that cannot be opened also gives nullopt, while an empty one gives an engaged, empty
    // array.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

void PrefsFixture::writeSettings(const QByteArray& bytes) const {
    // QFile creates no missing parent directories.
    std::filesystem::create_directories(std::filesystem::path(settingsFilePath()).parent_path());
    QFile f(QString::fromStdString(settingsFilePath()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the settings file");
}

QStringList PrefsFixture::settingsLines() const {
    QString text = QString::fromUtf8(settingsBytes().value_or(QByteArray()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and "", and the last goes; an empty or missing file thus gives
    // no lines.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

PrefsContext PrefsFixture::context(Language language) {
    // The context receives this member's address: another call changes the texts behind earlier
    // contexts too.
    texts = Texts(language);
    return {*m_settings, &texts};
}

void answerPreferences(std::function<void(QWidget*)> answer) {
    whenModal([](QWidget* w) { return w->objectName() == QLatin1String("CONFIG"); },
              std::move(answer));
}

void answerFontDialog(std::function<void(QWidget*)> answer) {
    whenModal([](QWidget* w) { return qobject_cast<QFontDialog*>(w) != nullptr; },
              std::move(answer));
}

QWidget* showPage(QWidget* dialog, const char* name) {
    auto* folder = dialog->findChild<QTabWidget*>(QStringLiteral("pages"));
    QWidget* page = dialog->findChild<QWidget*>(QLatin1String(name));
    // Null tells the caller that the tabs or the page were not found.
    if (!folder || !page) return nullptr;
    folder->setCurrentWidget(page);
    return page;
}

} // namespace quillo::testing
