// The root of what is on screen: the director runs exactly one scene at a time.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene() = default;
    static Scene* create();
    bool init() override;
    const char* getClassName() const override { return "Scene"; }

};

}  // namespace engine
