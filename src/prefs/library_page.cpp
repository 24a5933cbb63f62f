#include "prefs/library_page.h"

#include "kit/file_names.h"
#include "kit/ui_texts.h"
#include "settings/library_folders.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quillo {

namespace {

/// What a text with an accelerator and dots says in a caption: "&Add..." gives "Add".
QString captionOf(QString text) {
    text.remove(u'&');
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

/// Asks no width for a folder, so that each is laid out in the list's width, and a long path
/// is cut in its middle (the list's elide mode) instead of scrolling sideways.
class FolderDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {1, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

/// Shows the stored folders in `list`, the one at `current` selected (none when -1).
void showFolders(QListWidget* list, const std::vector<std::string>& folders, int current) {
    list->clear();
    for (const std::string& folder : folders) {
        const QString shown = QDir::toNativeSeparators(kit::fileNameText(folder));
        auto* item = new QListWidgetItem(shown);
        item->setToolTip(shown);
        item->setData(Qt::UserRole, kit::fileNameText(folder));
        list->addItem(item);
    }
    if (current >= 0 && current < list->count()) list->setCurrentRow(current);
}

} // namespace

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

QWidget* makeLibraryPage(const PrefsContext& ctx) {
    const auto t = [&ctx](Text text) { return kit::uiText(*ctx.texts, text); };
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("LIBRARY"));

    auto* label = new QLabel(t(Text::LibraryFolders), page);
    auto* list = new QListWidget(page);
    list->setObjectName(QStringLiteral("libraryFolders"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setItemDelegate(new FolderDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);
    // Room for a path of some depth; the page grows the dialog to it.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QString(56, u'x')));
    label->setBuddy(list);
    auto* add = new QPushButton(t(Text::AddFolder), page);
    add->setObjectName(QStringLiteral("addFolder"));
    add->setAutoDefault(false);
    auto* remove = new QPushButton(t(Text::RemoveFolder), page);
    remove->setObjectName(QStringLiteral("removeFolder"));
    remove->setAutoDefault(false);
    auto* fallback = new QLabel(t(Text::LibraryFallback), page);
    fallback->setObjectName(QStringLiteral("libraryFallback"));
    fallback->setWordWrap(true);

    Settings& settings = ctx.settings;
    showFolders(list, libraryFolders(settings), -1);
    remove->setEnabled(false);
    QObject::connect(list, &QListWidget::itemSelectionChanged, page,
                     [list, remove] { remove->setEnabled(!list->selectedItems().isEmpty()); });

    const QString caption = captionOf(t(Text::AddFolder));
    std::function<QString(QWidget*)> choose = ctx.chooseFolder;
    // The chooser opens on the selected folder, else the last one listed, else the home folder.
    if (!choose)
        choose = [caption, list](QWidget* parent) {
            const QListWidgetItem* near = list->currentItem();
            if (!near && list->count() > 0) near = list->item(list->count() - 1);
            const QString start = near ? near->data(Qt::UserRole).toString() : QDir::homePath();
            return chooseFolder(parent, caption, start);
        };
    QObject::connect(add, &QPushButton::clicked, page, [page, list, choose, &settings] {
        const QString chosen = choose(page->window());
        if (chosen.isEmpty()) return;
        std::vector<std::string> folders = libraryFolders(settings);
        const std::string added = libraryFolderPath(kit::fileNameBytes(chosen));
        // A folder listed already is not stored again: the one there is selected.
        auto at = std::find(folders.begin(), folders.end(), added);
        if (at == folders.end()) {
            folders.push_back(added);
            setLibraryFolders(settings, folders);
            folders = libraryFolders(settings);
            at = std::find(folders.begin(), folders.end(), added);
        }
        showFolders(list, folders,
                    at == folders.end() ? -1 : static_cast<int>(at - folders.begin()));
    });
    QObject::connect(remove, &QPushButton::clicked, page, [list, &settings] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (selected.isEmpty()) return;
        const std::string gone =
            kit::fileNameBytes(selected.first()->data(Qt::UserRole).toString());
        std::vector<std::string> folders = libraryFolders(settings);
        std::erase(folders, gone);
        setLibraryFolders(settings, folders);
        // Nothing is selected afterwards, so that a second press removes nothing by mistake.
        showFolders(list, libraryFolders(settings), -1);
    });

    // The buttons below the list, which takes the page's width: paths are long.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    layout->addWidget(fallback);
    return page;
}

} // namespace quillo
