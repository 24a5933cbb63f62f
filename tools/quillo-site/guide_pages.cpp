/*
 * Turns one open guide into HTML: a home page with its credits and menus, and a page for each
 * entry the walk over the guide hands out. publish makes a writer, which first works out the
 * offsets that get a page; that set then decides, on the pages and for the menu rows of the search
 * index alike, whether a target can be linked. The index has to be told of the guide before its
 * first entry, and each entry goes to the writer and then to the index. The style classes belong
 * to GuidePages, so the guides it publishes share them.
 */
#include "quillo-site/guide_pages.h"

#include "guide/guide_walk.h"
#include "match/entry_location.h"
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"

#include <vector>

namespace quillo {

namespace {

// A menu text as the site shows it: its accelerator marks dropped, trimmed.
std::u16string shownMenuText(const std::u16string& text) {
    // The marks go first and the blanks after, as dropping a mark can bare a blank: "& Open"
    // becomes " Open" and then "Open".
    std::u16string shown;
    for (const char16_t c : text)
        if (c != u'&') shown += c;
    return std::u16string(trimmedText(shown));
}

// Gives both the file's name in publish and the target in links, so the two agree. The pages of a
// guide lie in one folder, so a link needs no path: 1234 gives "1234.html".
std::string pageOf(std::int32_t offset) {
    return std::to_string(offset) + ".html";
}

// Writes the pages of one guide.
class GuideWriter final {
public:
    // The guide, the frame and the classes are held by reference and must outlive the writer.
    GuideWriter(const NgFile& ng, const SiteFrame& frame, StyleClasses& classes)
        : m_ng(ng), m_frame(frame), m_classes(classes), m_reached(reachedOffsets(ng)) {
        // The last offset sizes the table, which counts on the entries being in ascending order: a
        // last one of 1234 makes 1235 flags, for 0 to 1234. Without entries the table stays empty
        // and hasPage answers false throughout.
        if (!m_reached.entries.empty())
            m_hasPage.resize(static_cast<std::size_t>(m_reached.entries.back()) + 1);
        for (const auto offset : m_reached.entries)
            m_hasPage[static_cast<std::size_t>(offset)] = true;
        const std::u16string title = trimmedText(ng.title()).empty()
                                         ? std::u16string(u"Norton Guide")
                                         : std::u16string(trimmedText(ng.title()));
        // Escaped once, here; the pages put m_title in as it is and must not escape it again.
        m_title = htmlEscaped(title);
    }

    const ReachedOffsets& reached() const { return m_reached; }

    // Takes any offset, so callers can pass a target unchecked: a negative one or one past the
    // last reached entry has no page.
    bool hasPage(std::int32_t offset) const {
        return offset >= 0 && static_cast<std::size_t>(offset) < m_hasPage.size() &&
               m_hasPage[static_cast<std::size_t>(offset)];
    }

    // A guide without menus gives an empty list, which is static because a reference to it is
    // returned.
    const std::vector<NgMenu>& menus() const {
        static const std::vector<NgMenu> none;
        return m_ng.menus() ? *m_ng.menus() : none;
    }

    void home(OutputBuffer& out) const {
        appendPageStart(out, m_frame, "../", m_title);
        out += "<h1>";
        out += m_title;
        out += "</h1>\n";
        if (!m_ng.credits().empty()) {
            out += "<pre class=\"credits\">";
            for (std::size_t i = 0; i < m_ng.credits().size(); ++i) {
                if (i > 0) out += '\n';
                appendHtmlEscaped(out, m_ng.credits()[i]);
            }
            out += "</pre>\n";
        }
        // The nav element is opened and closed only if there is a menu, so a guide without menus
        // gets no empty landmark.
        const auto& all = menus();
        if (!all.empty()) {
            out += "<nav class=\"menus\" aria-label=\"";
            out += m_frame.texts.get(Text::SiteMenus);
            out += "\">\n";
        }
        for (std::size_t m = 0; m < all.size(); ++m) {
            // The ids m1, m2 and so on are the targets of the breadcrumb's "index.html#m2" links
            // and must keep counting from 1.
            out += "<section class=\"menu\" id=\"m";
            out += std::to_string(m + 1);
            out += "\">\n<h2>";
            appendHtmlEscaped(out, shownMenuText(all[m].title));
            out += "</h2>\n<ul>\n";
            for (std::size_t i = 0; i < all[m].items.size(); ++i) {
                // The guide counts menus and items from 1, the loops from 0, so the first item of
                // the first menu is asked for as 1, 1.
                const auto offset =
                    m_ng.menuItemOffset(static_cast<int>(m + 1), static_cast<int>(i + 1));
                out += "<li>";
                // An item whose target has no page still shows its text, only without a link.
                link(out, offset, [&] { appendHtmlEscaped(out, shownMenuText(all[m].items[i])); });
                out += "</li>\n";
            }
            out += "</ul>\n</section>\n";
        }
        if (!all.empty()) out += "</nav>\n";
        if (all.empty()) {
            // A guide without menus starts at its first record.
            for (const auto offset : walkRoots(m_ng)) {
                // Unlike a menu item, a root without a page is left out, as its text would merely
                // repeat the title.
                if (!hasPage(offset)) continue;
                out += "<p>";
                link(out, offset, [&] { out += m_title; });
                out += "</p>\n";
            }
        }
        out += "<nav class=\"steps\" aria-label=\"";
        out += m_frame.texts.get(Text::SiteUp);
        out += "\"><a id=\"up\" href=\"../index.html\">";
        out += m_frame.texts.get(Text::SiteUp);
        out += "</a></nav>\n";
        appendPageEnd(out);
    }

