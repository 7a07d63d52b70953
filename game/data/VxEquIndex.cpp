// VxEquIndex: rows of the owned-equipment list.
#include "game/data/VxEquIndex.h"

// Makes list rows held by the deferred-release pool; the five-argument form stores its values as
// given, checking neither positions nor state.
VxEquIndex* VxEquIndex::create() {
    return engine::createAutoreleased<VxEquIndex>();
}

VxEquIndex* VxEquIndex::create(int32_t eaid, int32_t eqid, int32_t index, int32_t mindex, int32_t state) {
    VxEquIndex* row = create();
    row->m_nEaid = eaid;
    row->m_nEqid = eqid;
    row->m_nIndex = index;
    row->m_nMIndex = mindex;
    row->m_nState = state;
    return row;
}
