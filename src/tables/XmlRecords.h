// The records of a table document: every "Object" element at any depth, in document order.
// A document that breaks off keeps the records whose start tag, which holds all of their
// fields, was read whole.
#pragma once

#include <pugixml.hpp>

#include <string_view>
#include <vector>

class XmlRecords {
  public:
    explicit XmlRecords(std::string_view text);
    XmlRecords(const XmlRecords&) = delete;
    XmlRecords& operator=(const XmlRecords&) = delete;

    const std::vector<pugi::xml_node>& Objects() const { return m_objects; }
    // Whether the whole document parsed; if not, where and why it broke off.
    const pugi::xml_parse_result& Result() const { return m_result; }

  private:
    pugi::xml_document m_doc;
    pugi::xml_parse_result m_result;
    std::vector<pugi::xml_node> m_objects;
};
