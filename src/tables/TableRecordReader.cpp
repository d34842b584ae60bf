/*
 * Copies the attributes of one record into a sorted list and answers typed reads from it. A
 * problem, once set, makes Find return an empty attribute, so later reads fall through to their
 * defaults. A caller can therefore read all fields in a row and test Ok() once at the end. Names
 * and texts are views into the pugixml document, which has to outlive the reader and whatever text
 * it handed out.
 */
#include "tables/TableRecordReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/TableNumbers.h"

TableRecordReader::TableRecordReader(pugi::xml_node node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        m_attributes.emplace_back(a.name(), a);
    }
    // Both the duplicate check below and the binary search in Find depend on this order.
    std::sort(m_attributes.begin(), m_attributes.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // XML allows a name once per element; which of two a reader saw would be anyone's guess.
    const auto twice =
        std::adjacent_find(m_attributes.begin(), m_attributes.end(),
                           [](const auto& x, const auto& y) { return x.first == y.first; });
    if (twice != m_attributes.end()) Fail(fmt::format("\"{}\" is given twice", twice->first));
}

std::string TableRecordReader::Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The unsigned cast matters: as signed chars, bytes from 0x80 up would compare below 0x20,
        // and UTF-8 text would turn into question marks.
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (text.size() > kShown) out += "...";
    out += '"';
    return out;
}

void TableRecordReader::Fail(std::string strProblem) {
    // The first problem wins. An empty text would leave Ok() true, so a caller has to pass a real
    // message.
    if (Ok()) m_strProblem = std::move(strProblem);
}

pugi::xml_attribute TableRecordReader::Find(const char* szName) {
    if (!Ok()) return {};
    const std::string_view name(szName);
    const auto it = std::lower_bound(m_attributes.begin(), m_attributes.end(), name,
                                     [](const auto& x, std::string_view n) { return x.first < n; });
    return it != m_attributes.end() && it->first == name ? it->second : pugi::xml_attribute();
}

int TableRecordReader::Int(const char* szName) {
    const pugi::xml_attribute attr = Find(szName);
    int nValue = 0;
    if (attr && !ParseTableInt(attr.value(), nValue)) {
        Fail(fmt::format("\"{}\" is not a whole number: {}", szName, Quoted(attr.value())));
        return 0;
    }
    return nValue;
}

int TableRecordReader::Int(const char* szName, int nMin, int nMax) {
    const int nValue = Int(szName);
    // If Int has just failed, this second Find comes back empty, so the range test is skipped and
    // the first problem stands. An absent attribute skips it as well: 0 is returned even when nMin
    // is 1.
    const pugi::xml_attribute attr = Find(szName);
    return attr && !InRange(szName, attr, nValue, nMin, nMax) ? 0 : nValue;
}

bool TableRecordReader::Bool(const char* szName) {
    return Int(szName) != 0;
}

float TableRecordReader::Float(const char* szName, float fMin, float fMax) {
    const pugi::xml_attribute attr = Find(szName);
    if (!attr) return 0.0f;
    const std::optional<double> value = ParseTableDecimal(attr.value());
    if (!value) {
        Fail(fmt::format("\"{}\" is not a number: {}", szName, Quoted(attr.value())));
        return 0.0f;
    }
    // Has to come before the cast, since converting a double beyond float's range is undefined.
    // "1e39" fits a double but stops here, as does an infinity from ParseTableDecimal.
    if (!(std::fabs(*value) <= std::numeric_limits<float>::max())) {
        Fail(fmt::format("\"{}\" is not finite: {}", szName, Quoted(attr.value())));
        return 0.0f;
    }
    return InRange(szName, attr, *value, fMin, fMax) ? static_cast<float>(*value) : 0.0f;
}

bool TableRecordReader::InRange(const char* szName, const pugi::xml_attribute& attr, double dValue,
                                double dMin, double dMax) {
    // Serves integers and fractions alike, because a double holds each 32-bit integer exactly.
    // Both bounds are inclusive.
    if (dValue >= dMin && dValue <= dMax) return true;
    Fail(fmt::format("\"{}\" is out of range [{}, {}]: {}", szName, dMin, dMax,
                     Quoted(attr.value())));
    return false;
}

std::optional<std::string_view> TableRecordReader::Text(const char* szName) {
    const pugi::xml_attribute attr = Find(szName);
    if (!attr) return std::nullopt;
    return std::string_view(attr.value());
}

std::string_view TableRecordReader::RequiredText(const char* szName) {
    if (!Ok()) return {};
    const pugi::xml_attribute attr = Find(szName);
    // Only absence is a problem; an attribute that is present but empty passes and gives an empty
    // view.
    if (!attr) {
        Fail(fmt::format("\"{}\" is missing", szName));
        return {};
    }
    return attr.value();
}
