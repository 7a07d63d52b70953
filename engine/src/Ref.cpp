// Reference counting and the deferred-release pool.
#include "engine/Ref.h"

namespace engine {

// Deletes an object when its last reference goes, and lets a caller put off a release until the
// pool is drained.
void Ref::release() {
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Releasing may autorelease more objects; they land in the emptied list and wait for the next
    // drain.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace engine
