#include "prefs/preferences_dialog.h"

#include "kit/ui_texts.h"
#include "prefs/library_page.h"
#include "prefs/preferences_pages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillo {

void showPreferences(QWidget* parent, PrefsContext& ctx) {
    const PrefsTexts texts = PrefsTexts::load(ctx);

    // A caption without the window menu or a close box: the OK button (or Esc) closes it.
    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("CONFIG"));
    dialog.setWindowTitle(texts.caption);

    auto* folder = new QTabWidget(&dialog);
    folder->setObjectName(QStringLiteral("pages"));
    // All the tabs in view at once, in every language: the dialog widens to hold them.
    folder->setUsesScrollButtons(false);
    folder->setElideMode(Qt::ElideNone);
    folder->addTab(makeFontPage(ctx, texts), texts.fontsTab);
    folder->addTab(makeBrushPage(ctx), texts.brushesTab);
    folder->addTab(makeMiscPage(ctx, texts), texts.miscTab);
    folder->addTab(makeFilesPage(ctx, texts), texts.filesTab);
    folder->addTab(makeLibraryPage(ctx), kit::uiText(*ctx.texts, Text::Library));

    auto* ok = new QPushButton(kit::uiText(*ctx.texts, Text::Ok), &dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    ok->setMinimumWidth(80);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(6, 8, 6, 8);
    layout->addWidget(folder, 1);
    layout->addLayout(buttons);

    dialog.exec();
}

} // namespace quillo
