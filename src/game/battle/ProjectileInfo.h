#pragma once

#include <memory>
#include <string>

namespace tarnwick {

/// What a shot launches.
struct ProjectileInfo {
    /// Of the body's template.
    std::string Name;
    /// Metres per second.
    float Speed = 0;
    float ExplosionRadius = 0;
    float BaseDamage = 0;

    /// The one record of all firearms, recognised by its address.
    static const std::shared_ptr<const ProjectileInfo> Bullet;
};

using ProjectileInfoPtr = std::shared_ptr<const ProjectileInfo>;

inline const ProjectileInfoPtr ProjectileInfo::Bullet = std::make_shared<ProjectileInfo>(ProjectileInfo{"Bullet", 360});

}  // namespace tarnwick
