#pragma once
// MyList<T>: an ordinary std::vector<T> that tells its listeners about
// every Add and Remove. Only those two notify; every other operation is the
// vector's own and is silent.
//
// Listeners run in the order of myListChangedEvent, with true and the item
// after an Add, with false and the item after a Remove (whether or not the
// item was there). Empty callbacks are skipped. A listener may change the
// listener list while it runs: every listener present when the
// notification started is called, and changes count from the next one.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vexora {

template <class T>
class MyList : public std::vector<T> {
 public:
  using Listener = std::function<void(bool added, const T& item)>;
  using std::vector<T>::vector;

  std::vector<Listener> myListChangedEvent;

  void Add(T item) {
    this->push_back(item);
    Notify(true, item);
  }

  // Removes the first item equal to `item`; returns whether there was one.
  // Taken by value so that an item of this list can be passed.
  bool Remove(T item) {
    auto found = std::find(this->begin(), this->end(), item);
    bool removed = found != this->end();
    if (removed) this->erase(found);
    Notify(false, item);
    return removed;
  }

 private:
  void Notify(bool added, const T& item) {
    if (myListChangedEvent.empty()) return;
    const std::vector<Listener> listeners = myListChangedEvent;  // they may change it
    for (const Listener& listener : listeners) {
      if (listener) listener(added, item);
    }
  }
};

}  // namespace vexora
