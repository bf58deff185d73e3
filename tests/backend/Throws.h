#pragma once

#include <gmock/gmock.h>

#include "engine/base/Error.h"

/// Expects the statement to throw an Error whose text contains `text`.
#define EXPECT_ERROR(statement, text) \
    EXPECT_THAT([&] { (void)(statement); }, testing::ThrowsMessage<tarnwick::Error>(testing::HasSubstr(text)))
