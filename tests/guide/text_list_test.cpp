// The texts of a list held in one buffer: each read back as it was put in, and told apart.
#include "guide/text_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

using Texts = std::vector<std::u16string>;

TEST(TextList, GivesBackEachTextAndTellsListsApartByTheirTexts) {
    // Lists whose texts join to the same characters are cut at different places.
    const Texts lists[] = {
        {},           {u""},        {u"", u""},   {u"ab"},
        {u"a", u"b"}, {u"ab", u""}, {u"", u"ab"}, {u"\u2500\u2502 x", u"", u"y"}};
    for (const Texts& texts : lists) {
        TextList appended;
        std::u16string joined;
        std::vector<std::uint32_t> ends;
        for (const std::u16string& t : texts) {
            appended.append(t);
            joined += t;
            ends.push_back(static_cast<std::uint32_t>(joined.size()));
        }
        const TextList cut(joined, ends);
        for (const TextList* list : {static_cast<const TextList*>(&appended), &cut}) {
            SCOPED_TRACE(::testing::PrintToString(texts));
            ASSERT_EQ(list->size(), texts.size());
            EXPECT_EQ(list->empty(), texts.empty());
            Texts iterated;
            for (const std::u16string_view t : *list)
                iterated.emplace_back(t);
            EXPECT_EQ(iterated, texts);
            for (std::size_t i = 0; i < texts.size(); ++i)
                EXPECT_EQ((*list)[i], texts[i]);
        }
        for (const Texts& other : lists) {
            TextList otherList;
            for (const std::u16string& t : other)
                otherList.append(t);
            EXPECT_EQ(appended == otherList, &texts == &other);
            EXPECT_EQ(cut == otherList, &texts == &other);
        }
    }
}

} // namespace
} // namespace quillo
