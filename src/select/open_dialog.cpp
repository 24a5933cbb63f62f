/*
 * Shows one folder at a time in a modal dialog and returns the file picked. chooseFile() settles
 * the start folder, runs the dialog and reads the marked file before the dialog goes away. Moves
 * go through enter(), which replaces m_listing and then refills both lists from it; the row
 * numbers of the lists are indexes into that listing, so the two must change together. The
 * constructor depends on its order: controls first, then their texts, then the first folder, and
 * last the list sizes, which are measured from the entries listed.
 */
#include "select/open_dialog.h"

#include "kit/dialog_items.h"
#include "kit/plain_text.h"
#include "kit/ui_services.h"
#include "kit/ui_texts.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace quillo::select {

/// A list that asks the layout for the size its contents need, not the one size every item view
/// asks for.
class FittedList final : public QListWidget {
public:
    explicit FittedList(QWidget* parent) : QListWidget(parent) {}

    /// Room for lines `width` pixels wide, `rows` of them, beside the scroll bar.
    void fit(int width, int rows) {
        const int frame = 2 * frameWidth();
        m_wanted = QSize(width + verticalScrollBar()->sizeHint().width() + frame,
                         rows * fontMetrics().lineSpacing() + frame);
        // The same size serves as minimum and as hint; updateGeometry() makes the layout ask for
        // it again.
        setMinimumSize(m_wanted);
        updateGeometry();
    }
    // A default QSize is invalid, so until fit() has run the minimum size stands in.
    QSize sizeHint() const override { return m_wanted.isValid() ? m_wanted : minimumSize(); }

private:
    QSize m_wanted;
};

namespace {

// A guide's title holds at most 40 characters; a help file's has ">>" before it.
constexpr int kFileColumns = 42;
constexpr int kFileRows = 14;
// The drive entries set the width of the folder list, within these bounds.
constexpr int kFolderColumns = 16;
constexpr int kMostFolderColumns = 22;
constexpr int kFolderRows = 8;

/// The current folder, cut at the left when it is wider than the label; text() stays whole.
class PathLabel final : public QLabel {
public:
    explicit PathLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        // Ignored keeps a long path from widening the dialog: the label takes the width the grid
        // gives it, and paintEvent() shortens the text to fit.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = contentsRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideLeft, r.width()));
    }
};

std::string startFolder(const QString& startDir) {
    const std::string dir = folderPath(startDir.toStdString());
    std::error_code ec;
    // The error code keeps is_directory() from throwing; an empty path, a missing folder and a
    // failed test all lead to the home folder.
    if (!dir.empty() && std::filesystem::is_directory(dir, ec)) return dir;
    return folderPath(QDir::homePath().toStdString());
}

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& l : lines)
        out.append(QString::fromStdString(l));
    return out;
}

FittedList* makeList(QWidget* parent, const char* id) {
    auto* list = new FittedList(parent);
    list->setObjectName(QString::fromLatin1(id));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    return list;
}

} // namespace

OpenDialog::OpenDialog(QWidget* parent, Settings& settings, const std::string& dir,
                       const SelectOptions& options)
    : QDialog(parent), m_settings(settings), m_options(options), m_files(makeList(this, "900")),
      m_folders(makeList(this, "901")), m_folder(new PathLabel(this)) {
    setWindowTitle(text(Text::Open));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_folder->setObjectName(QStringLiteral("902"));
    buildLayout();
    connect(m_files, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_folders, &QListWidget::itemDoubleClicked, this, &OpenDialog::enterMarkedFolder);
    m_folders->installEventFilter(this);
    kit::onPaint(this, [this] { relabel(); });
    relabel();
    enter(dir);
    fitLists();
}

QString OpenDialog::text(Text text) const {
    return kit::uiText(*m_options.texts, text);
}

