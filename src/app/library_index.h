// The quick find index of the library, built in the background, and the fields that show it.
#pragma once

#include "app/look_up.h"
#include "app/newest_build.h"
#include "match/quick_find.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace quillo {

class QuickFindField;

/// The environment variable that makes every finished build of the library's index say so on
/// the standard output ("index-built NS"), for benchmarks.
inline constexpr const char* kIndexProbeVariable = "QUILLO_INDEX_PROBE";

/// The index quick find and look-ups search: of the library's guides, rebuilt on a worker thread
/// whenever they change, and handed to every quick find field that follows it. Also the index of
/// the one guide a look-up named last.
class LibraryIndex final : public QObject {
    Q_OBJECT
public:
    explicit LibraryIndex(QObject* parent = nullptr);
    ~LibraryIndex() override;

    /// Builds the index of `guides` in the background, in place of a build under way, each guide
    /// read in the code page `codePageOf` gives for it (437 when it gives none). `codePageOf` is
    /// called on the worker thread: it must not ask the settings themselves.
    void rebuild(std::vector<LibraryGuide> guides, CodePageOfGuide codePageOf = {});
    /// Takes `index`, built elsewhere (a look-up at start read the library for it).
    void take(std::shared_ptr<const QuickFindIndex> index);
    /// The newest index built; null until the first build has ended.
    std::shared_ptr<const QuickFindIndex> index() const { return m_index; }
    /// Whether a build was ever started.
    bool wasStarted() const { return m_build.started() > 0; }
    /// Shows the index in `field`, now and after each rebuild, for as long as the field lives.
    void follow(QuickFindField* field);
    /// The index of the one guide a look-up named last.
    OneGuideIndexCache& oneGuide() { return m_oneGuide; }

private:
    std::shared_ptr<const QuickFindIndex> m_index;
    OneGuideIndexCache m_oneGuide;
    QList<QPointer<QuickFindField>> m_fields;
    // Last: its threads are stopped and joined first.
    NewestBuild<std::shared_ptr<const QuickFindIndex>> m_build;
};

} // namespace quillo
