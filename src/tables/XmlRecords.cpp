/*
 * Parses a table's text and gathers its "Object" elements. When parsing breaks off, pugixml keeps
 * the tree built so far, which may end in a half-read element. Such elements are dropped by
 * scanning the text from the element's name to the error offset for the end of its start tag.
 */
#include "tables/XmlRecords.h"

#include <algorithm>

namespace {

// Collects the records with pugixml's own loop, so deep nesting cannot exhaust the stack.
class ObjectCollector : public pugi::xml_tree_walker {
  public:
    explicit ObjectCollector(std::vector<pugi::xml_node>& objects) : m_objects(objects) {}

    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == "Object") {
            m_objects.push_back(node);
        }
        // Returning false would end the whole traversal at this node.
        return true;
    }

  private:
    std::vector<pugi::xml_node>& m_objects;
};

// Whether the start tag whose name begins at nNameOffset is closed before nLimit.
bool StartTagClosesBefore(std::string_view text, std::ptrdiff_t nNameOffset,
                          std::ptrdiff_t nLimit) {
    if (nNameOffset < 0) return false;
    const std::size_t limit =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(nLimit, 0)), text.size());
    char quote = 0;
    for (std::size_t i = static_cast<std::size_t>(nNameOffset); i < limit; ++i) {
        const char c = text[i];
        // Inside a quoted value a '>' is plain text, so a="x>y" does not end the tag.
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return true;
        }
    }
    return false;
}

}  // namespace

// m_doc must be declared before m_result, whose initialiser loads it. load_buffer works on its own
// copy, so the nodes stay valid after the caller's text is gone.
XmlRecords::XmlRecords(std::string_view text)
    : m_result(
          m_doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) {
    ObjectCollector collector(m_objects);
    m_doc.traverse(collector);
    if (!m_result) {
        std::erase_if(m_objects, [&](const pugi::xml_node& node) {
            return !StartTagClosesBefore(text, node.offset_debug(), m_result.offset);
        });
    }
}
