#include "engine/topic_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ormeca {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The keys that begin with "+", as an automaton that reads the data once (Aho and Corasick's
// construction): each node is a prefix of some key, its fallback the longest proper suffix of
// it that is a node too, so no character of the data is read twice however the keys and the
// data repeat themselves.
class KeyMatcher {
 public:
  explicit KeyMatcher(std::size_t reserve) {
    nodes_.reserve(reserve + 1);
    nodes_.emplace_back();
  }

  void Add(std::string_view key, int id) {
    int node = 0;
    for (char c : key) {
      int next = Child(node, c);
      if (next < 0) {
        next = static_cast<int>(nodes_.size());
        Node child;
        child.c = c;
        child.depth = nodes_[static_cast<std::size_t>(node)].depth + 1;
        child.next_sibling = nodes_[static_cast<std::size_t>(node)].first_child;
        nodes_[static_cast<std::size_t>(node)].first_child = next;
        nodes_.push_back(child);
      }
      node = next;
    }
    nodes_[static_cast<std::size_t>(node)].key = id;
  }

  // Fallbacks, breadth first: a node's fallback is shallower than the node.
  void Finish() {
    std::vector<int> queue;
    queue.reserve(nodes_.size());
    for (int v = nodes_[0].first_child; v >= 0;
         v = nodes_[static_cast<std::size_t>(v)].next_sibling)
      queue.push_back(v);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int u = queue[head];
      for (int v = nodes_[static_cast<std::size_t>(u)].first_child; v >= 0;
           v = nodes_[static_cast<std::size_t>(v)].next_sibling) {
        const char c = nodes_[static_cast<std::size_t>(v)].c;
        int f = nodes_[static_cast<std::size_t>(u)].fallback;
        int to = Child(f, c);
        while (to < 0 && f != 0) {
          f = nodes_[static_cast<std::size_t>(f)].fallback;
          to = Child(f, c);
        }
        Node& node = nodes_[static_cast<std::size_t>(v)];
        node.fallback = to >= 0 ? to : 0;
        const Node& fb = nodes_[static_cast<std::size_t>(node.fallback)];
        node.next_key = fb.key >= 0 ? node.fallback : fb.next_key;
        queue.push_back(v);
      }
    }
  }

  // Calls found(id, start) for the first occurrence of every key, in the order in which the
  // occurrences end, until done() says that nothing is left to find.
  template <typename Found, typename Done>
  void Scan(std::string_view data, Found&& found, Done&& done) {
    const char* base = data.data();
    int state = 0;
    for (std::size_t p = 0; p < data.size() && !done(); ++p) {
      if (state == 0) {
        // Every key begins with "+": nothing can start before the next one.
        const void* at = std::memchr(base + p, '+', data.size() - p);
        if (at == nullptr) break;
        p = static_cast<std::size_t>(static_cast<const char*>(at) - base);
      }
      const char c = base[p];
      int to = Child(state, c);
      while (to < 0 && state != 0) {
        state = nodes_[static_cast<std::size_t>(state)].fallback;
        to = Child(state, c);
      }
      state = to >= 0 ? to : 0;
      // The keys that end here: this node's and those of its fallbacks. A key found before
      // ended with all of its own suffixes that are keys, so the walk stops at it.
      const Node& at_node = nodes_[static_cast<std::size_t>(state)];
      for (int k = at_node.key >= 0 ? state : at_node.next_key; k > 0;
           k = nodes_[static_cast<std::size_t>(k)].next_key) {
        Node& key_node = nodes_[static_cast<std::size_t>(k)];
        if (key_node.reported) break;
        key_node.reported = true;
        found(key_node.key, p + 1 - key_node.depth);
      }
    }
  }

 private:
  // Children as a list through their first and next siblings: no block of its own per node.
  struct Node {
    int first_child = -1;
    int next_sibling = -1;
    int key = -1;
    int fallback = 0;
    int next_key = -1;  // the nearest fallback that ends a key
    std::uint32_t depth = 0;
    char c = 0;
    bool reported = false;
  };

  int Child(int node, char c) const {
    for (int v = nodes_[static_cast<std::size_t>(node)].first_child; v >= 0;
         v = nodes_[static_cast<std::size_t>(v)].next_sibling)
      if (nodes_[static_cast<std::size_t>(v)].c == c) return v;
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

// Calls on_break(cr) for every CR LF at or after from that is followed by "+" or ">>>", in order,
// until on_break returns false.
template <typename OnBreak>
void ScanBreaks(std::string_view data, std::size_t from, OnBreak&& on_break) {
  const char* base = data.data();
  for (std::size_t lf = from + 1; lf + 1 < data.size(); ++lf) {
    const void* at = std::memchr(base + lf, '\n', data.size() - 1 - lf);
    if (at == nullptr) break;
    lf = static_cast<std::size_t>(static_cast<const char*>(at) - base);
    if (base[lf - 1] != '\r') continue;
    if ((base[lf + 1] == '+' || data.compare(lf + 1, 3, ">>>") == 0) && !on_break(lf - 1)) return;
  }
}

}  // namespace

