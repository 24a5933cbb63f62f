#include "app/library_index.h"

#include "search/quick_find_field.h"

#include <chrono>
#include <cstdio>

namespace quillo {

namespace {

// For benchmarks that measure the run until the work after the first frame is done: with
// QUILLO_INDEX_PROBE set, each build taken writes "index-built NS" (the monotonic clock in
// nanoseconds) to the standard output.
void tellBuiltWhenProbed() {
    static const bool probed = qEnvironmentVariableIsSet(kIndexProbeVariable);
    if (!probed) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "index-built %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

} // namespace

LibraryIndex::LibraryIndex(QObject* parent)
    : QObject(parent), m_build(this, [this](std::shared_ptr<const QuickFindIndex> index) {
          take(std::move(index));
          tellBuiltWhenProbed();
      }) {}

LibraryIndex::~LibraryIndex() = default;

void LibraryIndex::rebuild(std::vector<LibraryGuide> guides, CodePageOfGuide codePageOf) {
    m_build.start(
        [guides = std::move(guides), codePageOf = std::move(codePageOf)](std::stop_token stop) {
            return std::make_shared<const QuickFindIndex>(
                QuickFindIndex::inCodePages(guides, codePageOf, stop));
        });
}

void LibraryIndex::take(std::shared_ptr<const QuickFindIndex> index) {
    m_index = std::move(index);
    for (const QPointer<QuickFindField>& field : m_fields)
        if (field) field->setIndex(m_index);
    m_fields.removeAll(nullptr);
}

void LibraryIndex::follow(QuickFindField* field) {
    field->setIndex(m_index);
    m_fields.append(field);
}

} // namespace quillo
