#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/base/Routine.h"
#include "engine/scene/Node.h"
#include "game/core/AudioManager.h"

namespace tarnwick::Burst {

/// How far the bang of a rocket or a grenade is heard.
inline constexpr float kHeardWithin = 30;

/// Seconds. A copy is shown the line's delay and a few states behind its owner, and may wait out a stall.
inline constexpr double kLongestCatchUp = 1;

/// A copy of a flying body is shown a little behind its owner's, which stands still from its burst on. Ends once the
/// copy is shown where its stream has it stand still (a body without a stream: once it has stood still for a frame),
/// after kLongestCatchUp, or when it has gone.
Routine UntilAtRest(Handle<Node> body);

/// The bang on the body's audio source, heard within kHeardWithin; a body without a source plays it flat.
void Bang(const AudioManager::Selector& clip, const Handle<audio::AudioSource>& source);

/// Stops the body where it burst and shows the explosion upright, however the body came to rest.
void Show(Node& body, const Handle<Node>& explosion);

}  // namespace tarnwick::Burst
