// The values the whole run shares: the frame, the open guide, the language, the history and the
// search state. The flags are the settings' own (Application::settings()).
#pragma once

#include "app/history.h"
#include "guide/ng_file.h"
#include "kit/mdi_frame.h"
#include "search/search_length.h"

#include <QClipboard>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace quillo {

struct AppState {
    kit::MdiFrame* oWnd = nullptr;
    std::optional<NgFile> oNg;
    int nCodePage = kDefaultCodePage; // the code page oNg is read with
    QClipboard* oClip = nullptr;
    bool lWaiting = false;
    History history; // aHistTitle and aHistOffset
    QString cSearch = QString(kSearchTextLength, u' ');
    int nSearchPos = 0;
    bool lStopSearch = false;
    bool lSearchRunning = false;
    bool lQuitIfNotFound = false;
    std::vector<std::string> aDrives;
};

} // namespace quillo
