// The texts of a list (a short entry's items, a long entry's see-also texts) in one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// A list of texts held one after the other in a single buffer, with where each of them ends:
/// however many texts it holds, a list costs two allocations. A plain value; its texts are read
/// as views into it, valid while the list lives and is not changed.
class TextList final {
public:
    /// Goes over the texts of a list in order, giving each as a view.
    class Iterator final {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::u16string_view;
        using pointer = void;

        Iterator() = default;
        Iterator(const TextList* list, std::size_t index) : m_list(list), m_index(index) {}
        std::u16string_view operator*() const { return (*m_list)[m_index]; }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.m_index == b.m_index;
        }

    private:
        const TextList* m_list = nullptr;
        std::size_t m_index = 0;
    };
    using const_iterator = Iterator;

    TextList() = default;
    /// A list of `texts`, in order.
    TextList(std::initializer_list<std::u16string_view> texts) {
        for (const std::u16string_view t : texts)
            append(t);
    }
    /// The list whose texts are `joined` cut at `ends`: text i runs from ends[i - 1] (0 for the
    /// first) to ends[i]. The ends must not decrease nor lie beyond `joined`.
    TextList(std::u16string_view joined, std::vector<std::uint32_t> ends)
        : m_joined(joined), m_ends(std::move(ends)) {}

    /// How many texts the list holds.
    std::size_t size() const { return m_ends.size(); }
    /// True when the list holds no text.
    bool empty() const { return m_ends.empty(); }
    /// Text `i` (i < size()).
    std::u16string_view operator[](std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : m_ends[i - 1];
        return std::u16string_view(m_joined).substr(from, m_ends[i] - from);
    }
    /// The first text (the list must not be empty).
    std::u16string_view front() const { return (*this)[0]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    /// Makes the list the one of the texts `joined` cut at `ends`, as the constructor does,
    /// keeping the memory the list had.
    void assign(std::u16string_view joined, std::span<const std::uint32_t> ends) {
        m_joined.assign(joined);
        m_ends.assign(ends.begin(), ends.end());
    }
    /// Adds `text` after the last one.
    void append(std::u16string_view text) {
        m_joined += text;
        m_ends.push_back(static_cast<std::uint32_t>(m_joined.size()));
    }

    /// Two lists are equal when they hold the same texts in the same order.
    friend bool operator==(const TextList& a, const TextList& b) = default;

private:
    std::u16string m_joined;           // every text, one after the other
    std::vector<std::uint32_t> m_ends; // where each text ends in m_joined
};

} // namespace quillo
