// The settings transaction as a scoped object over the host's begin, commit
// and rollback.
#include "game/core/VxSaveBatch.h"

#include "game/core/VxFunc.h"

VxSaveBatch::VxSaveBatch() {
    // A store that cannot begin still counts the batch, so commit and
    // rollback always pair with this call.
    VxFunc::beginTransaction();
}

VxSaveBatch::~VxSaveBatch() {
    rollback();
}

bool VxSaveBatch::commit() {
    if (!open_) return false;
    open_ = false;
    return VxFunc::commitTransaction();
}

void VxSaveBatch::rollback() {
    if (!open_) return;
    open_ = false;
    VxFunc::rollbackTransaction();
}