    // A short entry becomes a list with one line for each item, any other a text with its see-also
    // links. Both stand between the same breadcrumb and steps.
    void entry(OutputBuffer& out, const NgEntry& e) {
        appendPageStart(out, m_frame, "../", htmlEscaped(titleOf(e)));
        breadcrumb(out, e);
        if (e.isShort()) {
            out += "<pre class=\"guide list\">";
            const auto& items = e.items();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out += '\n';
                // The offsets can be fewer than the items; an item without one gets kNoEntry in
                // place of a read past the end.
                const std::int32_t target =
                    i < e.itemOffsets().size() ? e.itemOffsets()[i] : kNoEntry;
                // Linked and unlinked lines both get an id, l1 for the first, so that the "#l3"
                // which steps writes on a child's page finds the third line.
                const std::string id = "l" + std::to_string(i + 1);
                if (hasPage(target)) {
                    out += "<a id=\"" + id + "\" href=\"" + pageOf(target) + "\"";
                    // A line of blanks that leads somewhere is named by the list and its
                    // number, for a reader that speaks the page.
                    if (trimmedText(items[i]).empty())
                        out += " aria-label=\"" + htmlEscaped(titleOf(e)) + ' ' +
                               std::to_string(i + 1) + '"';
                    out += ">";
                    appendStyledHtml(out, items[i], e.itemStyles(i), m_classes);
                    out += "</a>";
                } else {
                    out += "<span id=\"" + id + "\">";
                    appendStyledHtml(out, items[i], e.itemStyles(i), m_classes);
                    out += "</span>";
                }
            }
            out += "</pre>\n";
        } else {
            out += "<pre class=\"guide text\">";
            // The size beforehand tells whether the text wrote anything, so only a line end of its
            // own is taken off, and an empty text loses nothing.
            const std::size_t start = out.size();
            appendStyledHtml(out, e.text(), e.textStyles(), m_classes);
            if (out.size() > start && out.back() == '\n') out.popBack();
            out += "</pre>\n";
            if (!e.seeAlso().empty()) {
                out += "<nav class=\"see\" aria-label=\"";
                out += m_frame.texts.get(Text::SiteSeeAlso);
                out += "\">";
                out += m_frame.texts.get(Text::SiteSeeAlso);
                out += ':';
                for (std::size_t i = 0; i < e.seeAlso().size(); ++i) {
                    out += ' ';
                    // As with list items, a see-also text without an offset of its own gets
                    // kNoEntry.
                    const std::int32_t target =
                        i < e.seeAlsoOffsets().size() ? e.seeAlsoOffsets()[i] : kNoEntry;
                    link(out, target, [&] { appendHtmlEscaped(out, e.seeAlso()[i]); });
                }
                out += "</nav>\n";
            }
        }
        steps(out, e);
        appendPageEnd(out);
    }

private:
    // Runs inner exactly once, inside a link if the offset has a page and bare if not, so the text
    // is never lost.
    template <class Inner> void link(OutputBuffer& out, std::int32_t offset, Inner inner) const {
        if (!hasPage(offset)) {
            inner();
            return;
        }
        out += "<a href=\"";
        out += pageOf(offset);
        out += "\">";
        inner();
        out += "</a>";
    }

    // A page's title: the item (or the menu) the entry belongs to, then the guide's title,
    // cut to what a browser's tab and a bookmark show.
    std::u16string titleOf(const NgEntry& e) const {
        // Counted in UTF-16 units of the plain text. The callers escape the result, so the cut
        // cannot fall inside an escape such as that of '&'.
        constexpr std::size_t kLongest = 70;
        const std::u16string guide(trimmedText(m_ng.title()));
        std::u16string part;
        const auto& all = menus();
        if (e.menu() >= 1 && static_cast<std::size_t>(e.menu()) <= all.size()) {
            // The menu's title is only the start value; an item number within the menu's range
            // replaces it with the item's text.
            const NgMenu& menu = all[static_cast<std::size_t>(e.menu() - 1)];
            part = shownMenuText(menu.title);
            if (e.menuItem() >= 1 && static_cast<std::size_t>(e.menuItem()) <= menu.items.size())
                part = shownMenuText(menu.items[static_cast<std::size_t>(e.menuItem() - 1)]);
        }
        // Item "Strings" in guide "My Guide" gives "Strings – My Guide". If one of the two is
        // empty, the other stands alone without the dash.
        std::u16string title = part.empty()    ? guide
                               : guide.empty() ? part
                                               : part + u" \u2013 " + guide;
        if (title.empty()) title = u"Norton Guide";
        // Keeps 69 units and adds the ellipsis, so a cut title is exactly 70 long.
        if (title.size() > kLongest) title = title.substr(0, kLongest - 1) + u"\u2026";
        return title;
    }

