// The role every battle creates: a Role that runs its own frame update from
// the moment it is made.
#pragma once

#include "game/roles/Role.h"

class Player : public Role {
public:
    Player() = default;
    static Player* create();
    bool init() override;
    const char* getClassName() const override { return "Player"; }
};
