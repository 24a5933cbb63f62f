// Feeds arbitrary bytes as a guide to the quick find index builder, then asks the index what
// a user could type: what it answers holds together (ranks in order, matched characters inside
// their text and in order, guides that exist), the same bytes build the same index, queries
// typed key by key into one field (each narrowed from the one before) answer as each asked
// afresh, and nothing crashes.

#include "fuzz_file.h"
#include "match/quick_find.h"
#include "match/quick_find_query.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace quillo;

namespace {

void checkResult(const QuickFindIndex& index, const QuickFindResult& result,
                 std::u16string_view query) {
    FUZZ_CHECK(result.guideIndex < index.guides().size());
    FUZZ_CHECK(result.positions.size() == query.size());
    for (std::size_t i = 0; i < result.positions.size(); ++i) {
        FUZZ_CHECK(result.positions[i] < result.text.size());
        FUZZ_CHECK(i == 0 || result.positions[i] > result.positions[i - 1]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::runFilePath("guide.ng");
    fuzz::writeBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<LibraryGuide> guides = {{path, u"Fuzzed"}, {path + ".missing", u"Gone"}};
    const auto shared = std::make_shared<const QuickFindIndex>(guides);
    const QuickFindIndex& index = *shared;
    FUZZ_CHECK(index.complete() && index.guides() == guides);
    FUZZ_CHECK(QuickFindIndex(guides).size() == index.size());

    // What a user types: fixed words, and the ASCII letters of the input's last bytes.
    std::vector<std::u16string> queries = {u"e", u"it", u"Second item", u"see", u"\u00e9", u"zq"};
    std::u16string fromInput;
    for (std::size_t i = size > 24 ? size - 24 : 0; i < size; ++i)
        if (data[i] >= 0x20 && data[i] < 0x7F) fromInput += static_cast<char16_t>(data[i]);
    queries.push_back(fromInput.substr(0, 6));
    queries.push_back(fromInput);
    for (const std::u16string& query : queries) {
        const std::vector<QuickFindResult> results = index.query(query, 20);
        FUZZ_CHECK(results.size() <= 20 && (!query.empty() || results.empty()));
        for (std::size_t i = 0; i < results.size(); ++i) {
            checkResult(index, results[i], query);
            FUZZ_CHECK(i == 0 || results[i].rank >= results[i - 1].rank);
        }
        if (const auto first = index.firstWordMatch(query)) {
            checkResult(index, *first, query);
            FUZZ_CHECK(first->rank == QuickFindRank::Prefix);
        }
    }
    // Each query typed key by key, then taken back key by key, into one field.
    QuickFindQuery field(shared);
    for (const std::u16string& query : queries) {
        for (std::size_t n = 1; n <= 2 * query.size(); ++n) {
            const std::u16string typed =
                query.substr(0, n <= query.size() ? n : 2 * query.size() - n + 1);
            FUZZ_CHECK(field.find(typed, 20) == index.query(typed, 20));
        }
    }
    return 0;
}
