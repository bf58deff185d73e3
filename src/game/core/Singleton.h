#pragma once

#include "engine/base/Text.h"
#include "engine/scene/World.h"

namespace tarnwick {

struct SceneUtil {
    /// The first T in the scene, or else a new one on a node of its own. Either way it survives scene loads.
    template <class T>
    static T& GetInstance() {
        World& world = World::Current();
        const Handle<T> found = world.FindComponent<T>(Include::Inactive);
        Node& node = found ? found->GetNode() : world.CreateNode(TypeName(typeid(T)));
        node.KeepAcrossScenes();
        return found ? *found : node.AddComponent<T>();
    }

    static void SetParent(Node& t, const Handle<Node>& parent) { t.SetParent(parent, Keep::Local); }
    /// On the node and all below it, inactive nodes included.
    static void SetLayer(Node& go, Layer layer) {
        go.Walk(Include::Inactive, [layer](Node& node) { node.SetLayer(layer); });
    }
};

/// Base of a component that exists once. Of several copies the first one read stays, and the others destroy their
/// nodes. Main thread only.
template <class T>
class Singleton : public Component {
public:
    /// Found or made on demand.
    static T& Instance() {
        if (!_instance) _instance = SceneUtil::GetInstance<T>();
        IsCreated = true;
        return *_instance;
    }
    /// Empty before the first read of Instance, and after the instance is destroyed.
    static const Handle<T>& Existing() { return _instance; }

    static inline bool IsCreated = false;

protected:
    void OnCreate() final {
        if (&Instance() == this) {
            OnInstanceCreated();
        } else {
            GetNode().DestroyNow();
        }
    }
    /// Only for the copy that stays.
    virtual void OnInstanceCreated() {}

private:
    static inline Handle<T> _instance;
};

}  // namespace tarnwick
