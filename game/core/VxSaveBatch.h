// Settings writes that reach the store together or not at all: begun when
// made, dropped when it goes unless committed first.
#pragma once

class VxSaveBatch {
public:
    VxSaveBatch();
    ~VxSaveBatch();
    VxSaveBatch(const VxSaveBatch&) = delete;
    VxSaveBatch& operator=(const VxSaveBatch&) = delete;

    // True when every write of the batch is in the store.
    bool commit();
    // Drops every write made since the batch began.
    void rollback();

private:
    bool open_ = true;
};
