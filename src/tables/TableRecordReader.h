// Reads the attributes of one table record (an "Object" element). Absent numbers read as
// 0 and absent flags as false; the first attribute that cannot be read, or holds a number
// outside its field's range, is kept as the record's problem and every later read of that
// record returns its default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

class TableRecordReader {
  public:
    explicit TableRecordReader(pugi::xml_node node);

    int Int(const char* szName);
    // A number that means something in play must also lie within [nMin, nMax].
    int Int(const char* szName, int nMin, int nMax);
    bool Bool(const char* szName);
    // Finite, and within [fMin, fMax]: a table's fractions all mean something in play.
    float Float(const char* szName, float fMin, float fMax);
    // The attribute's text, or nothing when it is absent.
    std::optional<std::string_view> Text(const char* szName);
    // The attribute's text; an absent attribute is a problem.
    std::string_view RequiredText(const char* szName);

    bool Ok() const { return m_strProblem.empty(); }
    const std::string& Problem() const { return m_strProblem; }
    void Fail(std::string strProblem);

    // A table text as one short, printable log fragment in quotes.
    static std::string Quoted(std::string_view text);

  private:
    pugi::xml_attribute Find(const char* szName);
    // False, with the record failed, when the value lies outside [dMin, dMax].
    bool InRange(const char* szName, const pugi::xml_attribute& attr, double dValue, double dMin,
                 double dMax);

    // The record's attributes sorted by name, so that each read is a binary search.
    std::vector<std::pair<std::string_view, pugi::xml_attribute>> m_attributes;
    std::string m_strProblem;
};
