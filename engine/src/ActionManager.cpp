// Steps actions per target. Removal during a step only clears the slot; the
// lists are compacted when the step is over.
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

// Keeps one entry per target node, owned by entries_ and indexed by byTarget_, and steps its
// actions in the order they were added. Actions may add or remove others while update() runs, so
// removal empties a slot instead of erasing it and the indices in use stay valid. compact() then
// drops the empty slots and entries, at once outside an update or else when the update ends. The
// entry holds strong references, so a node stays alive while it has an action here.
struct ActionManager::Entry {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;  // null: removed during a step
    bool paused = false;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action has a single target, so it is refused while another node's entry still lists it.
    // An old target whose entry no longer lists it does not block reuse.
    if (Node* owner = action->getTarget(); owner && owner != target) {
        if (Entry* other = find(owner);
            other && std::find(other->actions.begin(), other->actions.end(), action) != other->actions.end()) {
            log("runAction: the action already runs on another node");
            return;
        }
    }
    // The paused argument counts only when the entry is created; a target that already has one
    // keeps its present state.
    Entry* e = find(target);
    if (!e) {
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        e = entry.get();
        entries_.push_back(std::move(entry));
        byTarget_[target] = e;
    }
    // Adding an action twice to its node changes nothing and does not restart it.
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    for (auto& slot : e->actions) {
        if (slot.get() == action) {
            // The local reference keeps the action alive through stop(), which runs with the slot
            // already empty.
            RefPtr<Action> keep = slot;
            slot.reset();
            keep->stop();
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& slot : e->actions) {
        if (!slot) continue;
        RefPtr<Action> keep = slot;
        slot.reset();
        keep->stop();
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& slot : e->actions) {
        if (slot && slot->getTag() == tag) {
            RefPtr<Action> keep = slot;
            slot.reset();
            keep->stop();
            // Only the first action with the tag goes; others with the same tag keep running.
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_) {
        for (auto& slot : e->actions) {
            if (!slot) continue;
            RefPtr<Action> keep = slot;
            slot.reset();
            keep->stop();
        }
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    Entry* e = find(target);
    if (!e) return nullptr;
    for (const auto& slot : e->actions)
        if (slot && slot->getTag() == tag) return slot.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Both counts are fixed before their loops, so what a step adds first runs in the next update.
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = entries_[i].get();
        if (e->paused) continue;
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            if (!e->actions[j]) continue;
            RefPtr<Action> action = e->actions[j];
            action->step(dt);
            // The step may have removed this action, which also stopped it. Comparing the slot
            // avoids a second stop().
            if (action->isDone() && e->actions[j] == action) {
                e->actions[j].reset();
                action->stop();
            }
            // A step can pause its own target; the actions after it then wait too.
            if (e->paused) break;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : entries_) {
        std::erase_if(e->actions, [](const auto& a) { return !a; });
        if (e->actions.empty()) {
            byTarget_.erase(e->target.get());
            // The last reference may be ours: let it go at the end of the frame,
            // not in the middle of a call on the node.
            e->target->retain();
            e->target->autorelease();
            dead.push_back(std::move(e));
        }
    }
    // Entries moved into dead left null pointers behind, and these are what is erased.
    std::erase_if(entries_, [](const auto& e) { return !e; });
    // dead releases the targets here, after the lists are consistent again.
}

}  // namespace engine
