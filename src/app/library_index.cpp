#include "app/library_index.h"

#include "search/quick_find_field.h"

namespace quillo {

LibraryIndex::LibraryIndex(QObject* parent)
    : QObject(parent),
      m_build(this, [this](std::shared_ptr<const QuickFindIndex> index) { take(index); }) {}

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
