#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace ink {

// A multicast event. Handlers run in subscription order; a handler is identified by the pair
// (object, member function), so subscribing the same pair twice runs it twice and unsubscribing
// removes one matching entry. A raise runs over the list it started with: a handler that
// subscribes or unsubscribes during a raise takes effect from the next raise. Changes are made in
// place while no raise holds the list (so subscribing is amortised O(1)); a change during a raise
// first copies the list, once, and the raise keeps the old one. Entities and components are held by
// handle, so a destroyed one that never unsubscribed is skipped.
template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        std::function<void(Args...)> call;
        if constexpr (std::is_base_of_v<Object, T>) {
            // An entity or component is held by handle: one destroyed without unsubscribing is
            // skipped rather than called through a dangling pointer.
            call = [handle = Handle<T>(object), method](Args... args) {
                if (T* live = handle.Get()) {
                    (live->*method)(args...);
                }
            };
        } else {
            call = [object, method](Args... args) { (object->*method)(args...); };
        }
        Writable().push_back(Handler{object, MethodKey::Of(method), std::move(call)});
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        if (!_handlers) {
            return;
        }
        const MethodKey key = MethodKey::Of(method);
        for (size_t i = 0; i < _handlers->size(); ++i) {
            const Handler& h = (*_handlers)[i];
            if (h.object == object && h.method == key) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _handlers;
        if (!snapshot) {
            return;
        }
        for (const Handler& h : *snapshot) {
            h.call(args...);
        }
    }

    bool HasHandlers() const { return _handlers && !_handlers->empty(); }
    size_t HandlerCount() const { return _handlers ? _handlers->size() : 0; }
    void Clear() { _handlers = nullptr; }

private:
    // A member-function pointer's bytes, so handlers of different classes compare by identity.
    struct MethodKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        template <class M>
        static MethodKey Of(M method) {
            static_assert(sizeof(M) <= sizeof(bytes));
            MethodKey key;
            std::memcpy(key.bytes, &method, sizeof(M));
            return key;
        }
        bool operator==(const MethodKey& other) const {
            return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
        }
    };
    struct Handler {
        const void* object;
        MethodKey method;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Handler>;

    // The list to change: the current one unless a raise holds it too, else a copy of it.
    List& Writable() {
        if (!_handlers) {
            _handlers = std::make_shared<List>();
        } else if (_handlers.use_count() > 1) {
            _handlers = std::make_shared<List>(*_handlers);
        }
        return *_handlers;
    }

    std::shared_ptr<List> _handlers;
};

}  // namespace ink
