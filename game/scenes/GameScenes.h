// The composition root: the one place that knows every scene of the game and
// puts it into the navigation table. The launch step calls it; so do tests
// that start from a fresh global state.
#pragma once

class GameScenes {
public:
    static void registerAll();
};
