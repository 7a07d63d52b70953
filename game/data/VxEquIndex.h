// One row of the owned-equipment list screen: which owned piece it shows,
// where the piece and its catalogue entry sit in their lists, and whether the
// role on show may wear it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"

class VxEquIndex : public engine::Ref {
public:
    enum State : int32_t {
        kFree = 0,        // not worn, and the role on show may wear it
        kWornByRole = 1,  // worn by the role on show
        kWornByOther = 2,
        kNotAllowed = 3,  // the role on show may not wear it
    };

    VxEquIndex() = default;
    bool init() { return true; }
    static VxEquIndex* create();
    // A row for the owned piece at position index of G_aEquData.
    static VxEquIndex* create(int32_t eaid, int32_t eqid, int32_t index, int32_t mindex, int32_t state);

    int32_t getEaid() const { return m_nEaid; }
    int32_t getEqid() const { return m_nEqid; }
    // Position of the piece in G_aEquData.
    int32_t getIndex() const { return m_nIndex; }
    // Position of its catalogue entry in G_aEquDataM.
    int32_t getMIndex() const { return m_nMIndex; }
    int32_t getState() const { return m_nState; }
    void setState(int32_t state) { m_nState = state; }

private:
    int32_t m_nEaid = -1;
    int32_t m_nEqid = -1;
    int32_t m_nIndex = -1;
    int32_t m_nMIndex = -1;
    int32_t m_nState = kFree;
};

using VxEquIndexList = std::vector<engine::RefPtr<VxEquIndex>>;
