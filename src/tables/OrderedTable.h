// The records of one data table by key, iterated in the order the file gave them. Several
// queries hand out "the first record that..." and rely on that order.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

template <class Key, class Record>
class OrderedTable {
  public:
    using Ptr = std::shared_ptr<Record>;

    // False, adding nothing, when the key is taken.
    bool Add(const Key& key, Ptr record) {
        if (!m_index.emplace(key, m_items.size()).second) return false;
        m_items.push_back(std::move(record));
        return true;
    }

    Ptr Find(const Key& key) const {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : m_items[it->second];
    }
    bool Contains(const Key& key) const { return m_index.contains(key); }

    const std::vector<Ptr>& Items() const { return m_items; }
    std::size_t Count() const { return m_items.size(); }

    void Clear() {
        m_items.clear();
        m_index.clear();
    }

  private:
    std::vector<Ptr> m_items;
    std::unordered_map<Key, std::size_t> m_index;
};
