// SPDX-License-Identifier: MIT
// A device that stores content drawn again the same way once and draws it by reference: a
// document writer. Playback brackets each picture it plays (a logo metafile on every page of
// a report) so that its second and later drawings cost only their name.
#pragma once

class QPainter;

namespace platform::render {

class RepeatedContentDevice {
public:
    virtual ~RepeatedContentDevice() = default;
    // What is drawn between these calls is one piece: the same piece drawn again (the same
    // drawing at the same place) is drawn by reference. Pieces inside a piece are part of it.
    virtual void BeginRepeatable() = 0;
    virtual void EndRepeatable() = 0;
};

// The repeated-content device behind a painter, or null.
RepeatedContentDevice* RepeatedContentDeviceOf(QPainter& painter);

} // namespace platform::render
