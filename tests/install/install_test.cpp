// `cmake --install` into a temporary prefix: the programs, the launcher, the icon and the MIME
// type, and whether the desktop's own tools accept them and match guides by them.
#include "guide-writer/guide_writer.h"
#include "resources/icons.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

using namespace quillo::testing;

namespace {

const QString kMimeNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// A file that cannot be opened reads as empty, so callers see a missing file as one without keys
// or elements.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The keys of the [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString& path) {
    // Each group header switches inGroup on or off, so keys of other groups are left out. Only the
    // first '=' splits a line: "Exec=a=b" gives the key Exec and the value "a=b". A key given
    // twice keeps its last value.
    std::map<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& raw : readAll(path).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && !line.startsWith(u'#') && line.contains(u'='))
            keys[line.section(u'=', 0, 0).trimmed()] = line.section(u'=', 1).trimmed();
    }
    return keys;
}

// What readMimePackage gathers, flattened to strings so that a test can compare whole lists at
// once. The lists run over all types of the package and do not tell which type an entry came from.
struct MimePackage {
    bool rootOk = false;
    QStringList types;
    QStringList globs;   // "pattern" or "pattern (case-sensitive)"
    QStringList matches; // "type value offset"
};

// A magic match and those nested in it, all of which must hold: "type value offset & ...".
QString readMatch(QXmlStreamReader& xml) {
    // The attributes are taken before the reader moves on, since they belong to the current
    // element. The loop then ends at this match's own end tag, so each call consumes exactly one
    // element with all it holds. A match for NG at 0 with one for 0x0001 at 2 inside it gives
    // "string NG 0 & big16 0x0001 2".
    const auto m = xml.attributes();
    QString text =
        QStringLiteral("%1 %2 %3").arg(m.value("type"), m.value("value"), m.value("offset"));
    while (xml.readNextStartElement())
        text += " & " + readMatch(xml);
    return text;
}