    // "guide » menu » item", each part a link: the guide's home, its menu there, the item's
    // entry.
    void breadcrumb(OutputBuffer& out, const NgEntry& e) const {
        out += "<h1 class=\"where\"><a href=\"index.html\">";
        out += m_title;
        out += "</a>";
        const auto& all = menus();
        // Menu and item numbers count from 1. One outside its range ends the trail at the part
        // before it, so an entry of no menu shows the guide alone.
        if (e.menu() >= 1 && static_cast<std::size_t>(e.menu()) <= all.size()) {
            const NgMenu& menu = all[static_cast<std::size_t>(e.menu() - 1)];
            // The two bytes are the UTF-8 form of the "»" sign.
            out += " \xC2\xBB <a href=\"index.html#m" + std::to_string(e.menu()) + "\">";
            appendHtmlEscaped(out, shownMenuText(menu.title));
            out += "</a>";
            if (e.menuItem() >= 1 && static_cast<std::size_t>(e.menuItem()) <= menu.items.size()) {
                out += " \xC2\xBB ";
                link(out, m_ng.menuItemOffset(e.menu(), e.menuItem()), [&] {
                    appendHtmlEscaped(
                        out, shownMenuText(menu.items[static_cast<std::size_t>(e.menuItem() - 1)]));
                });
            }
        }
        out += "</h1>\n";
    }

    // Up is there on each entry page, while previous and next appear only if their targets have
    // pages.
    void steps(OutputBuffer& out, const NgEntry& e) const {
        const std::string up = m_frame.texts.get(Text::SiteUp);
        out += "<nav class=\"steps\" aria-label=\"";
        out += up;
        out += "\">";
        // Up leads to the list the entry is reached from, with its line, or to the guide's home.
        if (hasPage(e.parent())) {
            out += "<a id=\"up\" href=\"" + pageOf(e.parent());
            if (e.parentLine() > 0) out += "#l" + std::to_string(e.parentLine());
            out += "\">";
        } else {
            out += "<a id=\"up\" href=\"index.html\">";
        }
        out += up;
        out += "</a>";
        if (hasPage(e.previous())) {
            out += " <a id=\"prev\" rel=\"prev\" href=\"" + pageOf(e.previous()) + "\">";
            out += m_frame.texts.get(Text::Previous);
            out += "</a>";
        }
        if (hasPage(e.next())) {
            out += " <a id=\"next\" rel=\"next\" href=\"" + pageOf(e.next()) + "\">";
            out += m_frame.texts.get(Text::Next);
            out += "</a>";
        }
        out += "</nav>\n";
    }

    const NgFile& m_ng;
    const SiteFrame& m_frame;
    StyleClasses& m_classes;
    ReachedOffsets m_reached;
    // One flag for each offset from 0 to the last reached, so a lookup needs no search.
    std::vector<bool> m_hasPage;
    std::string m_title;
};

} // namespace

// The three are held by reference and must outlive this object.
GuidePages::GuidePages(const SiteFrame& frame, SiteFiles& files, SearchIndex& index)
    : m_frame(frame), m_files(files), m_index(index) {}

std::size_t GuidePages::publish(const NgFile& ng, const std::string& folder) {
    GuideWriter writer(ng, m_frame, m_classes);
    // The index keeps this function, which refers to the local writer, so it must not be called
    // once publish has returned.
    m_index.beginGuide(folder, ng,
                       [&writer](std::int32_t offset) { return writer.hasPage(offset); });
    const auto page = [&](const std::string& name, const auto& fill) {
        std::ostream& stream = m_files.start(folder + "/" + name);
        {
            // The inner block ends the buffer before finish(), since the buffer writes to the
            // stream of the file that finish() ends.
            OutputBuffer out(stream);
            fill(out);
        }
        m_files.finish();
    };
    page("index.html", [&](OutputBuffer& out) { writer.home(out); });
    std::size_t count = 0;
    walkGuide(ng, [&](const NgEntry& e) {
        page(pageOf(e.offset()), [&](OutputBuffer& out) { writer.entry(out, e); });
        m_index.addEntry(e);
        // Counts entry pages only; the home page is not in the number.
        ++count;
    });
    return count;
}

} // namespace quillo