void OpenDialog::buildLayout() {
    auto* filesLabel = kit::plainLabel(QString(), this);
    filesLabel->setObjectName(QStringLiteral("903"));
    auto* foldersLabel = kit::plainLabel(QString(), this);
    foldersLabel->setObjectName(QStringLiteral("904"));
    filesLabel->setBuddy(m_files);
    foldersLabel->setBuddy(m_folders);
    auto* ok = new QPushButton(text(Text::Ok), this);
    ok->setObjectName(QStringLiteral("1"));
    // As the default button, OK answers Enter pressed elsewhere in the dialog; eventFilter()
    // withholds that key while the folder list has the focus.
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->addWidget(filesLabel, 0, 0);
    // The file list spans rows 1 and 2, beside both the path label and the folder list; row 2
    // takes the spare height.
    grid->addWidget(m_files, 1, 0, 2, 1);
    grid->addWidget(foldersLabel, 0, 1, 1, 2);
    grid->addWidget(m_folder, 1, 1, 1, 2);
    grid->addWidget(m_folders, 2, 1);
    grid->addLayout(buttons, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(2, 1);
}

void OpenDialog::fitLists() {
    const int charWidth = m_files->fontMetrics().averageCharWidth();
    m_files->fit(kFileColumns * charWidth, kFileRows);
    const QFontMetrics metrics = m_folders->fontMetrics();
    int widest = 0;
    for (const std::string& entry : m_listing.folders)
        if (entry.starts_with("[-"))
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(entry)));
    const int margin = 2 * metrics.averageCharWidth();
    // Adds the margin, then keeps the width between 16 and 22 average characters. At 8 pixels each
    // the bounds are 128 and 176: a widest entry of 100 gives 116 and is raised to 128, 150 gives
    // 166, and 300 is cut to 176.
    m_folders->fit(std::clamp(widest + margin, kFolderColumns * metrics.averageCharWidth(),
                              kMostFolderColumns * metrics.averageCharWidth()),
                   kFolderRows);
}

// Fills the texts that buildLayout() left empty, by the numbers set there as object names, so the
// controls must exist first.
void OpenDialog::relabel() {
    kit::setControlText(this, 903, text(Text::Files));
    kit::setControlText(this, 904, text(Text::Directories));
    kit::setControlText(this, 2, text(Text::Cancel));
}

void OpenDialog::enter(const std::string& dir) {
    // Listing probes each file for its title, which can take a while.
    kit::showWaitCursor();
    const ListOptions how{m_options.winHelp, m_options.alphaSort, m_options.identify,
                          text(Text::NoneInList).toStdString()};
    // With a shared list, drives read by an earlier dialog are reused; otherwise m_ownDrives keeps
    // them for later moves in this one.
    m_listing =
        listFolder(m_settings, dir, how, m_options.drives ? *m_options.drives : m_ownDrives);
    m_files->clear();
    m_files->addItems(toQt(m_listing.shown));
    // Marks the first line so that OK has a file at once; on the none line chosenFile() gives "".
    m_files->setCurrentRow(0);
    m_folders->clear();
    m_folders->addItems(toQt(m_listing.folders));
    m_folders->setCurrentRow(0);
    const QString folder = QString::fromStdString(m_listing.dir);
    m_folder->setText(QDir::toNativeSeparators(folder));
    m_folder->setToolTip(kit::literalToolTip(QDir::toNativeSeparators(folder)));
    kit::showArrowCursor();
    // A folder that cannot be read shows no files and only the ways out of it.
    if (!m_listing.readable) kit::beep();
}

void OpenDialog::enterMarkedFolder() {
    const int line = m_folders->currentRow();
    if (line < 0) return;
    // folderAt() returns a copy, which matters because enter() overwrites m_listing while holding
    // its argument by reference.
    enter(m_listing.folderAt(line));
}

bool OpenDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the folder list moves instead of closing the dialog.
    if (watched == m_folders && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterMarkedFolder();
            // Ends the event here; passed on, the key could reach the dialog and press OK.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString OpenDialog::chosenFile() const {
    return QString::fromStdString(m_listing.chosenPath(m_files->currentRow()));
}

QString chooseFile(QWidget* parent, Settings& settings, const QString& startDir,
                   const SelectOptions& options) {
    OpenDialog dialog(parent, settings, startFolder(startDir), options);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosenFile();
}

} // namespace quillo::select
