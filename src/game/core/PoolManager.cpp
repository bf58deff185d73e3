/*
 * Parks nodes, inactive, below its own node. An empty handle instead clears the null entries from
 * list.
 */
#include "game/core/PoolManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(PoolManager);

void PoolManager::Disable(const Handle<Node>& obj) {
    if (!obj) {
        std::erase(list, nullptr);
        return;
    }
    Node& node = *obj;
    node.SetActive(false);
    node.SetParent(GetNode());
}

void PoolManager::DisableAll() {
    // Loops over a copy, so that deactivating a node may change list.
    for (const Handle<Node>& node : std::vector(list)) {
        if (node) node->SetActive(false);
    }
}

}  // namespace tarnwick
