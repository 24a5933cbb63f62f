// The frame's commands, one action each, shared by the "?" menu and the button bar.
#pragma once

#include "app/application.h"

#include <QAction>

namespace quillo {

struct Application::Actions {
    QAction* open = nullptr;
    QAction* preferences = nullptr;
    QAction* title = nullptr;
    QAction* about = nullptr;
    QAction* printerSetup = nullptr;
    QAction* exit = nullptr;
    QAction* history = nullptr;
    QAction* cascade = nullptr;
    QAction* tileHorizontal = nullptr;
    QAction* tileVertical = nullptr;
    QAction* iconizeAll = nullptr;
    QAction* restoreAll = nullptr;
    QAction* closeAll = nullptr;
    QAction* findAll = nullptr;
    QAction* quickFind = nullptr;
    QAction* bookmarks = nullptr;
};

} // namespace quillo
