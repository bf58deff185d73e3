#pragma once

#include "engine/scene/World.h"

namespace tarnwick {

/// Keeps short-lived objects for reuse. They rest, inactive, below the pool's node.
class PoolManager : public Component {
public:
    /// An active T below `parent`: the first idle one, or else a new copy of `original` (a template or a node).
    template <class T, class Original>
    T& PoolInstantiate(const Original& original, const Handle<Node>& parent) {
        for (const Handle<Node>& node : list) {
            if (!node || node->IsActive() || node->IsBeingDestroyed()) continue;
            if (T* idle = node->FindComponent<T>()) {
                idle->GetNode().SetParent(parent);
                idle->GetNode().SetActive(true);
                return *idle;
            }
        }
        Node& copy = GetWorld().Instantiate(original, parent);
        list.emplace_back(copy);
        return copy.Require<T>();
    }

    /// Takes an object back. A destroyed one is forgotten.
    void Disable(const Handle<Node>& obj);
    /// Leaves them where they are in the tree.
    void DisableAll();

private:
    std::vector<Handle<Node>> list;
};

}  // namespace tarnwick
