// The property layer on a plain scene, its role and its reports.
#include "property/PropertyTestSupport.h"

#include <sstream>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/roles/Player.h"
#include "game/ui/VxProperty.h"

namespace propertytest {

// Prepares three owned roles and an army that may use the tools and equipment tabs, then builds a
// fresh scene, role and layer on each call of open. SetUp must have run first, since open reads
// the owned records. The layer's callback appends each reported tag to results, which open does
// not clear. TearDown drops the references to layer and role before the base class cleans up.
void PropertyTest::SetUp() {
    selecttest::PackTest::SetUp();
    // A skip in the base class returns from its own SetUp alone, so it has to be checked here too.
    if (IsSkipped()) return;
    // 1 Liu Bei (old ID 91), 2 Guan Yu (24), 3 Zhang Fei (26).
    ownRoles({91, 24, 26});
    koVxEvn.setIntegerForKey("ARMY_LV", 3);  // tools and equipment are for VIP armies
    VxFunc::setGInt(GInt::ArmySynced, 1);
}

void PropertyTest::TearDown() {
    layer.reset();
    role.reset();
    scene = nullptr;
    selecttest::PackTest::TearDown();
}

VxProperty* PropertyTest::open(int mode, int roleNo) {
    scene = openLayer();
    role = Player::create();
    role->setDataPlayerFromMem(roleNo, false);
    role->setVisible(false);
    scene->addChild(role.get());
    layer = VxProperty::create("mg002.png");
    layer->setAlignX(1);
    layer->setAlignY(1);
    layer->m_nOpenMode = mode;
    layer->setRole(role.get());
    layer->setCallbackFunc([this](engine::Node* node) { results.push_back(node->getTag()); });
    scene->addChild(layer.get(), 11);
    frames(31);
    return layer.get();
}

std::string PropertyTest::info(int row) const {
    engine::Label* label = layer ? layer->getInfoLabel(row) : nullptr;
    return label ? label->getString() : std::string();
}

// The entry t01,Fan,2 becomes 9_Fan_1_300_tl01.png_Fan helps. Use it well._t01_2, and a total of 1
// puts 0^^^1^ in front.
std::string PropertyTest::toolsAnswer(int total, const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& entry : entries) {
        std::istringstream in(entry);
        std::string key, name, count;
        std::getline(in, key, ',');
        std::getline(in, name, ',');
        std::getline(in, count, ',');
        if (!list.empty()) list += '#';
        list += "9_" + name + "_1_300_tl01.png_" + name + " helps. Use it well._" + key + "_" + count;
    }
    return "0^^^" + std::to_string(total) + "^" + list;
}

}  // namespace propertytest
