#pragma once

#include <cstddef>
#include <memory>

namespace platform {

class CArchive;
class CObject;

// A class descriptor: name, object size, factory and base, so that objects can
// be made by class at run time and classes compared by derivation.
struct CRuntimeClass {
    const char* className = nullptr;
    std::size_t objectSize = 0;
    // Null for abstract classes.
    std::unique_ptr<CObject> (*createObject)() = nullptr;
    const CRuntimeClass* baseClass = nullptr;

    bool IsDerivedFrom(const CRuntimeClass* base) const {
        for (const CRuntimeClass* c = this; c != nullptr; c = c->baseClass) {
            if (c == base) {
                return true;
            }
        }
        return false;
    }
    std::unique_ptr<CObject> CreateObject() const {
        return createObject != nullptr ? createObject() : nullptr;
    }
};

// Root of the classes that carry a run-time class.
class CObject {
  public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const { return RuntimeClass(); }
    virtual void Serialize(CArchive& /*archive*/) {}

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    static const CRuntimeClass* RuntimeClass() {
        static const CRuntimeClass descriptor{"CObject", sizeof(CObject), nullptr, nullptr};
        return &descriptor;
    }
};

}  // namespace platform
