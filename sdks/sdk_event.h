#pragma once
// A notification of a stand-in SDK: handlers subscribe and unsubscribe by token, and Raise calls
// every handler subscribed at that moment, in subscription order. A handler may subscribe or
// unsubscribe (itself included) while it is being called; that takes effect from the next Raise.
// Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sdks {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    const Token token = ++lastToken_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }
  // Unknown or already removed tokens are ignored.
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  std::size_t SubscriberCount() const { return handlers_.size(); }

  void Raise(Args... args) const {
    const std::vector<Entry> now = handlers_;
    for (const Entry& e : now)
      if (e.handler) e.handler(args...);
  }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

}  // namespace sdks
