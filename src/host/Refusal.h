#pragma once

#include "engine/base/Error.h"

namespace tarnwick::host {

/// Ends a request and undoes what it has stored. The client gets the text, which never repeats what the client sent.
class Refusal : public Error {
public:
    using Error::Error;
};

inline void Require(bool condition, const char* refusal) {
    if (!condition) throw Refusal(refusal);
}

}  // namespace tarnwick::host