// A pull parser walks the tree: root, types, then the globs and magic of each type. Every branch
// must consume its element to the end tag, or the loop around it would stop at the wrong level. An
// empty or missing file leaves rootOk false.
MimePackage readMimePackage(const QString& path) {
    MimePackage p;
    QXmlStreamReader xml(readAll(path));
    if (xml.readNextStartElement()) {
        p.rootOk = xml.name() == QLatin1String("mime-info") && xml.namespaceUri() == kMimeNamespace;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("mime-type")) {
                xml.skipCurrentElement();
                continue;
            }
            p.types << xml.attributes().value("type").toString();
            while (xml.readNextStartElement()) {
                const auto a = xml.attributes();
                if (xml.name() == QLatin1String("glob")) {
                    p.globs << a.value("pattern").toString() +
                                   (a.value("case-sensitive") == QLatin1String("true")
                                        ? " (case-sensitive)"
                                        : "");
                    // A glob's data is in its attributes, but the reader still stands on its start
                    // tag; skipping brings it to the end tag, where the next sibling can be found.
                    xml.skipCurrentElement();
                } else if (xml.name() == QLatin1String("magic")) {
                    while (xml.readNextStartElement())
                        p.matches << readMatch(xml);
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
    }
    // The loops end on a parse error just as they do on an end tag, so only this check tells a
    // broken file from a complete one.
    if (xml.hasError()) p.rootOk = false;
    return p;
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests, which all read from the prefix filled here. When the
    // install fails, Qt Test runs none of them.
    void initTestCase() {
        // The viewer prints its version before it needs a screen, but Qt wants a platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const ProcessResult r = runProcess(
            QUILLO_CMAKE, {"--install", QUILLO_BUILD_DIR, "--prefix", m_dir.path("prefix")});
        QVERIFY2(r.exitCode == 0, r.err.c_str());
        m_share = QString::fromStdString(m_dir.path("prefix/share"));
    }

    void programsAreInstalledAndRun_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("output"); // how what it prints begins
        QTest::newRow("quillo") << "quillo"
                                << "--version"
                                << "Quillo 2.1c (" QUILLO_PROJECT_VERSION ")\n";
        QTest::newRow("quillo-dump") << "quillo-dump"
                                     << "--help"
                                     << "usage: quillo-dump [OPTIONS] [--] GUIDE...\n";
        QTest::newRow("quillo-grep") << "quillo-grep"
                                     << "--version"
                                     << "quillo-grep 2.1c (" QUILLO_PROJECT_VERSION ")\n";
    }
    void programsAreInstalledAndRun() {
        QFETCH(QString, program);
        QFETCH(QString, arg);
        QFETCH(QString, output);
        const QFileInfo info(QString::fromStdString(m_dir.path("prefix/bin/")) + program);
        // Checked before the start, so that a program missing from the prefix is reported by its
        // path and not as a failed run.
        QVERIFY2(info.isFile() && info.isExecutable(), qPrintable(info.filePath()));
        const ProcessResult r = runProcess(info.filePath().toStdString(), {arg.toStdString()});
        QCOMPARE(r.exitCode, 0);
        // Only the beginning is compared, which leaves the rest of a help text free to change.
        QVERIFY2(QString::fromStdString(r.out).startsWith(output), r.out.c_str());
    }

    void launcherOpensGuidesWithTheProgram() {
        const auto entry = desktopEntry(m_share + "/applications/quillo.desktop");
        // Keys are counted before they are read because at() throws on a missing one; an empty
        // string fails the comparison with a readable message instead.
        QCOMPARE(entry.count("Type") ? entry.at("Type") : QString(), QStringLiteral("Application"));
        // One guide or quillo: link per start, handed over as a path or a URL.
        QCOMPARE(entry.count("Exec") ? entry.at("Exec") : QString(), QStringLiteral("quillo %u"));
        // The icon the launcher names is the one installed, and it is the frame's own.
        const QString icon = entry.count("Icon") ? entry.at("Icon") : QString();
        const QString iconPath = m_share + "/icons/hicolor/scalable/apps/" + icon + ".svg";
        QVERIFY2(QFileInfo(iconPath).isFile(), qPrintable(iconPath));
        QVERIFY(QSvgRenderer(iconPath).isValid());
        // The ":/icons" path below is read from the resources built into this test. The installed
        // icon has already been rendered by now, so two empty reads cannot pass as equal.
        quillo_init_resources();
        QCOMPARE(readAll(iconPath), readAll(":/icons/quillo.svg"));
        // The launcher offers itself for the type the MIME package declares.
        const MimePackage mime = readMimePackage(m_share + "/mime/packages/quillo.xml");
        QCOMPARE(mime.types, QStringList{"application/x-norton-guide"});
        // The value is a list with semicolons, often with one at its end, so empty parts are
        // dropped.
        const QStringList offered = (entry.count("MimeType") ? entry.at("MimeType") : QString())
                                        .split(u';', Qt::SkipEmptyParts);
        QVERIFY2(offered.contains(mime.types.value(0)), qPrintable(offered.join(';')));
        // And for the links that look a word up.
        QVERIFY2(offered.contains("x-scheme-handler/quillo"), qPrintable(offered.join(';')));
    }

    void mimePackageKnowsGuidesByNameAndContent() {
        const MimePackage mime = readMimePackage(m_share + "/mime/packages/quillo.xml");
        QVERIFY(mime.rootOk);
        QCOMPARE(mime.globs, QStringList{"*.ng"});
        // Two letters alone are no proof of a guide: both rules also want the big-endian number 1
        // at offset 2. The order of the rules counts in this comparison.
        QCOMPARE(mime.matches,
                 QStringList({"string NG 0 & big16 0x0001 2", "string EH 0 & big16 0x0001 2"}));
        // File managers show guides with the icon named after the type.
        QCOMPARE(mime.types.size(), 1);
        // Icon names cannot hold a slash, so "application/x-norton-guide" is looked up as
        // "application-x-norton-guide".
        QString icon = mime.types[0];
        icon.replace(u'/', u'-');
        const QString iconPath = m_share + "/icons/hicolor/scalable/mimetypes/" + icon + ".svg";
        QVERIFY2(QFileInfo(iconPath).isFile(), qPrintable(iconPath));
        QVERIFY(QSvgRenderer(iconPath).isValid());
    }

    void desktopFileValidates() {
        const QString tool = QStandardPaths::findExecutable("desktop-file-validate");
        if (tool.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        const ProcessResult r = runProcess(
            tool.toStdString(), {(m_share + "/applications/quillo.desktop").toStdString()});
        // Success needs more than the exit code: output that mentions an error or a warning fails
        // the test too.
        QVERIFY2(r.exitCode == 0, r.out.c_str());
        QVERIFY2(r.out.find("error") == std::string::npos &&
                     r.out.find("warning") == std::string::npos,
                 r.out.c_str());
    }

    // Last: the MIME database is read once per process, after XDG_DATA_HOME points at the copy.
    void sharedMimeInfoMatchesGuides_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("byContent");
        QTest::addColumn<bool>("guide");
        GuideWriter ng;
        ng.title = "Magic NG";
        ng.addLong({"text"});
        // Copied after the title and the entry are set, so the two guides differ in nothing but
        // their magic.
        GuideWriter eh = ng;
        // The length is given because the magic holds a NUL, at which a plain C string would end.
        eh.magic = std::string("EH\0\1", 4);
        const auto bytes = [](const std::vector<std::uint8_t>& b) {
            return QByteArray(reinterpret_cast<const char*>(b.data()),
                              static_cast<qsizetype>(b.size()));
        };
        QTest::newRow("NG magic, no extension") << "guide" << bytes(ng.build()) << true << true;
        QTest::newRow("EH magic, no extension") << "oldguide" << bytes(eh.build()) << true << true;
        QTest::newRow("other content")
            << "program" << QByteArray("MZ\x90\0\3\0\0\0", 8) << true << false;
        // Its bytes 2 and 3 are "IN", not the number 1, so the nested match fails.
        QTest::newRow("a text that begins with NG")
            << "notes" << QByteArray("NGINX setup notes\nlisten 80;\n") << true << false;
        // Here the number at offset 2 is 2, which the rule for 1 must turn down.
        QTest::newRow("NG, then other bytes")
            << "data" << QByteArray("NG\0\2\0\0\0\0", 8) << true << false;
        // The content of the rows from here on is no guide, so the name alone must decide.
        QTest::newRow("ng lower case") << "clipper.ng" << QByteArray("x") << false << true;
        QTest::newRow("NG upper case") << "CLIPPER.NG" << QByteArray("x") << false << true;
        QTest::newRow("other extension") << "clipper.ngx" << QByteArray("x") << false << false;
    }
    void sharedMimeInfoMatchesGuides() {
        const QString tool = QStandardPaths::findExecutable("update-mime-database");
        if (tool.isEmpty())
            QSKIP("update-mime-database is not installed (package shared-mime-info)");
        // Done for the first row only; the later rows find m_data set and use the same database.
        // The environment variable has to be set before the first QMimeDatabase lookup in this
        // process, or the copy would not be seen.
        if (m_data.isEmpty()) {
            m_data = QString::fromStdString(m_dir.path("data"));
            QVERIFY(QDir().mkpath(m_data + "/mime/packages"));
            QVERIFY(QFile::copy(m_share + "/mime/packages/quillo.xml",
                                m_data + "/mime/packages/quillo.xml"));
            qputenv("XDG_DATA_HOME", m_data.toUtf8());
            const ProcessResult r =
                runProcess(tool.toStdString(), {(m_data + "/mime").toStdString()});
            // It warns about a package it cannot read and still ends with 0.
            QVERIFY2(r.exitCode == 0 && r.err.empty(), r.err.c_str());
        }
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, byContent);
        QFETCH(bool, guide);
        const QString path = m_data + "/" + name;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        // Closing writes out what the QFile still buffers; the lookup opens the file by its path
        // and would otherwise find it empty or cut.
        f.close();
        // Each mode looks at one thing only: MatchContent ignores the name, MatchExtension ignores
        // the bytes. So a row tests either the magic or the glob, never a mix of both.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(
            path, byContent ? QMimeDatabase::MatchContent : QMimeDatabase::MatchExtension);
        QCOMPARE(type.name() == QLatin1String("application/x-norton-guide"), guide);
    }

private:
    // The prefix and the data folder both lie in here, so it must live as long as the test object.
    TempDir m_dir;
    QString m_share;
    QString m_data;
};

// No GUI application is made in this process; the platform set in initTestCase is for the programs
// it starts.
QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"
