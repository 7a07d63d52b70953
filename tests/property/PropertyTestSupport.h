// The property layer opened as team selection and the battles open it: on a
// running scene, with a role made from an owned record, reporting to a list
// of the tags it called back with.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "support/SelectTestSupport.h"

class Player;
class VxProperty;
namespace engine {
class Layer;
}  // namespace engine

namespace propertytest {

class PropertyTest : public selecttest::PackTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the layer on owned role n in the mode and lets it grow in.
    VxProperty* open(int mode, int roleNo = 1);
    std::string info(int row) const;
    // A tools-list answer line of entries "key,name,count" for the page.
    static std::string toolsAnswer(int total, const std::vector<std::string>& keysNamesCounts);

    engine::RefPtr<Player> role;
    engine::RefPtr<VxProperty> layer;
    engine::Layer* scene = nullptr;
    std::vector<int> results;
};

}  // namespace propertytest
