#include "engine/topic_text.h"

#include <algorithm>
#include <cstring>

namespace ormeca {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A trie of the keys that begin with "+", walked from every "+" of the data: each key is a
// prefix of the data at each of its occurrences.
class KeyTrie {
 public:
  explicit KeyTrie(std::size_t reserve) {
    nodes_.reserve(reserve + 1);
    nodes_.emplace_back();
  }

  void Add(std::string_view key, int id) {
    int node = 0;
    for (char c : key) {
      int next = Child(node, c);
      if (next < 0) {
        next = static_cast<int>(nodes_.size());
        nodes_[static_cast<std::size_t>(node)].children.push_back({c, next});
        nodes_.emplace_back();
      }
      node = next;
    }
    nodes_[static_cast<std::size_t>(node)].key = id;
  }

  // Calls found(id) for every key that is a prefix of s, shortest first.
  template <typename F>
  void Walk(std::string_view s, F&& found) const {
    int node = 0;
    for (char c : s) {
      node = Child(node, c);
      if (node < 0) return;
      int id = nodes_[static_cast<std::size_t>(node)].key;
      if (id >= 0) found(id);
    }
  }

 private:
  struct Edge {
    char c;
    int node;
  };
  struct Node {
    std::vector<Edge> children;
    int key = -1;
  };

  int Child(int node, char c) const {
    for (const Edge& e : nodes_[static_cast<std::size_t>(node)].children)
      if (e.c == c) return e.node;
    return -1;
  }

  std::vector<Node> nodes_;
};

std::size_t Search(std::string_view hay, std::string_view needle, std::size_t from) {
  if (from > hay.size()) return npos;
  const void* at = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  if (at == nullptr) return npos;
  return static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

}  // namespace

void TopicText::Index(const AnsiString& data, const std::vector<AnsiString>& keys) {
  data_ = data;
  plus_breaks_.clear();
  mark_breaks_.clear();
  first_.clear();

  const char* base = data_.data();
  for (std::size_t lf = 1; lf + 1 < data_.size(); ++lf) {
    const void* at = std::memchr(base + lf, '\n', data_.size() - 1 - lf);
    if (at == nullptr) break;
    lf = static_cast<std::size_t>(static_cast<const char*>(at) - base);
    if (base[lf - 1] != '\r') continue;
    if (base[lf + 1] == '+') {
      plus_breaks_.push_back(lf - 1);
    } else if (data_.compare(lf + 1, 3, ">>>") == 0) {
      mark_breaks_.push_back(lf - 1);
    }
  }

  std::vector<std::string_view> plus_keys;
  std::size_t trie_size = 0;
  for (const AnsiString& k : keys) {
    if (!k.empty() && k[0] == '+' && first_.emplace(k, npos).second) {
      plus_keys.push_back(k);
      trie_size += k.size();
    }
  }
  if (plus_keys.empty()) return;

  std::size_t longest = 0;
  KeyTrie trie(trie_size);
  for (std::size_t i = 0; i < plus_keys.size(); ++i) {
    trie.Add(plus_keys[i], static_cast<int>(i));
    longest = std::max(longest, plus_keys[i].size());
  }
  std::vector<bool> seen(plus_keys.size(), false);
  std::size_t left = plus_keys.size();
  for (std::size_t p = 0; left > 0 && p < data_.size();) {
    const void* at = std::memchr(base + p, '+', data_.size() - p);
    if (at == nullptr) break;
    p = static_cast<std::size_t>(static_cast<const char*>(at) - base);
    trie.Walk(data_.substr(p, longest), [&](int id) {
      if (seen[static_cast<std::size_t>(id)]) return;
      seen[static_cast<std::size_t>(id)] = true;
      --left;
      first_[AnsiString(plus_keys[static_cast<std::size_t>(id)])] = p;
    });
    ++p;
  }
}

std::size_t TopicText::FirstOccurrence(std::string_view key) const {
  AnsiString k(key);
  auto it = first_.find(k);
  if (it != first_.end()) return it->second;
  // An empty key never occurs: the entries it would come from are never empty.
  std::size_t at = key.empty() ? npos : Search(data_, key, 0);
  first_.emplace(std::move(k), at);
  return at;
}

std::size_t TopicText::TextEnd(std::size_t start) const {
  std::size_t end = data_.size();
  for (const auto* breaks : {&plus_breaks_, &mark_breaks_}) {
    auto it = std::lower_bound(breaks->begin(), breaks->end(), start);
    if (it != breaks->end()) end = std::min(end, *it);
  }
  return end;
}

bool TopicText::Find(std::string_view key, std::string_view& text) const {
  std::size_t at = FirstOccurrence(key);
  if (at == npos) {
    text = {};
    return false;
  }
  std::size_t start = at + key.size();
  text = data_.substr(start, TextEnd(start) - start);
  return true;
}

}  // namespace ormeca
