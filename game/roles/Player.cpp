// Battle roles: a Role with its per-frame update scheduled.
#include "game/roles/Player.h"

Player* Player::create() {
    return engine::createAutoreleased<Player>();
}

bool Player::init() {
    if (!Role::init()) return false;
    scheduleUpdate();
    return true;
}
