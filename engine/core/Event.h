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
// removes one matching entry. The handler list is replaced as a whole on every change, and a raise
// runs over the list it started with: a handler that subscribes or unsubscribes during a raise
// takes effect from the next raise. Entities and components are held by handle, so a destroyed
// one that never unsubscribed is skipped.
template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        auto next = std::make_shared<List>(_handlers ? *_handlers : List{});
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
        next->push_back(Handler{object, MethodKey::Of(method), std::move(call)});
        _handlers = std::move(next);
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
                auto next = std::make_shared<List>(*_handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _handlers = next->empty() ? nullptr : std::move(next);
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

    bool HasHandlers() const { return _handlers != nullptr; }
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

    std::shared_ptr<const List> _handlers;
};

}  // namespace ink
