// SPDX-License-Identifier: MIT
// The component framework in one include: components, the class registry and published
// properties, streams, form data and its text form, string lists.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

#pragma GCC visibility pop
