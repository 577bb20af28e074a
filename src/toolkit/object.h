#pragma once

#include <functional>
#include <memory>

namespace ugf2sgf::toolkit {

// The base of every toolkit object: the application's forms and their components. It is never
// copied; whoever made it owns it (a form owns its components, the application its forms), and a
// TWeakRef to it turns null when it is destroyed.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

private:
    template <class Object>
    friend class TWeakRef;

    // Shared with nobody: the weak references watch it expire with the object.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

// A reference to an object that someone else owns: null before it is set, and again once the
// object is destroyed.
template <class Object>
class TWeakRef {
public:
    TWeakRef() = default;
    TWeakRef(Object* object) : object_(object)  // NOLINT(google-explicit-constructor): set like a pointer
    {
        if (object != nullptr) {
            lifetime_ = object->lifetime_;
        }
    }

    Object* get() const { return lifetime_.expired() ? nullptr : object_; }
    operator Object*() const { return get(); }  // NOLINT(google-explicit-constructor): read like a pointer
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }

private:
    Object* object_ = nullptr;
    std::weak_ptr<const bool> lifetime_;
};

// Handlers get the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace ugf2sgf::toolkit
