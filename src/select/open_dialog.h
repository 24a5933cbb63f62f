// The open dialog: the guides of a folder by their titles, its subfolders and the drives.
#pragma once

#include "base/texts.h"
#include "select/listing.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace quillo::select {

class FittedList;

/// How the dialog lists a folder, its texts and the drive list it shares with the run.
struct SelectOptions {
    bool winHelp = false;
    bool alphaSort = false;
    bool identify = true;
    /// The texts the dialog is labelled with; they must outlive it.
    const Texts* texts = &kTextsInEnglish;
    /// The run's drive list (see cachedDrives()), built on first use and kept; the
    /// dialog keeps one of its own when this is null.
    std::vector<Drive>* drives = nullptr;
};

/// Runs the dialog in `startDir` (the home folder when that is no folder), reading each guide in
/// the code page `settings` keep for it. The full path of the chosen file, or "" on Cancel and
/// when the chosen line stands for no file.
QString chooseFile(QWidget* parent, Settings& settings, const QString& startDir,
                   const SelectOptions& options);

/// Controls (object names): descriptions 900, folders and drives 901, current folder 902,
/// labels 903 and 904, OK 1, Cancel 2. As large as a guide's title and the drives' names need,
/// and centred on its parent.
class OpenDialog final : public QDialog {
    Q_OBJECT
public:
    OpenDialog(QWidget* parent, Settings& settings, const std::string& dir,
               const SelectOptions& options);
    /// The full path of the file of the marked line of list 900, or "".
    QString chosenFile() const;
    const FolderListing& listing() const { return m_listing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(Text text) const;
    void buildLayout();
    /// Sizes the lists for a guide's title and for the widest drive entry.
    void fitLists();
    void relabel();
    /// Lists `dir` into both lists and label 902, with the wait cursor meanwhile.
    void enter(const std::string& dir);
    /// Moves to where the marked line of list 901 leads.
    void enterMarkedFolder();

    Settings& m_settings;
    SelectOptions m_options;
    std::vector<Drive> m_ownDrives;
    FolderListing m_listing;
    FittedList* m_files;
    FittedList* m_folders;
    QLabel* m_folder;
};

} // namespace quillo::select
