// SPDX-License-Identifier: MIT
// The table of record kinds, made from the one list of kinds.
#include "platform/gdi/Records_p.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(RecordKinds, EveryListedKindIsRegisteredAndASecondRegistrationIsRefused)
{
    for (std::size_t type = 0; type < kRecordKindCount; ++type)
        EXPECT_NE(FindRecordKind(RecordType(type)), nullptr) << kRecordKindNames[type] << " has no kind";

    const RecordKind* lineTo = FindRecordKind(rec::kind::LineTo);
    ASSERT_NE(lineTo, nullptr);
    const RecordKind first = *lineTo;
    RecordKind other = first;
    other.name = "Other";
    EXPECT_THROW(RegisterRecordKind(rec::kind::LineTo, other), EInvalidOperation);
    EXPECT_STREQ(FindRecordKind(rec::kind::LineTo)->name, first.name);
    EXPECT_THROW(RegisterRecordKind(RecordType(kRecordKindCount), other), EInvalidOperation);
    EXPECT_EQ(FindRecordKind(RecordType(kRecordKindCount)), nullptr);
}

} // namespace