void TopicText::Index(std::string_view data, const std::vector<std::string_view>& keys) {
  data_ = data;
  breaks_.clear();
  ends_ = 0;
  first_.clear();
  asked_.clear();
  plus_keys_.clear();
  looked_up_ = false;
  first_.reserve(keys.size());
  for (std::string_view k : keys)
    if (first_.emplace(k, kUnknown).second && !k.empty() && k[0] == '+') plus_keys_.push_back(k);
}

void TopicText::FindPlusKeys() const {
  std::vector<std::string_view> plus_keys;
  plus_keys.swap(plus_keys_);
  std::size_t trie_size = 0;
  for (std::string_view k : plus_keys) {
    trie_size += k.size();
    first_[k] = npos;  // until found
  }
  if (plus_keys.empty()) return;

  KeyMatcher matcher(trie_size);
  for (std::size_t i = 0; i < plus_keys.size(); ++i) matcher.Add(plus_keys[i], static_cast<int>(i));
  matcher.Finish();
  std::size_t left = plus_keys.size();
  matcher.Scan(
      data_,
      [&](int id, std::size_t start) {
        --left;
        first_[plus_keys[static_cast<std::size_t>(id)]] = start;
      },
      [&] { return left == 0; });
}

std::size_t TopicText::FirstOccurrence(std::string_view key) const {
  // An empty key never occurs: the entries it would come from are never empty.
  auto search = [&] { return key.empty() ? npos : Search(data_, key, 0); };
  if (auto it = first_.find(key); it != first_.end()) {
    if (it->second != kUnknown) return it->second;
    // One key costs a pass up to its first place (the first page shown needs no more); from the
    // second key of the index on, one pass finds them all.
    if (looked_up_ && !plus_keys_.empty() && !key.empty() && key[0] == '+') {
      FindPlusKeys();
      return it->second;
    }
    looked_up_ = true;
    it->second = search();
    return it->second;
  }
  AnsiString k(key);
  if (auto it = asked_.find(k); it != asked_.end()) return it->second;
  const std::size_t at = search();
  asked_.emplace(std::move(k), at);
  return at;
}

std::size_t TopicText::TextEnd(std::size_t start) const {
  std::size_t end = data_.size();
  // The first text (the first page shown) needs only its own end; from the second on, one pass
  // finds every break.
  if (ends_ == 0) {
    ends_ = 1;
    ScanBreaks(data_, start, [&](std::size_t cr) {
      end = cr;
      return false;
    });
    return end;
  }
  if (ends_ == 1) {
    ends_ = 2;
    ScanBreaks(data_, 0, [&](std::size_t cr) {
      breaks_.push_back(cr);
      return true;
    });
  }
  auto it = std::lower_bound(breaks_.begin(), breaks_.end(), start);
  return it != breaks_.end() ? *it : end;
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
