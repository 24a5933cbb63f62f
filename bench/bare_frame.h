// The bare Qt frame the viewer's start-up is measured against: a main window with a menu bar,
// a tool bar, an MDI area and a status bar, and nothing else.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace quillo::bench {

/// Fills `frame` with a menu, a tool bar, an MDI area and a status bar and sizes it; not shown.
inline void buildBareFrame(QMainWindow& frame) {
    frame.menuBar()->addMenu(QStringLiteral("?"))->addAction(QStringLiteral("Open..."));
    auto* tools = frame.addToolBar(QStringLiteral("Quillo"));
    tools->addAction(QStringLiteral("Open"));
    frame.setCentralWidget(new QMdiArea);
    frame.setStatusBar(new QStatusBar);
    frame.resize(800, 600);
}

} // namespace quillo::bench
